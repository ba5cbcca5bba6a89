/*
 * Checks the conversions between text and numbers in both directions: reading integers, reals,
 * kinds and dates from text, and writing integers, reals and trace lines back. Most tests run a
 * table of inputs with expected results. Two others compare 200000 pseudo-random values each with
 * a second way of working, strtold for reading and ReferenceFormat for writing. Expected reals go
 * through the same rounding to StoredReal as the results, so they can be compared for exact
 * equality. The tests share only constants and helper functions, so they can run in any order.
 */
#include "values/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>


namespace vesk {
namespace {

// The ends of the 32-bit range, where a decimal text stops being an integer and the rounded
// reading of a real is held.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// The StoredReal that an extended value rounds to (the compiler reads a
// long double literal correctly rounded, as the real reading does).
Extended Stored(Extended x) {
  StoredReal r;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so compile
  // only in void functions. A table value that no StoredReal holds is therefore reported here, and
  // the caller's comparison still runs.
  EXPECT_TRUE(StoredReal::FromExtended(x, &r)) << static_cast<double>(x);
  return r.value();
}

// Decimal and hex digits meet the 32-bit limit differently. "2147483648" is one too large and
// refused, while "$80000000" wraps to the minimum, "$FFFFFFFF" to -1 and "$100000000", which is
// 2^32, to 0.
TEST(ReadIntegerTest, Table) {
  struct Case {
    std::string_view text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"  12", true, 12},
      {"+1", true, 1},
      {"-0", true, 0},
      {"001", true, 1},
      {"2147483647", true, kIntMax},
      {"-2147483648", true, kIntMin},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"$FF", true, 255},
      {"$ff", true, 255},
      {"-$1", true, -1},
      {"+$10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"$100000000", true, 0},
      {"$80000000", true, kIntMin},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"-$", false, 0},
      {"1 ", false, 0},
      {"\t1", false, 0},
      {"- 1", false, 0},
      {"$ 1", false, 0},
      {"$G", false, 0},
      {"1,5", false, 0},
      {"1.0", false, 0},
      {"0x10", false, 0},
      {"++1", false, 0},
  };
  for (const Case& c : cases) {
    // The start value occurs in no row, so a read that reports success without storing a number
    // fails the comparison below. What n holds after a refused text is left unchecked.
    int32_t n = 12345;
    EXPECT_EQ(ReadInteger(c.text, &n), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(n, c.value) << "'" << c.text << "'";
    }
  }
}

