#include "driver/option_scanner.h"

#include "core/messages.h"
#include "lang/splitter.h"

namespace vesk {

namespace {

// The letters of the program's options: within the statement only these,
// each as a word of its own, are options.
constexpr std::string_view kOptionLetters = "efhHnprv*";

// Words of their own that stand for an option letter.
char LongOption(std::string_view a) {
  if (a == "--help") return 'h';
  if (a == "--version") return 'v';
  return '\0';
}

bool TakesArgument(std::string_view optionString, char letter) {
  size_t at = optionString.find(letter);
  return at != std::string_view::npos && at + 1 < optionString.size() &&
         optionString[at + 1] == ':';
}

bool OpensGroup(std::string_view a) { return !a.empty() && (a[0] == '-' || a[0] == '/'); }

// An option word as the statement may hold one: "-n", "/e".
bool IsOptionWord(std::string_view a) {
  return a.size() == 2 && OpensGroup(a) && kOptionLetters.find(a[1]) != std::string_view::npos;
}

}  // namespace

void OptionScanner::AddOption(char letter, int word, Messages& messages) {
  if (OptionCount() == kMaxOptions) messages.Fail("Too many options");
  options_.push_back(Option{letter, 0, word});
}

void OptionScanner::AddArgument(std::string_view text, Messages& messages) {
  if (static_cast<int>(arguments_.size()) == kMaxOptionArguments)
    messages.Fail("Too many arguments");
  arguments_.emplace_back(text);
  options_.back().argument = static_cast<int>(arguments_.size());
}

void OptionScanner::AddName(std::string_view text, Messages& messages) {
  if (NameCount() == kMaxNames) messages.Fail("Too many names");
  names_.emplace_back(text);
}

int OptionScanner::ScanGroup(std::string_view optionString, const CommandLine& line, int k,
                             Messages& messages) {
  std::string_view a = line.Argument(k);
  for (size_t j = 1; j < a.size(); ++j) {
    char letter = a[j];
    AddOption(letter, k, messages);
    if (TakesArgument(optionString, letter)) {
      std::string_view rest = a.substr(j + 1);
      // "-f name": a file name that is a word of its own.  Host paths
      // begin with "/", so only "-" marks the next word as no name.
      if (letter == 'f' && a.size() == 2 && k < line.ArgumentCount()) {
        std::string_view next = line.Argument(k + 1);
        if (next.empty() || next[0] != '-' || line.ArgumentQuoted(k + 1)) {
          rest = next;
          ++k;
        }
      }
      AddArgument(rest, messages);
      break;  // the rest of the word was the argument
    }
  }
  return k;
}

void OptionScanner::ScanOptions(std::string_view optionString, const CommandLine& line,
                                Messages& messages) {
  options_.clear();
  arguments_.clear();
  names_.clear();
  bool inStatement = false;
  for (int k = 1; k <= line.ArgumentCount(); ++k) {
    std::string_view a = line.Argument(k);
    // A word that opens with a quote is data, whatever it holds; so is a
    // word that came with others in one host argument.
    bool data = line.ArgumentQuoted(k) || line.ArgumentShared(k);
    if (char letter = data ? '\0' : LongOption(a)) {
      AddOption(letter, k, messages);
      continue;
    }
    if (!data && OpensGroup(a) && a != "-" && (!inStatement || IsOptionWord(a))) {
      k = ScanGroup(optionString, line, k, messages);
      continue;
    }
    if (!OpensGroup(a) || data) inStatement = true;
    AddName(a == "-" ? std::string_view() : a, messages);
  }
}

char OptionScanner::OptionLetter(int i) {
  if (i < 1 || i > OptionCount()) return '\0';
  const Option& o = options_[i - 1];
  optionArgument_ = o.argument == 0 ? std::string() : arguments_[o.argument - 1];
  return o.letter;
}

int OptionScanner::OptionWord(int i) const {
  if (i < 1 || i > OptionCount()) return 0;
  return options_[i - 1].word;
}

std::string_view OptionScanner::NameArgument(int i) const {
  if (i < 1 || i > NameCount()) return {};
  return names_[i - 1];
}

}  // namespace vesk
