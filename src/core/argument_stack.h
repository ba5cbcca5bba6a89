// The ArgumentStack: the pending arguments of function calls.  Calls nest,
// so the stack holds the arguments of every call whose list is still open;
// a call sees only its own, the top entries of the stack that its list
// pushed (its frame), and takes them with it when it ends, accepted or
// refused.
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

  // Pushes a copy of the text.  False when 64 arguments are already pending,
  // those of every open call counted (the caller stops the program with
  // "Stack overflow: too many function arguments").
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
    if (top_ > 0) OwnPendingTexts();
  }

  // The frame of a call: its arguments are the top `count` entries.  Until
  // LeaveCall, Count, Text, Record and Pop see only them.
  void EnterCall(int count) { base_ = top_ - count; }
  // Drops the call's arguments, so that it has none.
  void DropCallArguments() { top_ = base_; }
  // Ends the call: its arguments go, whatever the call did with them, and
  // the stack holds those of the calls around it.  Outside a call every
  // pending entry counts as an argument (for tests, and the fuzz targets).
  void LeaveCall() {
    top_ = base_;
    base_ = 0;
  }

  // The call's top argument, removed; MissingArgument when it has none.
  std::string Pop() {
    if (top_ == base_) return std::string(kMissingArgument);
    return std::string(entries_[static_cast<size_t>(--top_)].argument.text);
  }
  // Argument i (1 = the call's first); MissingArgument outside 1..Count().
  std::string_view Text(int i) const {
    if (i < 1 || i > top_ - base_) return kMissingArgument;
    return entries_[static_cast<size_t>(base_ + i - 1)].argument.text;
  }
  // Argument i, 1..Count(), with the readings of its text (the texts the
  // parser pushes are at most 255 characters): read once and kept with the
  // entry until the entry is pushed again.
  const Argument& Record(int i) {
    Entry& entry = entries_[static_cast<size_t>(base_ + i - 1)];
    if (!entry.read) {
      ClassifyReadings(entry.argument.text, &entry.argument);
      entry.read = true;
    }
    return entry.argument;
  }
  // Empties the whole stack.
  void Clear() { top_ = base_ = 0; }
  // The call's number of arguments.
  int Count() const { return top_ - base_; }
  // The entries of every open call.
  int Pending() const { return top_; }

 private:
  struct Entry {
    Argument argument;  // its text, and its readings when `read`
    bool read = false;
    std::string own;    // the text, when the entry holds a copy
  };
  // Most statements end with no argument pending: the copies out of line.
  [[gnu::noinline]] void OwnPendingTexts() {
    for (int i = 0; i < top_; ++i) {
      Entry& entry = entries_[static_cast<size_t>(i)];
      if (entry.argument.text.data() == entry.own.data()) continue;
      entry.own.assign(entry.argument.text.data(), entry.argument.text.size());
      entry.argument.text = entry.own;
    }
  }
  // The entry of the next push, made unread; null when the stack is full.
  Entry* NextEntry() {
    if (top_ >= kMaxArguments) return nullptr;
    if (top_ == made_) AddEntry();
    Entry* entry = &entries_[static_cast<size_t>(top_++)];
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
  int top_ = 0;   // entries in use
  int base_ = 0;  // entries below the current call's frame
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
  // Makes the call's last min(4, Count()) arguments the records.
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