// Too small and too large are treated differently: "2e-39" reads as 0, but "1e39" does not read at
// all. The exponent has limits of its own, so "1e-4998" is 0 while "1e-4999" is refused.
TEST(ReadRealTest, Table) {
  struct Case {
    std::string_view text;
    bool ok;
    Extended value;  // before rounding to StoredReal
  };
  const Case cases[] = {
      {"1.5", true, 1.5L},
      {"  -2.25", true, -2.25L},
      {".", true, 0},
      {"-.", true, 0},
      {"5.", true, 5},
      {"+.5", true, 0.5L},
      {".e1", true, 0},
      {"1e3", true, 1000},
      {"1E3", true, 1000},
      {"1e+3", true, 1000},
      {"1e-3", true, 0.001L},
      {"1e$A", true, 1e10L},
      {"2e-$1", true, 0.2L},
      {"0.1", true, 0.1L},
      {"12345678.9", true, 12345678.9L},
      {"3.141593", true, 3.141593L},
      {"1234567890123456789", true, 1234567890123456789.0L},
      {"12345678901234567891", true, 12345678901234567891.0L},
      {"123456789012345678901234567890", true, 123456789012345678901234567890.0L},
      {"0.00000000000000000000000000001234567890123456789012345", true,
       0.00000000000000000000000000001234567890123456789012345L},
      {"000000000000000000000000000001.5000000000000000000000000", true, 1.5L},
      {"1e27", true, 1e27L},
      {"1e28", true, 1e28L},
      {"1.7e38", true, 1.7e38L},
      {"3e-39", true, 3e-39L},
      {"2e-39", true, 0},  // below the smallest StoredReal
      {"1e-4998", true, 0},
      // Beyond the largest StoredReal: no real holds it.
      {"1e39", false, 0},
      {"1.70141183461e38", false, 0},
      {"1e4998", false, 0},
      {"1e4999", false, 0},   // exponent out of range
      {"1e-4999", false, 0},  // likewise
      {"1e99999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1e 5", false, 0},
      {"1e5 ", false, 0},
      {"1.2.3", false, 0},
      {"1,5", false, 0},
      {"0x10", false, 0},
      {"$10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"\t1", false, 0},
  };
  for (const Case& c : cases) {
    StoredReal r;
    EXPECT_EQ(ReadReal(c.text, &r), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(r.value(), Stored(c.value)) << "'" << c.text << "'";
      // Negative zero compares equal to zero, so the comparison above would accept it. The sign
      // bit is looked at separately, which makes "-." read as plain 0.
      if (c.value == 0) {
        EXPECT_FALSE(std::signbit(r.value())) << "'" << c.text << "'";
      }
    }
  }
  // 0.75 is 1/2 + 1/4 and fits a StoredReal exactly, so this result is compared with the literal
  // directly, without Stored.
  StoredReal negative;
  ASSERT_TRUE(ReadReal("-0.75", &negative));
  EXPECT_EQ(negative.value(), -0.75L);
}

// Plain decimal texts, read in one pass, agree with strtold (correctly
// rounded to the extended format) followed by the rounding to StoredReal;
// Classify's integer reading is the nearest integer, halves to even.
TEST(ReadRealTest, PlainDecimalsAgreeWithStrtold) {
  // A fixed seed gives the same texts on every run, so a failing text can be reproduced.
  std::mt19937_64 random(1213);
  for (int i = 0; i < 200000; ++i) {
    // The second draw happens only when the first gives no minus: 1/4 of the texts get "-", 3/32
    // get "+" and the rest no sign.
    std::string text = (random() % 4 == 0) ? "-" : (random() % 8 == 0) ? "+" : "";
    // Both counts run from 0 to 11, so texts such as ".", "5." and ".25" occur too. Eleven whole
    // digits go well past the 32-bit range, which exercises the limits of intValue. The point is
    // added in every case, so no text here is an integer text.
    int whole = static_cast<int>(random() % 12);
    int places = static_cast<int>(random() % 12);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + random() % 10);
    text += '.';
    for (int k = 0; k < places; ++k) text += static_cast<char>('0' + random() % 10);
    StoredReal want;
    // At most eleven whole digits keep the value below 1e11, so this conversion has to succeed.
    // For a lone "." strtold converts nothing and returns 0, which is also what the reader gives.
    ASSERT_TRUE(StoredReal::FromExtended(std::strtold(text.c_str(), nullptr), &want));
    StoredReal got;
    ASSERT_TRUE(ReadReal(text, &got)) << text;
    ASSERT_EQ(got.value(), want.value()) << text;
    Value v;
    Classify(text, &v);
    ASSERT_EQ(v.realValue.value(), want.value()) << text;
    // The integer is derived from the value already rounded to StoredReal, not from the text.
    // nearbyintl follows the current rounding mode, which is halves to even unless a program
    // changes it.
    Extended nearest = std::nearbyintl(want.value());  // to nearest, halves to even
    // The limits are tested before the cast, because converting a floating value outside the
    // int32_t range is undefined in C++. 99999999999 thus becomes kIntMax.
    int32_t n = nearest > kIntMax ? kIntMax : nearest < kIntMin ? kIntMin : static_cast<int32_t>(nearest);
    ASSERT_EQ(v.intValue, n) << text;
  }
}

// Texts far beyond 255 characters: no caller of the language passes one,
// but the reader must stay inside its own buffer for any length.
TEST(ReadRealTest, TextsOfAThousandDigits) {
  struct Case {
    // An owning string, unlike the string_view of the other tables: these texts are built at run
    // time, and a view would outlive the temporary it points to.
    std::string text;
    bool ok;
    Extended value;
  };
  // The rows put the length in different places. 300 ones with "e-290" leave ten whole digits,
  // 1111111111.11 and so on. 990 zeros after the point make 2.5e-991, which reads as 0. A thousand
  // nines are too large for any StoredReal.
  const Case cases[] = {
      {"1." + std::string(998, '3'), true, 4.0L / 3.0L},
      {"-0." + std::string(1000, '1'), true, -1.0L / 9.0L},
      {std::string(1000, '9'), false, 0},
      {"0." + std::string(990, '0') + "25", true, 0},
      {std::string(500, '0') + "2." + std::string(500, '5') + "e-1", true, 0.2555555555555555556L},
      {std::string(300, '1') + "e-290", true, 1111111111.1111111111L},
  };
  for (const Case& c : cases) {
    StoredReal r;
    // Only the first 20 characters are printed, to keep a failure message short.
    EXPECT_EQ(ReadReal(c.text, &r), c.ok) << c.text.substr(0, 20);
    if (c.ok) {
      EXPECT_EQ(r.value(), Stored(c.value)) << c.text.substr(0, 20);
    }
  }
}

