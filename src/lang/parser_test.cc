#include "lang/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_support.h"
// The results are shown the way -n shows them, by the driver's own end of
// an assignment.
#include "driver/statement_end.h"

namespace vesk {
namespace {

using testing::ExitCodeOf;
using testing::FirstLine;
using testing::FakeSession;

// Parses statements with -n (so results are printed, not stored) and
// optionally -*, and shows what happened.
class ParserTest : public ::testing::Test {
 protected:
  ParserTest() {
    options.optNoSet = true;
    options.optPrint = true;
    s.statementEnd = &end;
  }

  int Parse(std::string_view statement) {
    s.statementText = std::string(statement);
    int result = yyparse(s);
    s.messages.Console().Flush();
    s.messages.Output().Flush();
    return result;
  }

  // The value an assignment printed ("X=7\n" gives "7"); "" if none.
  std::string ValueOf(std::string_view statement) {
    f.platform.output.clear();
    Parse(statement);
    std::string out = f.platform.output;
    size_t eq = out.find('=');
    if (eq == std::string::npos || out.empty() || out.back() != '\n') return "<none>";
    return out.substr(eq + 1, out.size() - eq - 2);
  }

  // The order of the traced operations and warnings on the console, one
  // word each: "* + [Assignment]", "PI !syntax".
  std::string Trace(std::string_view statement) {
    s.messages.EnableDebugLines();
    f.platform.console.clear();
    Parse(statement);
    std::string trace;
    std::string_view rest = f.platform.console;
    while (!rest.empty()) {
      size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      std::string word;
      if (line.starts_with("       Evaluate intrinsic function ")) {
        word = line.substr(35);
      } else if (line.starts_with("       Evaluate function ")) {
        line.remove_prefix(25);
        word = line.substr(0, line.find(' '));
      } else if (line.starts_with("VESK: Warning: ")) {
        line.remove_prefix(15);
        word = "!" + std::string(line.substr(0, line.size() - 1));  // without "!"
      } else {
        continue;
      }
      if (!trace.empty()) trace += ' ';
      trace += word;
    }
    return trace;
  }

