/*
 * Calls the mathematical functions by name with text arguments and compares the answers as text.
 * Most tests are tables that go to RunCallTable, each row holding a name, its arguments and the
 * expected answer. A fixture owns the fake session, and googletest builds a new one for each test,
 * so no seed or argument carries over from one test to the next. The random tests derive from that
 * fixture and first set the fake clock, because the clock alone decides what RANDOM draws.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "functions/test_support.h"

namespace vesk {
namespace {

using testing::CallCase;

void RunTable(Session& s, const std::vector<CallCase>& table) { testing::RunCallTable(s, table); }

class MathFunctions : public ::testing::Test {
 protected:
  // Has to be declared before `s`, which is bound to a member of it; members are initialised in
  // the order of declaration.
  testing::FakeSession fake;
  Session& s = fake.session;
};

TEST_F(MathFunctions, Trigonometry) {
  // The cosine of 1.5708 is about -0.0000037, not 0, yet Tangent answers "?" because it tests with
  // NearlyEqual before dividing. The degree forms scale the argument first, so TAND(90) meets the
  // same test.
  RunTable(s, {
      {"SIN", {"0"}, "0"},
      {"SIN", {"1"}, "0.841471"},
      {"COS", {"1"}, "0.540302"},
      {"COS", {"0"}, "1"},
      {"SIND", {"30"}, "0.5"},
      {"COSD", {"60"}, "0.5"},
      {"TAN", {"1"}, "1.557408"},
      {"TAN", {"1.5708"}, "?"},  // cosine below the tolerance
      {"TAND", {"45"}, "1"},
      {"TAND", {"90"}, "?"},
      {"TAND", {"-45"}, "-1"},
      {"ATAN", {"1"}, "0.785398"},
      {"ARCTAN", {"1"}, "0.785398"},
      {"ATAND", {"1"}, "45"},
      {"ARCTAND", {"-1"}, "-45"},
  });
}

TEST_F(MathFunctions, HugeArgumentsStayInRange) {
  // Any finite StoredReal is a valid angle.
  for (std::string_view name : {"SIN", "COS", "SIND", "COSD", "ATAN", "ATAND"}) {
    std::string r = testing::CallAndClear(s, {std::string(name), {"1.7e38"}, ""});
    EXPECT_NE(r, "?") << name;
    // The bound tells a plain decimal from the exponent form: a text such as
    // 1.65163625499467031E+0038 has 25 characters and would fail.
    EXPECT_LE(r.size(), 20u) << name << " " << r;
  }
}

TEST_F(MathFunctions, InverseSineAndCosine) {
  // Inverse tests for nearly +-1 before it looks at the range, and that shortcut also works from
  // inside: ASIND(-0.999999) is exactly -90, where the arctangent formula would give about
  // -89.919.
  RunTable(s, {
      {"ASIN", {"0.5"}, "0.523599"},
      {"ARCSIN", {"0.5"}, "0.523599"},
      {"ASIN", {"1"}, "1.570796"},
      {"ASIN", {"-1"}, "-1.570796"},
      {"ASIN", {"1.000001"}, "1.570796"},  // nearly 1 before the range test
      {"ASIN", {"1.1"}, "?"},
      {"ASIN", {"-1.1"}, "?"},
      {"ASIND", {"0.5"}, "30"},
      {"ARCSIND", {"1"}, "90"},
      {"ASIND", {"-0.999999"}, "-90"},
      {"ASIND", {"2"}, "?"},
      {"ACOS", {"0.5"}, "1.047198"},
      {"ARCCOS", {"0"}, "1.570796"},
      {"ACOS", {"1"}, "0"},
      {"ACOS", {"-1"}, "3.141593"},
      {"ACOS", {"1.5"}, "?"},
      {"ACOSD", {"0"}, "90"},
      {"ACOSD", {"0.5"}, "60"},
      {"ARCCOSD", {"-1"}, "180"},
      {"ACOSD", {"1"}, "0"},
      {"ACOSD", {"-3"}, "?"},
  });
}

TEST_F(MathFunctions, HyperbolicExponentialAndLogarithm) {
  // LOG takes the base first and the number last, so LOG(2, 8) is ln 8 / ln 2 = 3. LN and LOG
  // refuse small positive arguments too, since they compare with a tolerance and not with 0.
  RunTable(s, {
      {"COSH", {"1"}, "1.543081"},
      {"SINH", {"1"}, "1.175201"},
      {"TANH", {"1"}, "0.761594"},
      {"TANH", {"0"}, "0"},
      {"EXP", {"1"}, "2.718282"},
      // 40 significant bits: e^30 is kept to a multiple of 16.
      {"EXP", {"30"}, "10686474581520"},
      {"EXP", {"88"}, "1.65163625499467031E+0038"},
      {"EXP", {"-100"}, "0"},  // below the smallest StoredReal
      {"LN", {"1"}, "0"},
      {"LN", {"10"}, "2.302585"},
      {"LN", {"0"}, "?"},
      {"LN", {"0.000001"}, "?"},
      {"LN", {"-2"}, "?"},
      {"LOG", {"2", "8"}, "3"},
      {"LOG", {"10", "1000"}, "3"},
      {"LOG", {"10", "1"}, "0"},
      {"LOG", {"1", "10"}, "?"},
      {"LOG", {"10", "0.000009"}, "?"},
      {"LOG", {"0.000009", "10"}, "?"},
      {"LOG", {"-2", "8"}, "?"},
  });
}

TEST_F(MathFunctions, ResultsBeyondTheLargestStoredRealAreMeaningless) {
  // EXP(88), about 1.65e38, still fits a StoredReal, while e^100 is about 2.7e43 and SQR(1e20) is
  // 1e40. TANH(20) lies below the saturation limit and goes through the formula; it falls short of
  // 1 by only about 8.5e-18, which the rounding removes.
  RunTable(s, {
      {"EXP", {"100"}, "?"},
      {"SINH", {"100"}, "?"},
      {"SINH", {"-100"}, "?"},
      {"COSH", {"100"}, "?"},
      {"SQR", {"1e20"}, "?"},
      {"EXP", {"1e38"}, "?"},
      // tanh saturates where its exponentials would overflow.
      {"TANH", {"100"}, "1"},
      {"TANH", {"-1e38"}, "-1"},
      {"TANH", {"20"}, "1"},
  });
}

TEST_F(MathFunctions, PowersRootsAndAbsoluteValue) {
  // SQR squares and SQRT takes the root. The true root of 0.000004 is 0.002, but SquareRoot
  // answers 0 for any argument that is nearly 0.
  RunTable(s, {
      {"SQR", {"3"}, "9"},
      {"SQR", {"-1.5"}, "2.25"},
      // 123456.7 and its square are both rounded to 40 bits.
      {"SQR", {"123456.7"}, "15241556774.90625"},
      {"SQRT", {"2"}, "1.414214"},
      {"SQRT", {"0.000004"}, "0"},
      {"SQRT", {"-4"}, "?"},
      {"SQRT", {"-0.000001"}, "0"},  // nearly 0 comes first
      {"ABS", {"-5"}, "5"},
      {"ABS", {"2.5"}, "2.5"},
      {"ABS", {"$10"}, "0"},  // a hexadecimal text reads as the real 0
  });
}

TEST_F(MathFunctions, RoundingAndSign) {
  // INT and TRUNC cut toward zero, so -1.5 gives -1 and not -2. ROUND looks at the parity of the
  // whole part on a tie: 2147483648 is even and stays, while -2147483649 is odd and moves away
  // from zero to -2147483650.
  RunTable(s, {
      {"INT", {"-1.5"}, "-1"},
      {"TRUNC", {"-1.5"}, "-1"},
      {"INT", {"2.9"}, "2"},
      {"FRAC", {"-1.5"}, "-0.5"},
      {"FRAC", {"3.25"}, "0.25"},
      {"FRAC", {"7"}, "0"},
      {"ROUND", {"2.5"}, "2"},
      {"ROUND", {"3.5"}, "4"},
      {"ROUND", {"-2.5"}, "-2"},
      {"ROUND", {"-3.5"}, "-4"},
      {"ROUND", {"2.4"}, "2"},
      {"ROUND", {"-2.6"}, "-3"},
      // Beyond 32 bits the rounding stays exact instead of wrapping.
      {"ROUND", {"1e10"}, "10000000000"},
      {"ROUND", {"2147483648.5"}, "2147483648"},
      {"ROUND", {"-2147483649.5"}, "-2147483650"},
      {"ROUND", {"1.7e38"}, "1.70000000000001566E+0038"},
      {"SGN", {"0.000001"}, "0"},
      {"SGN", {"-3"}, "-1"},
      {"SIGN", {"0.5"}, "1"},
      {"SIGN", {"0"}, "0"},
  });
}

TEST_F(MathFunctions, ParityAndFactorial) {
  // 13! is 6227020800, and taking off 2^32 leaves 1932053504. 33! contains the factor 2 exactly 16
  // + 8 + 4 + 2 + 1 = 31 times, so only the top bit of the 32 is left, read as -2147483648; the
  // factor 34 adds one more 2 and the product becomes 0.
  RunTable(s, {
      {"EVEN", {"-3"}, "0"},
      {"EVEN", {"0"}, "1"},
      {"EVEN", {"-2147483648"}, "1"},
      {"ODD", {"-3"}, "1"},
      {"ODD", {"2147483647"}, "1"},
      {"EVEN", {"2.0"}, "?"},  // "i" refuses a real
      {"ODD", {"$FFFFFFFF"}, "1"},
      {"FAC", {"5"}, "120"},
      {"FAC", {"0"}, "1"},
      {"FAC", {"1"}, "1"},
      {"FAC", {"-1"}, "-1"},
      {"FAC", {"-3"}, "-6"},
      {"FAC", {"12"}, "479001600"},
      {"FAC", {"13"}, "1932053504"},
      {"FAC", {"33"}, "-2147483648"},
      {"FAC", {"34"}, "0"},
      {"FAC", {"40"}, "0"},
      {"FAC", {"-34"}, "0"},
      {"FAC", {"2147483647"}, "0"},
      {"FAC", {"-2147483648"}, "0"},
  });
}

TEST_F(MathFunctions, Constants) {
  RunTable(s, {
      {"E", {}, "2.718282"},
      {"E", {""}, "2.718282"},  // E() pushes one empty argument
      {"EPS", {}, "0.00001"},
      {"PI", {}, "3.141593"},
      {"PI", {"1"}, "?"},
  });
}

TEST_F(MathFunctions, RefusedArguments) {
  RunTable(s, {
      {"SIN", {"abc"}, "?"},
      {"ABS", {}, "?"},
      {"LOG", {"2"}, "?"},
      {"FAC", {"2.5"}, "?"},
      {"RANDOM", {"1.5"}, "?"},
  });
}

// The clock of these tests stands at 07:04:09.50: the generator starts from
// 154273540 (seconds, hundredths, hours and minutes packed a byte each) and
// one step takes it to 1371026197.
class RandomFunctions : public MathFunctions {
 protected:
  void SetUp() override {
    fake.platform.now.hour = 7;
    fake.platform.now.minute = 4;
    fake.platform.now.second = 9;
    fake.platform.now.hundredths = 50;
  }
};

TEST_F(RandomFunctions, SeededFromTheTimeOfDay) {
  // Each call seeds afresh from the standing clock, so all rows share one seed, about 0.319217 of
  // 2^32. Times 6 that is 1.9, hence 1; times 100 it is 31.9, hence 31. The cap on the limit shows
  // in the result: 65536 taken as it stands would draw 20920, not 20919.
  RunTable(s, {
      {"RANDOM", {}, "0.319217"},  // 1371026197 / 2^32
      {"RND", {""}, "0.319217"},
      {"RANDOM", {"6"}, "1"},
      {"RND", {"100"}, "31"},
      {"RANDOM", {"1"}, "0"},
      {"RANDOM", {"0"}, "0"},
      {"RANDOM", {"-5"}, "0"},
      {"RANDOM", {"65535"}, "20919"},
      {"RANDOM", {"65536"}, "20919"},  // taken as 65535
      {"RANDOM", {"2147483647"}, "20919"},
  });
  // Ten calls leave the seed just one step from the clock value, which shows that a call does not
  // go on from the seed of the one before.
  EXPECT_EQ(s.randomSeed, 1371026197u);
}

TEST_F(RandomFunctions, SameHundredthSameValueNextHundredthAnother) {
  std::string first = testing::Call(s, "RANDOM", {"1000"});
  EXPECT_EQ(testing::Call(s, "RANDOM", {"1000"}), first);
  fake.platform.now.hundredths = 51;
  // One more hundredth adds 65536 to the seed, and the multiplier turns that into a shift of
  // 33797/65536, about 0.516 of the range. The draw therefore goes from 319 to 834, far enough to
  // differ.
  EXPECT_NE(testing::Call(s, "RANDOM", {"1000"}), first);
}

TEST_F(RandomFunctions, EveryDrawLiesInItsRange) {
  // Walk the clock through a day's worth of hundredths in coarse steps.
  for (int h = 0; h < 24; ++h) {
    for (int sec = 0; sec < 60; sec += 7) {
      for (int hs = 0; hs < 100; hs += 13) {
        fake.platform.now.hour = h;
        fake.platform.now.second = sec;
        fake.platform.now.hundredths = hs;
        // std::stoi throws on a text such as "?", so a refused call fails the test as well. The
        // loops visit 24 * 9 * 8 = 1728 clock settings.
        int n = std::stoi(testing::Call(s, "RANDOM", {"6"}));
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 5);
        std::string r = testing::Call(s, "RANDOM", {});
        // The fraction is below 1, but its text is rounded, so a seed close to 2^32 may read "1"
        // and a very small one "0".
        ASSERT_TRUE(r == "0" || r == "1" || r.rfind("0.", 0) == 0) << r;
      }
    }
  }
}

}  // namespace
}  // namespace vesk