// The truth value follows the rounded integer, not the real: "0.5" rounds to 0 and is false
// although its real reading is not zero, while "0.6" rounds to 1 and is true. Halves go to the
// even neighbour, so "2.5" gives 2 and "3.5" gives 4.
TEST(ClassifyTest, Table) {
  using K = ValueKind;
  struct Case {
    std::string_view text;
    K kind;
    int32_t intValue;
    Extended real;  // before rounding to StoredReal
    bool boolValue;
  };
  const Case cases[] = {
      {"1", K::kBoolean, 1, 1, true},
      {"0", K::kBoolean, 0, 0, false},
      {"+1", K::kBoolean, 1, 1, true},
      {" 1", K::kBoolean, 1, 1, true},
      {"001", K::kBoolean, 1, 1, true},
      {"-0", K::kBoolean, 0, 0, false},
      {"$1", K::kBoolean, 1, 0, true},  // hex texts have no real reading
      {"2", K::kInteger, 2, 2, true},
      {"-1", K::kInteger, -1, -1, true},
      {" 12", K::kInteger, 12, 12, true},
      {"$FF", K::kInteger, 255, 0, true},
      {"$10", K::kInteger, 16, 0, true},
      {"2147483647", K::kInteger, kIntMax, 2147483647, true},
      {"-2147483648", K::kInteger, kIntMin, -2147483648.0L, true},
      {"1.0", K::kReal, 1, 1, true},
      {"0.5", K::kReal, 0, 0.5L, false},
      {"0.4", K::kReal, 0, 0.4L, false},
      {"0.6", K::kReal, 1, 0.6L, true},
      {"2.5", K::kReal, 2, 2.5L, true},
      {"3.5", K::kReal, 4, 3.5L, true},
      {"-2.5", K::kReal, -2, -2.5L, true},
      {"-1.5", K::kReal, -2, -1.5L, true},
      {"1e3", K::kReal, 1000, 1000, true},
      {".", K::kReal, 0, 0, false},
      {"5.", K::kReal, 5, 5, true},
      {"+.5", K::kReal, 0, 0.5L, false},
      // Rounded readings beyond 32 bits saturate.
      {"2147483648", K::kReal, kIntMax, 2147483648.0L, true},
      {"2147483647.5", K::kReal, kIntMax, 2147483647.5L, true},
      {"-2147483648.5", K::kReal, kIntMin, -2147483648.5L, true},
      {"-2147483649", K::kReal, kIntMin, -2147483649.0L, true},
      {"1e10", K::kReal, kIntMax, 1e10L, true},
      {"-1e10", K::kReal, kIntMin, -1e10L, true},
      {"1e38", K::kReal, kIntMax, 1e38L, true},
      {"", K::kString, 0, 0, false},
      {"abc", K::kString, 0, 0, false},
      {"1 ", K::kString, 0, 0, false},
      {"12 ", K::kString, 0, 0, false},
      {"1,5", K::kString, 0, 0, false},
      {"0x10", K::kString, 0, 0, false},
      {"1e39", K::kString, 0, 0, false},  // no StoredReal holds it
      {"?", K::kString, 0, 0, false},
      // Around the one-pass reading of plain texts: what it leaves to the
      // general readings (long digit strings, blanks, exponents, "$",
      // integers beyond 32 bits) still reads the same.
      {"00000000002147483647", K::kInteger, kIntMax, 2147483647, true},
      {"0000000000", K::kBoolean, 0, 0, false},
      {"-0000000000001", K::kInteger, -1, -1, true},
      {"+2147483648", K::kReal, kIntMax, 2147483648.0L, true},
      {"-9999999999", K::kReal, kIntMin, -9999999999.0L, true},
      {"4294967296", K::kReal, kIntMax, 4294967296.0L, true},
      {"123456789012345678.9", K::kReal, kIntMax, 123456789012345678.9L, true},
      {"1234567890123456789.0", K::kReal, kIntMax, 1234567890123456789.0L, true},
      {"0.0000000000000000001", K::kReal, 0, 1e-19L, false},
      {"-.5", K::kReal, 0, -0.5L, false},
      {"-0.6", K::kReal, -1, -0.6L, true},
      {"-0.0", K::kReal, 0, 0, false},
      {"2147483646.5", K::kReal, 2147483646, 2147483646.5L, true},
      {"-2147483647.5", K::kReal, kIntMin, -2147483647.5L, true},
      {"1.5e1", K::kReal, 15, 15, true},
      {" 1.5", K::kReal, 2, 1.5L, true},
      {"-$FF", K::kInteger, -255, 0, true},
      {"1..5", K::kString, 0, 0, false},
      {"1.5x", K::kString, 0, 0, false},
      {"1.5 ", K::kString, 0, 0, false},
      {"12e", K::kString, 0, 0, false},
      {"$", K::kString, 0, 0, false},
      {"+", K::kString, 0, 0, false},
      {"x1", K::kString, 0, 0, false},
  };
  // Because the record is kept between rows, a field that Classify left unset would show the
  // previous row's reading. The empty text after "1e38", for example, must bring intValue back
  // from kIntMax to 0.
  Value v;
  for (const Case& c : cases) {
    Classify(c.text, &v);  // one record reused, as the operators do
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.kind, c.kind) << "'" << c.text << "'";
    EXPECT_EQ(v.intValue, c.intValue) << "'" << c.text << "'";
    EXPECT_EQ(v.realValue.value(), Stored(c.real)) << "'" << c.text << "'";
    EXPECT_EQ(v.boolValue, c.boolValue) << "'" << c.text << "'";
  }
}

