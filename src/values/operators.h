// The operators of the language.  Each takes the caller's readings of its
// operands, chooses the arithmetic by their common kind and returns the
// result text;
// none reports an error: a meaningless combination gives "?".  Tracing is
// the caller's: the rule actions write an operator's trace before calling it.
#ifndef VESK_VALUES_OPERATORS_H_
#define VESK_VALUES_OPERATORS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "values/stored_real.h"
#include "values/value.h"

namespace vesk {

// The readings of an operator's operand texts (ClassifyReadings), which
// the caller keeps with the texts; a unary operator's are in `left`.  The
// texts themselves stay with the caller, whose views the operator uses.
struct Operands {
  Readings& left;
  Readings& right;
  CodePage codePage;  // of the text operators: "+" cuts, "-" matches, unary "-" maps case
};

// The Operands of two texts that have no readings yet: reads them into the
// caller's records.  For a unary operator pass its operand twice.
inline Operands ReadOperands(std::string_view left, std::string_view right, Readings& l,
                             Readings& r, CodePage cp) {
  ClassifyReadings(left, &l);
  ClassifyReadings(right, &r);
  return {l, r, cp};
}

// The relations of the comparison operators, numbered as the traces show
// them ("[Compare #2]" is "<").
enum class Relation : int {
  kEqual = 0,
  kNotEqual = 1,
  kLess = 2,
  kLessOrEqual = 3,
  kGreater = 4,
  kGreaterOrEqual = 5,
};

// The logical operators, numbered as the traces show them.
enum class Logic : int {
  kAnd = 0,
  kOr = 1,
  kNand = 2,
  kNor = 3,
  kXor = 4,
};

// The arithmetic operators that stay in the integers when both operands
// are Integer or Boolean.
enum class Arithmetic { kAdd, kSubtract, kMultiply, kDiv, kMod };

// What the operators compute for two operands whose common kind is Integer
// or Boolean, from their integer readings: the number whose text they
// answer.  Shared by the text operators below and by callers that keep
// the readings of their values.  IntegerArithmetic wants a divisor other
// than 0 for div and mod (their "?"); `boolean` tells IntegerLogic that
// both operands are Boolean.
// In line: the rule actions call them for most operators of a statement.
inline int32_t IntegerArithmetic(Arithmetic op, int32_t a, int32_t b) {
  // Sums, differences and products wrap modulo 2^32.
  auto x = static_cast<uint32_t>(a);
  auto y = static_cast<uint32_t>(b);
  switch (op) {
    case Arithmetic::kAdd: return static_cast<int32_t>(x + y);
    case Arithmetic::kSubtract: return static_cast<int32_t>(x - y);
    case Arithmetic::kMultiply: return static_cast<int32_t>(x * y);
    case Arithmetic::kDiv:
      if (b == -1) return static_cast<int32_t>(0u - x);  // -2147483648 stays
      return a / b;
    case Arithmetic::kMod:
      if (b == -1) return 0;  // kIntMin % -1 would trap
      return a % b;
  }
  return 0;
}

// Whether the relation holds between two operands that compare as `order`
// (below 0, 0 or above 0).
inline bool RelationHolds(Relation r, int order) {
  switch (r) {
    case Relation::kEqual: return order == 0;
    case Relation::kNotEqual: return order != 0;
    case Relation::kLess: return order < 0;
    case Relation::kLessOrEqual: return order <= 0;
    case Relation::kGreater: return order > 0;
    default: return order >= 0;
  }
}

inline bool IntegerRelation(Relation relation, int32_t a, int32_t b) {
  return RelationHolds(relation, (a > b) - (a < b));
}

inline int32_t IntegerLogic(Logic logic, int32_t a, int32_t b, bool boolean) {
  // On 0 and 1 the bitwise forms are the truth tables, and the result of a
  // Boolean pair is again 0 or 1, so one formula serves both kinds.
  auto x = static_cast<uint32_t>(a);
  auto y = static_cast<uint32_t>(b);
  uint32_t mask = boolean ? 1u : ~0u;
  switch (logic) {
    case Logic::kAnd: return static_cast<int32_t>(x & y);
    case Logic::kOr: return static_cast<int32_t>(x | y);
    case Logic::kNand: return static_cast<int32_t>(x & (~y & mask));
    case Logic::kNor: return static_cast<int32_t>(x | (~y & mask));
    default: return static_cast<int32_t>(x ^ y);
  }
}

// Arithmetic: "+", "-", "*", "/", "div", "mod", "^", "unary -".
std::string OpAdd(Operands o, std::string_view left, std::string_view right);
std::string OpSubtract(Operands o, std::string_view left, std::string_view right);
std::string OpMultiply(Operands o, std::string_view left, std::string_view right);
std::string OpDivide(Operands o, std::string_view left, std::string_view right);
std::string OpDiv(Operands o, std::string_view left, std::string_view right);
std::string OpMod(Operands o, std::string_view left, std::string_view right);
std::string OpPower(Operands o, std::string_view base, std::string_view exponent);
std::string OpNegate(Operands o, std::string_view operand);

// Comparison and logic: "1" or "0" (logic on two integers gives their
// bitwise result).
std::string OpCompare(Operands o, std::string_view left, std::string_view right,
                      Relation relation);
std::string OpLogical(Operands o, std::string_view left, std::string_view right, Logic logic);
std::string OpNot(Operands o, std::string_view operand);

// x^n by square-and-multiply, each product rounded to StoredReal; for
// n < 0, 1 / x^-n (x^-n then keeps the exponent range of the extended
// format, so that 2^-127 is found although 2^127 is no StoredReal).  Any
// 32-bit n is taken whole.  False (*result unchanged) when the power lies
// beyond the largest StoredReal, or x is 0 and n < 0.
bool PowerInt(Extended x, int32_t n, StoredReal* result);
// e^(y ln x) rounded to StoredReal; 0 when x < kNearlyEqualTolerance (0.00001).
// False (*result unchanged) when the result lies beyond the range.
bool PowerReal(Extended x, Extended y, StoredReal* result);

}  // namespace vesk

#endif  // VESK_VALUES_OPERATORS_H_
