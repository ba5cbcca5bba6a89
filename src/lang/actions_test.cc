/*
 * Exercises the rule actions directly, with no statement parsed: operand texts go into the
 * session's pool by hand, their handles go to the actions, and results are read back from the pool
 * by handle. Traces are checked as the exact lines that reach the fake console. The last test
 * computes each expected answer by calling the text operators themselves, so both ways through
 * Operate are held to one reference. Pool, argument stack and call records all belong to the one
 * fake session that the fixture shares with its actions.
 */
#include "lang/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/test_support.h"
#include "functions/function_table.h"
#include "values/operators.h"
#include "values/value.h"

namespace vesk {
namespace {

// Rule actions on operand texts put into the pool by hand.
class ActionsTest : public ::testing::Test {
 protected:
  // The console as far as written.
  std::string Console() {
    s().messages.Console().Flush();
    return fake.platform.console;
  }
  // Returns a handle, not the text. In a call such as Operate('+', T("3"), T("a")) C++ may add
  // either text first; each handle still names its own text, so the order doesn't matter.
  int T(std::string_view text) { return s().parserTexts.Add(text); }
  Session& s() { return fake.session; }
  testing::FakeSession fake;
  // Must stay declared after the session it is built from, as members are initialised in that
  // order. Its constructor also resets the pool, so handles made before it would be lost.
  RuleActions act{fake.session};
};

TEST_F(ActionsTest, NoTraceWithoutDebug) {
  act.Operate('+', T("3"), T("a"));
  act.Not(T("1"));
  // Called directly because TraceOperator tests for tracing itself, besides the test its callers
  // make.
  TraceOperator(s(), "+", "1", "2");
  EXPECT_EQ(Console(), "");
}

TEST_F(ActionsTest, TracesWithDebug) {
  s().messages.EnableDebugLines();
  struct Case {
    std::function<int()> run;
    std::string_view lines;
  };
  // The numbers in brackets are the enum values of the relation or logic operator. The operand
  // texts are added only when a case runs, not when this table is built.
  const Case cases[] = {
      {[&] { return act.Operate('+', T("3"), T("a")); },
       "       Evaluate intrinsic function +\n"
       "       Intg arg #1 is ('3';3;3;TRUE)\n"
       "       Strg arg #2 is ('a';0;0;FALSE)\n"},
      {[&] { return act.Negate(T("2.5")); },
       "       Evaluate intrinsic function unary -\n"
       "       Real arg #1 is ('2.5';2.5;2;TRUE)\n"},
      {[&] { return act.Operate('>', T("1"), T("2")); },
       "       Evaluate intrinsic function [Compare #4]\n"
       "       Bool arg #1 is ('1';1;1;TRUE)\n"
       "       Intg arg #2 is ('2';2;2;TRUE)\n"},
      {[&] { return act.Operate(kTokenNor, T("0"), T("1")); },
       "       Evaluate intrinsic function [Logical #3]\n"
       "       Bool arg #1 is ('0';0;0;FALSE)\n"
       "       Bool arg #2 is ('1';1;1;TRUE)\n"},
      {[&] { return act.Not(T("x")); },
       "       Evaluate intrinsic function not\n"
       "       Strg arg #1 is ('x';0;0;FALSE)\n"},
      // The base is a text: the trace still shows both operands.
      {[&] { return act.Operate('^', T("a"), T("2")); },
       "       Evaluate intrinsic function ^\n"
       "       Strg arg #1 is ('a';0;0;FALSE)\n"
       "       Intg arg #2 is ('2';2;2;TRUE)\n"},
  };
  for (const Case& c : cases) {
    // The fake console accumulates, so each case has to start from an empty one to compare only
    // its own lines.
    fake.platform.console.clear();
    c.run();
    EXPECT_EQ(Console(), c.lines);
  }
  // Each named operator traces under its own name.
  struct Named {
    int token;
    const char* name;
  };
  for (const Named& n : {Named{'-', "-"}, Named{'*', "*"}, Named{'/', "/"},
                         Named{kTokenDiv, "div"}, Named{'%', "mod"}}) {
    fake.platform.console.clear();
    act.Operate(n.token, T("1"), T("1"));
    EXPECT_EQ(Console().substr(0, Console().find('\n')),
              std::string("       Evaluate intrinsic function ") + n.name);
  }
}

// Operators keep their operands' readings with the texts: the records of
// the last function call stay as the call left them.
TEST_F(ActionsTest, OperatorsLeaveTheRecordsOfTheLastCall) {
  s().arguments.Push("5");
  s().arguments.Push("abc");
  int call = act.Call(FindFunction("MAX"), 2);
  EXPECT_EQ(s().parserTexts[call], "abc");
  for (int token : {int{'+'}, int{'='}, int{kTokenAnd}}) act.Operate(token, T("1"), T("2"));
  act.Negate(T("7"));
  act.Not(T("0"));
  // Records count from the last argument: "abc" was pushed second and is at 0, "5" at 1.
  EXPECT_EQ(s().argFromEnd[0].text, "abc");
  EXPECT_EQ(s().argFromEnd[1].text, "5");
  EXPECT_EQ(s().argFromEnd[1].intValue, 5);
}

// The pool keeps each text's readings and integer results come with their
// own, computed rather than read: every operator must still answer what
// the text operators answer, and the readings kept with a result must be
// those of its text.
TEST_F(ActionsTest, OperatorsAnswerAsTheTextOperators) {
  using Op = std::function<std::string(Operands, std::string_view, std::string_view)>;
  auto compare = [](Relation r) {
    // Captures the relation by value, since the outer parameter is gone by the time the operator
    // runs.
    return [r](Operands o, std::string_view a, std::string_view b) { return OpCompare(o, a, b, r); };
  };
  auto logical = [](Logic l) {
    return [l](Operands o, std::string_view a, std::string_view b) { return OpLogical(o, a, b, l); };
  };
  const std::pair<int, Op> operators[] = {
      {'+', OpAdd},
      {'-', OpSubtract},
      {'*', OpMultiply},
      {'/', OpDivide},
      {kTokenDiv, OpDiv},
      {'%', OpMod},
      {'^', OpPower},
      {'=', compare(Relation::kEqual)},
      {kTokenNe, compare(Relation::kNotEqual)},
      {'<', compare(Relation::kLess)},
      {kTokenLe, compare(Relation::kLessOrEqual)},
      {'>', compare(Relation::kGreater)},
      {kTokenGe, compare(Relation::kGreaterOrEqual)},
      {kTokenAnd, logical(Logic::kAnd)},
      {kTokenOr, logical(Logic::kOr)},
      {kTokenNand, logical(Logic::kNand)},
      {kTokenNor, logical(Logic::kNor)},
      {kTokenXor, logical(Logic::kXor)},
  };
  // Zero as right operand makes div and mod leave the integer way for the text operator; the two
  // extremes probe overflow, and 7 with -7 the signs of quotient and remainder. The rest mix
  // spellings, reals and plain text, so that pairs fall on both sides of the integer test.
  const char* operands[] = {"0",  "1",           "-1",          "7",   "-7",  "2147483647",
                            "-2147483648",       "$FF",         " 12", "2.5", "1e3",
                            "abc", "",           "00"};
  auto check_readings = [&](int handle) {
    std::string text(s().parserTexts[handle]);
    // A wrong reading kept with a correct text would go unnoticed here and spoil the next operator
    // that takes this result as its operand.
    testing::ExpectReadingsOf(text, s().parserTexts.ReadingsOf(handle));
  };
  Value left, right;
  for (const auto& [token, op] : operators) {
    for (const char* a : operands) {
      for (const char* b : operands) {
        std::string expected = op(ReadOperands(a, b, left, right, CodePage::k437), a, b);
        int result = act.Operate(token, T(a), T(b));
        EXPECT_EQ(s().parserTexts[result], expected) << "'" << a << "' " << token << " '" << b << "'";
        check_readings(result);
      }
    }
  }
  // Unary operators get the same text as both operands, as the actions pass it. Their results are
  // stored as text alone, so there are no separately computed readings to check.
  for (const char* a : operands) {
    EXPECT_EQ(s().parserTexts[act.Not(T(a))],
              OpNot(ReadOperands(a, a, left, right, CodePage::k437), a));
    EXPECT_EQ(s().parserTexts[act.Negate(T(a))],
              OpNegate(ReadOperands(a, a, left, right, CodePage::k437), a));
  }
}

}  // namespace
}  // namespace vesk