TEST(ClassifyTest, CutsAt255AndReusesTheTextStorage) {
  Value v;
  Classify(std::string(300, 'a'), &v);
  EXPECT_EQ(v.text, std::string(255, 'a'));
  EXPECT_EQ(v.kind, ValueKind::kString);

  // Taken while the string holds 255 characters. The next two texts, of 5 and 200 characters, fit
  // in that storage, so an unchanged pointer shows that nothing was allocated anew.
  const char* storage = v.text.data();
  Classify("short", &v);
  Classify(std::string(200, '7'), &v);  // 200 digits: a real of 7.8e199, too large
  EXPECT_EQ(v.text.data(), storage);
  EXPECT_EQ(v.kind, ValueKind::kString);

  // Digits beyond 255 are not read.
  Classify(std::string(30, '1') + std::string(300, 'x'), &v);
  // The cut keeps 30 ones and 225 of the x's, so the text is still no number.
  EXPECT_EQ(v.kind, ValueKind::kString);
  // "1.5" and 252 zeros make exactly 255 characters, so the "x" is the 256th and is cut off. With
  // one zero fewer it would stay and make the text a String.
  Classify("1.5" + std::string(252, '0') + "x", &v);
  EXPECT_EQ(v.kind, ValueKind::kReal);

  // Classifying a value's own text in place.
  Classify("2.5", &v);
  // The argument is a view of the very string that Classify fills, so source and destination
  // overlap. The text must come through unchanged.
  Classify(v.text, &v);
  EXPECT_EQ(v.text, "2.5");
  EXPECT_EQ(v.kind, ValueKind::kReal);
}

// The in-line reading of plain digit operands must give the general
// readings for every text, digits or not: all texts of up to three
// characters over an alphabet of number parts, and the lengths around its
// limit of nine digits.
TEST(ClassifyReadingsTest, PlainDigitsReadAsInGeneral) {
  // Twelve characters give 12 + 144 + 1728 texts, and the nine fixed ones bring the total to 1893.
  // Of the fixed texts, the empty one checks that size() - 1 wraps to a huge number and leaves the
  // in-line path, and "12345678x" that the path gives up after eight good digits.
  const std::string alphabet = "0129-+. $eEx";
  std::vector<std::string> texts = {"", "123456789", "999999999", "000000001", "1234567890",
                                    "2147483647", "2147483648", "12345678x", "1234567.8"};
  for (char a : alphabet) {
    texts.push_back(std::string(1, a));
    for (char b : alphabet) {
      // Braces make a string of the listed characters. Parentheses with two arguments would mean a
      // count and a character, as in the line for single characters above.
      texts.push_back(std::string{a, b});
      for (char c : alphabet) texts.push_back(std::string{a, b, c});
    }
  }
  for (const std::string& t : texts) {
    // Two separate records, so neither reading can pass on values left behind by the other.
    Readings fast, general;
    ClassifyReadings(t, &fast);
    ClassifyAnyReadings(t, &general);
    EXPECT_EQ(fast.kind, general.kind) << t;
    EXPECT_EQ(fast.intValue, general.intValue) << t;
    EXPECT_EQ(fast.realValue.value(), general.realValue.value()) << t;
    EXPECT_EQ(fast.boolValue, general.boolValue) << t;
  }
}

// The codes rise from String 0 through Real 1 and Integer 2 to Boolean 3, so Boolean with Integer
// gives Integer. The smaller code appears both as first and as second operand.
TEST(CommonKindTest, IsTheSmallerCode) {
  EXPECT_EQ(CommonKind(ValueKind::kBoolean, ValueKind::kInteger), ValueKind::kInteger);
  EXPECT_EQ(CommonKind(ValueKind::kReal, ValueKind::kBoolean), ValueKind::kReal);
  EXPECT_EQ(CommonKind(ValueKind::kInteger, ValueKind::kString), ValueKind::kString);
  EXPECT_EQ(CommonKind(ValueKind::kBoolean, ValueKind::kBoolean), ValueKind::kBoolean);
}

