/*
 * Feeds operand texts to the operators and compares the exact text that comes back, so a row pins
 * the formatting of a number as well as its value. In the fixture tests o() turns the texts into
 * readings held by two shared values, and the operator then receives those readings along with the
 * same texts. The expected text "?" stands for a refused operation, such as a division by zero or
 * a result out of range. The last two tests call the power routines directly on extended numbers
 * and look at the StoredReal they leave behind.
 */
#include "values/operators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "values/value.h"

namespace vesk {
namespace {

using BinaryOp = std::string (*)(Operands, std::string_view, std::string_view);

struct BinaryCase {
  std::string_view left;
  std::string_view right;
  std::string_view result;
};

class OperatorsTest : public ::testing::Test {
 protected:
  // The name serves only the failure message. EXPECT_EQ does not stop the loop, so one wrong row
  // leaves the later ones still tested.
  void Check(const char* name, BinaryOp op, std::initializer_list<BinaryCase> table) {
    for (const BinaryCase& c : table) {
      EXPECT_EQ(op(o(c.left, c.right), c.left, c.right), c.result)
          << "'" << c.left << "' " << name << " '" << c.right << "'";
    }
  }
  // The operands' readings, as the caller keeps them; a unary operator
  // reads the first.
  Operands o(std::string_view left, std::string_view right = {}) {
    return ReadOperands(left, right, left_, right_, codePage_);
  }
  // Passed to ReadOperands by each call of o(), so use one Operands before asking for the next.
  Value left_, right_;
  CodePage codePage_ = CodePage::k437;
};

TEST_F(OperatorsTest, Add) {
  // Two integers add modulo 2^32, hence 2147483647 + 1 gives -2147483648. One operand that is no
  // number turns the sum into a joining of texts: "2" and "x" give "2x".
  Check("+", OpAdd, {
      {"2", "3", "5"},
      {"2", "3.5", "5.5"},
      {"2", "x", "2x"},
      {"", "", ""},
      {"1", "1", "2"},
      {"2147483647", "1", "-2147483648"},
      {"-2147483648", "-1", "2147483647"},
      {"$10", "0.5", "0.5"},  // a hex text enters real arithmetic as 0
      {"0.1", "0.2", "0.3"},
      {"1e38", "1e38", "?"},  // beyond the largest StoredReal
      {"1.7e38", "-1e38", "7.00000000000097473E+0037"},
  });
  // Joined texts stop at 255 bytes: all 200 of the left one and the first 55 of the right one.
  EXPECT_EQ(OpAdd(o(std::string(200, 'a'), std::string(100, 'b')), std::string(200, 'a'),
                  std::string(100, 'b')),
            std::string(200, 'a') + std::string(55, 'b'));
}

TEST_F(OperatorsTest, Subtract) {
  // With a text operand, all occurrences of the right text go, in one pass. "aabb" less "ab"
  // leaves "ab", since the pair formed by closing the gap is not removed again.
  Check("-", OpSubtract, {
      {"5", "3", "2"},
      {"5", "3.5", "1.5"},
      {"abcabc", "b", "acac"},
      {"abc", "", "abc"},
      {"5", "x", "5"},
      {"aabb", "ab", "ab"},
      {"abab", "ab", ""},
      {"-2147483648", "1", "2147483647"},
      {"-1e38", "1e38", "?"},
  });
}

TEST_F(OperatorsTest, Multiply) {
  // Unlike + and -, there is no text meaning to fall back on, so "a" or an empty operand gives
  // "?". 65537 squared is 2^32 + 131073, of which 131073 remains.
  Check("*", OpMultiply, {
      {"6", "7", "42"},
      {"2", "3.141593", "6.283186"},
      {"65536", "65536", "0"},        // the low 32 bits
      {"65537", "65537", "131073"},
      {"-2147483648", "-1", "-2147483648"},
      {"a", "2", "?"},
      {"2", "", "?"},
      {"1e20", "1e20", "?"},
      {"1e-20", "1e-20", "0"},        // below the smallest StoredReal
  });
}

TEST_F(OperatorsTest, Divide) {
  // Integers are divided as reals too: 7 / 2 is 3.5, while a whole quotient such as 6 / 3 prints
  // without a fraction.
  Check("/", OpDivide, {
      {"1", "3", "0.333333"},
      {"7", "2", "3.5"},
      {"6", "3", "2"},
      {"1", "0", "?"},
      {"1", "0.0", "?"},
      {"1", "0.0000001", "10000000"},  // only an exact zero is refused
      {"$10", "2", "0"},               // hex: real reading 0
      {"1", "$10", "?"},
      {"a", "1", "?"},
      {"1e30", "1e-30", "?"},
  });
}

TEST_F(OperatorsTest, DivAndMod) {
  // Real operands are rounded to integers before dividing, so 7.5 div 2 is 8 div 2 = 4. Quotients
  // are cut toward zero. The row -2147483648 div -1 matters because its quotient, 2^31, does not
  // fit 32 bits and plain C++ division would be undefined there.
  Check("div", OpDiv, {
      {"7", "2", "3"},
      {"-7", "2", "-3"},
      {"7", "0", "?"},
      {"2.5", "1", "2"},    // 2.5 rounds to the even neighbour
      {"7.5", "2", "4"},
      {"7", "0.4", "?"},    // 0.4 reads as integer 0
      {"-2147483648", "-1", "-2147483648"},
      {"x", "1", "?"},
  });
  // The remainder takes the sign of the left operand: -7 mod 2 is -1, but 7 mod -2 is 1.
  Check("mod", OpMod, {
      {"7", "2", "1"},
      {"-7", "2", "-1"},
      {"7", "-2", "1"},
      {"7", "0", "?"},
      {"7.5", "3", "2"},
      {"-2147483648", "-1", "0"},
      {"1", "", "?"},
  });
}

TEST_F(OperatorsTest, Power) {
  // A negative base works with an integer exponent, but with a real one it has no logarithm and
  // gives "?". 2^126 is the last power of two in range. The exponent -2147483648 is a case of its
  // own, as its magnitude does not fit a signed 32-bit integer.
  Check("^", OpPower, {
      {"2", "10", "1024"},
      {"2", "-1", "0.5"},
      {"0", "0", "1"},
      {"-8", "3", "-512"},
      {"-8", "1.5", "?"},
      {"4", "0.5", "2"},
      {"0.000001", "0.5", "0"},   // nearly 0
      {"0.5", "0.5", "0.707107"},
      {"a", "2", "?"},
      {"2", "b", "?"},
      {"$10", "2", "0"},          // hex base: real reading 0
      {"2", "$A", "1024"},
      {"1.5", "2", "2.25"},
      {"0", "-1", "?"},           // 1 / 0
      {"2", "126", "8.50705917302346159E+0037"},
      {"2", "127", "?"},
      {"2", "1000", "?"},
      {"0.5", "1000", "0"},
      {"2", "-200", "0"},
      {"10", "1e2", "?"},         // a real exponent: e^(y ln x) overflows
      // Integer exponents are taken whole, not cut to 16 bits.
      {"1", "65536", "1"},
      {"-1", "65537", "-1"},
      {"2", "65536", "?"},
      {"-1", "-2147483648", "1"},
      {"1.0001", "-32768", "0.037755"},
  });
}

TEST_F(OperatorsTest, Negate) {
  struct Case {
    std::string_view operand, result;
  };
  // Numbers change sign and other texts swap case. -2147483648 stays as it is because its opposite
  // does not fit, and -0.0000001 negated is too small for the printed decimals, so "0" appears.
  const Case cases[] = {
      {"3", "-3"},
      {"-2147483648", "-2147483648"},
      {"0", "0"},
      {"2.5", "-2.5"},
      {"-0.0000001", "0"},
      {"Hello", "hELLO"},
      {"Abc\x87", "aBC\x80"},  // ç becomes Ç
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OpNegate(o(c.operand), c.operand), c.result) << c.operand;
}

TEST_F(OperatorsTest, TextsUnderUtf8) {
  // Must precede the first o(), which passes the code page on. GoogleTest builds a new fixture for
  // each test, so the change does not reach the others.
  codePage_ = CodePage::kUtf8;
  // Only the second byte of each accented letter changes: C3 84 becomes C3 A4, and C3 A7 becomes
  // C3 87.
  EXPECT_EQ(OpNegate(o("\xC3\x84rger \xC3\xA7"), "\xC3\x84rger \xC3\xA7"), "\xC3\xA4RGER \xC3\x87");  // Ärger ç
  EXPECT_EQ(OpNegate(o("\xE2\x82\xAC"), "\xE2\x82\xAC"), "\xE2\x82\xAC");
  // "-" on texts removes whole characters only.
  EXPECT_EQ(OpSubtract(o("K\xC3\xA4se", "\xA4"), "K\xC3\xA4se", "\xA4"), "K\xC3\xA4se");
  EXPECT_EQ(OpSubtract(o("K\xC3\xA4se", "\xC3\xA4"), "K\xC3\xA4se", "\xC3\xA4"), "Kse");
  // "+" on texts cuts before a character that does not fit.
  EXPECT_EQ(OpAdd(o(std::string(254, 'x'), "\xC3\xA4"), std::string(254, 'x'), "\xC3\xA4"),
            std::string(254, 'x'));
}

TEST_F(OperatorsTest, Compare) {
  struct Case {
    std::string_view left;
    int n;
    std::string_view right, result;
  };
  // Reals that differ by about a millionth count as equal, so 1.000001 against 1 passes 0 and 5
  // but fails 2 and 4, while 1.00002 is already greater. The row with both integer extremes would
  // fail if the order came from a wrapped 32-bit difference.
  const Case cases[] = {
      {"10", 4, "9", "1"},      // integers
      {"10", 4, "9a", "0"},     // texts: "1" sorts before "9"
      {"abc", 0, "ABC", "0"},
      {"ab", 2, "abc", "1"},
      {"", 2, "a", "1"},
      {"b", 5, "abc", "1"},
      {"\x80", 4, "z", "1"},    // unsigned character codes
      {"abc", 3, "abc", "1"},
      {"abc", 1, "abc", "0"},
      {"1.000001", 0, "1", "1"},
      {"1.000001", 4, "1", "0"},
      {"1.000001", 5, "1", "1"},
      {"1.000001", 2, "1", "0"},
      {"1", 3, "1.000001", "1"},
      {"1.00002", 4, "1", "1"},
      {"1.00002", 1, "1", "1"},
      {"0.5", 0, "1", "0"},
      {"1.0", 0, "1", "1"},
      {"-1", 2, "0", "1"},
      {"-2147483648", 2, "2147483647", "1"},
      {"2", 3, "2", "1"},
      {"2", 5, "3", "0"},
      {"$10", 0, "16", "1"},
      {"?", 0, "?", "1"},
  };
  for (const Case& c : cases) {
    // The rows give the relation as a number, so they also pin the numeric values of the
    // enumerators.
    EXPECT_EQ(OpCompare(o(c.left, c.right), c.left, c.right, static_cast<Relation>(c.n)),
              c.result)
        << "'" << c.left << "' #" << c.n << " '" << c.right << "'";
  }
}

TEST_F(OperatorsTest, Logical) {
  struct Case {
    std::string_view left;
    int n;
    std::string_view right, result;
  };
  // Operands that are both 0 or 1 combine as Booleans, others bit by bit. Number 3 is "left or not
  // right": 6 and 3 give -2, yet 0 and 1 give 0 where the bitwise result would be -2. Reals are
  // refused even when whole, as "1.0" shows.
  const Case cases[] = {
      {"1", 0, "1", "1"},
      {"1", 0, "0", "0"},
      {"1", 0, "2", "0"},
      {"6", 0, "3", "2"},
      {"5", 1, "2", "7"},
      {"0", 1, "0", "0"},
      {"6", 4, "3", "5"},
      {"1", 4, "1", "0"},
      {"6", 2, "3", "4"},
      {"1", 2, "0", "1"},
      {"1", 2, "1", "0"},
      {"6", 3, "3", "-2"},
      {"0", 3, "1", "0"},
      {"0", 3, "0", "1"},
      {"1", 0, "x", "?"},
      {"1.5", 1, "0", "?"},
      {"1.0", 0, "1", "?"},
      {"$F0", 0, "$3C", "48"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpLogical(o(c.left, c.right), c.left, c.right, static_cast<Logic>(c.n)), c.result)
        << "'" << c.left << "' #" << c.n << " '" << c.right << "'";
  }
  // Comparison results are Boolean and combine.
  std::string first = OpCompare(o("2", "1"), "2", "1", Relation::kGreater);
  // The first result is a string of its own, so reading new operands into the shared values does
  // not disturb it.
  std::string second = OpCompare(o("3", "1"), "3", "1", Relation::kGreater);
  EXPECT_EQ(OpLogical(o(first, second), first, second, Logic::kAnd), "1");
}

TEST_F(OperatorsTest, Not) {
  struct Case {
    std::string_view operand, result;
  };
  // 0 and 1 swap as Booleans; another integer n becomes -n - 1, so 5 gives -6.
  const Case cases[] = {
      {"0", "1"}, {"1", "0"}, {"5", "-6"}, {"-1", "0"},
      {"2147483647", "-2147483648"}, {"abc", "?"}, {"0.5", "?"}, {"", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(OpNot(o(c.operand), c.operand), c.result) << c.operand;
}

TEST(PowerTest, PowerIntRoundsEveryProduct) {
  StoredReal r;
  ASSERT_TRUE(PowerInt(3, 5, &r));
  EXPECT_EQ(r.value(), 243);
  ASSERT_TRUE(PowerInt(-2, 3, &r));
  EXPECT_EQ(r.value(), -8);
  ASSERT_TRUE(PowerInt(0, 0, &r));
  EXPECT_EQ(r.value(), 1);
  ASSERT_TRUE(PowerInt(2, -128, &r));
  EXPECT_EQ(r.value(), StoredReal::Smallest().value());
  ASSERT_TRUE(PowerInt(2, -127, &r));  // 2^127 itself is out of range
  EXPECT_EQ(r.value(), std::ldexp(1.0L, -127));
  // Half the smallest StoredReal becomes 0 and still counts as success; only overflow and 1 / 0
  // are failures.
  ASSERT_TRUE(PowerInt(2, -129, &r));
  EXPECT_EQ(r.value(), 0);
  ASSERT_TRUE(PowerInt(2, -200, &r));
  EXPECT_EQ(r.value(), 0);

  // 1.1^3: each product is rounded to 40 bits before the next one.
  StoredReal x, x2, x3;
  ASSERT_TRUE(StoredReal::FromExtended(1.1L, &x));
  ASSERT_TRUE(StoredReal::FromExtended(x.value() * x.value(), &x2));
  ASSERT_TRUE(StoredReal::FromExtended(x2.value() * x.value(), &x3));
  // The base passed is the rounded x, not 1.1L, so both routes start from the same 40-bit number
  // and must agree exactly.
  ASSERT_TRUE(PowerInt(x.value(), 3, &r));
  EXPECT_EQ(r.value(), x3.value());

  // Starts at a value that would show any write, since a failed call must leave its output alone.
  // The three failures are 1 / 0, 2^128 and 0.5^-200 = 2^200.
  StoredReal unchanged = StoredReal::Largest();
  EXPECT_FALSE(PowerInt(0, -1, &unchanged));
  EXPECT_FALSE(PowerInt(2, 127 + 1, &unchanged));
  EXPECT_FALSE(PowerInt(0.5L, -200, &unchanged));
  EXPECT_EQ(unchanged.value(), StoredReal::Largest().value());
}

TEST(PowerTest, PowerReal) {
  StoredReal r;
  ASSERT_TRUE(PowerReal(4, 0.5L, &r));
  EXPECT_EQ(r.value(), 2);
  // A base this close to zero is taken as 0; the true root would be 0.003.
  ASSERT_TRUE(PowerReal(0.000009L, 0.5L, &r));
  EXPECT_EQ(r.value(), 0);
  ASSERT_TRUE(PowerReal(2, -1000, &r));
  EXPECT_EQ(r.value(), 0);
  EXPECT_FALSE(PowerReal(2, 128.5L, &r));
  // The base is itself a rounded e, so the square is compared within a tolerance.
  ASSERT_TRUE(PowerReal(std::exp(1.0L), 2, &r));
  EXPECT_NEAR(static_cast<double>(r.value()), 7.389056, 1e-6);
}

}  // namespace
}  // namespace vesk
