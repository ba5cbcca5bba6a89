// The mathematical functions.
//
// Every real result is computed in the extended format (long double), then
// rounded to a StoredReal and written with FormatReal.  A result that no
// StoredReal can hold (EXP(100), SINH(100), SQR(1e20)) answers "?", the
// language's text for a meaningless value, as a domain error does.  Integer
// work (FAC, EVEN, ODD, RANDOM) is done on unsigned 32-bit numbers, whose
// wrap-around is defined, and read back as signed.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/session.h"
#include "functions/function_table.h"
#include "functions/random.h"
#include "values/stored_real.h"
#include "values/value.h"

namespace vesk {

namespace {

constexpr Extended kDegreesPerRadian = 57.29577951308232L;
constexpr Extended kRadiansPerDegree = 0.017453292519943295L;
constexpr Extended kHalf = 0.5L;
constexpr Extended kHalfPiExtended = 1.5707963267948966L;
constexpr Extended kPiExtended = 3.141592653589793L;
constexpr Extended kEpsExtended = 0.00001L;

// Beyond this magnitude tanh is +-1 to the last bit of the extended
// format, while the exponentials of its formula would overflow.
constexpr Extended kTanhSaturation = 64;

// The generator is linear congruential modulo 2^32: each step is
// seed * kRandomMultiplier + 1.
constexpr uint32_t kRandomMultiplier = 134775813u;

// Rounds to a StoredReal (only called with values that fit).
Extended Stored(Extended x) { return StoredReal::Nearest(x).value(); }

// The inverse sine and cosine for |x| <= 1 and x not nearly +-1, each
// rounded to a StoredReal.
Extended ArcSin(Extended x) { return Stored(std::atan(x / std::sqrt(1 - x * x))); }
Extended ArcCos(Extended x) {
  return Stored(kHalfPiExtended - std::atan(x / std::sqrt(1 - x * x)));
}

std::string Tangent(Extended x) {
  Extended c = Stored(std::cos(x));
  if (NearlyEqual(c, 0)) return "?";
  return FormatRealResult(std::sin(x) / c);
}

// ASIN, ASIND, ACOS and ACOSD: the values at +-1 are exact, so an argument
// just beyond 1 through rounding still has an answer.
std::string Inverse(Extended x, bool cosine, bool degrees) {
  Extended halfPi = Stored(kHalfPiExtended);
  Extended pi = Stored(kPiExtended);
  if (NearlyEqual(x, 1)) {
    if (cosine) return "0";
    return degrees ? "90" : FormatRealResult(halfPi);
  }
  if (NearlyEqual(x, -1)) {
    if (cosine) return degrees ? "180" : FormatRealResult(pi);
    return degrees ? "-90" : FormatRealResult(-halfPi);
  }
  if (std::fabs(x) > 1) return "?";
  Extended radians = cosine ? ArcCos(x) : ArcSin(x);
  return FormatRealResult(degrees ? radians * kDegreesPerRadian : radians);
}

std::string Tanh(Extended x) {
  if (std::fabs(x) > kTanhSaturation) return x > 0 ? "1" : "-1";
  Extended up = std::exp(x);
  Extended down = std::exp(-x);
  return FormatRealResult((up - down) / (up + down));
}

std::string Ln(Extended x) {
  if (x < 0 || NearlyEqual(x, 0)) return "?";
  return FormatRealResult(std::log(x));
}

std::string Log(Extended base, Extended x) {
  if (x < kNearlyEqualTolerance || base < kNearlyEqualTolerance || NearlyEqual(base, 1)) return "?";
  if (NearlyEqual(x, 1)) return "0";
  return FormatRealResult(std::log(x) / std::log(base));
}

std::string SquareRoot(Extended x) {
  if (NearlyEqual(x, 0)) return "0";
  if (x < 0) return "?";
  return FormatRealResult(std::sqrt(x));
}

// To the nearest integer, halves to the even neighbour, over the whole
// range: every StoredReal of 2^39 or more is already whole, so no 32-bit
// detour is needed and none can overflow.
Extended RoundHalfEven(Extended x) {
  Extended whole = std::trunc(x);
  Extended rest = std::fabs(x - whole);
  Extended away = whole + (x < 0 ? -1 : 1);
  if (rest > kHalf) return away;
  if (rest < kHalf) return whole;
  return std::fmod(whole, 2) == 0 ? whole : away;
}

std::string Sign(Extended x) {
  if (NearlyEqual(x, 0)) return "0";
  return x > 0 ? "1" : "-1";
}

// n! (or n * (n + 1) * ... * -1 for negative n) modulo 2^32.  From 34
// factors on the product holds 2^32 and stays 0, so the loop stops there
// instead of running up to two thousand million times.
int32_t Factorial(int32_t n) {
  uint32_t r = 1;
  if (n >= 0) {
    for (int64_t k = n; k >= 2 && r != 0; --k) r *= static_cast<uint32_t>(k);
  } else {
    for (int64_t k = n; k <= -1 && r != 0; ++k) r *= static_cast<uint32_t>(k);
  }
  return static_cast<int32_t>(r);
}

// Seeds from the time of day and advances once, so two calls within one
// hundredth of a second draw the same number.  The seed packs the clock one
// field a byte: seconds, hundredths, hours, minutes from the top.  A limit
// n takes the top bits of seed * n, giving 0 .. n - 1.
std::string RandomValue(Session& s, bool hasLimit, int32_t limit) {
  SeedRandomFromClock(s);
  uint32_t seed = NextRandom(s);
  if (!hasLimit) return FormatRealResult(static_cast<Extended>(seed) / 4294967296.0L);
  if (limit < 0) return "0";
  uint32_t n = limit >= 65536 ? 65535 : static_cast<uint32_t>(limit);
  return FormatInteger(static_cast<int32_t>(RandomBelow(seed, n)));
}

// The trigonometric steps, the rest of EvaluateMath's switch.
std::string Trigonometry(Session& s, int code, Extended x) {
  switch (code) {
    case kCos: return FormatRealResult(std::cos(x));
    case kSin: return FormatRealResult(std::sin(x));
    case kCosd: return FormatRealResult(std::cos(x * kRadiansPerDegree));
    case kSind: return FormatRealResult(std::sin(x * kRadiansPerDegree));
    case kTan: return Tangent(x);
    case kTand: return Tangent(x * kRadiansPerDegree);
    case kArctan: case kAtan: return FormatRealResult(std::atan(x));
    case kArctand: case kAtand: return FormatRealResult(std::atan(x) * kDegreesPerRadian);
    case kArcsin: case kAsin: return Inverse(x, false, false);
    case kArcsind: case kAsind: return Inverse(x, false, true);
    case kArccos: case kAcos: return Inverse(x, true, false);
    case kArccosd: case kAcosd: return Inverse(x, true, true);
    default: break;
  }
  UnknownFunctionCode(s);
}

}  // namespace

void SeedRandomFromClock(Session& s) {
  DateTime t = s.platform.Now();
  s.randomSeed = (static_cast<uint32_t>(t.second) << 24) +
                 (static_cast<uint32_t>(t.hundredths) << 16) +
                 (static_cast<uint32_t>(t.hour) << 8) + static_cast<uint32_t>(t.minute);
}

uint32_t NextRandom(Session& s) {
  s.randomSeed = s.randomSeed * kRandomMultiplier + 1;
  return s.randomSeed;
}

std::string EvaluateSquareRoot(Session& s, int) {
  return SquareRoot(s.arguments.Record(1).realValue.value());
}

std::string EvaluateParity(Session& s, int code) {
  bool odd = (static_cast<uint32_t>(s.arguments.Record(1).intValue) & 1) != 0;
  return odd == (code == kOdd) ? "1" : "0";
}

std::string EvaluateMath(Session& s, int code) {
  const Argument& arg = s.argFromEnd[0];
  Extended x = arg.realValue.value();
  int32_t n = arg.intValue;
  switch (code) {
    case kAbs: return FormatRealResult(std::fabs(x));
    case kCosh: return FormatRealResult((std::exp(x) + std::exp(-x)) * kHalf);
    case kSinh: return FormatRealResult((std::exp(x) - std::exp(-x)) * kHalf);
    case kTanh: return Tanh(x);
    case kExp: return FormatRealResult(std::exp(x));
    case kLn: return Ln(x);
    case kLog: return Log(s.argFromEnd[1].realValue.value(), x);
    case kSqr: return FormatRealResult(x * x);
    case kInt: case kTrunc: return FormatRealResult(std::trunc(x));
    case kFrac: return FormatRealResult(x - std::trunc(x));
    case kRound: return FormatRealResult(RoundHalfEven(x));
    case kSgn: case kSign: return Sign(x);
    case kFac: return FormatInteger(Factorial(n));
    case kRandom: case kRnd:
      return RandomValue(s, s.arguments.Count() > 0, n);
    case kE: return FormatRealResult(std::exp(static_cast<Extended>(1)));
    case kEps: return FormatRealResult(Stored(kEpsExtended));
    case kPi: return FormatRealResult(Stored(kPiExtended));
    default: return Trigonometry(s, code, x);
  }
}

}  // namespace vesk