TEST(FormatIntegerTest, Table) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(42), "42");
  EXPECT_EQ(FormatInteger(-7), "-7");
  EXPECT_EQ(FormatInteger(kIntMax), "2147483647");
  // The magnitude 2147483648 does not fit an int32_t, so the minimum cannot simply be negated and
  // written as a positive number. Its 11 characters also fill kIntegerDigits exactly.
  EXPECT_EQ(FormatInteger(kIntMin), "-2147483648");
  // Digits are written two at a time: odd and even counts.
  EXPECT_EQ(FormatInteger(9), "9");
  EXPECT_EQ(FormatInteger(10), "10");
  EXPECT_EQ(FormatInteger(99), "99");
  EXPECT_EQ(FormatInteger(100), "100");
  EXPECT_EQ(FormatInteger(-10), "-10");
  // Zeros inside a number must be kept in every pair; only zeros before the first digit are
  // dropped.
  EXPECT_EQ(FormatInteger(1000000000), "1000000000");
  EXPECT_EQ(FormatInteger(-1000000007), "-1000000007");
}

TEST(FormatRealTest, Table) {
  struct Case {
    Extended value;  // rounded to StoredReal before formatting
    std::string_view text;
  };
  // The expected texts show the stored value, not the literal. 12345678.9 needs 24 of the 40 bits
  // for its whole part, leaving 16 for the fraction: 0.9 becomes 58982/65536 = 0.8999938...,
  // written as .899994. Likewise 1e36 is stored slightly below 1e36 and so stays in fixed
  // notation.
  const Case cases[] = {
      {0, "0"},
      {2, "2"},
      {100, "100"},
      {0.5L, "0.5"},
      {0.1L, "0.1"},
      {1.0L / 3, "0.333333"},
      {2.0L / 3, "0.666667"},
      {-2.0L / 3, "-0.666667"},
      {-0.0000001L, "0"},
      {-0.0000004L, "0"},
      {12345678.9L, "12345678.899994"},
      {3.141593L, "3.141593"},
      // The sixth decimal, halves away from zero; the StoredReal nearest to
      // 0.0000005 lies just below it.
      {0.0000005L, "0"},
      {5.0000001e-7L, "0.000001"},
      {-5.0000001e-7L, "-0.000001"},
      {4.9999999e-7L, "0"},
      {-0.0000006L, "-0.000001"},
      {1.0000005L, "1.000001"},
      {0.9999995L, "0.999999"},
      {9.9999996L, "10"},
      {1.234567e-5L, "0.000012"},
      // Beyond 18 significant digits only zeros.
      {1e20L, "99999999999948619800"},
      {12345678901234567891.0L, "12345678901232533500"},
      {1e36L, "999999999999966543000000000000000000"},
      // The exponent form from 1e36.
      {1.5e37L, "1.49999999999910357E+0037"},
      {1.7014118346e38L, "1.70141183460005004E+0038"},
      {-1.7014118346e38L, "-1.70141183460005004E+0038"},
      {3e-39L, "0"},
  };
  for (const Case& c : cases) {
    StoredReal r;
    ASSERT_TRUE(StoredReal::FromExtended(c.value, &r));
    EXPECT_EQ(FormatReal(r), c.text) << static_cast<double>(c.value);
  }
  // The ends of the range: the largest value needs the exponent form, and the smallest lies far
  // below half a millionth and is written as 0.
  EXPECT_EQ(FormatReal(StoredReal::Largest()), "1.70141183460314489E+0038");
  EXPECT_EQ(FormatReal(StoredReal::Smallest()), "0");
}

