#include "driver/option_scanner.h"

#include "core/messages.h"
#include "lang/splitter.h"

namespace vesk {

namespace {
constexpr size_t kArgumentLimit = 127;
}  // namespace

void OptionScanner::ScanOptions(std::string_view optionString, const CommandLine& line,
                                Messages& messages) {
  options_.clear();
  arguments_.clear();
  names_.clear();
  for (int k = 1; k <= line.ArgumentCount(); ++k) {
    std::string_view a = line.Argument(k).substr(0, kArgumentLimit);
    // A word that opens with a quote is data, whatever it holds.
    bool group = !a.empty() && a != "-" && (a[0] == '-' || a[0] == '/') &&
                 !line.ArgumentQuoted(k);
    if (!group) {
      if (NameCount() == kMaxNames) messages.Fail("Too many names");
      names_.emplace_back(a == "-" ? std::string_view() : a);
      continue;
    }
    for (size_t j = 1; j < a.size(); ++j) {
      char letter = a[j];
      if (OptionCount() == kMaxOptions) messages.Fail("Too many options");
      options_.push_back(Option{letter, 0});
      size_t at = optionString.find(letter);
      bool takesArgument =
          at != std::string_view::npos && at + 1 < optionString.size() &&
          optionString[at + 1] == ':';
      if (takesArgument) {
        if (static_cast<int>(arguments_.size()) == kMaxOptionArguments)
          messages.Fail("Too many arguments");
        arguments_.emplace_back(a.substr(j + 1));
        options_.back().argument = static_cast<int>(arguments_.size());
        break;  // the rest of the word was the argument
      }
    }
  }
}

char OptionScanner::OptionLetter(int i) {
  if (i < 1 || i > OptionCount()) return '\0';
  const Option& o = options_[i - 1];
  optionArgument_ = o.argument == 0 ? std::string() : arguments_[o.argument - 1];
  return o.letter;
}

std::string_view OptionScanner::NameArgument(int i) const {
  if (i < 1 || i > NameCount()) return {};
  return names_[i - 1];
}

}  // namespace vesk
