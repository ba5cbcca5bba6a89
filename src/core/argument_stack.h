// The ArgumentStack: the pending arguments of function calls.  One flat
// stack without per-call frames: a call sees every argument pushed since the
// stack was last emptied.
#ifndef VESK_CORE_ARGUMENT_STACK_H_
#define VESK_CORE_ARGUMENT_STACK_H_

#include <array>
#include <string>
#include <string_view>
#include <utility>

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
    std::string& entry = entries_[count_++];
    entry.clear();
    entry.append(text.data(), text.size());
    return true;
  }
  // The top entry, removed; MissingArgument on an empty stack.
  std::string Pop() {
    if (count_ == 0) return std::string(kMissingArgument);
    return std::move(entries_[--count_]);
  }
  // Entry i (1 = oldest); MissingArgument outside 1..Count().
  std::string_view Text(int i) const {
    if (i < 1 || i > count_) return kMissingArgument;
    return entries_[i - 1];
  }
  void Clear() { count_ = 0; }
  int Count() const { return count_; }

 private:
  // Entries keep their storage when popped or cleared, so a run reuses it.
  std::array<std::string, kMaxArguments> entries_;
  int count_ = 0;
};

}  // namespace vesk

#endif  // VESK_CORE_ARGUMENT_STACK_H_