// Where the way of working changes: below 2^-22 everything is 0, up to
// 2^39 the value is rounded to millionths in 64 bits, from 2^39 on it is a
// whole number of up to 127 bits.  Exact halves of a millionth (multiples
// of 1/128) go away from zero.
TEST(FormatRealTest, Boundaries) {
  struct Case {
    Extended value;  // a StoredReal
    std::string_view text;
  };
  // 1/128 is 0.0078125, exactly halfway between 0.007812 and 0.007813, and goes to the latter; the
  // negative row mirrors it. 2^39 - 0.5 uses all 40 bits, 39 for the whole part and one for the
  // half.
  const Case cases[] = {
      {std::ldexp(1.0L, -23), "0"},
      {std::ldexp(1.0L, -22), "0"},                                 // 0.000000238...
      {std::ldexp(1.0L, -21), "0"},                                 // 0.000000476...
      {std::ldexp(1.0L, -20), "0.000001"},                          // 0.000000953...
      {std::ldexp(3.0L, -22), "0.000001"},                          // 0.000000715...
      {1.0L / 128, "0.007813"},
      {-1.0L / 128, "-0.007813"},
      {3.0L / 128, "0.023438"},
      {1000000.0L + 1.0L / 128, "1000000.007813"},
      {std::ldexp(1.0L, 39) - 0.5L, "549755813887.5"},              // largest below 2^39
      {-(std::ldexp(1.0L, 39) - 0.5L), "-549755813887.5"},
      {std::ldexp(1.0L, 39), "549755813888"},
      {std::ldexp(1.0L, 39) + 1, "549755813889"},
      {123456789012.25L, "123456789012.25"},
      {std::ldexp(static_cast<Extended>((uint64_t{1} << 40) - 1), 23), "9223372036846387200"},
      {std::ldexp(1.0L, 63), "9223372036854775810"},                // 19 digits: the 19th rounded
      {std::ldexp(1.0L, 64), "18446744073709551600"},
  };
  for (const Case& c : cases) {
    StoredReal r;
    ASSERT_TRUE(StoredReal::FromExtended(c.value, &r));
    // Rounding would move a boundary value to its neighbour and the row would then test the wrong
    // side, so the value must survive the conversion unchanged.
    ASSERT_EQ(r.value(), c.value) << "not a StoredReal: " << static_cast<double>(c.value);
    EXPECT_EQ(FormatReal(r), c.text) << static_cast<double>(c.value);
  }
}

// A result is refused only when it cannot be stored: one third is merely rounded, but 1e39 of
// either sign, infinity and NaN are all written as "?".
TEST(FormatRealResultTest, RoundsFirstAndShowsWhatNoRealHolds) {
  EXPECT_EQ(FormatRealResult(1.0L / 3), "0.333333");
  EXPECT_EQ(FormatRealResult(-0.0L), "0");
  EXPECT_EQ(FormatRealResult(1e39L), "?");
  EXPECT_EQ(FormatRealResult(-1e39L), "?");
  EXPECT_EQ(FormatRealResult(std::numeric_limits<Extended>::infinity()), "?");
  EXPECT_EQ(FormatRealResult(std::numeric_limits<Extended>::quiet_NaN()), "?");
  // Rounded to 40 bits before it is written: 2^39 - 0.25 becomes 2^39.
  EXPECT_EQ(FormatRealResult(std::ldexp(1.0L, 39) - 0.25L), "549755813888");
}

// FormatReal worked out independently on the exact decimal expansion that
// printf gives of the value: 18 significant digits rounded half up, then
// six decimals rounded half up (or, from 1e36 on, the 18 digits in the
// exponent form).
std::string ReferenceFormat(Extended x) {
  // False for negative zero as well, so zero gets no sign.
  const bool negative = x < 0;
  char printed[256];
  // A hundred decimals are enough for the smallest values: near 3e-39 the first digit is the 39th
  // decimal, and the 18 digits kept and the one that decides the rounding follow well before the
  // end. The largest values have 39 whole digits, so the text fits the buffer.
  std::snprintf(printed, sizeof printed, "%.100Lf", negative ? -x : x);
  std::string text = printed;
  size_t point = text.find('.');
  // A leading 0 takes the carry of the rounding.
  std::string digits = "0" + text.substr(0, point) + text.substr(point + 1);
  // Counts the added 0 too, which makes it the index of the first decimal in digits. 9.5 gives
  // digits "095..." and wholeDigits 2.
  int wholeDigits = static_cast<int>(point) + 1;
  size_t first = digits.find_first_not_of('0');
  // Zero has no significant digit; returning here keeps npos out of the index arithmetic below.
  if (first == std::string::npos) return "0";
  // Nines turn to 0 and pass the carry to the left: "099" rounded up at its last digit becomes
  // "100". The added 0 in front stops the carry at the latest.
  auto roundUpAt = [&digits](size_t last) {  // adds one unit at position last
    for (size_t i = last + 1; i-- > 0;) {
      if (digits[i] != '9') {
        ++digits[i];
        return;
      }
      digits[i] = '0';
    }
  };
  size_t cut = first + 18;
  // Read before the loop below overwrites this digit, the 19th significant one, with 0.
  bool up = digits[cut] >= '5';
  for (size_t i = cut; i < digits.size(); ++i) digits[i] = '0';
  if (up) roundUpAt(cut - 1);
  // Searched again because a carry can move the first digit one place left, as when 9.99...
  // becomes 10. The exponent must come from the rounded digits.
  first = digits.find_first_not_of('0');
  // For 100 the digits start "0100", so wholeDigits is 4, first is 1 and the exponent is 2. For
  // 0.5 they start "005", which gives 2 - 1 - 2 = -1.
  int exponent = wholeDigits - 1 - static_cast<int>(first);
  std::string out = negative ? "-" : "";
  if (exponent >= 36) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "E+%04d", exponent);
    return out + digits[first] + "." + digits.substr(first + 1, 17) + tail;
  }
  // The first decimal is at index wholeDigits, so the sixth is five further on.
  size_t sixth = static_cast<size_t>(wholeDigits) + 5;
  // This second rounding works on digits already rounded to 18 places, in the same order as
  // FormatReal. Its carry can cross the point: 9.9999996 becomes 10.
  if (digits[sixth + 1] >= '5') roundUpAt(sixth);
  std::string whole = digits.substr(0, static_cast<size_t>(wholeDigits));
  // Strips leading zeros but keeps the last digit: "0100" becomes "100" and "00" becomes "0". For
  // all zeros the search gives npos, and min falls back to size() - 1.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string decimals = digits.substr(static_cast<size_t>(wholeDigits), 6);
  // "500000" becomes "5". With only zeros the search gives npos, and adding 1 wraps to 0, so the
  // whole string is erased.
  decimals.erase(decimals.find_last_not_of('0') + 1);
  // Returned without the sign held in out, so that -0.0000001 is written "0" and not "-0".
  if (whole == "0" && decimals.empty()) return "0";
  out += whole;
  if (!decimals.empty()) out += "." + decimals;
  return out;
}

