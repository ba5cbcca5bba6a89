#include "values/stored_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace vesk {
namespace {

constexpr uint64_t kTop = uint64_t{1} << 63;

// What the rounding must give, worked out independently of the code under
// test: the two 40-bit neighbours of a 64-bit significand are compared by
// their exact distances in 128-bit integers.
struct Expected {
  bool overflow = false;
  bool zero = false;
  uint64_t significand = 0;  // 40 bits with the leading one
  int exponent = 0;          // binary: value = 1.f * 2^exponent
};

Expected Reference(uint64_t significand64, int exponent) {
  using U = unsigned __int128;
  U s = significand64;
  U unit = U{1} << 24;
  U below = s / unit;
  U distBelow = s - below * unit;
  U distAbove = (below + 1) * unit - s;
  U kept = below;
  if (distAbove < distBelow || (distAbove == distBelow && (below & 1) != 0)) kept = below + 1;
  Expected e;
  e.exponent = exponent;
  if (kept == (U{1} << 40)) {
    kept = U{1} << 39;
    ++e.exponent;
  }
  e.significand = static_cast<uint64_t>(kept);
  if (e.exponent > 126) e.overflow = true;
  if (e.exponent < -128) e.zero = true;
  return e;
}

// significand64 * 2^(exponent - 63), exact.
Extended Make(uint64_t significand64, int exponent, bool negative) {
  Extended x = std::ldexp(static_cast<Extended>(significand64), exponent - 63);
  return negative ? -x : x;
}

void CheckOne(uint64_t significand64, int exponent, bool negative) {
  Extended x = Make(significand64, exponent, negative);
  Expected e = Reference(significand64, exponent);
  StoredReal r = StoredReal::Largest();
  bool ok = StoredReal::FromExtended(x, &r);
  SCOPED_TRACE(::testing::Message() << std::hex << significand64 << std::dec
                                    << " * 2^" << exponent - 63 << (negative ? " negative" : ""));
  if (e.overflow) {
    ASSERT_FALSE(ok);
    ASSERT_EQ(r.value(), StoredReal::Largest().value());  // left unchanged
    return;
  }
  ASSERT_TRUE(ok);
  if (e.zero) {
    ASSERT_EQ(r.value(), 0);
    ASSERT_FALSE(std::signbit(r.value()));
    ASSERT_EQ(r.exponent(), 0);
    return;
  }
  Extended want = std::ldexp(static_cast<Extended>(e.significand), e.exponent - 39);
  ASSERT_EQ(r.value(), negative ? -want : want);
  ASSERT_EQ(r.significand(), e.significand);
  ASSERT_EQ(r.exponent(), e.exponent + 129);
  ASSERT_EQ(r.negative(), negative);
}

TEST(StoredRealTest, RoundingMatchesExactReferenceOnRandomSample) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 300000; ++i) {
    uint64_t significand = random() | kTop;
    switch (i % 4) {
      case 0:  // an exact tie on the 40th bit, either neighbour parity
        significand = (significand & ~uint64_t{0xFFFFFF}) | 0x800000;
        break;
      case 1:  // one unit of the 64th bit away from a tie
        significand = (significand & ~uint64_t{0xFFFFFF}) | (0x800000 + (random() & 2) - 1);
        break;
      case 2:  // runs of ones that carry into the exponent when rounded up
        significand |= ~uint64_t{0} << (24 + random() % 40);
        break;
      default:
        break;
    }
    // Mostly near the ends of the range, where overflow and underflow sit.
    int exponent = (i % 3 == 0) ? static_cast<int>(random() % 300) - 150
                 : (i % 3 == 1) ? 124 + static_cast<int>(random() % 5)
                                : -131 + static_cast<int>(random() % 5);
    CheckOne(significand, exponent, (random() & 1) != 0);
  }
}

