// Readings and number texts.
//
// Classify runs the integer reading first.  A decimal integer text is also a
// real of exactly that value (every 32-bit integer fits a StoredReal), so the
// real reading is skipped for it; a "$" text is never a real.  Only texts
// that are not integers pay for the real reading.
//
// The real reading collects the decimal digits into a 64-bit integer M and
// a power of ten.  With at most 19 significant digits and a power of at most
// 27 in magnitude, M and 10^k are both exact extended values and a single
// extended multiplication or division gives the correctly rounded result.
// Longer texts go through strtold, fed with a plain "digits e power" text of
// our own making, so neither the locale nor strtold's wider syntax matters.
//
// FormatReal works on the exact binary value m * 2^e with 128-bit integer
// arithmetic: it forms the 18 significant decimal digits (rounded half up),
// then rounds those at the sixth decimal, halves away from zero.
#include "values/value.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "values/calendar.h"

namespace vesk {

namespace {

using Uint128 = unsigned __int128;

constexpr int kMaxExponentText = 4998;
constexpr int kFastDigits = 19;     // below 2^64
constexpr int kFastPowerTen = 27;   // 10^27 is exact in 64 bits of significand
constexpr int kDecimals = 6;
constexpr int kSignificantDigits = 18;
constexpr int kExponentFormFrom = 36;

constexpr Uint128 PowerOfTen128(int n) {
  Uint128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

constexpr Extended PowerOfTenExtended(int n) {
  Extended p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

struct PowerTables {
  Uint128 integer[39];
  Extended extended[kFastPowerTen + 1];
};

constexpr PowerTables MakePowerTables() {
  PowerTables t{};
  for (int i = 0; i < 39; ++i) t.integer[i] = PowerOfTen128(i);
  for (int i = 0; i <= kFastPowerTen; ++i) t.extended[i] = PowerOfTenExtended(i);
  return t;
}

constexpr PowerTables kPowers = MakePowerTables();

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

enum class IntegerForm { kNone, kDecimal, kHex };

// Sign, then "$" and hex digits or decimal digits, up to the end of the
// text.  Hex accumulates modulo 2^32; decimal must fit 32 bits signed.
IntegerForm ReadIntegerBody(std::string_view t, size_t i, int32_t* result) {
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return IntegerForm::kNone;
  if (t[i] == '$') {
    if (++i == t.size()) return IntegerForm::kNone;
    uint32_t acc = 0;
    for (; i < t.size(); ++i) {
      int d = HexDigit(t[i]);
      if (d < 0) return IntegerForm::kNone;
      acc = acc * 16 + static_cast<uint32_t>(d);
    }
    *result = static_cast<int32_t>(negative ? 0u - acc : acc);
    return IntegerForm::kHex;
  }
  uint64_t acc = 0;
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i])) return IntegerForm::kNone;
    acc = acc * 10 + static_cast<uint64_t>(t[i] - '0');
    if (acc > uint64_t{1} << 31) return IntegerForm::kNone;  // stops growth too
  }
  if (!negative && acc > uint64_t{std::numeric_limits<int32_t>::max()}) {
    return IntegerForm::kNone;
  }
  *result = static_cast<int32_t>(negative ? 0u - static_cast<uint32_t>(acc)
                                          : static_cast<uint32_t>(acc));
  return IntegerForm::kDecimal;
}

size_t SkipSpaces(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  return i;
}

IntegerForm ReadIntegerForm(std::string_view t, int32_t* result) {
  return ReadIntegerBody(t, SkipSpaces(t), result);
}

// The digits of a real text, in the form value = M * 10^power.
struct DecimalDigits {
  uint64_t mantissa = 0;   // valid when significant <= kFastDigits
  int64_t significant = 0;  // digits of M without leading zeros
  int64_t power = 0;        // 64 bits: no text is long enough to overflow them
  bool negative = false;
};

