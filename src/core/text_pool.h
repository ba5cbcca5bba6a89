// The texts of the parser's value stack.  A semantic value is a handle into
// this pool: the scanner stores each TEXT token here and every rule action
// stores its result here.  Nothing is freed during a statement (a statement
// of 255 characters makes a few hundred texts at most); Reset makes every
// slot free again before the next statement, and the slots keep their
// storage, so a long run of statements allocates almost nothing.
#ifndef VESK_CORE_TEXT_POOL_H_
#define VESK_CORE_TEXT_POOL_H_

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TextPool {
 public:
  // Forgets every text; handles given out before are no longer valid.
  void Reset() { used_ = 0; }

  // Stores a copy of the text (or takes the string over) and returns its
  // handle.  References to earlier texts may move: take none across Add.
  int Add(std::string_view text) {
    std::string& slot = NextSlot();
    slot.assign(text.data(), text.size());
    return static_cast<int>(used_++);
  }
  int Add(std::string&& text) {
    NextSlot() = std::move(text);
    return static_cast<int>(used_++);
  }

  std::string& operator[](int handle) { return slots_[static_cast<size_t>(handle)]; }
  size_t Used() const { return used_; }

 private:
  std::string& NextSlot() {
    if (used_ == slots_.size()) slots_.emplace_back();
    return slots_[used_];
  }

  std::vector<std::string> slots_;
  size_t used_ = 0;
};

}  // namespace vesk

#endif  // VESK_CORE_TEXT_POOL_H_
