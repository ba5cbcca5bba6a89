#include "lang/fast_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/test_support.h"
#include "driver/statement_end.h"
#include "lang/parser.h"

namespace vesk {
namespace {

using testing::ExitCodeOf;
using testing::FakeSession;

// Everything a statement can change that a test can see.
struct Outcome {
  std::string console;
  std::string output;
  std::string master;
  std::string lastArguments;  // ArgFromEnd1..4
  int pendingArguments = 0;
  std::optional<int> exitCode;

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "console [" << o.console << "] output [" << o.output << "] args ["
            << o.lastArguments << "] pending " << o.pendingArguments << " exit "
            << (o.exitCode ? std::to_string(*o.exitCode) : "none");
}

// Runs one statement through `parse` on a fresh machine, results printed
// and stored, with the -* traces on or off (without them, the fast path
// evaluates at once what it can).
Outcome RunWith(int (*parse)(Session&), std::string_view statement, bool traces = true) {
  FakeSession f;
  f.platform.SetMasterEnvironment(std::string_view("PATH=C:\\DOS\0\0", 13), 256);
  Session& s = f.session;
  if (traces) s.messages.EnableDebugLines();
  Options options;
  options.optPrint = true;
  AssignmentEnd end(s, options);
  s.statementEnd = &end;
  s.statementText = std::string(statement);
  Outcome o;
  o.exitCode = ExitCodeOf([&] { parse(s); });
  s.messages.Console().Flush();
  s.messages.Output().Flush();
  o.console = f.platform.console;
  o.output = f.platform.output;
  o.master = f.platform.MasterBytes();
  for (int k = 0; k < 4; ++k) {
    o.lastArguments += s.argFromEnd[k].text;
    o.lastArguments += '|';
  }
  o.pendingArguments = s.arguments.Pending();
  return o;
}

bool TakesFastPath(std::string_view statement) {
  FakeSession f;
  Options options;
  AssignmentEnd end(f.session, options);
  f.session.statementEnd = &end;
  f.session.statementText = std::string(statement);
  bool taken = false;
  ExitCodeOf([&] { taken = ParseWellFormed(f.session); });
  return taken;
}

// A well-formed statement evaluates exactly as the table-driven parser
// evaluates it: the same traces in the same order, the same results, the
// same argument records left behind.
TEST(FastParser, EvaluatesWellFormedStatementsAsTheTablesDo) {
  const char* statements[] = {
      "",
      "# a comment",
      "X",
      "PATH",
      "X =",
      "X :=",
      "X = 1 + 2 * 3 - 4 / 5 mod 6 ^ 7 div 8",
      "X = 1 and 2 or 3 nand 4 nor 5 xor 6",
      "X = 1 = 2 < 3 > 4 ne 5 le 6 ge 7 != 8 == 9 eq 1 lt 2 gt 3",
      "X = 2 ** 3 ** 2",
      "X = not -1 + - not 2",
      "X = - - - 3 * -2",
      "X = 'a b' c + dd ee",
      "X = (((1 + 2)) * (3))",
      "X = MAX(1, MIN(2, 3), ABS(-4))",
      "X = MAX(1, 2) + MIN(3, 4)",
      "X = LEN() + LEN(,) + LEN(, 'a',)",
      "X = IF(1 gt 0, yes, no) + UPCASE(z)",
      "X = PI * 2 + PI",
      "X = 'abc' * 2",
      "X = 1 / 0 + SQRT(-1)",
      "X = max(1,2,3,4,5,6,7,8,9) + len(abc)",
      "X = MAX(1, 'a')",
      // Each call takes its own arguments, and a refused call's go with it.
      "X = LEFT('abcdef', LEN('ab')) + MAX(1, MIN(5, 3))",
      "X = ARGS(1, MAX(2, MIN(7, LEN(abcd), 9)), 3) + ARGS(a, , ARGS())",
      "X = TYPE(1, 2) + ARGS() + ARGS(1, IF(2, a, b), ARGS, PI)",
      "X = CONCAT(x, UPCASE(), y, NTHARG(2, a, b), LEFT(abc))",
      "\"quoted\" = 1",
      "X = MAX(1, (2), -(3), ARGS(,), (4) + LEN(5)) - -MIN(6, not 7)",
      // Calls with effects beyond the parser wait until the statement has
      // turned out well formed: the seed, the clock, the console.
      "X = MAX(1, 2) + RANDOM(100) + RND(7) * LEN(abc)",
      "X = UPCASE(a) + DATE",
      "X = WDAY('12/25/1995') * 1000 + DAYOFYEAR('25.12.1995') + DAY()",
      "X = MONTHN(g, '3.3.1996') + LEAP(2000) + YEAR(,) + DATE(1) + ISODATE('')",
      "X = IF(1, LEN(a), GETKEY(ab, c)) + 1",
  };
  for (const char* statement : statements) {
    EXPECT_TRUE(TakesFastPath(statement)) << statement;
    for (bool traces : {true, false}) {
      EXPECT_EQ(RunWith(yyparse, statement, traces), RunWith(ParseWithTables, statement, traces))
          << statement;
    }
  }
  // The 65th argument stops the program with its message, as in the tables.
  std::string many = "X = MAX(0";
  for (int i = 1; i <= 64; ++i) many += "," + std::to_string(i);
  many += ")";
  EXPECT_EQ(RunWith(yyparse, many, false), RunWith(ParseWithTables, many, false));
  EXPECT_NE(RunWith(yyparse, many, false).exitCode, std::nullopt);
  // The longest text taken: 299 characters, and every one a token.
  std::string longest = "X = 1";
  while (longest.size() < 299) longest += "+1";
  ASSERT_EQ(longest.size(), 299u);
  EXPECT_TRUE(TakesFastPath(longest));
  EXPECT_EQ(RunWith(yyparse, longest), RunWith(ParseWithTables, longest));
  const std::string deep = "X = " + std::string(120, '(') + "-1" + std::string(120, ')') + " * 2";
  EXPECT_TRUE(TakesFastPath(deep));
  EXPECT_EQ(RunWith(yyparse, deep), RunWith(ParseWithTables, deep));
}

// The clock is asked once for each call that asks it, as the statement
// runs: the date and time functions run at once only with arguments, when
// they do not ask it.
TEST(FastParser, AsksTheClockOnceACall) {
  struct Case {
    const char* statement;
    int reads;
  } cases[] = {
      {"X = WDAY('12/25/1995') + DAY('1.2.1993') + LEAP(1996) + DATE(1)", 0},
      {"X = DAY() + DATE", 2},
      {"X = WDAY('12/25/1995') + MONTH('') + YEAR(,)", 1},
      {"X = LEN(a) + HOUR + MINUTE(1) + TIME", 2},
      {"X = MAX(DAY('1.1.1990'), DAY) + WDAYN(g, '1.1.1990') + WDAYN", 2},
  };
  for (const Case& c : cases) {
    for (bool traces : {true, false}) {
      FakeSession f;
      Session& s = f.session;
      if (traces) s.messages.EnableDebugLines();
      Options options;
      AssignmentEnd end(s, options);
      s.statementEnd = &end;
      s.statementText = c.statement;
      EXPECT_EQ(ExitCodeOf([&] { yyparse(s); }), std::nullopt) << c.statement;
      EXPECT_EQ(f.platform.clockReads, c.reads) << c.statement;
    }
  }
  // A statement that does not fit asks nothing before the tables take it.
  FakeSession f;
  f.session.statementText = "X = WDAY('12/25/1995') + DAY +";
  EXPECT_FALSE(ParseWellFormed(f.session));
  EXPECT_EQ(f.platform.clockReads, 0);
}

// Anything else is left for the tables, which report it.  With the traces
// on and an argument pending, the fast path runs no action at all; without
// them it may run what leaves no trace, up to the point where the
// statement stops fitting.  Either way it writes nothing, leaves the
// pending arguments as they were, and the whole parser answers as the
// tables do.
TEST(FastParser, LeavesEverythingElseUntouched) {
  const std::string longWord = "X = " + std::string(254, 'a');
  const std::string manyTokens = [] {
    std::string t = "X = 1";
    for (int i = 0; i < 200; ++i) t += "+1";
    return t;
  }();
  const std::string statements[] = {
      "X = 1 +", "= 3", "and = 3", "X = (1", "X = a b c", "X = max 1",
      "X = (a) b", "X = a, b", "X = a <= b", "X = 1 ) )", "X Y", "X = ,",
      "X = 'open", "X = 1\n", "X = MAX(1", "X = MAX(1,", "X = LEN(1) 2",
      "X = GETKEY + )",  // an action before the error must not run here
      "X = IF(1, a, b) UPCASE(z)", "X = d e",  // E is a function
      "X = (1 + 2", "X = 1 = = 2", "X = not", "X = -", "X := :=", "(X) = 1",
      "X = LEN(abc) + )", "X = MAX(1, 2, UPCASE(a)", "X = MAX(1, 2) MIN(3)",
      "X = IF(1, a, b) + GETKEY + )", "X = RANDOM(9) +",
      "X = MAX(1, 'a') 7",  // a refused call, then the error
      "X = MAX(1, LEN(ab), 2",  // a call inside an open list, then the error
      longWord, manyTokens,
      manyTokens.substr(0, 301),  // well formed, but longer than the fast path takes
  };
  for (const std::string& statement : statements) {
    for (bool traces : {true, false}) {
      FakeSession f;
      Session& s = f.session;
      if (traces) {
        s.messages.EnableDebugLines();
        s.arguments.Push("pending");
      }
      s.statementText = statement;
      bool taken = true;
      EXPECT_EQ(ExitCodeOf([&] { taken = ParseWellFormed(s); }), std::nullopt) << statement;
      EXPECT_FALSE(taken) << statement;
      s.messages.Console().Flush();
      s.messages.Output().Flush();
      EXPECT_EQ(f.platform.console, "") << statement;
      EXPECT_EQ(f.platform.output, "") << statement;
      EXPECT_EQ(s.arguments.Pending(), traces ? 1 : 0) << statement;
      EXPECT_EQ(RunWith(yyparse, statement, traces), RunWith(ParseWithTables, statement, traces))
          << statement;
    }
  }
}

}  // namespace
}  // namespace vesk