// Everything except the digits that strtold reads again on the slow path.
bool ScanReal(std::string_view t, DecimalDigits* d) {
  size_t i = SkipSpaces(t);
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) d->negative = t[i++] == '-';
  bool took = false;
  bool fraction = false;
  int64_t pendingZeros = 0;  // zeros after the last non-zero digit
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == '.' && !fraction) {
      fraction = took = true;
      continue;
    }
    if (!IsDigit(c)) break;
    took = true;
    if (fraction) --d->power;
    if (c == '0') {
      if (d->significant > 0) ++pendingZeros;
      continue;
    }
    for (; pendingZeros > 0; --pendingZeros) {
      d->mantissa *= 10;  // meaningless beyond 19 digits, not used then
      ++d->significant;
    }
    d->mantissa = d->mantissa * 10 + static_cast<uint64_t>(c - '0');
    ++d->significant;
  }
  if (!took) return false;
  d->power += pendingZeros;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    int32_t exponent = 0;
    if (ReadIntegerBody(t, i + 1, &exponent) == IntegerForm::kNone) return false;
    if (exponent < -kMaxExponentText || exponent > kMaxExponentText) return false;
    d->power += exponent;
    return true;
  }
  return i == t.size();
}

// The slow path: the significant digits and the power, read by strtold.
// Any text of the language has fewer than kLongDigits digits; a longer one
// keeps its first kLongDigits and stands for the rest with a final "1".
// The rest always holds a non-zero digit (the count ends at the last one),
// so the cut value lies strictly between the same two neighbours as the
// whole one, and no halfway point of the extended format needs more digits:
// the rounding stays that of the full text.
Extended ReadLongDecimal(std::string_view t, const DecimalDigits& d) {
  constexpr int64_t kLongDigits = kMaxText;
  char buffer[kLongDigits + 32];  // digits, sticky digit, "e", power, 0
  size_t n = 0;
  bool started = false;
  int64_t left = d.significant < kLongDigits ? d.significant : kLongDigits;
  for (char c : t) {
    if (left == 0) break;
    if (!IsDigit(c)) {
      if (c == '.' || c == '+' || c == '-' || c == ' ') continue;
      break;
    }
    if (c == '0' && !started) continue;
    started = true;
    buffer[n++] = c;
    --left;
  }
  int64_t power = d.power;
  if (d.significant > kLongDigits) {
    buffer[n++] = '1';
    power += d.significant - kLongDigits - 1;
  }
  buffer[n++] = 'e';
  auto r = std::to_chars(buffer + n, buffer + sizeof buffer - 1, power);
  *r.ptr = '\0';
  return std::strtold(buffer, nullptr);
}

// Rounds to the nearest integer, halves to the even neighbour, and
// saturates at the ends of the 32-bit range.
int32_t RoundToInt32(Extended x) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  if (x >= 2147483648.0L) return kMax;
  if (x <= -2147483649.0L) return kMin;
  int64_t floor = static_cast<int64_t>(x);  // toward zero, in range here
  if (static_cast<Extended>(floor) > x) --floor;
  Extended rest = x - static_cast<Extended>(floor);  // exact
  if (rest > 0.5L || (rest == 0.5L && (floor & 1) != 0)) ++floor;
  if (floor > kMax) return kMax;
  if (floor < kMin) return kMin;
  return static_cast<int32_t>(floor);
}

// Writes the decimal digits of n at out; returns the end.
char* WriteDigits(char* out, uint64_t n) {
  return std::to_chars(out, out + 20, n).ptr;
}

int DigitCount(Uint128 n) {
  int count = 1;
  while (count < 39 && n >= kPowers.integer[count]) ++count;
  return count;
}

// x = digits * 10^power with at most 18 digits, the first 18 significant
// digits of x rounded half up.  False for |x| < 1e-8, which prints as 0.
bool SignificantDigits(StoredReal x, uint64_t* digits, int* power) {
  Uint128 m = x.significand();
  int e2 = x.exponent() - StoredReal::kExponentBias -
           (StoredReal::kSignificandBits - 1);
  const Uint128 kLimit = kPowers.integer[kSignificantDigits];
  Uint128 d;
  int p;
  if (e2 >= 0) {  // an integer of at most 127 bits
    Uint128 n = m << e2;
    int extra = DigitCount(n) - kSignificantDigits;
    if (extra <= 0) {
      *digits = static_cast<uint64_t>(n);
      *power = 0;
      return true;
    }
    Uint128 divisor = kPowers.integer[extra];
    d = n / divisor;
    if ((n % divisor) * 2 >= divisor) ++d;
    p = extra;
  } else {
    Extended magnitude = x.negative() ? -x.value() : x.value();
    if (magnitude < 1e-8L) return false;
    // x < 2^40 and x >= 1e-8 keep k in 5..26 and the shift below 67, so
    // m * 10^k stays within 128 bits.
    int s = -e2;
    int k = kSignificantDigits - 1 - (x.exponent() - StoredReal::kExponentBias) * 30103 / 100000;
    for (;;) {
      d = (m * kPowers.integer[k]) >> s;
      if (d >= kLimit) { --k; continue; }
      if (d < kLimit / 10) { ++k; continue; }
      break;
    }
    Uint128 rest = (m * kPowers.integer[k]) & ((Uint128{1} << s) - 1);
    if (rest >= Uint128{1} << (s - 1)) ++d;
    p = -k;
  }
  if (d == kLimit) {
    d /= 10;
    ++p;
  }
  *digits = static_cast<uint64_t>(d);
  *power = p;
  return true;
}

