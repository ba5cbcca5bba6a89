// The operators of the language.  Each classifies its operands afresh,
// chooses the arithmetic by their common kind and returns the result text;
// none reports an error: a meaningless combination gives "?".  With the
// debug option on, each first writes its trace lines on the console.
#ifndef VESK_VALUES_OPERATORS_H_
#define VESK_VALUES_OPERATORS_H_

#include <string>
#include <string_view>

#include "values/stored_real.h"

namespace vesk {

struct Session;

// Arithmetic: "+", "-", "*", "/", "div", "mod", "^", "unary -".
std::string OpAdd(Session& s, std::string_view left, std::string_view right);
std::string OpSubtract(Session& s, std::string_view left, std::string_view right);
std::string OpMultiply(Session& s, std::string_view left, std::string_view right);
std::string OpDivide(Session& s, std::string_view left, std::string_view right);
std::string OpDiv(Session& s, std::string_view left, std::string_view right);
std::string OpMod(Session& s, std::string_view left, std::string_view right);
std::string OpPower(Session& s, std::string_view base, std::string_view exponent);
std::string OpNegate(Session& s, std::string_view operand);

// Comparison: n = 0 equal, 1 not equal, 2 less, 3 less or equal, 4 greater,
// 5 greater or equal.  "1" or "0".
std::string OpCompare(Session& s, std::string_view left, std::string_view right, int n);
// Logic: n = 0 and, 1 or, 2 nand, 3 nor, 4 xor.
std::string OpLogical(Session& s, std::string_view left, std::string_view right, int n);
std::string OpNot(Session& s, std::string_view operand);

// The trace of an operator: "       Evaluate intrinsic function NAME" and one
// TraceValue line per operand.  Writes only when the debug option is on.
void TraceOperator(Session& s, std::string_view name, std::string_view first);
void TraceOperator(Session& s, std::string_view name, std::string_view first,
                   std::string_view second);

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
