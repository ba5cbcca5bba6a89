// The command-line splitter: splits the command tail into arguments by the
// program's own rules.  Blanks separate arguments; single and double quotes
// group (a doubled quote inside stands for one); "!" escapes: "!65" is the
// byte 65, "!'" a quote, "!"" a double quote, "!!" an exclamation mark.
// Each argument remembers whether its word began with an opening quote, so
// quoted data ("'/etc'", "'-fX'") is never taken for an option, and whether
// it shares the host's argument it came from with other words (a statement
// given as one quoted word: "X = 10 -e"), which makes it statement text.
#ifndef VESK_LANG_SPLITTER_H_
#define VESK_LANG_SPLITTER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class CommandLine {
 public:
  // The program's path is cut to this length, as every argument is.
  static constexpr size_t kMaxPath = 127;
  // A statement of 255 characters holds 128 words at most; this is room
  // for as many names and options and one more, so that a list that runs
  // over is told (the option scanner's limits), never cut short here.
  static constexpr size_t kMaxArguments = 257;

  // Splits the tail (BlankChars trimmed at both ends); `ownPath` is
  // argument 0.  The tail is not cut: whether it is too long for a
  // statement is the driver's question.  `hostPieces` are the lengths of
  // the host's arguments that the tail was joined from with single blanks
  // (Platform::CommandTailPieces); empty when the tail is a raw command
  // line.
  void Split(std::string_view tail, std::string_view ownPath,
             std::span<const size_t> hostPieces = {});

  // The trimmed tail.
  const std::string& Tail() const { return tail_; }
  // The tail without arguments `words` (numbers 1..count, any order, each
  // at most once): each goes with the blanks that follow it, or, at the
  // end of the tail, with those before it.  Nothing else of the tail
  // changes, so quotes and spacing reach the scanner as they were typed.
  std::string TailWithout(std::vector<int> words) const;
  int ArgumentCount() const { return static_cast<int>(arguments_.size()); }
  // Argument i: 0 the program's path (cut to 127), 1..count the arguments,
  // anything else the empty text.
  std::string_view Argument(int i) const;
  // True when argument i (1..count) began with an opening quote in the
  // tail ("'/etc'", "\"-n\"x"); false for every other i.  An escaped quote
  // ("!'") opens nothing.
  bool ArgumentQuoted(int i) const;
  // True when argument i (1..count) came from a host argument that gave
  // other arguments too, one that holds a blank between words
  // ("X = 10 -e" as one word of the host's command line); false for every
  // other i and where the host's arguments are not known.
  bool ArgumentShared(int i) const;

 private:
  // Splits tail_ into arguments_, flags_ and spans_.
  void SplitWords();
  // Marks the arguments that share their host argument with others.
  void MarkShared(size_t lead, std::span<const size_t> hostPieces);

  std::string tail_;
  std::string ownPath_;
  std::vector<std::string> arguments_;
  // Per argument: kQuoted, kShared.
  enum : uint8_t { kQuoted = 1, kShared = 2 };
  std::vector<uint8_t> flags_;
  // Where each argument's word stands in tail_: [begin, end).
  struct Span {
    size_t begin;
    size_t end;
  };
  std::vector<Span> spans_;
};

}  // namespace vesk

#endif  // VESK_LANG_SPLITTER_H_
