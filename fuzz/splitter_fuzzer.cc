// The command-line splitter and the option scanner behind it.
//
// Input: the command tail.  Invariants: removing no word leaves the tail as
// it is and removing a word takes its text, at most 257 arguments come out
// and together they are never longer than the tail (an escape stands for
// fewer bytes than it takes); a
// word that opens with a quote is never an option; a second scan finds
// what the first found.  Before the statement's first word every unquoted
// word that opens with "-" or "/" is an option group, from it on only an
// exact option word ("-n", "/e").
#include "core/messages.h"
#include "driver/driver.h"
#include "driver/option_scanner.h"
#include "fuzz/fuzz_support.h"
#include "lang/splitter.h"

using namespace vesk;

namespace {

// Options and names of a scan as one text; "!" when it ended the run.
std::string Scan(const CommandLine& line, Messages& messages) {
  OptionScanner scanner;
  try {
    scanner.ScanOptions(kOptionSpec, line, messages);
  } catch (const FakeExit& e) {
    fuzz::Expect(e.code == 255, "the scanner ends the run only through Fail");
    return "!";
  }
  std::string d;
  for (int i = 1; i <= scanner.OptionCount(); ++i) {
    d += scanner.OptionLetter(i);
    d += scanner.OptionArgument();
    d += '\n';
  }
  for (int i = 1; i <= scanner.NameCount(); ++i) {
    d += scanner.NameArgument(i);
    d += '\n';
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CommandLine line;
  line.Split(fuzz::AsText(data, size), "C:\\VESK.EXE");
  fuzz::Expect(line.TailWithout({}) == line.Tail(), "removing no word changes nothing");
  if (line.ArgumentCount() > 0) {
    fuzz::Expect(line.TailWithout({1}).size() < line.Tail().size(), "a word leaves with its text");
  }
  fuzz::Expect(line.ArgumentCount() <= static_cast<int>(CommandLine::kMaxArguments),
               "at most 257 arguments");
  size_t total = 0;
  for (int i = 1; i <= line.ArgumentCount(); ++i) total += line.Argument(i).size();
  fuzz::Expect(total <= line.Tail().size(), "the arguments are no longer than the tail");
  fuzz::Expect(line.Argument(0) == "C:\\VESK.EXE", "argument 0 is the program's path");

  FakePlatform p;
  Messages messages(p);
  messages.Start("C:\\VESK.EXE");
  std::string first = Scan(line, messages);
  fuzz::Expect(Scan(line, messages) == first, "a second scan finds the same");
  if (first != "!") {
    // Without its quoted words the command line has as many options.
    OptionScanner scanner;
    scanner.ScanOptions(kOptionSpec, line, messages);
    int groups = 0;   // words that open an option group
    int lettered = 0;  // of them, those with at least one letter
    int fileNames = 0;  // words taken by a bare -f as its file name
    bool inStatement = false;  // from the statement's first word on
    for (int i = 1; i <= line.ArgumentCount(); ++i) {
      std::string_view a = line.Argument(i);
      bool opens = !a.empty() && (a[0] == '-' || a[0] == '/');
      if (line.ArgumentQuoted(i) || !opens) {
        inStatement = true;
        continue;
      }
      // Within the statement only exact option words are options.
      bool exact = a.size() == 2 && std::string_view("efhHnprv*").find(a[1]) != std::string_view::npos;
      if (a == "-" || (inStatement && !exact && a != "--help" && a != "--version")) continue;
      ++groups;
      if (a.size() > 1) ++lettered;
      if (a.size() == 2 && a[1] == 'f' && i < line.ArgumentCount()) {
        std::string_view next = line.Argument(i + 1);
        if (next.empty() || next[0] != '-' || line.ArgumentQuoted(i + 1)) {
          ++fileNames;
          ++i;
        }
      }
    }
    fuzz::Expect(scanner.OptionCount() >= lettered, "every unquoted group gives an option");
    fuzz::Expect(scanner.NameCount() == line.ArgumentCount() - groups - fileNames,
                 "every other word, quoted ones above all, is a name");
  }
  return 0;
}
