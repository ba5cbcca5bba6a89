// The value readings, the number texts and the operators.
//
// Input: two texts separated by the byte 0x1F (the first alone when there
// is no separator).  The first is read whole by ReadInteger and ReadReal
// (any length: the readers promise that), then classified; the number
// texts are read back; every operator runs on the pair.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "values/operators.h"
#include "values/value.h"

using namespace vesk;

namespace {

void CheckReadings(std::string_view text) {
  int32_t n = 0;
  if (ReadInteger(text, &n)) {
    int32_t back = 0;
    fuzz::Expect(ReadInteger(FormatInteger(n), &back) && back == n, "an integer text reads back");
  }
  StoredReal real;
  if (ReadReal(text, &real)) {
    std::string written = FormatReal(real);
    fuzz::Expect(!written.empty() && written.size() <= 40, "a real text is short");
    Extended x = real.value();
    if (std::fabs(x) < 1e36L) {  // fixed notation: 6 decimals at most
      StoredReal back;
      fuzz::Expect(ReadReal(written, &back), "a fixed real text reads back");
      fuzz::Expect(std::fabs(back.value() - x) <= 1e-6L + std::fabs(x) * 1e-11L,
                   "a fixed real text reads back to nearly the same number");
    }
  }
  Value v = Classify(text);
  fuzz::Expect(v.text.size() <= kMaxText, "a value holds at most 255 characters");
  if (v.kind == ValueKind::kBoolean)
    fuzz::Expect(v.intValue == 0 || v.intValue == 1, "a Boolean is 0 or 1");
  if (v.kind == ValueKind::kString)
    fuzz::Expect(v.intValue == 0 && !v.boolValue && v.realValue.value() == 0,
                 "a String has zero readings");
  int16_t day, month, year;
  if (ReadDateText(text, &day, &month, &year))
    fuzz::Expect(month >= 1 && month <= 12 && day >= 1 && day <= 31, "a valid date is a date");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = fuzz::SplitAt(fuzz::AsText(data, size), '\x1f', 2);
  std::string_view left = parts[0];
  std::string_view right = parts.size() > 1 ? parts[1] : parts[0];
  CheckReadings(left);
  if (parts.size() > 1) CheckReadings(right);

  Value a, b;
  left = left.substr(0, kMaxText);
  right = right.substr(0, kMaxText);
  Operands o = ReadOperands(left, right, a, b, CodePage::k437);
  const std::string results[] = {
      OpAdd(o, left, right),      OpSubtract(o, left, right), OpMultiply(o, left, right),
      OpDivide(o, left, right),   OpDiv(o, left, right),      OpMod(o, left, right),
      OpPower(o, left, right),    OpNegate(o, left),          OpNot(o, left),
      OpCompare(o, left, right, Relation::kLess),
      OpCompare(o, left, right, Relation::kNotEqual),
      OpLogical(o, left, right, Logic::kXor),
      OpLogical(o, left, right, Logic::kNand),
  };
  for (const std::string& r : results)
    fuzz::Expect(r.size() <= kMaxText, "an operator's result is at most 255 characters");
  for (int z = 0; z < 3; ++z) {
    int32_t n = 0;
    ReadInteger(left.substr(0, 12), &n);
    std::string padded = FormatZeroPadded(n, z * 7);
    fuzz::Expect(padded.size() >= static_cast<size_t>(z * 7), "padding reaches the width");
  }
  return 0;
}
