// Values: every value of the language is a text of at most 255 characters.
// Classify reads a text as an integer, a real and a truth value at once and
// decides its kind; FormatInteger and FormatReal turn numbers back into text.
#ifndef VESK_VALUES_VALUE_H_
#define VESK_VALUES_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "values/stored_real.h"

namespace vesk {

// Longest text the language keeps; longer texts are cut, never refused.
inline constexpr size_t kMaxText = 255;

// The part of a text that the readings see: its first kMaxText bytes.
inline std::string_view KeptText(std::string_view text) {
  return text.size() > kMaxText ? text.substr(0, kMaxText) : text;
}

// Ordered: the common kind of two operands is the smaller code.
enum class ValueKind : uint8_t { kString = 0, kReal = 1, kInteger = 2, kBoolean = 3 };

// What Classify reads from a text: its kind and its three readings.
struct Readings {
  // First: the real's 16-byte alignment then leaves room for the rest in
  // one 32-byte record, which every text on the parser's stack carries.
  StoredReal realValue;
  int32_t intValue = 0;
  bool boolValue = false;
  ValueKind kind = ValueKind::kString;
};

// One classified text.
struct Value : Readings {
  std::string text;
};

// Fills all five fields of *value from the text (cut to 255 characters):
// an integer text is Boolean (0 or 1) or Integer, with the real reading of
// its digits ("$" texts have none: 0); else a real text is Real, its
// intValue rounded half to even and held at the ends of the 32-bit range;
// else it is a String with zero readings.  A number too large for any
// StoredReal ("1e39") is no real, so such a text is a String.
// Reuses the storage of value->text, so classifying into a kept Value
// allocates nothing once that Value has held a text as long.
void Classify(std::string_view text, Value* value);
// The readings Classify gives FormatInteger(n), without reading the text:
// Boolean for 0 and 1, else Integer.
inline Readings IntegerReadings(int32_t n) {
  Readings r;
  r.intValue = n;
  r.realValue = StoredReal::OfInteger(n);
  r.boolValue = n != 0;
  r.kind = (n == 0 || n == 1) ? ValueKind::kBoolean : ValueKind::kInteger;
  return r;
}

// ClassifyReadings for every shape of text.
void ClassifyAnyReadings(std::string_view text, Readings* readings);

// Classify's readings without the copy of the text.  For callers that
// keep the text themselves.  The commonest operand, 1 to 9 decimal digits
// and nothing else, is read in line.
inline void ClassifyReadings(std::string_view text, Readings* readings) {
  if (text.size() - 1 < 9) {
    int32_t n = 0;
    for (char c : text) {
      unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
      if (digit > 9) {
        ClassifyAnyReadings(text, readings);
        return;
      }
      n = n * 10 + static_cast<int32_t>(digit);
    }
    *readings = IntegerReadings(n);
    return;
  }
  ClassifyAnyReadings(text, readings);
}

inline Value Classify(std::string_view text) {
  Value v;
  Classify(text, &v);
  return v;
}

inline ValueKind CommonKind(ValueKind a, ValueKind b) { return a < b ? a : b; }

// The integer reading: blanks (32 only) before an optional sign, then "$"
// and hex digits (modulo 2^32) or decimal digits in the 32-bit range, and
// nothing after.  False when the text does not read.
bool ReadInteger(std::string_view text, int32_t* result);
// The real reading: optional sign, digits with an optional point (a lone
// point reads as 0), an optional exponent in -4998..4998; rounded to
// StoredReal.  False when the text does not read or no StoredReal holds it.
// Texts of any length read safely, also those far beyond 255 characters.
bool ReadReal(std::string_view text, StoredReal* result);

std::string FormatInteger(int32_t n);
// Room for FormatInteger's longest text, "-2147483648".
inline constexpr size_t kIntegerDigits = 11;
// FormatInteger's text written into `out`; answers its length.
size_t WriteInteger(char* out, int32_t n);

// Fixed notation with 6 decimals after 18 significant digits (the rest
// written as zeros), rounded half away from zero at the sixth decimal;
// trailing zeros and point removed, "-0" made "0".  From 1e36 on the
// exponent form "1.70141183460314489E+0038".
std::string FormatReal(StoredReal x);
// A real result: rounded to StoredReal and written with FormatReal, "?"
// when no StoredReal holds it.
std::string FormatRealResult(Extended x);
// The number right-aligned in the width, padded with "0" after any sign
// ("05" for 5 in width 2, "-005" for -5 in width 4); never cut.
std::string FormatZeroPadded(int32_t n, int width);

// The tolerance of NearlyEqual, 0.00001 in the extended format.
inline constexpr Extended kNearlyEqualTolerance = 0.00001L;

// |a - b| < kNearlyEqualTolerance, computed in the extended format.
bool NearlyEqual(Extended a, Extended b);

// A date text: month-day-year with "-" or "/", day.month.year with ".",
// tried in that order; the first separator that splits the text into three
// integer fields decides.  True when they form a valid date; a field
// outside -32768..32767 makes the date invalid.  A text that none of them
// reads as a valid date may still be an ISO date, YYYY-MM-DD: a year of
// four or five digits, month and day of one or two ("2026-2-3" is 3
// February 2026), no blanks or signs.
bool ReadDateText(std::string_view text, int16_t* day, int16_t* month,
                  int16_t* year);

// The debug line of argument n: "       Intg arg #1 is ('42';42;42;TRUE)".
std::string TraceValue(int n, const Value& value);

}  // namespace vesk

#endif  // VESK_VALUES_VALUE_H_
