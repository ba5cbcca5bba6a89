// The option scanner: sorts the command arguments into options and names.
// Options are single letters after "-" or "/"; a letter followed by ":" in
// the option string takes the rest of its word as its argument.  Letters
// missing from the option string are accepted as options without argument.
// A word that began with an opening quote on the command line is always a
// name ("'/etc'", "'-fX'"); "-f'my file'" is still option f.  A bare "-f"
// or "/f" takes the next word as its argument when there is one that does
// not begin with "-" ("-f $HOME/q.vsk"); "--help" and "--version" are the
// options h and v.
//
// From the statement's first word on (the first that does not begin with
// "-" or "/"), a word is an option only when it is exactly "-" or "/" and
// one of the program's option letters ("-n", "/e", "-f name"): "-pi",
// "-3", "/2" and "/home/user/n" are the statement's own text.  So is every
// word that shares its host argument with others (a statement given as one
// quoted word, "X = 10 -e").
#ifndef VESK_DRIVER_OPTION_SCANNER_H_
#define VESK_DRIVER_OPTION_SCANNER_H_

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class CommandLine;
class Messages;

class OptionScanner {
 public:
  // As many words as a statement of 255 characters can hold.
  static constexpr int kMaxOptions = 128;
  static constexpr int kMaxNames = 128;
  static constexpr int kMaxOptionArguments = 10;

  // Scans every command argument against the option string.  Ends the
  // program through Fail with "Too many options", "Too many names" or "Too
  // many arguments" when a limit is exceeded.
  void ScanOptions(std::string_view optionString, const CommandLine& line, Messages& messages);

  int OptionCount() const { return static_cast<int>(options_.size()); }
  int NameCount() const { return static_cast<int>(names_.size()); }
  // The letter of option i (1-based), making its argument current; the
  // character 0 outside 1..OptionCount (the current argument unchanged).
  char OptionLetter(int i);
  const std::string& OptionArgument() const { return optionArgument_; }
  // The number of the command-line word that gave option i (1-based), 0
  // outside 1..OptionCount.
  int OptionWord(int i) const;
  std::string_view NameArgument(int i) const;

 private:
  struct Option {
    char letter;
    int argument;  // number in arguments_, 0 for none
    int word;      // the command-line word it came from
  };
  void AddOption(char letter, int word, Messages& messages);
  void AddArgument(std::string_view text, Messages& messages);
  void AddName(std::string_view text, Messages& messages);
  // An option group before the statement: each letter an option, the rest
  // of the word the argument of a letter that takes one.  Answers the last
  // command-line word it used (a bare "-f" may take the next).
  int ScanGroup(std::string_view optionString, const CommandLine& line, int k,
                Messages& messages);
  std::vector<Option> options_;
  std::vector<std::string> arguments_;
  std::vector<std::string> names_;
  std::string optionArgument_;
};

}  // namespace vesk

#endif  // VESK_DRIVER_OPTION_SCANNER_H_
