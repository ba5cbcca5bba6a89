// The operators.  Each one classifies its operands into the two records
// the caller lends it (or finds them read there already), so that an
// operation allocates at most its result text; no operator calls another
// while it holds them.
//
// Integer arithmetic is done on unsigned 32-bit numbers, whose wrap-around
// the language defines as its own (2147483647 + 1 is -2147483648); the one
// signed division that would trap, -2147483648 div -1, is answered by that
// same wrap-around.  Real results that no StoredReal can hold give "?".
#include "values/operators.h"

#include <cmath>

#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// The common kind of both operands; their texts become the parts the
// readings saw.
ValueKind Prepare(Operands o, std::string_view* left, std::string_view* right) {
  *left = KeptText(*left);
  *right = KeptText(*right);
  return CommonKind(o.left.kind, o.right.kind);
}

bool IsInteger(ValueKind k) {
  return k == ValueKind::kInteger || k == ValueKind::kBoolean;
}

int32_t Wrap(uint32_t n) { return static_cast<int32_t>(n); }
uint32_t Bits(int32_t n) { return static_cast<uint32_t>(n); }

std::string RealText(bool ok, StoredReal r) { return ok ? FormatReal(r) : "?"; }

// Reals within the tolerance count as equal, also for <=, >= and their
// negations.
bool RealRelationHolds(Relation r, Extended a, Extended b) {
  bool approx = NearlyEqual(a, b);
  switch (r) {
    case Relation::kEqual: return approx;
    case Relation::kNotEqual: return !approx;
    case Relation::kLess: return !approx && a < b;
    case Relation::kLessOrEqual: return approx || a < b;
    case Relation::kGreater: return !approx && a > b;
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

}  // namespace

std::string OpAdd(Operands o, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(o, &left, &right);
  if (k == ValueKind::kString) {
    std::string out(left);
    out += right;
    CutText(&out, o.codePage);
    return out;
  }
  if (k == ValueKind::kReal) {
    return FormatRealResult(o.left.realValue.value() + o.right.realValue.value());
  }
  return FormatInteger(IntegerArithmetic(Arithmetic::kAdd, o.left.intValue, o.right.intValue));
}

std::string OpSubtract(Operands o, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(o, &left, &right);
  if (k == ValueKind::kString) {
    std::string out(left);
    ReplaceAll(right, "", &out, o.codePage);
    return out;
  }
  if (k == ValueKind::kReal) {
    return FormatRealResult(o.left.realValue.value() - o.right.realValue.value());
  }
  return FormatInteger(
      IntegerArithmetic(Arithmetic::kSubtract, o.left.intValue, o.right.intValue));
}

std::string OpMultiply(Operands o, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(o, &left, &right);
  if (k == ValueKind::kString) return "?";
  if (k == ValueKind::kReal) {
    return FormatRealResult(o.left.realValue.value() * o.right.realValue.value());
  }
  return FormatInteger(
      IntegerArithmetic(Arithmetic::kMultiply, o.left.intValue, o.right.intValue));
}

std::string OpDivide(Operands o, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(o, &left, &right);
  // Integers divide as reals too: "7" / "2" is "3.5".
  if (k == ValueKind::kString || o.right.realValue.value() == 0) return "?";
  return FormatRealResult(o.left.realValue.value() / o.right.realValue.value());
}

std::string OpDiv(Operands o, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(o, &left, &right);
  int32_t a = o.left.intValue;
  int32_t b = o.right.intValue;
  if (k == ValueKind::kString || b == 0) return "?";
  return FormatInteger(IntegerArithmetic(Arithmetic::kDiv, a, b));
}

std::string OpMod(Operands o, std::string_view left, std::string_view right) {
  ValueKind k = Prepare(o, &left, &right);
  int32_t a = o.left.intValue;
  int32_t b = o.right.intValue;
  if (k == ValueKind::kString || b == 0) return "?";
  return FormatInteger(IntegerArithmetic(Arithmetic::kMod, a, b));
}

std::string OpPower(Operands o, std::string_view /*base*/, std::string_view /*exponent*/) {
  if (o.left.kind == ValueKind::kString) return "?";
  Extended x = o.left.realValue.value();
  StoredReal r;
  switch (o.right.kind) {
    case ValueKind::kString:
      return "?";
    case ValueKind::kReal:
      if (NearlyEqual(x, 0)) return "0";
      if (x < 0) return "?";
      return RealText(PowerReal(x, o.right.realValue.value(), &r), r);
    default:
      return RealText(PowerInt(x, o.right.intValue, &r), r);
  }
}

std::string OpNegate(Operands o, std::string_view operand) {
  operand = KeptText(operand);
  switch (o.left.kind) {
    case ValueKind::kString:
      return SwapCase(operand, o.codePage);
    case ValueKind::kReal:
      return FormatRealResult(-o.left.realValue.value());
    default:
      return FormatInteger(Wrap(0u - Bits(o.left.intValue)));
  }
}

std::string OpCompare(Operands o, std::string_view left, std::string_view right,
                      Relation n) {
  ValueKind k = Prepare(o, &left, &right);
  if (k == ValueKind::kString) {
    return Truth(RelationHolds(n, left.compare(right)));
  }
  if (k == ValueKind::kReal) {
    return Truth(RealRelationHolds(n, o.left.realValue.value(),
                                   o.right.realValue.value()));
  }
  return Truth(IntegerRelation(n, o.left.intValue, o.right.intValue));
}

std::string OpLogical(Operands o, std::string_view left, std::string_view right, Logic n) {
  ValueKind k = Prepare(o, &left, &right);
  if (!IsInteger(k)) return "?";
  // A Boolean's integer reading is its truth, 0 or 1.
  return FormatInteger(
      IntegerLogic(n, o.left.intValue, o.right.intValue, k == ValueKind::kBoolean));
}

std::string OpNot(Operands o, std::string_view) {
  switch (o.left.kind) {
    case ValueKind::kBoolean:
      return Truth(!o.left.boolValue);
    case ValueKind::kInteger:
      return FormatInteger(Wrap(~Bits(o.left.intValue)));
    default:
      return "?";
  }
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