std::string ExponentForm(bool negative, uint64_t digits, int exponent) {
  char buffer[32];
  char raw[20] = {};
  char* end = WriteDigits(raw, digits);
  char* out = buffer;
  if (negative) *out++ = '-';
  *out++ = raw[0];
  *out++ = '.';
  for (char* c = raw + 1; c < end; ++c) *out++ = *c;
  *out++ = 'E';
  *out++ = '+';
  for (int div = 1000; div > 0; div /= 10) *out++ = static_cast<char>('0' + exponent / div % 10);
  return std::string(buffer, out);
}

std::string FixedForm(bool negative, uint64_t digits, int power) {
  char buffer[64];
  char* out = buffer;
  if (negative) *out++ = '-';
  if (power >= 0) {  // a whole number: the decimals are all zeros
    out = WriteDigits(out, digits);
    for (int i = 0; i < power; ++i) *out++ = '0';
    return std::string(buffer, out);
  }
  int k = -power;
  Uint128 scaled;  // the value in millionths
  if (k <= kDecimals) {
    scaled = Uint128{digits} * kPowers.integer[kDecimals - k];
  } else {
    Uint128 divisor = kPowers.integer[k - kDecimals];
    scaled = digits / divisor;
    if ((digits % divisor) * 2 >= divisor) ++scaled;
  }
  uint64_t whole = static_cast<uint64_t>(scaled / 1000000);
  uint32_t part = static_cast<uint32_t>(scaled % 1000000);
  if (whole == 0 && part == 0) return "0";
  out = WriteDigits(out, whole);
  if (part != 0) {
    *out++ = '.';
    for (int div = 100000; div > 0 && part != 0; div /= 10) {
      *out++ = static_cast<char>('0' + part / div);
      part %= div;
    }
  }
  return std::string(buffer, out);
}

}  // namespace

bool ReadInteger(std::string_view text, int32_t* result) {
  return ReadIntegerForm(text, result) != IntegerForm::kNone;
}

bool ReadReal(std::string_view text, StoredReal* result) {
  DecimalDigits d;
  if (!ScanReal(text, &d)) return false;
  Extended x;
  if (d.mantissa == 0 && d.significant == 0) {
    x = 0;
  } else if (d.significant <= kFastDigits && d.power >= -kFastPowerTen &&
             d.power <= kFastPowerTen) {
    x = static_cast<Extended>(d.mantissa);
    if (d.power >= 0) {
      x *= kPowers.extended[d.power];
    } else {
      x /= kPowers.extended[-d.power];
    }
  } else {
    x = ReadLongDecimal(text, d);
  }
  if (d.negative) x = -x;
  return StoredReal::FromExtended(x, result);
}

void Classify(std::string_view text, Value* value) {
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  // Operands are almost always texts of their own: clear-and-append copies
  // them without the overlap checks of assign, which only a text taken
  // from value->text itself needs.
  std::string& own = value->text;
  auto at = reinterpret_cast<uintptr_t>(text.data());
  auto begin = reinterpret_cast<uintptr_t>(own.data());
  if (at >= begin && at <= begin + own.size()) {
    own.assign(text.data(), text.size());
  } else {
    own.clear();
    own.append(text.data(), text.size());
  }
  std::string_view t = own;
  int32_t n = 0;
  IntegerForm form = ReadIntegerForm(t, &n);
  if (form != IntegerForm::kNone) {
    StoredReal real;
    if (form == IntegerForm::kDecimal) StoredReal::FromExtended(n, &real);
    value->intValue = n;
    value->realValue = real;
    value->boolValue = n != 0;
    value->kind = (n == 0 || n == 1) ? ValueKind::kBoolean : ValueKind::kInteger;
    return;
  }
  StoredReal real;
  if (ReadReal(t, &real)) {
    value->realValue = real;
    value->intValue = RoundToInt32(real.value());
    value->boolValue = value->intValue != 0;
    value->kind = ValueKind::kReal;
    return;
  }
  value->intValue = 0;
  value->realValue = StoredReal();
  value->boolValue = false;
  value->kind = ValueKind::kString;
}

