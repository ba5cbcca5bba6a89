// The operators.  Each one classifies its operands into two value records
// of the session (ArgFromEnd2 and ArgFromEnd1), so that after the first few
// statements an operation allocates only its result text; no operator calls
// another while it holds them.
//
// Integer arithmetic is done on unsigned 32-bit numbers, whose wrap-around
// the language defines as its own (2147483647 + 1 is -2147483648); the one
// signed division that would trap, -2147483648 div -1, is answered by that
// same wrap-around.  Real results that no StoredReal can hold give "?".
#include "values/operators.h"

#include <cmath>

#include "driver/session.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// The operands are classified into the session's ArgFromEnd2 (left) and
// ArgFromEnd1 (right), the records the function calls use as well.
Value& Left(Session& s) { return s.argFromEnd[1]; }
Value& Right(Session& s) { return s.argFromEnd[0]; }

// Traces when asked to, then classifies both operands.
ValueKind Prepare(Session& s, std::string_view name, std::string_view left,
                  std::string_view right) {
  if (s.optDebug) TraceOperator(s, name, left, right);
  Classify(left, &Left(s));
  Classify(right, &Right(s));
  return CommonKind(Left(s).kind, Right(s).kind);
}

bool IsInteger(ValueKind k) {
  return k == ValueKind::kInteger || k == ValueKind::kBoolean;
}

int32_t Wrap(uint32_t n) { return static_cast<int32_t>(n); }
uint32_t Bits(int32_t n) { return static_cast<uint32_t>(n); }

std::string RealText(bool ok, StoredReal r) { return ok ? FormatReal(r) : "?"; }

bool RelationHolds(int n, int order) {
  switch (n) {
    case 0: return order == 0;
    case 1: return order != 0;
    case 2: return order < 0;
    case 3: return order <= 0;
    case 4: return order > 0;
    default: return order >= 0;
  }
}

// Reals within the tolerance count as equal, also for <=, >= and their
// negations.
bool RealRelationHolds(int n, Extended a, Extended b) {
  bool approx = NearlyEqual(a, b);
  switch (n) {
    case 0: return approx;
    case 1: return !approx;
    case 2: return !approx && a < b;
    case 3: return approx || a < b;
    case 4: return !approx && a > b;
    default: return approx || a > b;
  }
}

std::string Truth(bool b) { return b ? "1" : "0"; }

// x^n by square-and-multiply, every product rounded to 40 bits.  When
// |x| >= 1 a square that overflows would only have grown further, and when
// |x| < 1 the squares only shrink, so a product out of range means that the
// power itself is.  With `bounded` false the products keep the exponent
// range of the extended format instead, for a power whose reciprocal is
// wanted: 2^-127 is a StoredReal although 2^127 is not.
bool Keep(Extended x, bool bounded, Extended* out) {
  if (!bounded) {
    *out = StoredReal::RoundSignificand(x);
    return true;
  }
  StoredReal r;
  if (!StoredReal::FromExtended(x, &r)) return false;
  *out = r.value();
  return true;
}

bool PowerMagnitude(Extended x, uint32_t n, bool bounded, Extended* result) {
  Extended base;
  Extended r = 1;
  if (!Keep(x, bounded, &base)) return false;
  while (n > 0) {
    if (n & 1) {
      if (!Keep(r * base, bounded, &r)) return false;
      --n;
    } else {
      if (!Keep(base * base, bounded, &base)) return false;
      n /= 2;
    }
  }
  *result = r;
  return true;
}

std::string NumberedName(const char* prefix, int n) {
  return prefix + FormatInteger(n) + "]";
}

}  // namespace

std::string OpAdd(Session& s, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(s, "+", left, right);
  if (k == ValueKind::kString) {
    std::string out = Left(s).text;
    out += Right(s).text;
    CutText(&out);
    return out;
  }
  if (k == ValueKind::kReal) {
    return FormatRealResult(Left(s).realValue.value() + Right(s).realValue.value());
  }
  return FormatInteger(Wrap(Bits(Left(s).intValue) + Bits(Right(s).intValue)));
}

std::string OpSubtract(Session& s, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(s, "-", left, right);
  if (k == ValueKind::kString) {
    std::string out = Left(s).text;
    ReplaceAll(Right(s).text, "", &out);
    return out;
  }
  if (k == ValueKind::kReal) {
    return FormatRealResult(Left(s).realValue.value() - Right(s).realValue.value());
  }
  return FormatInteger(Wrap(Bits(Left(s).intValue) - Bits(Right(s).intValue)));
}

std::string OpMultiply(Session& s, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(s, "*", left, right);
  if (k == ValueKind::kString) return "?";
  if (k == ValueKind::kReal) {
    return FormatRealResult(Left(s).realValue.value() * Right(s).realValue.value());
  }
  return FormatInteger(Wrap(Bits(Left(s).intValue) * Bits(Right(s).intValue)));
}

std::string OpDivide(Session& s, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(s, "/", left, right);
  // Integers divide as reals too: "7" / "2" is "3.5".
  if (k == ValueKind::kString || Right(s).realValue.value() == 0) return "?";
  return FormatRealResult(Left(s).realValue.value() / Right(s).realValue.value());
}

