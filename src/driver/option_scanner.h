// The option scanner: sorts the command arguments into options and names.
// Options are single letters after "-" or "/"; a letter followed by ":" in
// the option string takes the rest of its word as its argument.  Letters
// missing from the option string are accepted as options without argument.
// A word that began with an opening quote on the command line is always a
// name ("'/etc'", "'-fX'"); "-f'my file'" is still option f.  A bare "-f"
// or "/f" takes the next word as its argument when there is one that does
// not begin with "-" ("-f $HOME/q.vsk"); "--help" and "--version" are the
// options h and v.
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
  static constexpr int kMaxOptions = 20;
  static constexpr int kMaxNames = 20;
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
  std::vector<Option> options_;
  std::vector<std::string> arguments_;
  std::vector<std::string> names_;
  std::string optionArgument_;
};

}  // namespace vesk

#endif  // VESK_DRIVER_OPTION_SCANNER_H_