TEST(FormatRealTest, AgreesWithTheExactDecimalExpansion) {
  std::mt19937_64 random(20261213);
  for (int i = 0; i < 200000; ++i) {
    // Every exponent, most of them where the texts have decimals.
    int exponent = (i % 2 == 0) ? static_cast<int>(random() % 255) - 128
                                : static_cast<int>(random() % 64) - 24;
    // The 39 bits below the leading one, which is set when x is built.
    uint64_t fraction = random() & ((uint64_t{1} << 39) - 1);
    if (i % 5 == 0) fraction &= ~uint64_t{0} << (random() % 39);  // short binary fractions
    // The integer lies between 2^39 and 2^40 - 1, so x has at most 40 significant bits and lies
    // from 2^exponent up to, but not including, twice that.
    Extended x = std::ldexp(static_cast<Extended>((uint64_t{1} << 39) | fraction), exponent - 39);
    // Replaces every seventh value by n/128. One 128th is 7812.5 millionths, so each odd n falls
    // exactly on half a millionth, a case random fractions would seldom hit.
    if (i % 7 == 0) x = std::ldexp(static_cast<Extended>(random() % 100000000), -7);  // halves
    if (random() & 1) x = -x;
    StoredReal r;
    ASSERT_TRUE(StoredReal::FromExtended(x, &r));
    // The reference gets the stored value, so this compares the writing alone and not the rounding
    // to StoredReal.
    ASSERT_EQ(FormatReal(r), ReferenceFormat(r.value())) << static_cast<double>(r.value());
  }
}

// The width counts the sign, and a width too small, even 0, leaves the number whole.
TEST(FormatZeroPaddedTest, Table) {
  EXPECT_EQ(FormatZeroPadded(7, 2), "07");
  EXPECT_EQ(FormatZeroPadded(5, 2), "05");
  EXPECT_EQ(FormatZeroPadded(0, 2), "00");
  EXPECT_EQ(FormatZeroPadded(1993, 4), "1993");
  EXPECT_EQ(FormatZeroPadded(123, 2), "123");
  EXPECT_EQ(FormatZeroPadded(5, 0), "5");
  EXPECT_EQ(FormatZeroPadded(-5, 4), "-005");  // zeros after the sign
}

TEST(NearlyEqualTest, ToleranceIsStrict) {
  EXPECT_TRUE(NearlyEqual(1.000001L, 1));
  EXPECT_TRUE(NearlyEqual(1, 1.000009L));
  EXPECT_TRUE(NearlyEqual(-3, -3));
  EXPECT_FALSE(NearlyEqual(1.00002L, 1));
  EXPECT_FALSE(NearlyEqual(1, 1.000011L));
  // Subtracting from 0 is exact, so the difference is the tolerance itself and must not count as
  // near. Around 1 the rounding of the sum could blur this boundary.
  EXPECT_FALSE(NearlyEqual(0, kNearlyEqualTolerance));
  EXPECT_TRUE(NearlyEqual(0, 0.999999L * kNearlyEqualTolerance));
}

