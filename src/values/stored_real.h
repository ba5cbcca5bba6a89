// StoredReal: the form in which every real reading and result is kept.
//
// A binary floating-point number with a 40-bit significand (a hidden 1 and
// 39 fraction bits) and an 8-bit exponent e, value +-1.f * 2^(e-129) for
// e = 1..255, e = 0 meaning 0.  No subnormals, infinities, NaN or negative
// zero.  Arithmetic is done in the 80-bit extended format (long double on
// x86-64) and rounded to StoredReal, to nearest with ties to even, whenever
// a result is kept; magnitudes below 2^-128 become 0.
#ifndef VESK_VALUES_STORED_REAL_H_
#define VESK_VALUES_STORED_REAL_H_

#include <cstdint>
#include <cstring>

namespace vesk {

using Extended = long double;

class StoredReal {
 public:
  // Significant bits, the leading (hidden) one included.
  static constexpr int kSignificandBits = 40;
  // The stored exponent e = (binary exponent) + kExponentBias.
  static constexpr int kExponentBias = 129;
  // Binary exponents of 1.f * 2^n that a StoredReal holds.
  static constexpr int kMinExponent = 1 - kExponentBias;    // -128
  static constexpr int kMaxExponent = 255 - kExponentBias;  // 126

  // Zero.
  constexpr StoredReal() = default;

  // Rounds an extended value to the nearest StoredReal.  False (and *out
  // unchanged) when the magnitude exceeds the largest StoredReal after
  // rounding, or x is not finite.
  static bool FromExtended(Extended x, StoredReal* out);

  // The integer itself: every 32-bit integer is a StoredReal, so no
  // rounding is needed.
  static StoredReal OfInteger(int32_t n) {
    StoredReal r;
    r.value_ = n;
    return r;
  }

  // The nearest StoredReal; 0 when none holds x (beyond the range, or not
  // finite).  For constants and results known to fit.
  static StoredReal Nearest(Extended x);

  // x rounded to 40 significant bits like FromExtended, but with the
  // exponent range of the extended format: for intermediate results whose
  // range is checked later.  Infinities, NaN and zero pass unchanged.
  static Extended RoundSignificand(Extended x);

  // The largest magnitude, (2 - 2^-39) * 2^126, about 1.7014118346e38.
  static StoredReal Largest();
  // The smallest positive value, 2^-128.
  static StoredReal Smallest();

  // Exact: every StoredReal is an extended value.
  constexpr Extended value() const { return value_; }

  // The stored fields: exponent e (0 for zero), the 40-bit significand with
  // its leading one (0 for zero), the 39 fraction bits, and the sign.
  int exponent() const {
    uint64_t bits;
    uint16_t top = Bits(&bits);
    int field = top & 0x7FFF;
    return field == 0 ? 0 : field - kExtendedBias + kExponentBias;
  }
  uint64_t significand() const {
    uint64_t bits;
    Bits(&bits);
    return bits >> (64 - kSignificandBits);
  }
  uint64_t fraction() const {
    return significand() & ((uint64_t{1} << (kSignificandBits - 1)) - 1);
  }
  bool negative() const {
    uint64_t bits;
    return (Bits(&bits) & 0x8000) != 0;
  }

 private:
  // The bias of the 15-bit exponent of the x87 80-bit extended format.
  static constexpr int kExtendedBias = 16383;

  // Writes the fields straight into value_: two integer stores rather than
  // an extended value built elsewhere and copied in.
  void SetBits(uint64_t significand64, uint16_t top) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&value_);
    std::memcpy(bytes, &significand64, 8);
    std::memcpy(bytes + 8, &top, 2);
  }

  // The 64-bit significand of the extended format (explicit leading one,
  // 0 for zero) into *significand; returns the sign bit and the 15-bit
  // exponent field.
  uint16_t Bits(uint64_t* significand) const {
    unsigned char bytes[10];
    std::memcpy(bytes, &value_, sizeof bytes);
    std::memcpy(significand, bytes, 8);
    uint16_t top;
    std::memcpy(&top, bytes + 8, 2);
    return top;
  }

  Extended value_ = 0;
};

}  // namespace vesk

#endif  // VESK_VALUES_STORED_REAL_H_
