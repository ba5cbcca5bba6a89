// The argument-list and conditional functions: IF, AIF/ARITHIF, ARGS,
// NTHARG/PICKARG, MAX, MIN and TYPE.  They choose among their arguments or
// report on them; chosen arguments come back unchanged as texts.
#include <string>

#include "core/session.h"
#include "functions/function_table.h"
#include "values/value.h"

namespace vesk {

namespace {

// The largest magnitude the numeric pass of MAX and MIN starts from.
constexpr Extended kExtremeStart = 1.7e38L;

// The numeric pass of MAX and MIN.  False when some argument is a String,
// which sends the caller to the text pass.
bool NumericExtreme(Session& s, bool wantMax, std::string* result) {
  StoredReal max = StoredReal::Nearest(-kExtremeStart);
  StoredReal min = StoredReal::Nearest(kExtremeStart);
  Value scratch;
  int count = s.arguments.Count();
  for (int i = 1; i <= count; ++i) {
    // The last four were read into ArgFromEnd1..4 for this call already.
    const Value* v = &scratch;
    if (count - i < 4) {
      v = &s.argFromEnd[count - i];
    } else {
      Classify(s.arguments.Text(i), &scratch);
    }
    if (v->kind == ValueKind::kString) return false;
    if (v->realValue.value() > max.value()) max = v->realValue;
    if (v->realValue.value() < min.value()) min = v->realValue;
  }
  *result = FormatReal(wantMax ? max : min);
  return true;
}

// The text pass: every argument compared as a text, byte by byte.
std::string TextExtreme(Session& s, bool wantMax) {
  std::string_view max;
  std::string min(kMaxText, '\xFF');
  std::string_view minView = min;
  for (int i = 1; i <= s.arguments.Count(); ++i) {
    std::string_view t = s.arguments.Text(i);
    if (t > max) max = t;
    if (t < minView) minView = t;
  }
  return std::string(wantMax ? max : minView);
}

std::string Extreme(Session& s, bool wantMax) {
  std::string result;
  if (NumericExtreme(s, wantMax, &result)) return result;
  return TextExtreme(s, wantMax);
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

std::string EvaluateLists(Session& s, int code) {
  const ArgumentRecords& a = s.argFromEnd;  // a[0] is the last argument
  switch (code) {
    case kIf:  // c, then, else: the condition is the third from the end
      return a[2].intValue == 1 ? a[1].text : a[0].text;
    case kAif:
    case kArithif: {
      Extended x = a[3].realValue.value();
      if (NearlyEqual(x, 0)) return a[1].text;
      return x < 0 ? a[2].text : a[0].text;
    }
    case kArgs: return FormatInteger(s.arguments.Count());
    case kNtharg:
    case kPickarg: return NthArgument(s);
    case kMax: return Extreme(s, true);
    case kMin: return Extreme(s, false);
    case kType: return TypeOf(s);
    default: break;
  }
  UnknownFunctionCode(s);
}

}  // namespace vesk
