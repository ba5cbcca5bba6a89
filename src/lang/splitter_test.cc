/*
 * Splits sample command tails and checks the arguments, the opening-quote marks, the trimmed tail
 * and the tail with words taken out. Each test calls Split first, because every other query reads
 * what the last Split stored. No host pieces are passed, so the tails count as raw command lines.
 */
#include "lang/splitter.h"

#include <vector>

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Brackets keep an empty argument, "[]", apart from no argument at all. Counting starts at 1
// because 0 is the program's path.
std::string Join(const CommandLine& line) {
  std::string d;
  for (int i = 1; i <= line.ArgumentCount(); ++i) d += "[" + std::string(line.Argument(i)) + "]";
  return d;
}

TEST(CommandLine, SplitsByBlanksQuotesAndEscapes) {
  // "!16706" is 0x4142, so it gives the two bytes "AB". Outside quotes "" opens and closes an
  // empty group, which is why ""hi"" loses its quotes, while inside a quoted word the pair gives
  // one quote.
  struct Case {
    std::string tail;
    std::string expected;
  } cases[] = {
      {" -f  test.set ", "[-f][test.set]"},
      {"a 'b c' d", "[a][b c][d]"},
      {"'it''s'", "[it's]"},
      {"say \"\"hi\"\"", "[say][hi]"},
      {"\"say \"\"hi\"\"\"", "[say \"hi\"]"},
      {"!65!66 !!x", "[AB][!x]"},
      {"!16706", "[AB]"},
      {"!0", std::string("[") + '\0' + "]"},
      {"!4276803", "[ABC]"},
      {"!1094861636", "[ABCD]"},
      {"!99999999999", std::string("[") + '\0' + "]"},  // does not fit: 0
      {"a 'unterminated", "[a][unterminated]"},
      {"'' x", "[][x]"},
      {"ab'c d'e", "[abc de]"},
      {"x:=SIN(3)", "[x:=SIN(3)]"},
      {"'!'' \"!\"\"", "['][\"]"},
      {"a!b !", "[a!b][!]"},
      {"a\t\tb\nc", "[a][b][c]"},
      {"", ""},
      {"   \t ", ""},
  };
  for (const Case& c : cases) {
    CommandLine line;
    line.Split(c.tail, "C:\\VESK.EXE");
    EXPECT_EQ(Join(line), c.expected) << c.tail;
    EXPECT_EQ(line.Argument(0), "C:\\VESK.EXE");
    EXPECT_EQ(line.Argument(line.ArgumentCount() + 1), "");
  }
}

// Only the first character of a word decides: ''/etc counts although its quotes hold nothing,
// while a'/b' and !'/x do not.
TEST(CommandLine, RemembersWhichWordsBeganWithAQuote) {
  struct Case {
    std::string tail;
    std::string expected;  // "q" for a word that began with a quote, "-" else
  } cases[] = {
      {"-n P = '/home/user'", "---q"},
      {"'-f/x' \"/n\" -f'my file' a'/b' '' !'/x", "qq--q-"},
      {"''/etc \"\"-n", "qq"},
      {"'a b' c", "q-"},
      {"  '/x'\t\t/y", "q-"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    line.Split(c.tail, "");
    std::string got;
    for (int i = 1; i <= line.ArgumentCount(); ++i) got += line.ArgumentQuoted(i) ? "q" : "-";
    EXPECT_EQ(got, c.expected) << c.tail;
    EXPECT_FALSE(line.ArgumentQuoted(0));
    EXPECT_FALSE(line.ArgumentQuoted(line.ArgumentCount() + 1));
  }
}

TEST(CommandLine, KeepsTheTrimmedTailWhole) {
  CommandLine line;
  // The carriage return and the byte 0xFF are trimmed from the end along with the blanks.
  line.Split(" \t X = 1 \r\xFF", "");
  EXPECT_EQ(line.Tail(), "X = 1");
  line.Split(std::string(300, 'a'), std::string(200, 'p'));
  EXPECT_EQ(line.Tail().size(), 300u);
  EXPECT_EQ(line.Argument(0).size(), 127u);
  // More words than the option scanner's lists can hold are cut.
  std::string many;
  // All 300 words are scanned, but those after the 257th are dropped.
  for (int i = 0; i < 300; ++i) many += "x ";
  line.Split(many, "");
  EXPECT_EQ(line.ArgumentCount(), 257);
}

// Removing words leaves every other byte of the tail as it was typed.
TEST(CommandLine, TailWithoutWords) {
  // With {6, 1, 5} the last word goes first, taking the tab before it; "-e" then ends the text and
  // takes its three blanks, and "-r" takes the two after it. Numbers outside the arguments, such
  // as 2 and 0 for "X=1", are skipped.
  struct Case {
    const char* tail;
    std::vector<int> words;
    const char* expected;
  } cases[] = {
      {"-n X = '/etc/passwd'", {1}, "X = '/etc/passwd'"},
      {"X = A-n -n", {4}, "X = A-n"},
      {"-r  X = 1   -e\t-n", {6, 1, 5}, "X = 1"},
      {"X  =  'a  b' /n  + 1", {4}, "X  =  'a  b' + 1"},
      {"-n", {1}, ""},
      {"X=1", {}, "X=1"},
      {"X=1", {2, 0}, "X=1"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    line.Split(c.tail, "");
    EXPECT_EQ(line.TailWithout(c.words), c.expected) << c.tail;
  }
}

}  // namespace
}  // namespace vesk
