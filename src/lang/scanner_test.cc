/*
 * Scans short statements and checks the whole token sequence rather than single calls. Dump puts a
 * statement into a session, calls the scanner until it answers the end token and writes the tokens
 * as one line of text, which the tests compare with an expected line. Two tests also catch the
 * program's exit when a token is too long, and one drives the scanner call by call to see its line
 * state. Each case builds its own FakeSession, so pooled texts and screen output never carry over
 * from one to the next.
 */
#include "lang/scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_support.h"
#include "functions/function_table.h"

namespace vesk {
namespace {

using testing::ExitCodeOf;
using testing::FakeSession;

// The tokens of a statement as one line: TEXT(x) ASSIGN "+" FUNCTION(PI) END.
std::string Dump(Session& s, std::string_view statement) {
  // The session has to own the text before the scanner is built: the scanner and the pooled texts
  // are views into it, so a temporary would leave them dangling.
  s.statementText = std::string(statement);
  Scanner scanner(s, s.parserTexts);
  // Drops texts pooled for an earlier statement, since their views point into the text just
  // replaced.
  s.parserTexts.Reset();
  std::string out;
  // Bounds the loop, so a scanner that never reached the end would fail the comparison instead of
  // hanging the test.
  for (int guard = 0; guard < 300; ++guard) {
    // Next fills this in for TEXT and FUNCTION only, so just those two cases below read it.
    int value = -1;
    int token = scanner.Next(&value);
    // The blank goes before every token but the first, so an empty statement dumps as plain "END".
    if (!out.empty()) out += ' ';
    switch (token) {
      case kTokenEnd: return out + "END";
      case kTokenText: out += "TEXT(" + std::string(s.parserTexts[value]) + ")"; break;
      case kTokenFunction: out += std::string("FUNCTION(") + FunctionAt(value).name + ")"; break;
      case kTokenAssign: out += "ASSIGN"; break;
      case kTokenAnd: out += "AND"; break;
      case kTokenOr: out += "OR"; break;
      case kTokenNand: out += "NAND"; break;
      case kTokenNor: out += "NOR"; break;
      case kTokenXor: out += "XOR"; break;
      case kTokenNe: out += "NE"; break;
      case kTokenLe: out += "LE"; break;
      case kTokenGe: out += "GE"; break;
      case kTokenDiv: out += "DIV"; break;
      case kTokenNot: out += "NOT"; break;
      case kTokenLineFeed: out += "LF"; break;
      // A single-character token is its own character code, so code 43 prints as "+" in quotes.
      // Different spellings of one operator print alike: "mod" gives "%" and "**" gives "^".
      default: out += '"' + std::string(1, static_cast<char>(token)) + '"'; break;
    }
  }
  // No expected line ends in dots, so running out of rounds shows up as a mismatch.
  return out + " ...";
}

// Many cases come in pairs that differ in one condition. "abs" is TEXT as the first word but
// FUNCTION after "x =", while "and" is an operator even in first place. A colon inside a word
// belongs to the word, so "x:=1" gives TEXT(x:) and "=", and ASSIGN needs ":=" to begin a token.
TEST(Scanner, TokenDumps) {
  // Quotes here do not follow the command-line splitter's rules: a doubled quote closes one text
  // and opens the next, so 'it''s' gives two TEXT tokens. An unclosed quote becomes a token of its
  // own and the rest is scanned as ordinary words.
  const struct {
    const char* statement;
    const char* tokens;
  } cases[] = {
      {"x := 3 + 4", "TEXT(x) ASSIGN TEXT(3) \"+\" TEXT(4) END"},
      {"x:=1", "TEXT(x:) \"=\" TEXT(1) END"},
      {":=5", "ASSIGN TEXT(5) END"},
      {"abs = 5", "TEXT(abs) \"=\" TEXT(5) END"},
      {"x = abs", "TEXT(x) \"=\" FUNCTION(ABS) END"},
      {"x = Pi", "TEXT(x) \"=\" FUNCTION(PI) END"},
      {"x = PI", "TEXT(x) \"=\" FUNCTION(PI) END"},
      {"x = pie", "TEXT(x) \"=\" TEXT(pie) END"},
      {"and = 1", "AND \"=\" TEXT(1) END"},
      {"AND = 1", "TEXT(AND) \"=\" TEXT(1) END"},
      {"x = a<=b", "TEXT(x) \"=\" TEXT(a) \"<\" \"=\" TEXT(b) END"},
      {"x = a<>b", "TEXT(x) \"=\" TEXT(a) \"<\" \">\" TEXT(b) END"},
      {"x = y**2 mod 3", "TEXT(x) \"=\" TEXT(y) \"^\" TEXT(2) \"%\" TEXT(3) END"},
      {"x = 'a b' c", "TEXT(x) \"=\" TEXT(a b) TEXT(c) END"},
      {"x = ''", "TEXT(x) \"=\" TEXT() END"},
      {"x = 'it''s'", "TEXT(x) \"=\" TEXT(it) TEXT(s) END"},
      {"x = 'open", "TEXT(x) \"=\" \"'\" TEXT(open) END"},
      {"x = c:\\dos\\x.txt", "TEXT(x) \"=\" TEXT(c:\\dos\\x.txt) END"},
      {"# a = 3", "END"},
      {"x = #a", "TEXT(x) \"=\" TEXT(#a) END"},
      {"", "END"},
      {"x = GETNUMBERS", "TEXT(x) \"=\" TEXT(GETNUMBERS) END"},
      {"x = 3.5e3", "TEXT(x) \"=\" TEXT(3.5e3) END"},
      // A sign after the "e" of a number, with a digit behind it, is the
      // exponent's; a word that is no number keeps the sign apart.
      {"x = 3.5e-3", "TEXT(x) \"=\" TEXT(3.5e-3) END"},
      {"x = 1E+5*2", "TEXT(x) \"=\" TEXT(1E+5) \"*\" TEXT(2) END"},
      {"x = .5e-3-1", "TEXT(x) \"=\" TEXT(.5e-3) \"-\" TEXT(1) END"},
      {"x = 6.02e23", "TEXT(x) \"=\" TEXT(6.02e23) END"},
      {"x = e - 3", "TEXT(x) \"=\" FUNCTION(E) \"-\" TEXT(3) END"},
      {"x = abc-3", "TEXT(x) \"=\" TEXT(abc) \"-\" TEXT(3) END"},
      {"x = x3e-2", "TEXT(x) \"=\" TEXT(x3e) \"-\" TEXT(2) END"},
      {"x = 1.2.3e-4", "TEXT(x) \"=\" TEXT(1.2.3e) \"-\" TEXT(4) END"},
      {"x = 3e-x", "TEXT(x) \"=\" TEXT(3e) \"-\" TEXT(x) END"},
      {"x = 3e -3", "TEXT(x) \"=\" TEXT(3e) \"-\" TEXT(3) END"},
      {"x = .e-3", "TEXT(x) \"=\" TEXT(.e) \"-\" TEXT(3) END"},
      {"x = a and b or c nand d nor h xor f",
       "TEXT(x) \"=\" TEXT(a) AND TEXT(b) OR TEXT(c) NAND TEXT(d) NOR TEXT(h) XOR TEXT(f) END"},
      {"x = not a ne b eq c lt d gt h le f ge g",
       "TEXT(x) \"=\" NOT TEXT(a) NE TEXT(b) \"=\" TEXT(c) \"<\" TEXT(d) \">\" TEXT(h) LE "
       "TEXT(f) GE TEXT(g) END"},
      {"x = a != b == c ! d", "TEXT(x) \"=\" TEXT(a) NE TEXT(b) \"=\" TEXT(c) \"!\" TEXT(d) END"},
      {"x = f(a,b)/c*d", "TEXT(x) \"=\" TEXT(f) \"(\" TEXT(a) \",\" TEXT(b) \")\" \"/\" TEXT(c) "
                         "\"*\" TEXT(d) END"},
      {"x\t=\t1", "TEXT(x) \"=\" TEXT(1) END"},
      // A line feed returns to the statement start: a first word again.
      {"x = 1\nabs #c", "TEXT(x) \"=\" TEXT(1) LF TEXT(abs) TEXT(#c) END"},
      {"x = 1\n# comment", "TEXT(x) \"=\" TEXT(1) LF END"},
      {"# comment\nx", "LF TEXT(x) END"},
      // The statement start is the place right after the line feed: blanks
      // there leave it, and so does a first line feed for the next one.
      {"x = 1\n pi #c", "TEXT(x) \"=\" TEXT(1) LF FUNCTION(PI) TEXT(#c) END"},
      {"x = 1\n\nabs", "TEXT(x) \"=\" TEXT(1) LF LF TEXT(abs) END"},
      {"x = 1\n #c", "TEXT(x) \"=\" TEXT(1) LF TEXT(#c) END"},
  };
  for (const auto& c : cases) {
    FakeSession f;
    EXPECT_EQ(Dump(f.session, c.statement), c.tokens) << c.statement;
  }
}

// An operator word counts only when it is the whole word and in lower case, so "7div2" stays one
// TEXT and "Div" is no operator.
TEST(Scanner, OperatorWordsInsideLongerWordsAreWords) {
  FakeSession f;
  EXPECT_EQ(Dump(f.session, "x = Div andy div2 7div2 notes"),
            "TEXT(x) \"=\" TEXT(Div) TEXT(andy) TEXT(div2) TEXT(7div2) TEXT(notes) END");
}

TEST(Scanner, EmbeddedZeroEndsTheStatement) {
  FakeSession f;
  // The explicit length 10 carries the zero and the " + 2" after it into the statement; a plain
  // literal would be cut at the zero and test nothing.
  EXPECT_EQ(Dump(f.session, std::string_view("x = 1\0 + 2", 10)), "TEXT(x) \"=\" TEXT(1) END");
}

// The end is not consumed, so further calls find it again. The line state is true at position 0,
// false once "x" stands before the position, and true again after the end is answered.
TEST(Scanner, EndIsRepeatedAndLineStateReturnsToStart) {
  FakeSession f;
  f.session.statementText = "x";
  Scanner scanner(f.session, f.session.parserTexts);
  int value = 0;
  EXPECT_TRUE(scanner.AtStatementStart());
  EXPECT_EQ(scanner.Next(&value), kTokenText);
  EXPECT_FALSE(scanner.AtStatementStart());
  EXPECT_EQ(scanner.Next(&value), kTokenEnd);
  EXPECT_TRUE(scanner.AtStatementStart());
  EXPECT_EQ(scanner.Next(&value), kTokenEnd);
  EXPECT_EQ(scanner.Next(&value), kTokenEnd);
}

TEST(Scanner, BlanksLeaveTheStatementStart) {
  // After leading blanks the first word is no longer at the statement
  // start, so a function name there is a FUNCTION.
  FakeSession f;
  // "pi" begins at index 1 with a blank before it, neither the start of the text nor the place
  // after a line feed, so the name is looked up as a function.
  EXPECT_EQ(Dump(f.session, " pi = 1"), "FUNCTION(PI) \"=\" TEXT(1) END");
}

// The limit of 253 counts the whole match, quotes included: 251 characters between two quotes fit,
// 252 make 254 and overflow. An unclosed quote counts only its opening one, so 252 characters
// still fit there.
TEST(Scanner, TokenLengthLimit) {
  const struct {
    std::string statement;
    bool overflows;
  } cases[] = {
      {"x = " + std::string(253, 'w'), false},
      {"x = " + std::string(254, 'w'), true},
      // A comment is skipped whatever its length.
      {"#" + std::string(252, 'c'), false},
      {"#" + std::string(253, 'c'), false},
      {"#" + std::string(1000, 'c'), false},
      {"x = 1\n#" + std::string(300, 'c'), false},
      {"x = '" + std::string(251, 'q') + "'", false},
      {"x = '" + std::string(252, 'q') + "'", true},
      {"x =" + std::string(253, ' ') + "1", false},
      {"x =" + std::string(254, ' ') + "1", true},
      // An unclosed quote is matched up to the end before it is given back.
      {"x = '" + std::string(252, 'q'), false},
      {"x = '" + std::string(253, 'q'), true},
  };
  for (const auto& c : cases) {
    FakeSession f;
    // ExitCodeOf gives the exit code when the call ends the program and nullopt when it returns;
    // the dump itself is not needed.
    std::optional<int> code = ExitCodeOf([&] { Dump(f.session, c.statement); });
    if (c.overflows) {
      // Reports the length, since the statements are long runs of one character.
      EXPECT_EQ(code, 1) << c.statement.size();
      EXPECT_EQ(f.platform.screen, "yylex: buffer overflow\n");
    } else {
      EXPECT_EQ(code, std::nullopt) << c.statement.size();
      EXPECT_EQ(f.platform.screen, "");
    }
  }
}

// Output written before the overflow must still arrive, although the program ends in the middle of
// Dump.
TEST(Scanner, OverflowFlushesPendingOutputFirst) {
  FakeSession f;
  // The test never flushes this line itself; it only looks for it once the exit has been caught.
  f.session.messages.Output().Write("X=1\n");
  std::optional<int> code =
      ExitCodeOf([&] { Dump(f.session, "x = " + std::string(300, 'w')); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(f.platform.output, "X=1\n");
}

}  // namespace
}  // namespace vesk
