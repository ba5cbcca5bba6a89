#include "driver/option_scanner.h"

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "core/test_support.h"
#include "lang/splitter.h"

namespace vesk {
namespace {

using testing::ExitCodeOf;
using testing::FakeSession;

// "letter:argument" per option (argument "-" when it has none) and names.
std::string Describe(OptionScanner& scanner) {
  std::string d;
  for (int i = 1; i <= scanner.OptionCount(); ++i) {
    char letter = scanner.OptionLetter(i);
    d += std::string(1, letter) + ":" + scanner.OptionArgument() + " ";
  }
  for (int i = 1; i <= scanner.NameCount(); ++i)
    d += "[" + std::string(scanner.NameArgument(i)) + "] ";
  return d;
}

TEST(OptionScanner, SortsOptionsAndNames) {
  struct Case {
    const char* tail;
    const char* expected;
  } cases[] = {
      {"-n", "n: "},
      {"-en", "e:n "},
      {"-hx", "h: x: "},
      {"-fDEFAULT.SET", "f:DEFAULT.SET "},
      {"/fDEFAULT.SET", "f:DEFAULT.SET "},
      {"- /", "[] "},
      {"X = 1 + 2", "[X] [=] [1] [+] [2] "},
      {"X = 5 -3 /2", "[X] [=] [5] [-3] [/2] "},
      {"-e -n X:=SIN(3)", "e: n: [X:=SIN(3)] "},
      // Quoted data is a name, never an option group.
      {"-n P = '/home/user'", "n: [P] [=] [/home/user] "},
      {"-n D = '/etc'", "n: [D] [=] [/etc] "},
      {"-p X = '-f/some/file'", "p: [X] [=] [-f/some/file] "},
      {"\"-h\" ''/H '-'v", "[-h] [/H] [-v] "},
      // An unquoted "-" or "/" still opens a group, quotes inside or not.
      {"-f'my file.vsk'", "f:my file.vsk "},
      {"/f\"a b\" !45n", "f:a b n: "},
  };
  for (const Case& c : cases) {
    FakeSession f;
    CommandLine line;
    line.Split(c.tail, "C:\\VESK.EXE");
    OptionScanner scanner;
    scanner.ScanOptions(kOptionSpec, line, f.session.messages);
    EXPECT_EQ(Describe(scanner), c.expected) << c.tail;
    // A second scan finds the same.
    scanner.ScanOptions(kOptionSpec, line, f.session.messages);
    EXPECT_EQ(Describe(scanner), c.expected) << c.tail;
  }
}

TEST(OptionScanner, OptionLetterOutsideTheListKeepsTheArgument) {
  FakeSession f;
  CommandLine line;
  line.Split("-fX", "");
  OptionScanner scanner;
  scanner.ScanOptions(kOptionSpec, line, f.session.messages);
  EXPECT_EQ(scanner.OptionLetter(1), 'f');
  EXPECT_EQ(scanner.OptionLetter(0), '\0');
  EXPECT_EQ(scanner.OptionLetter(2), '\0');
  EXPECT_EQ(scanner.OptionArgument(), "X");
}

TEST(OptionScanner, LimitsEndTheProgram) {
  auto repeat = [](const std::string& word, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += word + " ";
    return s;
  };
  struct Case {
    std::string tail;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {repeat("-n", 10), nullptr},
      {repeat("-n", 11), "Too many arguments"},
      // As many words as 255 characters hold.
      {repeat("w", 128), nullptr},
      {repeat("w", 129), "Too many names"},
      {repeat("-hhhh", 32), nullptr},
      {repeat("-hhhh", 32) + "-h", "Too many options"},
  };
  for (const Case& c : cases) {
    FakeSession f;
    CommandLine line;
    line.Split(c.tail, "");
    OptionScanner scanner;
    auto code = ExitCodeOf([&] { scanner.ScanOptions(kOptionSpec, line, f.session.messages); });
    if (c.message == nullptr) {
      EXPECT_EQ(code, std::nullopt) << c.tail;
    } else {
      EXPECT_EQ(code, 255) << c.tail;
      EXPECT_EQ(f.platform.console, std::string("VESK: Error: ") + c.message +
                                        "! Type VESK -h/-H for help\n")
          << c.tail;
    }
  }
}

TEST(OptionScanner, AFileNameHoldsALongPath) {
  std::string path = "/" + std::string(300, 'a') + "/" + std::string(250, 'b') + ".vsk";
  for (std::string tail : {"-f" + path, "-f " + path, "/f" + path}) {
    FakeSession f;
    CommandLine line;
    line.Split(tail, "");
    OptionScanner scanner;
    scanner.ScanOptions(kOptionSpec, line, f.session.messages);
    EXPECT_EQ(scanner.OptionLetter(1), 'f') << tail;
    EXPECT_EQ(scanner.OptionArgument(), path) << tail;
  }
}

// From the statement's first word on, only exact option words are options;
// a word that came with others in one host argument is statement text.
TEST(OptionScanner, TheStatementsOwnWordsAreNoOptions) {
  struct Case {
    const char* tail;
    std::vector<size_t> pieces;  // the host's arguments; none: not known
    const char* expected;
  } cases[] = {
      {"-n X = -pi", {}, "n: [X] [=] [-pi] "},
      {"-n X = 2 * -sin(1)", {}, "n: [X] [=] [2] [*] [-sin(1)] "},
      {"-n X = -exp(1)", {}, "n: [X] [=] [-exp(1)] "},
      {"-n X = 10 /exp(1)", {}, "n: [X] [=] [10] [/exp(1)] "},
      {"-n X = 1 - -pi", {}, "n: [X] [=] [1] [] [-pi] "},
      {"-n X = /home/user/n", {}, "n: [X] [=] [/home/user/n] "},
      {"X = 1 -n", {}, "n: [X] [=] [1] "},
      {"X = 1 /e -p -*", {}, "e: p: *: [X] [=] [1] "},
      {"X = 1 -f q.vsk", {}, "f:q.vsk [X] [=] [1] "},
      {"X = 1 -x -en", {}, "[X] [=] [1] [-x] [-en] "},
      // Before the statement the words are sorted as ever.
      {"-en X = 1", {}, "e:n [X] [=] [1] "},
      {"-hx", {}, "h: x: "},
      {"-3 X = 1", {}, "3: [X] [=] [1] "},
      // One host argument with blanks is the statement, whatever it holds.
      {"-n X = 10 -e", {2, 9}, "n: [X] [=] [10] [-e] "},
      {"-n X = -pi", {2, 7}, "n: [X] [=] [-pi] "},
      {"-n -n X = 1", {2, 8}, "n: [-n] [X] [=] [1] "},
      {"X = 1 -n", {5, 2}, "n: [X] [=] [1] "},
      // A host argument that is one word stays an option.
      {"-f'my file' X", {11, 1}, "f:my file [X] "},
      {"   -n X = -e", {5, 6}, "n: [X] [=] [-e] "},
  };
  for (const Case& c : cases) {
    FakeSession f;
    CommandLine line;
    line.Split(c.tail, "C:\\VESK.EXE", c.pieces);
    OptionScanner scanner;
    scanner.ScanOptions(kOptionSpec, line, f.session.messages);
    EXPECT_EQ(Describe(scanner), c.expected) << c.tail;
  }
}

// A bare -f takes the next word as its file name unless that begins with
// "-"; long option words stand for their letters; each option knows the
// word it came from (the driver removes that word from the statement).
TEST(OptionScanner, FileNameWordsLongOptionsAndWords) {
  struct Case {
    const char* tail;
    const char* expected;  // as Describe
    const char* words;     // OptionWord of each option
  } cases[] = {
      {"-n -f q.vsk", "n: f:q.vsk ", "1 2 "},
      {"-f /home/u/q.vsk -r", "f:/home/u/q.vsk r: ", "1 3 "},
      {"/f C:\\X.SET", "f:C:\\X.SET ", "1 "},
      {"-f 'my file'", "f:my file ", "1 "},
      {"-f", "f: ", "1 "},
      {"-f -n", "f: n: ", "1 2 "},
      {"-fq.vsk x", "f:q.vsk [x] ", "1 "},
      {"--help", "h: ", "1 "},
      {"X = 1 --version", "v: [X] [=] [1] ", "4 "},
      {"'--help'", "[--help] ", ""},
      {"X = A-n -n", "n: [X] [=] [A-n] ", "4 "},
  };
  for (const Case& c : cases) {
    FakeSession f;
    CommandLine line;
    line.Split(c.tail, "C:\\VESK.EXE");
    OptionScanner scanner;
    scanner.ScanOptions(kOptionSpec, line, f.session.messages);
    EXPECT_EQ(Describe(scanner), c.expected) << c.tail;
    std::string words;
    for (int i = 1; i <= scanner.OptionCount(); ++i) words += std::to_string(scanner.OptionWord(i)) + " ";
    EXPECT_EQ(words, c.words) << c.tail;
  }
}

}  // namespace
}  // namespace vesk