ValueKind KindOf(std::string_view text) {
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  int32_t n = 0;
  if (ReadIntegerForm(text, &n) != IntegerForm::kNone) {
    return (n == 0 || n == 1) ? ValueKind::kBoolean : ValueKind::kInteger;
  }
  StoredReal real;
  return ReadReal(text, &real) ? ValueKind::kReal : ValueKind::kString;
}

std::string FormatInteger(int32_t n) {
  char buffer[16];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

std::string FormatRealResult(Extended x) {
  StoredReal r;
  if (!StoredReal::FromExtended(x, &r)) return "?";
  return FormatReal(r);
}

std::string FormatReal(StoredReal x) {
  uint64_t digits;
  int power;
  if (x.value() == 0 || !SignificantDigits(x, &digits, &power)) return "0";
  int exponent = DigitCount(digits) - 1 + power;
  if (exponent >= kExponentFormFrom) return ExponentForm(x.negative(), digits, exponent);
  return FixedForm(x.negative(), digits, power);
}

std::string FormatZeroPadded(int32_t n, int width) {
  char buffer[16];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  int length = static_cast<int>(end - buffer);
  if (length >= width) return std::string(buffer, end);
  // The zeros go after a sign, so that a negative number stays a number.
  int sign = n < 0 ? 1 : 0;
  std::string out(buffer, static_cast<size_t>(sign));
  out.append(static_cast<size_t>(width - length), '0');
  out.append(buffer + sign, end);
  return out;
}

bool NearlyEqual(Extended a, Extended b) {
  Extended d = a - b;
  if (d < 0) d = -d;
  return d < kNearlyEqualTolerance;
}

namespace {

// One separator's attempt: kNoSplit when the text does not split into
// three integer fields with it, else whether the date is valid.
enum class DateSplit { kNoSplit, kInvalid, kValid };

DateSplit SplitDate(std::string_view t, char separator, int16_t* day,
                    int16_t* month, int16_t* year) {
  size_t p = t.find(separator);
  if (p == std::string_view::npos || p == 0) return DateSplit::kNoSplit;
  std::string_view rest = t.substr(p + 1);
  size_t p2 = rest.find(separator);
  if (p2 == std::string_view::npos || p2 == 0) return DateSplit::kNoSplit;
  int32_t f[3];
  if (!ReadInteger(t.substr(0, p), &f[0]) ||
      !ReadInteger(rest.substr(0, p2), &f[1]) ||
      !ReadInteger(rest.substr(p2 + 1), &f[2])) {
    return DateSplit::kNoSplit;
  }
  // A field beyond 16 bits is no date; it is not cut to a different number.
  for (int32_t v : f) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) {
      return DateSplit::kInvalid;
    }
  }
  bool dayFirst = separator == '.';
  int16_t d = static_cast<int16_t>(dayFirst ? f[0] : f[1]);
  int16_t m = static_cast<int16_t>(dayFirst ? f[1] : f[0]);
  int16_t y = static_cast<int16_t>(f[2]);
  if (!IsValidDate(d, m, y)) return DateSplit::kInvalid;
  *day = d;
  *month = m;
  *year = y;
  return DateSplit::kValid;
}

}  // namespace

bool ReadDateText(std::string_view text, int16_t* day, int16_t* month,
                  int16_t* year) {
  for (char separator : {'-', '/', '.'}) {
    DateSplit r = SplitDate(text, separator, day, month, year);
    if (r != DateSplit::kNoSplit) return r == DateSplit::kValid;
  }
  return false;
}

std::string TraceValue(int n, const Value& value) {
  static constexpr const char* kLabels[] = {"       Strg", "       Real",
                                            "       Intg", "       Bool"};
  std::string line = kLabels[static_cast<int>(value.kind)];
  line += " arg #";
  line += FormatInteger(n);
  line += " is ('";
  line += value.text;
  line += "';";
  line += FormatReal(value.realValue);
  line += ';';
  line += FormatInteger(value.intValue);
  line += value.boolValue ? ";TRUE)" : ";FALSE)";
  return line;
}

}  // namespace vesk
