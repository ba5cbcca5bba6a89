// Readings and number texts.
//
// Classify first reads the shapes nearly every text has in one pass: a
// sign, decimal digits, perhaps a point and more digits, at most 19 digits
// in all.  Such a text is an integer (a real of exactly that value: every
// 32-bit integer is a StoredReal) or a real worked out from the digits as
// below; a text that cannot become a number by any reading (a letter where
// a digit, point, sign, "$", blank or exponent could stand) is a String.
// Only the rest (blanks, "$", exponents, long digit strings, integers
// beyond 32 bits) goes through the general readings: the integer reading
// first, then, for texts that are not integers, the real reading.
//
// The real reading collects the decimal digits into a 64-bit integer M and
// a power of ten.  With at most 19 significant digits and a power of at most
// 27 in magnitude, M and 10^k are both exact extended values and a single
// extended multiplication or division gives the correctly rounded result.
// Longer texts go through strtold, fed with a plain "digits e power" text of
// our own making, so neither the locale nor strtold's wider syntax matters.
//
// FormatReal works on the exact binary value m * 2^e with integer
// arithmetic: it forms the 18 significant decimal digits (rounded half up),
// then rounds those at the sixth decimal, halves away from zero.  Below
// 2^39, where all the results with a point lie, the first rounding never
// matters (WriteBelow2To39 shows why) and m * 10^6 fits 64 bits.  Larger
// values are whole numbers m * 2^e of up to 127 bits, written from 128-bit
// integers.
#include "values/value.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "values/calendar.h"
#include "values/text.h"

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
  uint64_t small[20];  // the powers below 2^64
  Extended extended[kFastPowerTen + 1];
};

