// The ArgumentStack: the pending arguments of function calls.  One flat
// stack without per-call frames: a call sees every argument pushed since the
// stack was last emptied.
#ifndef VESK_CORE_ARGUMENT_STACK_H_
#define VESK_CORE_ARGUMENT_STACK_H_

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "values/value.h"

namespace vesk {

// The one-character text of code 0 that stands for an absent argument.
inline constexpr std::string_view kMissingArgument{"\0", 1};

class ArgumentStack {
 public:
  static constexpr int kMaxArguments = 64;

  // Pushes a copy of the text.  False when 64 arguments are already pending
  // (the caller stops the program with "Stack overflow: too many function
  // arguments").
  bool Push(std::string_view text) {
    if (count_ >= kMaxArguments) return false;
    // The new entry lies above every text the stack hands out, so the copy
    // needs none of assign's overlap checks.
    Entry& entry = entries_[count_++];
    entry.text.clear();
    entry.text.append(text.data(), text.size());
    entry.read = false;
    return true;
  }
  // The top entry, removed; MissingArgument on an empty stack.
  std::string Pop() {
    if (count_ == 0) return std::string(kMissingArgument);
    return std::move(entries_[--count_].text);
  }
  // Entry i (1 = oldest); MissingArgument outside 1..Count().
  std::string_view Text(int i) const {
    if (i < 1 || i > count_) return kMissingArgument;
    return entries_[i - 1].text;
  }
  // The readings of entry i, 1..Count(): ClassifyReadings of its text,
  // read once and kept with the entry.
  const Readings& ReadingsOf(int i) {
    Entry& entry = entries_[i - 1];
    if (!entry.read) {
      ClassifyReadings(entry.text, &entry.readings);
      entry.read = true;
    }
    return entry.readings;
  }
  void Clear() { count_ = 0; }
  int Count() const { return count_; }

 private:
  struct Entry {
    std::string text;
    bool read = false;  // whether `readings` holds the text's readings
    Readings readings;
  };
  // Entries keep their storage when popped or cleared, so a run reuses it.
  std::array<Entry, kMaxArguments> entries_;
  int count_ = 0;
};

}  // namespace vesk

#endif  // VESK_CORE_ARGUMENT_STACK_H_
