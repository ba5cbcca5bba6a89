/*
 * Puts whole statements through both parsers on a fake platform and compares the console text
 * below the warning with the exact lines expected. Explained is the common path: it empties the
 * captured text, loads the statement into the session, parses, flushes and cuts off the first
 * line. Statements that parse go on to the fixture's AssignmentEnd, which is how refused
 * assignments come to be explained. The last two tests need no parser and call
 * NearestFunctionNames and WriteExplanation directly.
 */
#include "core/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_support.h"
// Statements run the whole way: through the parser to the driver's own end
// of an assignment, where refused assignments are explained.
#include "driver/statement_end.h"
#include "lang/parser.h"

namespace vesk {
namespace {

using namespace std::string_literals;
using testing::FakeSession;

// Runs statements as a statement file would (line number 0: the command
// line) with a small master environment, and shows what was written under
// the warning.
class DiagnosticsTest : public ::testing::Test {
 protected:
  DiagnosticsTest() {
    // The s suffix keeps the zero byte inside the text, where a plain literal would end at it.
    // With a size of 64, the LONG case below finds no room.
    f.platform.SetMasterEnvironment("PATH=C:\\DOS\0"s, 64);
    // Left null, the assignment rules would have nowhere to hand a result. `end` is already built
    // here, since members are initialised before the constructor's body runs.
    s.statementEnd = &end;
  }

  // The console after the first line (the warning's own), and the exit
  // code the statement would leave, for both parser paths; they must agree.
  std::string Explained(std::string_view statement, int (*parse)(Session&) = yyparse) {
    // The cases of a test share one platform, so the text of the case before has to go, or the
    // first line end found below would be the old one.
    f.platform.console.clear();
    f.platform.output.clear();
    s.arguments.Clear();
    s.statementText = std::string(statement);
    parse(s);
    // Text can wait in the channels' buffers, so the captured strings are sure to be complete only
    // after both flushes.
    s.messages.Console().Flush();
    s.messages.Output().Flush();
    const std::string& console = f.platform.console;
    size_t first = console.find('\n');
    // An untouched console and one that holds the warning line alone both give an empty string; a
    // test that must tell them apart has to look at the console itself.
    return first == std::string::npos ? "" : console.substr(first + 1);
  }