constexpr PowerTables MakePowerTables() {
  PowerTables t{};
  for (int i = 0; i < 39; ++i) t.integer[i] = PowerOfTen128(i);
  for (int i = 0; i < 20; ++i) t.small[i] = static_cast<uint64_t>(PowerOfTen128(i));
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
// saturates at the ends of the 32-bit range.  Works on the bits: |x| is
// m * 2^(e - 39) with a 40-bit m.
int32_t RoundToInt32(const StoredReal& x) {
  constexpr int kTop = StoredReal::kSignificandBits - 1;
  int e = x.exponent() - StoredReal::kExponentBias;
  if (x.exponent() == 0 || e < -1) return 0;  // below one half
  if (e >= 31) {
    return x.negative() ? std::numeric_limits<int32_t>::min()
                        : std::numeric_limits<int32_t>::max();
  }
  uint64_t m = x.significand();
  int shift = kTop - e;  // 9..40
  uint64_t whole = m >> shift;
  uint64_t rest = m & ((uint64_t{1} << shift) - 1);
  uint64_t half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;  // whole <= 2^31
  if (x.negative()) return static_cast<int32_t>(0u - static_cast<uint32_t>(whole));
  return whole > uint64_t{std::numeric_limits<int32_t>::max()}
             ? std::numeric_limits<int32_t>::max()
             : static_cast<int32_t>(whole);
}

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WritePair(char* out, uint32_t n) { std::memcpy(out, kDigitPairs + 2 * n, 2); }

// Decimal digits of n, 0 for 0: the bit length gives the count or one
// more (1233 / 4096 is just above log10(2)), a comparison decides.
int DigitCount64(uint64_t n) {
  int bits = 64 - __builtin_clzll(n | 1);
  int guess = (bits * 1233) >> 12;
  return guess + (n >= kPowers.small[guess] ? 1 : 0);
}

// Writes the decimal digits of n at out; returns the end.
[[gnu::always_inline]] inline char* WriteDigits(char* out, uint64_t n) {
  int count = DigitCount64(n);
  char* end = out + (count == 0 ? 1 : count);
  char* p = end;
  while (n >= 100) {
    uint64_t q = n / 100;
    p -= 2;
    WritePair(p, static_cast<uint32_t>(n - q * 100));
    n = q;
  }
  if (n >= 10) {
    WritePair(p - 2, static_cast<uint32_t>(n));
  } else {
    p[-1] = static_cast<char>('0' + n);
  }
  return end;
}

// Decimal digits of n > 0.
int DigitCount(Uint128 n) {
  if ((n >> 64) == 0) return DigitCount64(static_cast<uint64_t>(n));
  int count = 20;
  while (count < 39 && n >= kPowers.integer[count]) ++count;
  return count;
}

// Writes the text of |x| = m * 2^(exponent - 39) for an exponent of
// -22..38 (x < 2^-22 < 0.0000005 prints as 0); nullptr when it is 0.
//
// Here the first rounding, to 18 significant digits, never changes what
// the second one gives.  It could only lift a value just below a half
// millionth up to it; but with s = 39 - exponent, x * 10^6 = m * 10^6 / 2^s
// is a multiple of 2^(6 - s), so a value below such a half lies at least
// 2^(6 - s) below it, while the 18-digit rounding moves x * 10^6 by at most
// 0.5 * 10^(n - 18) for the n digits of its whole part.  Over the exponents
// -22..38 the distance is always more than 20 times that step.  So the
// text is x * 10^6 rounded half up, and m * 10^6 < 2^60 keeps it in 64 bits.
char* WriteBelow2To39(char* out, uint64_t m, int exponent) {
  int s = StoredReal::kSignificandBits - 1 - exponent;  // 1..61
  uint64_t scaled = (m * 1000000 + (uint64_t{1} << (s - 1))) >> s;
  uint64_t whole = scaled / 1000000;
  uint32_t part = static_cast<uint32_t>(scaled % 1000000);
  if (whole == 0 && part == 0) return nullptr;
  out = WriteDigits(out, whole);
  if (part != 0) {
    *out++ = '.';
    WritePair(out, part / 10000);
    WritePair(out + 2, part / 100 % 100);
    WritePair(out + 4, part % 100);
    out += kDecimals;
    while (out[-1] == '0') --out;  // part is not 0: a digit stops it
  }
  return out;
}

// x = digits * 10^power for a whole number n >= 2^39 (the exact value of
// a StoredReal from 2^39 on), the first 18 significant digits of n rounded
// half up.
void SignificantDigits(Uint128 n, uint64_t* digits, int* power) {
  const Uint128 kLimit = kPowers.integer[kSignificantDigits];
  int extra = DigitCount(n) - kSignificantDigits;
  if (extra <= 0) {
    *digits = static_cast<uint64_t>(n);
    *power = 0;
    return;
  }
  Uint128 divisor = kPowers.integer[extra];
  Uint128 d = n / divisor;
  if ((n % divisor) * 2 >= divisor) ++d;
  int p = extra;
  if (d == kLimit) {
    d /= 10;
    ++p;
  }
  *digits = static_cast<uint64_t>(d);
  *power = p;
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

// A whole number of at least 2^39: its 18 significant digits followed by
// zeros, or from 1e36 on the exponent form.
std::string FormatLarge(bool negative, uint64_t m, int exponent) {
  uint64_t digits;
  int power;
  SignificantDigits(Uint128{m} << (exponent - (StoredReal::kSignificandBits - 1)), &digits,
                    &power);
  int decimalExponent = DigitCount64(digits) - 1 + power;
  if (decimalExponent >= kExponentFormFrom) return ExponentForm(negative, digits, decimalExponent);
  char buffer[64];
  char* out = buffer;
  if (negative) *out++ = '-';
  out = WriteDigits(out, digits);
  for (int i = 0; i < power; ++i) *out++ = '0';
  return std::string(buffer, out);
}

// What the one-pass reading of the common shapes found: small enough to
// come back in two registers.
struct PlainReading {
  enum Kind : uint8_t { kInteger, kReal, kString, kOther };
  uint64_t digits;  // the digits as one integer M
  uint32_t places;  // kReal: M / 10^places is the value
  Kind kind;
  bool negative;
  // kInteger: the value.
  int32_t Integer() const {
    uint32_t bits = static_cast<uint32_t>(digits);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  // kReal: M and 10^places are both exact in the extended format, so the
  // single division rounds correctly, like every other real reading.
  Extended Real() const {
    Extended x = static_cast<Extended>(digits);
    if (places != 0) x /= kPowers.extended[places];
    return negative ? -x : x;
  }
};

// Sign, digits, point and digits, with at most 19 digits.  kString when no
// reading can accept the text; kOther when the general readings must
// decide (blanks, "$", an exponent, more digits, an integer beyond 32 bits).
[[gnu::always_inline]] inline PlainReading ReadPlain(std::string_view t) {
  const char* p = t.data();
  const char* const end = p + t.size();
  PlainReading r{0, 0, PlainReading::kOther, false};
  if (p != end && (*p == '-' || *p == '+')) r.negative = *p++ == '-';
  const char* const first = p;
  uint64_t acc = 0;  // wraps on long digit strings, which are not used then
  for (; p != end; ++p) {
    unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit > 9) break;
    acc = acc * 10 + digit;
  }
  const size_t whole = static_cast<size_t>(p - first);
  r.digits = acc;
  if (p == end) {
    constexpr uint64_t kMagnitude = uint64_t{1} << 31;
    if (whole == 0) {
      r.kind = PlainReading::kString;  // "", "+" and "-"
    } else if (whole <= 10 && (acc < kMagnitude || (r.negative && acc == kMagnitude))) {
      r.kind = PlainReading::kInteger;
    }
    return r;
  }
  if (*p == '.') {
    const char* const fraction = ++p;
    for (; p != end; ++p) {
      unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
      if (digit > 9) break;
      acc = acc * 10 + digit;
    }
    if (p == end) {
      r.places = static_cast<uint32_t>(p - fraction);
      r.digits = acc;
      if (whole + r.places <= kFastDigits) r.kind = PlainReading::kReal;
      return r;
    }
  } else if (*p == '$' || *p == ' ') {
    return r;
  }
  if (*p != 'e' && *p != 'E') r.kind = PlainReading::kString;
  return r;
}

}  // namespace

bool ReadInteger(std::string_view text, int32_t* result) {
  return ReadIntegerForm(text, result) != IntegerForm::kNone;
}

namespace {

// The real reading of every shape.
bool ReadAnyReal(std::string_view text, StoredReal* result) {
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

}  // namespace

bool ReadReal(std::string_view text, StoredReal* result) {
  PlainReading plain = ReadPlain(text);
  switch (plain.kind) {
    case PlainReading::kInteger:
      *result = StoredReal::OfInteger(plain.Integer());
      return true;
    case PlainReading::kReal:
      return StoredReal::FromExtended(plain.Real(), result);
    case PlainReading::kString:
      return false;
    case PlainReading::kOther:
      break;
  }
  return ReadAnyReal(text, result);
}

namespace {

// An integer text's readings; a "$" text has no real reading.
void SetInteger(int32_t n, bool decimal, Readings* value) {
  *value = IntegerReadings(n);
  if (!decimal) value->realValue = StoredReal();
}

// The reading is already in value->realValue.
void SetRealReadings(Readings* value) {
  value->intValue = RoundToInt32(value->realValue);
  value->boolValue = value->intValue != 0;
  value->kind = ValueKind::kReal;
}

void SetString(Readings* value) {
  value->intValue = 0;
  value->realValue = StoredReal();
  value->boolValue = false;
  value->kind = ValueKind::kString;
}

}  // namespace

void Classify(std::string_view text, Value* value) {
  text = KeptText(text);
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
  ClassifyReadings(own, value);
}

void ClassifyAnyReadings(std::string_view text, Readings* value) {
  std::string_view t = KeptText(text);
  PlainReading plain = ReadPlain(t);
  switch (plain.kind) {
    case PlainReading::kInteger: {
      int32_t n = plain.Integer();
      SetInteger(n, true, value);
      return;
    }
    case PlainReading::kReal:
      // Rounded straight into the record: below 10^19 always held.
      StoredReal::FromExtended(plain.Real(), &value->realValue);
      SetRealReadings(value);
      return;
    case PlainReading::kString:
      SetString(value);
      return;
    case PlainReading::kOther:
      break;
  }
  int32_t n = 0;
  IntegerForm form = ReadIntegerForm(t, &n);
  if (form != IntegerForm::kNone) {
    // A "$" text has no real reading.
    SetInteger(n, form == IntegerForm::kDecimal, value);
    return;
  }
  if (ReadAnyReal(t, &value->realValue)) {
    SetRealReadings(value);
    return;
  }
  SetString(value);
}

size_t WriteInteger(char* out, int32_t n) {
  char* p = out;
  if (n < 0) *p++ = '-';
  p = WriteDigits(p, n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n));
  return static_cast<size_t>(p - out);
}

std::string FormatInteger(int32_t n) {
  char buffer[16] = {};
  return ShortString(buffer, WriteInteger(buffer, n));
}


namespace {

// FormatReal on a reference: the fields are read with integer loads, and
// the value is never copied through the x87 registers.
std::string FormatStored(const StoredReal& x) {
  constexpr int kSmallest = -22;  // 2^-22 < 0.0000005 rounds to 0
  int exponent = x.exponent() - StoredReal::kExponentBias;
  if (x.exponent() == 0 || exponent < kSmallest) return "0";
  uint64_t m = x.significand();
  if (exponent >= StoredReal::kSignificandBits - 1) return FormatLarge(x.negative(), m, exponent);
  char buffer[32] = {};
  char* out = buffer;
  if (x.negative()) *out++ = '-';
  out = WriteBelow2To39(out, m, exponent);
  if (out == nullptr) return "0";
  return ShortString(buffer, static_cast<size_t>(out - buffer));
}

}  // namespace

std::string FormatRealResult(Extended x) {
  StoredReal r;
  if (!StoredReal::FromExtended(x, &r)) return "?";
  return FormatStored(r);
}

std::string FormatReal(StoredReal x) { return FormatStored(x); }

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

// The value of a run of `least` to `most` decimal digits at the front of
// t, which it leaves behind; -1 when there is no such run.
int32_t TakeDigits(std::string_view* t, size_t least, size_t most) {
  size_t n = 0;
  int32_t value = 0;
  while (n < t->size() && n < most && (*t)[n] >= '0' && (*t)[n] <= '9') {
    value = value * 10 + ((*t)[n] - '0');
    ++n;
  }
  if (n < least || (n < t->size() && (*t)[n] >= '0' && (*t)[n] <= '9')) return -1;
  t->remove_prefix(n);
  return value;
}

// An ISO date, year-month-day: the year in four or five digits, month and
// day in one or two, "-" between them and nothing else.
bool ReadIsoDate(std::string_view t, int16_t* day, int16_t* month, int16_t* year) {
  int32_t y = TakeDigits(&t, 4, 5);
  if (y < 0 || t.empty() || t[0] != '-') return false;
  t.remove_prefix(1);
  int32_t m = TakeDigits(&t, 1, 2);
  if (m < 0 || t.empty() || t[0] != '-') return false;
  t.remove_prefix(1);
  int32_t d = TakeDigits(&t, 1, 2);
  if (d < 0 || !t.empty() || y > std::numeric_limits<int16_t>::max()) return false;
  if (!IsValidDate(static_cast<int16_t>(d), static_cast<int16_t>(m), static_cast<int16_t>(y))) {
    return false;
  }
  *day = static_cast<int16_t>(d);
  *month = static_cast<int16_t>(m);
  *year = static_cast<int16_t>(y);
  return true;
}

}  // namespace

bool ReadDateText(std::string_view text, int16_t* day, int16_t* month,
                  int16_t* year) {
  for (char separator : {'-', '/', '.'}) {
    DateSplit r = SplitDate(text, separator, day, month, year);
    if (r == DateSplit::kValid) return true;
    if (r == DateSplit::kInvalid) break;
  }
  // Only a text that is no valid date above is read as an ISO date, so
  // no text changes its meaning: a year of four digits is no month unless
  // it is 0001 to 0012, and then the text stays month-day-year.
  return ReadIsoDate(text, day, month, year);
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