std::string OpDiv(Session& s, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(s, "div", left, right);
  int32_t a = Left(s).intValue;
  int32_t b = Right(s).intValue;
  if (k == ValueKind::kString || b == 0) return "?";
  if (b == -1) return FormatInteger(Wrap(0u - Bits(a)));  // -2147483648 stays
  return FormatInteger(a / b);
}

std::string OpMod(Session& s, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(s, "mod", left, right);
  int32_t a = Left(s).intValue;
  int32_t b = Right(s).intValue;
  if (k == ValueKind::kString || b == 0) return "?";
  if (b == -1) return "0";  // kIntMin % -1 would trap
  return FormatInteger(a % b);
}

std::string OpPower(Session& s, std::string_view base, std::string_view exponent) {
  if (s.optDebug) TraceOperator(s, "^", base, exponent);
  Classify(base, &Left(s));
  if (Left(s).kind == ValueKind::kString) return "?";
  Classify(exponent, &Right(s));
  Extended x = Left(s).realValue.value();
  StoredReal r;
  switch (Right(s).kind) {
    case ValueKind::kString:
      return "?";
    case ValueKind::kReal:
      if (NearlyEqual(x, 0)) return "0";
      if (x < 0) return "?";
      return RealText(PowerReal(x, Right(s).realValue.value(), &r), r);
    default:
      return RealText(PowerInt(x, Right(s).intValue, &r), r);
  }
}

std::string OpNegate(Session& s, std::string_view operand) {
  if (s.optDebug) TraceOperator(s, "unary -", operand);
  Classify(operand, &Left(s));
  switch (Left(s).kind) {
    case ValueKind::kString:
      return SwapCase(Left(s).text);
    case ValueKind::kReal:
      return FormatRealResult(-Left(s).realValue.value());
    default:
      return FormatInteger(Wrap(0u - Bits(Left(s).intValue)));
  }
}

std::string OpCompare(Session& s, std::string_view left, std::string_view right, int n) {
  ValueKind k = Prepare(s, NumberedName("[Compare #", n), left, right);
  if (n < 0 || n > 5) return "?";
  if (k == ValueKind::kString) {
    return Truth(RelationHolds(n, Left(s).text.compare(Right(s).text)));
  }
  if (k == ValueKind::kReal) {
    return Truth(RealRelationHolds(n, Left(s).realValue.value(),
                                   Right(s).realValue.value()));
  }
  int32_t a = Left(s).intValue;
  int32_t b = Right(s).intValue;
  return Truth(RelationHolds(n, (a > b) - (a < b)));
}

std::string OpLogical(Session& s, std::string_view left, std::string_view right, int n) {
  ValueKind k = Prepare(s, NumberedName("[Logical #", n), left, right);
  if (!IsInteger(k) || n < 0 || n > 4) return "?";
  // On 0 and 1 the bitwise forms are the truth tables, and the result of a
  // Boolean pair is again 0 or 1, so one formula serves both kinds.
  uint32_t a = Bits(Left(s).intValue);
  uint32_t b = Bits(Right(s).intValue);
  if (k == ValueKind::kBoolean) {
    a = Left(s).boolValue ? 1 : 0;
    b = Right(s).boolValue ? 1 : 0;
  }
  uint32_t mask = k == ValueKind::kBoolean ? 1u : ~0u;
  uint32_t r = 0;
  switch (n) {
    case 0: r = a & b; break;
    case 1: r = a | b; break;
    case 2: r = a & (~b & mask); break;
    case 3: r = a | (~b & mask); break;
    default: r = a ^ b; break;
  }
  return FormatInteger(Wrap(r));
}

std::string OpNot(Session& s, std::string_view operand) {
  if (s.optDebug) TraceOperator(s, "not", operand);
  Classify(operand, &Left(s));
  switch (Left(s).kind) {
    case ValueKind::kBoolean:
      return Truth(!Left(s).boolValue);
    case ValueKind::kInteger:
      return FormatInteger(Wrap(~Bits(Left(s).intValue)));
    default:
      return "?";
  }
}

void TraceOperator(Session& s, std::string_view name, std::string_view first) {
  if (!s.optDebug) return;
  std::string line = "       Evaluate intrinsic function ";
  line += name;
  s.messages.DebugLine(line);
  s.messages.DebugLine(TraceValue(1, Classify(first)));
}

void TraceOperator(Session& s, std::string_view name, std::string_view first,
                   std::string_view second) {
  if (!s.optDebug) return;
  TraceOperator(s, name, first);
  s.messages.DebugLine(TraceValue(2, Classify(second)));
}

bool PowerInt(Extended x, int32_t n, StoredReal* result) {
  Extended p;
  if (n >= 0) {
    return PowerMagnitude(x, static_cast<uint32_t>(n), true, &p) &&
           StoredReal::FromExtended(p, result);
  }
  // -n as unsigned also holds the magnitude of the smallest int32_t.  A
  // power of 0 means x is 0 (or the power lies so far below the range that
  // its reciprocal overflows); an infinite one has the reciprocal 0.
  PowerMagnitude(x, 0u - Bits(n), false, &p);
  if (p == 0) return false;
  return StoredReal::FromExtended(1 / p, result);
}

bool PowerReal(Extended x, Extended y, StoredReal* result) {
  if (x < kNearlyEqualTolerance) {
    *result = StoredReal();
    return true;
  }
  return StoredReal::FromExtended(std::exp(y * std::log(x)), result);
}

}  // namespace vesk