TEST(StoredRealTest, RangeEnds) {
  const uint64_t kAllOnes40 = ~uint64_t{0} << 24;  // 40 ones, then zeros
  struct Case {
    const char* what;
    uint64_t significand64;
    int exponent;
  };
  const Case cases[] = {
      {"largest", kAllOnes40, 126},
      {"largest plus just under half a unit", kAllOnes40 | 0x7FFFFF, 126},
      {"largest plus half a unit: tie to even overflows", kAllOnes40 | 0x800000, 126},
      {"2^127", kTop, 127},
      {"smallest", kTop, -128},
      {"just below smallest, rounds up to it", ~uint64_t{0}, -129},
      {"half the smallest", kTop, -129},
      {"below smallest, stays below", kAllOnes40, -129},
      {"1", kTop, 0},
      {"tie rounds down to even", kTop | 0x800000, 0},
      {"tie rounds up to even", kTop | 0x1000000 | 0x800000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckOne(c.significand64, c.exponent, false);
    CheckOne(c.significand64, c.exponent, true);
  }
}

TEST(StoredRealTest, FieldsOfKnownValues) {
  StoredReal one;
  ASSERT_TRUE(StoredReal::FromExtended(1, &one));
  EXPECT_EQ(one.exponent(), 129);
  EXPECT_EQ(one.fraction(), 0u);

  StoredReal largest = StoredReal::Largest();
  EXPECT_EQ(largest.exponent(), 255);
  EXPECT_EQ(largest.fraction(), (uint64_t{1} << 39) - 1);
  EXPECT_EQ(largest.value(), std::ldexp(2.0L - std::ldexp(1.0L, -39), 126));
  EXPECT_NEAR(static_cast<double>(largest.value()), 1.7014118346e38, 1e28);

  StoredReal smallest = StoredReal::Smallest();
  EXPECT_EQ(smallest.exponent(), 1);
  EXPECT_EQ(smallest.fraction(), 0u);
  EXPECT_EQ(smallest.value(), std::ldexp(1.0L, -128));

  StoredReal zero;
  EXPECT_EQ(zero.exponent(), 0);
  EXPECT_EQ(zero.value(), 0);
}

// Every 32-bit integer is held exactly, so OfInteger needs no rounding;
// it agrees with FromExtended, fields included.
TEST(StoredRealTest, OfIntegerIsExact) {
  for (int32_t n : {0, 1, -1, 2, 3, -7, 1000000, 16777217, 2147483647, -2147483647 - 1,
                    2147483646, -2147483647}) {
    StoredReal r = StoredReal::OfInteger(n);
    StoredReal want;
    ASSERT_TRUE(StoredReal::FromExtended(n, &want));
    EXPECT_EQ(r.value(), static_cast<Extended>(n)) << n;
    EXPECT_EQ(r.value(), want.value()) << n;
    EXPECT_EQ(r.exponent(), want.exponent()) << n;
    EXPECT_EQ(r.significand(), want.significand()) << n;
    EXPECT_EQ(r.negative(), n < 0) << n;
    EXPECT_FALSE(std::signbit(r.value()) && n == 0);
  }
}

TEST(StoredRealTest, SpecialExtendedValues) {
  StoredReal r = StoredReal::Largest();
  EXPECT_FALSE(StoredReal::FromExtended(std::numeric_limits<Extended>::infinity(), &r));
  EXPECT_FALSE(StoredReal::FromExtended(-std::numeric_limits<Extended>::infinity(), &r));
  EXPECT_FALSE(StoredReal::FromExtended(std::numeric_limits<Extended>::quiet_NaN(), &r));
  EXPECT_EQ(r.value(), StoredReal::Largest().value());

  // Negative zero and extended subnormals become plain zero.
  for (Extended x : {-0.0L, std::numeric_limits<Extended>::denorm_min(),
                     -std::numeric_limits<Extended>::min()}) {
    ASSERT_TRUE(StoredReal::FromExtended(x, &r));
    EXPECT_EQ(r.value(), 0);
    EXPECT_FALSE(std::signbit(r.value())) << static_cast<double>(x);
  }
}

// The 40-bit precision shows: 0.1 is held as 0.1000000000000227...
TEST(StoredRealTest, PrecisionIsFortyBits) {
  StoredReal tenth;
  ASSERT_TRUE(StoredReal::FromExtended(0.1L, &tenth));
  EXPECT_EQ(tenth.value(), std::ldexp(static_cast<Extended>(0xCCCCCCCCCDULL), -43));
  EXPECT_NE(static_cast<double>(tenth.value()), 0.1);
}

}  // namespace
}  // namespace vesk
