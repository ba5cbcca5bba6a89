// The ArgumentStack: the pending arguments of function calls.  One flat
// stack without per-call frames: a call sees every argument pushed since the
// stack was last emptied.
#ifndef VESK_CORE_ARGUMENT_STACK_H_
#define VESK_CORE_ARGUMENT_STACK_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "values/value.h"

namespace vesk {

// The one-character text of code 0 that stands for an absent argument.
inline constexpr std::string_view kMissingArgument{"\0", 1};

// A pending argument as a function sees it: its text and, once classified,
// its readings (ClassifyReadings of the text).
struct Argument : Readings {
  std::string_view text;
};

class ArgumentStack {
 public:
  static constexpr int kMaxArguments = 64;

  // Pushes a copy of the text.  False when 64 arguments are already pending
  // (the caller stops the program with "Stack overflow: too many function
  // arguments").
  bool Push(std::string_view text) {
    Entry* entry = NextEntry();
    if (entry == nullptr) return false;
    // The new entry lies above every text the stack hands out, so the copy
    // needs none of assign's overlap checks.
    entry->own.clear();
    entry->own.append(text.data(), text.size());
    entry->argument.text = entry->own;
    return true;
  }
  // Push without the copy, for a text that stays unchanged until the
  // entry is popped, the stack cleared or OwnTexts called: the parser's
  // pieces of the statement, which pending arguments of a finished
  // statement must not outlive.
  bool PushView(std::string_view text) {
    Entry* entry = NextEntry();
    if (entry == nullptr) return false;
    entry->argument.text = text;
    return true;
  }
  // Copies the texts that pending entries only view into their own storage.
  void OwnTexts() {
    if (count_ > 0) OwnPendingTexts();
  }
  // The top entry, removed; MissingArgument on an empty stack.
  std::string Pop() {
    if (count_ == 0) return std::string(kMissingArgument);
    return std::string(entries_[static_cast<size_t>(--count_)].argument.text);
  }
  // Entry i (1 = oldest); MissingArgument outside 1..Count().
  std::string_view Text(int i) const {
    if (i < 1 || i > count_) return kMissingArgument;
    return entries_[static_cast<size_t>(i - 1)].argument.text;
  }
  // Entry i, 1..Count(), with the readings of its text (the texts the
  // parser pushes are at most 255 characters): read once and kept with the
  // entry until the entry is pushed again.
  const Argument& Record(int i) {
    Entry& entry = entries_[static_cast<size_t>(i - 1)];
    if (!entry.read) {
      ClassifyReadings(entry.argument.text, &entry.argument);
      entry.read = true;
    }
    return entry.argument;
  }
  void Clear() { count_ = 0; }
  int Count() const { return count_; }

 private:
  struct Entry {
    Argument argument;  // its text, and its readings when `read`
    bool read = false;
    std::string own;    // the text, when the entry holds a copy
  };
  // Most statements end with no argument pending: the copies out of line.
  [[gnu::noinline]] void OwnPendingTexts() {
    for (int i = 0; i < count_; ++i) {
      Entry& entry = entries_[static_cast<size_t>(i)];
      if (entry.argument.text.data() == entry.own.data()) continue;
      entry.own.assign(entry.argument.text.data(), entry.argument.text.size());
      entry.argument.text = entry.own;
    }
  }
  // The entry of the next push, made unread; null when the stack is full.
  Entry* NextEntry() {
    if (count_ >= kMaxArguments) return nullptr;
    if (count_ == made_) AddEntry();
    Entry* entry = &entries_[static_cast<size_t>(count_++)];
    entry->read = false;
    return entry;
  }
  // Made as the first pushes need them, so that a run without calls makes
  // none, and room for all 64 at the first: ArgumentRecords and the texts
  // of copied entries point into the entries, which must never move.
  [[gnu::noinline]] void AddEntry() {
    if (entries_.empty()) entries_.reserve(kMaxArguments);
    entries_.emplace_back();
    ++made_;
  }

  // Entries keep their storage when popped or cleared, so a run reuses it.
  std::vector<Entry> entries_;
  int count_ = 0;
  // entries_.size(), kept apart: a vector's size divides by the size of an
  // entry, which is no power of two.
  int made_ = 0;
};

// ArgFromEnd1 .. ArgFromEnd4 of a function call, made for the steps that
// read them (others read the stack itself): [0] is the last argument, [3]
// the fourth from the end.  They are the argument stack's own entries,
// classified, rather than copies: valid while the call runs.  A function
// reads no record beyond its own arguments, so the others are left as they
// were (at first an empty text).
class ArgumentRecords {
 public:
  ArgumentRecords() : records_{&kNone, &kNone, &kNone, &kNone} {}

  const Argument& operator[](int k) const { return *records_[k]; }
  // Makes the last min(4, count) entries of the stack the records.
  void Take(ArgumentStack& stack) {
    int count = stack.Count();
    for (int k = 0; k < 4 && k < count; ++k) records_[k] = &stack.Record(count - k);
  }

 private:
  static inline const Argument kNone{};
  const Argument* records_[4];
};

}  // namespace vesk

#endif  // VESK_CORE_ARGUMENT_STACK_H_
