// Rounding an extended value to StoredReal works on the bits of the x87
// 80-bit format: a 64-bit significand with an explicit leading 1 and a
// 15-bit exponent biased by 16383.  Keeping 40 significant bits means
// dropping the low 24 bits of the significand, rounding to nearest with
// ties to even; a carry out of the top bit moves the exponent up by one.
// The range test comes after rounding, so a value just below the largest
// StoredReal that rounds up past it overflows, and a value just below
// 2^-128 that rounds up to it survives.
#include "values/stored_real.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vesk {

namespace {

static_assert(std::numeric_limits<Extended>::digits == 64,
              "StoredReal rounding needs the x87 80-bit extended format");

constexpr int kDroppedBits = 64 - StoredReal::kSignificandBits;
constexpr uint64_t kDroppedMask = (uint64_t{1} << kDroppedBits) - 1;
constexpr uint64_t kHalf = uint64_t{1} << (kDroppedBits - 1);
constexpr int kExtendedBias = 16383;

struct ExtendedBits {
  uint64_t significand;  // explicit leading bit for normal numbers
  int exponent;          // unbiased
  bool negative;
  bool special;          // infinity or NaN
  bool tiny;             // zero or an extended subnormal
};

ExtendedBits Split(Extended x) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &x, sizeof bytes);
  ExtendedBits b;
  std::memcpy(&b.significand, bytes, 8);
  uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  int biased = top & 0x7FFF;
  b.negative = (top & 0x8000) != 0;
  b.special = biased == 0x7FFF;
  b.tiny = biased == 0 || (b.significand >> 63) == 0;
  b.exponent = biased - kExtendedBias;
  return b;
}

struct Rounded {
  uint64_t significand;  // 40 bits, the top one set
  int exponent;          // unbiased, unlimited
};

// To nearest on the 40th bit, ties to even; a carry out of the top bit
// moves the exponent up.
Rounded Round(const ExtendedBits& b) {
  uint64_t kept = b.significand >> kDroppedBits;
  uint64_t dropped = b.significand & kDroppedMask;
  if (dropped > kHalf || (dropped == kHalf && (kept & 1) != 0)) ++kept;
  Rounded r{kept, b.exponent};
  if (kept >> StoredReal::kSignificandBits) {
    r.significand = kept >> 1;
    ++r.exponent;
  }
  return r;
}

// The extended value of the given fields: significand64 has its leading
// one at the top, exponent is unbiased and within the extended range.
Extended Join(uint64_t significand64, int exponent, bool negative) {
  unsigned char bytes[sizeof(Extended)] = {};
  uint16_t top = static_cast<uint16_t>((exponent + kExtendedBias) | (negative ? 0x8000 : 0));
  std::memcpy(bytes, &significand64, 8);
  std::memcpy(bytes + 8, &top, 2);
  Extended x;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

// 2^n for an n of the StoredReal range, exact and without a library call.
Extended PowerOfTwo(int n) { return Join(uint64_t{1} << 63, n, false); }

}  // namespace

Extended StoredReal::RoundSignificand(Extended x) {
  ExtendedBits b = Split(x);
  if (b.special || b.tiny) return x;
  Rounded r = Round(b);
  Extended magnitude = std::ldexp(static_cast<Extended>(r.significand),
                                  r.exponent - (kSignificandBits - 1));
  return b.negative ? -magnitude : magnitude;
}

bool StoredReal::FromExtended(Extended x, StoredReal* out) {
  ExtendedBits b = Split(x);
  if (b.special) return false;
  if (b.tiny) {  // far below 2^-128, or zero of either sign
    *out = StoredReal();
    return true;
  }
  Rounded r = Round(b);
  if (r.exponent > kMaxExponent) return false;
  if (r.exponent < kMinExponent) {
    *out = StoredReal();
    return true;
  }
  // The kept bits back in place: the value significand * 2^(exponent - 39)
  // exactly.
  out->SetBits(r.significand << kDroppedBits,
               static_cast<uint16_t>((r.exponent + kExtendedBias) | (b.negative ? 0x8000 : 0)));
  return true;
}

StoredReal StoredReal::Nearest(Extended x) {
  StoredReal r;
  FromExtended(x, &r);
  return r;
}

StoredReal StoredReal::Largest() {
  StoredReal r;
  r.value_ = static_cast<Extended>((uint64_t{1} << kSignificandBits) - 1) *
             PowerOfTwo(kMaxExponent - (kSignificandBits - 1));
  return r;
}

StoredReal StoredReal::Smallest() {
  StoredReal r;
  r.value_ = PowerOfTwo(kMinExponent);
  return r;
}

}  // namespace vesk
