// The command-line splitter: splits the command tail into arguments by the
// program's own rules.  Blanks separate arguments; single and double quotes
// group (a doubled quote inside stands for one); "!" escapes: "!65" is the
// byte 65, "!'" a quote, "!"" a double quote, "!!" an exclamation mark.
// Each argument remembers whether its word began with an opening quote, so
// quoted data ("'/etc'", "'-fX'") is never taken for an option.
#ifndef VESK_LANG_SPLITTER_H_
#define VESK_LANG_SPLITTER_H_

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class CommandLine {
 public:
  static constexpr size_t kMaxTail = 127;
  static constexpr size_t kMaxArguments = 64;

  // Splits the tail (cut to 127 characters, BlankChars trimmed at both
  // ends); `ownPath` is argument 0.
  void Split(std::string_view tail, std::string_view ownPath);

  // The trimmed tail.
  const std::string& Tail() const { return tail_; }
  int ArgumentCount() const { return static_cast<int>(arguments_.size()); }
  // Argument i: 0 the program's path (cut to 127), 1..count the arguments,
  // anything else the empty text.
  std::string_view Argument(int i) const;
  // True when argument i (1..count) began with an opening quote in the
  // tail ("'/etc'", "\"-n\"x"); false for every other i.  An escaped quote
  // ("!'") opens nothing.
  bool ArgumentQuoted(int i) const;

 private:
  std::string tail_;
  std::string ownPath_;
  std::vector<std::string> arguments_;
  std::vector<bool> quoted_;
};

}  // namespace vesk

#endif  // VESK_LANG_SPLITTER_H_
