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
  struct Starts {
    StoredReal low = StoredReal::Nearest(-kExtremeStart);
    StoredReal high = StoredReal::Nearest(kExtremeStart);
  };
  static const Starts kStarts;  // both behind one guard
  return wantMax ? kStarts.low : kStarts.high;
}

bool Beats(const StoredReal& a, const StoredReal& b, bool wantMax) {
  return wantMax ? a.value() > b.value() : a.value() < b.value();
}

// The arguments before the last four, read here, into the running extreme;
// false at the first String.
bool ExtremeOfEarlierArguments(Session& s, int earlier, bool wantMax, StoredReal* extreme) {
  Readings v;
  for (int i = 1; i <= earlier; ++i) {
    ClassifyReadings(s.arguments.Text(i), &v);
    if (v.kind == ValueKind::kString) return false;
    if (Beats(v.realValue, *extreme, wantMax)) *extreme = v.realValue;
  }
  return true;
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
// a String, else the text pass.  The last four arguments were read into
// ArgFromEnd1..4 for this call already; only earlier ones are read here.
// The order of the arguments does not matter: equal readings are the same
// number and write the same text.
std::string Extreme(Session& s, bool wantMax) {
  int count = s.arguments.Count();
  int read = count < 4 ? count : 4;
  StoredReal extreme = ExtremeStart(wantMax);
  if (count > read && !ExtremeOfEarlierArguments(s, count - read, wantMax, &extreme))
    return TextExtreme(s, wantMax);
  const Argument* winner = nullptr;  // the argument that holds the extreme, if read
  for (int k = 0; k < read; ++k) {
    const Argument& v = s.argFromEnd[k];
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
  // c, then, else: the condition is the third from the end.
  const ArgumentRecords& a = s.argFromEnd;
  return std::string(a[2].intValue == 1 ? a[1].text : a[0].text);
}

std::string EvaluateLists(Session& s, int code) {
  const ArgumentRecords& a = s.argFromEnd;  // a[0] is the last argument
  switch (code) {
    case kAif:
    case kArithif: {
      Extended x = a[3].realValue.value();
      if (NearlyEqual(x, 0)) return std::string(a[1].text);
      return std::string(x < 0 ? a[2].text : a[0].text);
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