  FakeSession f;
  Session& s = f.session;
  Options options;
  AssignmentEnd end{s, options};
};

// Arguments are pushed as pieces of the statement; those a syntax error
// leaves pending must not change with the statement's text once it ends.
TEST_F(ParserTest, PendingArgumentsOutliveTheStatementText) {
  for (bool traced : {false, true}) {
    if (traced) s.messages.EnableDebugLines();
    s.arguments.Clear();
    EXPECT_EQ(ValueOf("x = IF(7, 'abc', 1 +"), "<none>");
    s.statementText.assign(s.statementText.size(), '#');
    ASSERT_EQ(s.arguments.Pending(), 2) << traced;
    EXPECT_EQ(s.arguments.Text(1), "7") << traced;
    EXPECT_EQ(s.arguments.Text(2), "abc") << traced;
  }
}

TEST_F(ParserTest, Grouping) {
  const struct {
    const char* statement;
    const char* value;
  } cases[] = {
      {"x = 1 + 2 * 3", "7"},
      {"x = 2 * 3 ^ 2", "36"},    // power on the level of "*", from the left
      {"x = 2 ^ 3 ^ 2", "64"},
      {"x = -2 ^ 2", "4"},        // the prefix minus binds tightest
      {"x = 8 - 2 - 1", "5"},
      {"x = 8 / 2 / 2", "2"},
      {"x = 7 mod 4 * 2", "6"},
      {"x = 1 < 0 + 1 and 1", "0"},  // (1 < (0 + 1)) and 1
      {"x = 1 or 1 and 0", "0"},     // logic operators share one level
      {"x = not 0 and 0", "0"},
      {"x = 2 = 2 = 1", "1"},        // (2 = 2) = 1
      {"x = 5 - -3", "8"},
      {"x = 2 ^ -1", "0.5"},
      {"x = (1 + 2) * 3", "9"},
      {"x = 'a' b", "ab"},
      {"x = -'1' '2'", "-12"},       // the prefix takes the joined pair
      {"x := 17 div 5", "3"},
      {"x = ''", ""},
      {"x = 1 ne 2 xor 1", "0"},
      {"x = 3 ge 3 nand 1 le 0", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueOf(c.statement), c.value) << c.statement;
    EXPECT_EQ(f.platform.console, "") << c.statement;
  }
}

TEST_F(ParserTest, StatementForms) {
  EXPECT_EQ(Parse(""), 0);
  EXPECT_EQ(Parse("# just a comment"), 0);
  EXPECT_EQ(f.platform.output, "");
  Parse("x = 1");
  Parse("y := 2");
  Parse("z =");
  Parse("w :=");
  EXPECT_EQ(f.platform.output, "X=1\nY=2\nZ=\nW=\n");
  EXPECT_EQ(f.platform.console, "");
}

TEST_F(ParserTest, SyntaxErrorsReportOnceAndChangeNothing) {
  const char* cases[] = {
      "x = 1 +", "= 3", "and = 3", "x = (1", "x = a b c", "x = f()", "x = max 1",
      "x = (a) b", "x = a, b", "x = a <= b", "x = a <> b", "x = 1 ) )", "x y",
      "x = ,", "x = 'open", "x = 1\n", "x = max(1",
  };
  for (const char* statement : cases) {
    f.platform.console.clear();
    f.platform.output.clear();
    EXPECT_EQ(Parse(statement), 0) << statement;
    EXPECT_EQ(FirstLine(f.platform.console), "VESK: Warning: syntax error!\n") << statement;
    EXPECT_EQ(f.platform.output, "") << statement;
  }
}

TEST_F(ParserTest, SyntaxErrorNamesTheStatementFileLine) {
  s.lineNumber = 3;
  Parse("x = )");
  EXPECT_EQ(FirstLine(f.platform.console), "VESK: Warning: syntax error in line 3!\n");
}

TEST_F(ParserTest, NothingAfterTheOffendingTokenIsRead) {
  // A word too long for the scanner would end the program if it were read.
  std::string tail = " " + std::string(260, 'w');
  EXPECT_EQ(ExitCodeOf([&] { Parse("x = 1 + )" + tail); }), std::nullopt);
  EXPECT_EQ(FirstLine(f.platform.console), "VESK: Warning: syntax error!\n");
  EXPECT_EQ(ExitCodeOf([&] { Parse("x = 1 +" + tail); }), 1);
}

TEST_F(ParserTest, EvaluationOrder) {
  const struct {
    const char* statement;
    const char* trace;
  } cases[] = {
      {"x = 1 + 2 * 3 - 4", "* + - [Assignment]"},
      {"x = 1 < 2 + 1 and 3", "+ [Compare #2] [Logical #0] [Assignment]"},
      {"x = not 1 or - 2", "not unary - [Logical #1] [Assignment]"},
      {"x = max(1 + 1, 2 * 2)", "+ * MAX [Assignment]"},
      {"x = max(1, min(5, 3)) + 1", "MIN MAX + [Assignment]"},
      {"x = ''", "[Assignment]"},
      {"x =", "[Deletion]"},
      // Where the error is found, and what ran before it: an addition waits
      // for a following token that may end its operand, a multiplication
      // runs as soon as its operand is complete.
      {"x = 1 + 2 (", "!syntax error"},
      {"x = 1 + 2 )", "+ !syntax error"},
      {"x = 2 * (3) (", "* !syntax error"},
      {"x = 2 * 3 (", "!syntax error"},
      {"x = - (3) (", "unary - !syntax error"},
      {"x = pi )", "PI !syntax error"},
      {"x = pi 3", "!syntax error"},
      {"x = max(1) 2", "MAX !syntax error"},
      {"x = 1 + max(2, 3) )", "MAX + !syntax error"},
  };
  for (const auto& c : cases) {
    s.arguments.Clear();
    EXPECT_EQ(Trace(c.statement), c.trace) << c.statement;
  }
}

TEST_F(ParserTest, AssignmentTraceShowsBothOperands) {
  s.messages.EnableDebugLines();
  Parse("x = 42");
  EXPECT_EQ(f.platform.console,
            "       Evaluate intrinsic function [Assignment]\n"
            "       Strg arg #1 is ('x';0;0;FALSE)\n"
            "       Intg arg #2 is ('42';42;42;TRUE)\n");
}

// Each call sees only its own arguments, however deep it sits in another
// call's argument list; a refused call's arguments go with it.
TEST_F(ParserTest, EachCallSeesOnlyItsOwnArguments) {
  const struct {
    const char* statement;
    const char* value;
  } cases[] = {
      {"x = LEFT('abcdef', LEN('ab'))", "ab"},
      {"x = MAX(1, LEN(abcde))", "5"},
      {"x = MAX(1, MIN(5, 3))", "3"},
      {"x = max(min(5, 3), 1)", "3"},
      {"x = IF(1 gt 0, UPCASE(a), LOCASE(B))", "A"},
      {"x = args(1, args(2, 3), 4)", "3"},
      {"x = NTHARG(2, a, NTHARG(1, b, c), d)", "b"},
      // Three deep, and calls side by side in one list.
      {"x = ARGS(1, MAX(2, MIN(7, LEN(abcd), 9)), 3)", "3"},
      {"x = CONCAT(1, CONCAT(2, CONCAT(3, 4), 5), 6)", "123456"},
      {"x = IF(0, LEN(abc), MAX(LEN(ab), 7, LEN(abcdefgh)))", "8"},
      // A position the call does not have reads as no argument.
      {"x = CONCAT(a, UPCASE(), b)", "ab"},
      {"x = CONCAT(TYPE(a), '-', TYPE())", "String-Null"},
      // Refused calls, inside a list and before another call.
      {"x = args(1, if(2, a, b), 3)", "3"},
      {"x = ARGS(LEFT(abc), z)", "2"},
      {"x = TYPE(1, 2) + ARGS()", "?0"},
      {"x = LEFT(abc) + ARGS(z)", "?1"},
      // ARGS with an empty list or none at all counts no arguments.
      {"x = MAX(5, ARGS)", "5"},
      {"x = MAX(5, ARGS())", "5"},
      {"x = ARGS(a, ARGS(), b)", "3"},
      {"x = ARGS(a, b, ARGS + PI * 0)", "3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueOf(c.statement), c.value) << c.statement;
    EXPECT_EQ(s.arguments.Pending(), 0) << c.statement;
  }
  // Left behind by a syntax error inside a list, arguments stay until the
  // driver clears them, but no later call sees them.
  Parse("x = max(7, 8 +");
  EXPECT_EQ(s.arguments.Pending(), 1);
  EXPECT_EQ(ValueOf("x = args(z)"), "1");
  EXPECT_EQ(s.arguments.Pending(), 1);
  s.arguments.Clear();
  Parse("x = if(2, 'a', 'b') )");
  EXPECT_EQ(s.arguments.Pending(), 0);
  EXPECT_EQ(ValueOf("x = args()"), "0");
  EXPECT_EQ(ValueOf("x = args"), "0");
  EXPECT_EQ(ValueOf("x = args(,)"), "2");
}

// Each call's -* lines show its own arguments, numbered from 1.
TEST_F(ParserTest, TraceOfANestedCallShowsItsOwnArguments) {
  s.messages.EnableDebugLines();
  Parse("x = max(1, min(5, 3))");
  EXPECT_EQ(f.platform.console,
            "       Evaluate function MIN (mina=1, maxa=64, atyp=s)\n"
            "       Intg arg #1 is ('5';5;5;TRUE)\n"
            "       Intg arg #2 is ('3';3;3;TRUE)\n"
            "       Evaluate function MAX (mina=1, maxa=64, atyp=s)\n"
            "       Bool arg #1 is ('1';1;1;TRUE)\n"
            "       Intg arg #2 is ('3';3;3;TRUE)\n"
            "       Evaluate intrinsic function [Assignment]\n"
            "       Strg arg #1 is ('x';0;0;FALSE)\n"
            "       Intg arg #2 is ('3';3;3;TRUE)\n");
}

// The 64 arguments are counted over the whole stack: those of the calls
// around a call count with its own.
TEST_F(ParserTest, SixtyFourArgumentsOverTheWholeStack) {
  // 62 empty arguments pending around ARGS(,): 64 in all.
  EXPECT_EQ(ValueOf("x = args(" + std::string(62, ',') + " args(,))"), "63");
  EXPECT_EQ(ValueOf("x = args(args(" + std::string(63, ',') + "))"), "1");
  f.platform.console.clear();
  // 63 around it: the inner call's second argument is the 65th.
  std::string statement = "x = args(" + std::string(63, ',') + " args(,))";
  EXPECT_EQ(ExitCodeOf([&] { Parse(statement); }), 255);
  EXPECT_EQ(f.platform.console,
            "VESK: Error: Stack overflow: too many function arguments! Type VESK -h/-H for\n"
            "             help\n");
}

TEST_F(ParserTest, SixtyFifthArgumentStopsTheProgram) {
  std::string statement = "x = args(" + std::string(63, ',') + ")";
  EXPECT_EQ(ValueOf(statement), "64");
  f.platform.console.clear();
  statement = "x = max(" + std::string(64, ',') + ")";
  EXPECT_EQ(ExitCodeOf([&] { Parse(statement); }), 255);
  EXPECT_EQ(f.platform.console,
            "VESK: Error: Stack overflow: too many function arguments! Type VESK -h/-H for\n"
            "             help\n");
}

TEST_F(ParserTest, QueryShowsTheProgramsOwnEnvironment) {
  f.platform.environment = {"PATH=C:\\DOS;C:\\BIN", "LONGNAME_ABCDEFGHIJKLMNOPQRSTUV=long",
                            "Mixed=no", "EMPTY="};
  f.platform.SetMasterEnvironment(std::string("PATH=master\0", 12), 64);
  Parse("path");
  Parse("x");
  Parse("Empty");
  Parse("mixed");
  // At most 31 characters of the name are compared.
  Parse("longname_abcdefghijklmnopqrstuvWXYZ");
  EXPECT_EQ(f.platform.screen,
            "PATH=C:\\DOS;C:\\BIN\nX=\nEMPTY=\nMIXED=\n"
            "LONGNAME_ABCDEFGHIJKLMNOPQRSTUVWXYZ=long\n");
  EXPECT_EQ(f.platform.output, "");
}

TEST_F(ParserTest, StackHoldsAtMost1024Entries) {
  // The start state, the target, the assignment operator, one entry per
  // prefix minus and the operand: 1024 entries for 1020 minus signs.
  EXPECT_EQ(Parse("x = " + std::string(1020, '-') + "1"), 0);
  EXPECT_EQ(f.platform.output, "X=1\n");
  EXPECT_EQ(f.platform.console, "");
  f.platform.output.clear();
  EXPECT_EQ(Parse("x = " + std::string(1021, '-') + "1"), 1);
  EXPECT_EQ(f.platform.console, "VESK: Warning: yyparse: stack overflow!\n");
  EXPECT_EQ(f.platform.output, "");
}

TEST_F(ParserTest, NextStatementStartsAfresh) {
  Parse("x = max(1, )");  // fine: the empty text is an argument
  Parse("x = 1 +");
  f.platform.output.clear();
  Parse("abs = 3");  // the first word is a target even after an error
  EXPECT_EQ(f.platform.output, "ABS=3\n");
}

}  // namespace
}  // namespace vesk
