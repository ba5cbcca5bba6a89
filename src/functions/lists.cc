// The argument-list and conditional functions: IF, AIF/ARITHIF, ARGS,
// NTHARG/PICKARG, MAX, MIN and TYPE.  They choose among their arguments or
// report on them; chosen arguments come back unchanged as texts.
#include <array>
#include <string>
#include <string_view>

#include "core/session.h"
#include "functions/function_table.h"
#include "values/value.h"

namespace vesk {

namespace {

// The largest magnitude the numeric pass of MAX and MIN starts from.
constexpr Extended kExtremeStart = 1.7e38L;

// Where the numeric pass starts: its result when no argument goes beyond.
const StoredReal& ExtremeStart(bool wantMax) {
  static const StoredReal kLow = StoredReal::Nearest(-kExtremeStart);
  static const StoredReal kHigh = StoredReal::Nearest(kExtremeStart);
  return wantMax ? kLow : kHigh;
}

bool Beats(const StoredReal& a, const StoredReal& b, bool wantMax) {
  return wantMax ? a.value() > b.value() : a.value() < b.value();
}

// The text pass: every argument compared as a text, byte by byte.  MIN
// starts from 255 bytes FF, above every text the language keeps.
std::string TextExtreme(Session& s, bool wantMax) {
  static constexpr std::array<char, kMaxText> kAboveAll = [] {
    std::array<char, kMaxText> a{};
    for (char& c : a) c = '\xFF';
    return a;
  }();
  std::string_view max;
  std::string_view min(kAboveAll.data(), kAboveAll.size());
  for (int i = 1; i <= s.arguments.Count(); ++i) {
    std::string_view t = s.arguments.Text(i);
    if (t > max) max = t;
    if (t < min) min = t;
  }
  return std::string(wantMax ? max : min);
}

// MAX and MIN: the numeric pass over the real readings when no argument is
// a String, else the text pass.  The order of the arguments does not
// matter: equal readings are the same number and write the same text.
std::string Extreme(Session& s, bool wantMax) {
  ArgumentStack& arguments = s.arguments;
  int count = arguments.Count();
  StoredReal extreme = ExtremeStart(wantMax);
  const Value* winner = nullptr;  // the argument that holds the extreme
  for (int i = 1; i <= count; ++i) {
    const Value& v = arguments.Record(i);
    if (v.kind == ValueKind::kString) return TextExtreme(s, wantMax);
    if (Beats(v.realValue, extreme, wantMax)) {
      extreme = v.realValue;
      winner = &v;
    }
  }
  // A real reading equal to the integer reading is a whole number in the
  // 32-bit range, which FormatInteger writes as FormatReal does, for less.
  if (winner != nullptr && winner->realValue.value() == winner->intValue)
    return FormatInteger(winner->intValue);
  return FormatReal(extreme);
}

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::kString: return "String";
    case ValueKind::kReal: return "Real";
    case ValueKind::kInteger: return "Integer";
    case ValueKind::kBoolean: return "Boolean";
  }
  return "String";
}

// NTHARG(i, a1, a2, ...): a_i, or "" when there is no such argument.
std::string NthArgument(Session& s) {
  int32_t i = Classify(s.arguments.Text(1)).intValue;
  if (i < 1 || i > s.arguments.Count() - 1) return std::string();
  return std::string(s.arguments.Text(i + 1));
}

std::string TypeOf(Session& s) {
  if (s.arguments.Count() == 0) return "Null";
  std::string v = s.arguments.Pop();
  return KindName(Classify(v).kind);
}

}  // namespace

std::string EvaluateExtreme(Session& s, int code) { return Extreme(s, code == kMax); }

std::string EvaluateIf(Session& s, int) {
  // IF(c, then, else): the check made sure of three arguments and read c.
  ArgumentStack& arguments = s.arguments;
  return std::string(arguments.Text(arguments.Record(1).intValue == 1 ? 2 : 3));
}

std::string EvaluateLists(Session& s, int code) {
  const ArgumentRecords& a = s.argFromEnd;  // a[0] is the last argument
  switch (code) {
    case kAif:
    case kArithif: {
      Extended x = a[3].realValue.value();
      if (NearlyEqual(x, 0)) return a[1].text;
      return x < 0 ? a[2].text : a[0].text;
    }
    case kArgs: return FormatInteger(s.arguments.Count());
    case kNtharg:
    case kPickarg: return NthArgument(s);
    case kType: return TypeOf(s);
    default: break;
  }
  UnknownFunctionCode(s);
}

}  // namespace vesk