  // The order of declaration matters: s refers into f, and `end` is built from s and o, so these
  // must exist before it.
  FakeSession f;
  Session& s = f.session;
  Options o;
  AssignmentEnd end{s, o};
};

// Two blanks stand before the statement, so a token at offset 4 has its caret at column 6, counted
// from 0. In the long case cut on the left, 2 blanks, 3 dots, 68 letters and the 6 characters
// after them make 79 columns, and the * stands at 2 + 3 + 68 + 3 = 76.
TEST_F(DiagnosticsTest, SyntaxErrorsSayWhatAndWhere) {
  const struct {
    std::string statement;
    std::string explanation;  // the lines under the warning
  } cases[] = {
      {"X = LOWCASE('a')",
       "  X = LOWCASE('a')\n"
       "      ^ LOWCASE is not a function; did you mean LOCASE or LOWER?\n"},
      {"X = sine(1)",
       "  X = sine(1)\n"
       "      ^ SINE is not a function; did you mean LINE, SIN or SIND?\n"},
      {"X = qqqqqqqq(1)",
       "  X = qqqqqqqq(1)\n"
       "      ^ QQQQQQQQ is not a function\n"},
      {"-x X = 1",
       "  -x X = 1\n"
       "  ^ -x is not an option; the options are -e, -f, -h, -H, -n, -p, -r, -v and -*\n"},
      {"/q X = 1",
       "  /q X = 1\n"
       "  ^ /q is not an option; the options are -e, -f, -h, -H, -n, -p, -r, -v and -*\n"},
      {"X = '0' MONTH",
       "  X = '0' MONTH\n"
       "          ^ only texts join side by side, not a function's value; write\n"
       "            CONCAT('0', MONTH) or use +\n"},
      {"X = 'a' 5 'b'",
       "  X = 'a' 5 'b'\n"
       "            ^ only two texts join side by side; write CONCAT('a', 5, 'b') or\n"
       "              use +\n"},
      {"X = (1 + (2",
       "  X = (1 + (2\n"
       "             ^ 2 brackets are left open; close them with )\n"},
      {"X = 1 )",
       "  X = 1 )\n"
       "        ^ this ) closes no bracket; remove it or open one before\n"},
      {"X = 1 +",
       "  X = 1 +\n"
       "         ^ the statement ends early; a value must follow +\n"},
      {"X = 1 AND 0",
       "  X = 1 AND 0\n"
       "        ^ AND is read as a text: operator words are lower case; write and\n"},
      {"X = 7 Div 2 + 1",
       "  X = 7 Div 2 + 1\n"
       "        ^ Div is read as a text: operator words are lower case; write div\n"},
      {"X 5",
       "  X 5\n"
       "    ^ a statement needs = or := after its target, as in X = 1\n"},
      {"= 5",
       "  = 5\n"
       "  ^ the target is missing: write its name before =, as in X = 1\n"},
      {"(X) = 5",
       "  (X) = 5\n"
       "  ^ a statement begins with the name of its target, as in X = 1\n"},
      {"or = 5",
       "  or = 5\n"
       "  ^ or is an operator word and cannot be a target; write the name in capitals\n"
       "    (OR) or choose another\n"},
      {"X = a <= b", "  X = a <= b\n        ^ <= is not an operator; write le\n"},
      {"X = a >= b", "  X = a >= b\n        ^ >= is not an operator; write ge\n"},
      {"X = a <> b", "  X = a <> b\n        ^ <> is not an operator; write ne\n"},
      {"X = max 1",
       "  X = max 1\n"
       "          ^ MAX takes its arguments in brackets, as in MAX(1)\n"},
      {"X = a, b",
       "  X = a, b\n"
       "       ^ a comma only separates the arguments of a function, as in MAX(1, 2)\n"},
      {"X = * 2", "  X = * 2\n      ^ a value is missing before *\n"},
      {"X = /etc",
       "  X = /etc\n"
       "      ^ a value is missing before /; write a path as a quoted text: '/etc'\n"},
      {"X = 'open",
       "  X = 'open\n"
       "      ^ this quote is never closed; end the text with '\n"},
      // Control bytes are spelt out, and the caret still stands under its
      // token.
      {"X = (\x1b[2J",
       "  X = (\\x1B[2J\n"
       "              ^ a bracket is left open; close it with )\n"},
      // A long statement is cut around the place, to 79 columns; with the
      // caret far to the right its sentence goes on a line of its own.
      {"X = " + std::string(100, 'a') + " + * 1",
       "  ..." + std::string(68, 'a') + " + * 1\n" + std::string(76, ' ') +
           "^\n  a value is missing before *\n"},
      {"X = 1 ) + " + std::string(100, 'a'),
       "  X = 1 ) + " + std::string(64, 'a') + "...\n"
       "        ^ this ) closes no bracket; remove it or open one before\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Explained(c.statement), c.explanation) << c.statement;
    // The tables alone explain it alike.
    EXPECT_EQ(Explained(c.statement, ParseWithTables), c.explanation) << c.statement;
  }
}

TEST_F(DiagnosticsTest, AStatementFileLineKeepsItsNumberAndTheExplanationFollows) {
  // Explained leaves the line number alone, so 4 reaches the warning; at 0 the warning would name
  // no line.
  s.lineNumber = 4;
  Explained("-n X = 1");
  // The whole console is compared, as Explained's result lacks the warning line that carries the
  // number.
  EXPECT_EQ(f.platform.console,
            "VESK: Warning: syntax error in line 4!\n"
            "  -n X = 1\n"
            "  ^ -n stands where a target name belongs; a statement file holds statements\n"
            "    only, options go on the command line\n");
}

// These statements parse and fail only when the result is stored. The caret stands under the value
// when the value is at fault, and under the target when the name or the room is.
TEST_F(DiagnosticsTest, RefusedAssignmentsNameTheReason) {
  EXPECT_EQ(Explained("X = 'a=b'"),
            "  X = 'a=b'\n"
            "      ^ the value holds =, which SET cannot store; leave it out or replace it\n"
            "        (REPLACE), or print the value with -n\n");
  // The zero byte comes into being only when CHR is evaluated, so the statement's text gives no
  // sign of it.
  EXPECT_EQ(Explained("X = CHR(0)"),
            "  X = CHR(0)\n"
            "      ^ the value holds a zero byte, which no variable can hold\n");
  EXPECT_EQ(Explained("'' = 1"),
            "  '' = 1\n"
            "  ^ the target's name is empty; write a name before =\n");
  // LONG= and 60 letters are 65 characters, more than the 64 of the fixture even without PATH.
  EXPECT_EQ(Explained("LONG = '" + std::string(60, 'v') + "'"),
            "  LONG = '" + std::string(60, 'v') + "'\n"
            "  ^ the master environment has no room for LONG; delete variables that are no\n"
            "    longer needed\n");
  // No master environment at all: the explanation, then the hint.
  f.platform.processes.clear();
  // This case has to stay last, because the ones before it need the environment that has just been
  // removed.
  EXPECT_EQ(Explained("X = 1"),
            "  X = 1\n"
            "  ^ there is no master environment to store X in\n"
            "VESK: Hint: to store results, source vesk.sh or set VESK_MASTER; -n/-p print\n");
}

TEST_F(DiagnosticsTest, RightStatementsAreNotExplained) {
  for (const char* statement : {"X = 1 + 2", "X = 'a' b", "# any comment", ""}) {
    EXPECT_EQ(Explained(statement), "") << statement;
    // Explained would also return an empty string for a warning without an explanation; this check
    // rules out the warning too.
    EXPECT_EQ(f.platform.console, "") << statement;
  }
}

// The order of the names counts. LOWCASE is one deletion from LOCASE, while LOWER qualifies by its
// first three letters and so comes second. A word near nothing gives an empty list.
TEST(Diagnostics, NearestNamesComeFromTheFunctionTable) {
  const struct {
    const char* word;
    std::vector<std::string> names;
  } cases[] = {
      {"lowcase", {"LOCASE", "LOWER"}},
      {"UPCAS", {"UPCASE"}},
      {"lenght", {"LENGTH", "LEN"}},
      {"zzzzzz", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestFunctionNames(c.word), c.names) << c.word;
  // At most three.
  EXPECT_LE(NearestFunctionNames("FILEX").size(), 3u);
}

TEST(Diagnostics, UnderUtf8ACharacterTakesOneColumn) {
  FakePlatform p;
  Messages m(p);
  m.Start("C:\\VESK.EXE");
  // The ( is at byte 14, but the two-byte letter before it takes one column, so 13 characters
  // precede it and the caret follows 2 + 13 = 15 blanks.
  WriteExplanation(m, CodePage::kUtf8, "X = 'M\xC3\xBCller' (", {14, "here"});
  // The console is read without a Flush here, so WriteExplanation has to flush what it wrote.
  EXPECT_EQ(p.console, "  X = 'M\xC3\xBCller' (\n               ^ here\n");
}

}  // namespace
}  // namespace vesk