TEST(ReadDateTextTest, Table) {
  struct Case {
    std::string_view text;
    bool ok;
    // The order of the results, whatever the order in the text: "12-24-1993" and "24.12.1993" both
    // expect 24, 12, 1993.
    int16_t day, month, year;
  };
  // Fields may be signed or hex: "$C-$1F-$7C9" is month 12, day 31, year 1993. A blank may stand
  // before a field's number but not after it. 5.9.1752 falls in the gap of the British calendar
  // change, when 2 September was followed by 14 September. "0012-05-06" is already valid as month
  // 12, day 5, year 6, so its ISO reading is not reached.
  const Case cases[] = {
      {"12-24-1993", true, 24, 12, 1993},
      {"12/24/1993", true, 24, 12, 1993},
      {"24.12.1993", true, 24, 12, 1993},
      {"1-2-1993", true, 2, 1, 1993},
      {"1.2.1993", true, 1, 2, 1993},
      {"1/ 2/1993", true, 2, 1, 1993},
      {"+1/+2/+1993", true, 2, 1, 1993},
      {"$C-$1F-$7C9", true, 31, 12, 1993},
      {"29.2.2000", true, 29, 2, 2000},
      {"2.9.1752", true, 2, 9, 1752},
      {"14.9.1752", true, 14, 9, 1752},
      {"1.1.32767", true, 1, 1, 32767},
      {"1-2-3-4", false, 0, 0, 0},
      {"13/1/1993", false, 0, 0, 0},
      {"1/2 /1993", false, 0, 0, 0},
      {"29.2.1900", false, 0, 0, 0},
      {"5.9.1752", false, 0, 0, 0},
      {"0.1.1993", false, 0, 0, 0},
      {"1.1.0", false, 0, 0, 0},
      {"-1-2-1993", false, 0, 0, 0},
      {"1--2", false, 0, 0, 0},
      {"1-2", false, 0, 0, 0},
      {"1-2-", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"today", false, 0, 0, 0},
      // Fields beyond 16 bits are refused, not cut (65537 is not year 1).
      {"1-2-65537", false, 0, 0, 0},
      {"65537.1.1993", false, 0, 0, 0},
      // ISO dates, read when the text is no valid month-day-year date.
      {"2026-12-14", true, 14, 12, 2026},
      {"2026-2-3", true, 3, 2, 2026},
      {"0800-03-05", true, 5, 3, 800},
      {"32767-12-31", true, 31, 12, 32767},
      {"0012-05-06", true, 5, 12, 6},  // stays month-day-year
      {"2026-02-30", false, 0, 0, 0},
      {"32768-01-01", false, 0, 0, 0},
      {"99999-01-01", false, 0, 0, 0},
      {"026-02-14", false, 0, 0, 0},
      {"2026-02-14x", false, 0, 0, 0},
      {"2026-0x2-14", false, 0, 0, 0},
      {"2026-$2-14", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // -1 is no part of a date, so a field left unset after a success shows up below. After a
    // refusal the three values are not looked at.
    int16_t d = -1, m = -1, y = -1;
    EXPECT_EQ(ReadDateText(c.text, &d, &m, &y), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(d, c.day) << "'" << c.text << "'";
      EXPECT_EQ(m, c.month) << "'" << c.text << "'";
      EXPECT_EQ(y, c.year) << "'" << c.text << "'";
    }
  }
}

TEST(TraceValueTest, Table) {
  struct Case {
    int n;
    std::string_view text;
    std::string_view line;
  };
  // The readings follow the text in the order real, integer, truth value. "2.5" thus shows 2.5 and
  // then 2, its half rounded to even, and "$10" shows 0 before 16 because hex texts have no real
  // reading.
  const Case cases[] = {
      {1, "42", "       Intg arg #1 is ('42';42;42;TRUE)"},
      {2, "a", "       Strg arg #2 is ('a';0;0;FALSE)"},
      {1, "2.5", "       Real arg #1 is ('2.5';2.5;2;TRUE)"},
      {3, "0", "       Bool arg #3 is ('0';0;0;FALSE)"},
      {1, "$10", "       Intg arg #1 is ('$10';0;16;TRUE)"},
      {4, "", "       Strg arg #4 is ('';0;0;FALSE)"},
  };
  for (const Case& c : cases) {
    // The Value returned by Classify is a temporary that lives until the whole statement ends, so
    // TraceValue can take it by reference.
    EXPECT_EQ(TraceValue(c.n, Classify(c.text)), c.line);
  }
}

}  // namespace
}  // namespace vesk
