// The table of the 158 intrinsic function names and the call protocol.
//
// The table comes from the sorted list in function_list.h: a name's code
// is its position from 1; FindFunction hashes the names.  Each entry names
// the family whose evaluator runs the function's step.
#ifndef VESK_FUNCTIONS_FUNCTION_TABLE_H_
#define VESK_FUNCTIONS_FUNCTION_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "functions/function_list.h"

namespace vesk {

struct Session;

enum class Family : uint8_t {
  kMath,     // math.cc
  kStrings,  // strings.cc
  kDates,    // dates.cc
  kFiles,    // files.cc
  kSystem,   // system.cc
  kConfig,   // config.cc
  kInput,    // input.cc
  kLists,    // lists.cc
};

struct FunctionEntry {
  const char* name;  // capital letters, at most 9
  uint8_t mina;      // least number of arguments
  uint8_t maxa;      // greatest number of arguments
  const char* atyp;  // type letters "s", "r", "i", "b"; "-" when maxa is 0
  Family family;
  uint8_t typed;     // arguments 1..typed may have a letter other than "s"
};

// The `typed` of an entry: a short atyp governs every further argument up
// to maxa with its last letter; "s" takes every kind, so the arguments
// after the last other letter need no check.
constexpr uint8_t TypedArguments(const char* atyp, uint8_t maxa) {
  int length = 0;
  while (atyp[length] != '\0') ++length;
  if (maxa == 0) return 0;
  if (atyp[length - 1] != 's') return maxa;
  int typed = length - 1;
  while (typed > 0 && atyp[typed - 1] == 's') --typed;
  return static_cast<uint8_t>(typed < maxa ? typed : maxa);
}

// Function codes: the position of the name in the table, kAbs = 1.
enum FunctionCode : int {
  kNoFunction = 0,
#define VESK_FUNCTION_CODE(name, code, mina, maxa, atyp, family) k##code,
  VESK_FUNCTIONS(VESK_FUNCTION_CODE)
#undef VESK_FUNCTION_CODE
  kFunctionEnd
};

inline constexpr int kFunctionCount = kFunctionEnd - 1;

inline constexpr FunctionEntry kFunctionTable[kFunctionCount] = {
#define VESK_FUNCTION_ENTRY(name, code, mina, maxa, atyp, family) \
  {#name, mina, maxa, atyp, Family::family, TypedArguments(atyp, maxa)},
    VESK_FUNCTIONS(VESK_FUNCTION_ENTRY)
#undef VESK_FUNCTION_ENTRY
};

// Entry of a code 1..158.
inline const FunctionEntry& FunctionAt(int code) { return kFunctionTable[code - 1]; }

// Whether a call of the function can change nothing but the argument stack
// and ArgFromEnd1..4, and writes nothing, when the -* traces are off: the
// maths but RANDOM and RND (they move the seed), the text functions and the
// list functions.  By code, 0 included.
inline constexpr bool kFreeOfEffects[kFunctionCount + 1] = {
    false,
#define VESK_FREE_OF_EFFECTS(name, code, mina, maxa, atyp, family)                 \
  Family::family == Family::kMath ? k##code != kRandom && k##code != kRnd \
                                  : Family::family == Family::kStrings ||   \
                                        Family::family == Family::kLists,
    VESK_FUNCTIONS(VESK_FREE_OF_EFFECTS)
#undef VESK_FREE_OF_EFFECTS
};
inline bool FreeOfEffects(int code) {
  return code >= 0 && code <= kFunctionCount && kFreeOfEffects[code];
}

// The code of a word (any case), 0 when it names no function.
int FindFunction(std::string_view word);

// Runs the call of function `code` on the pending arguments and returns the
// result text (at most 255 characters); "?" when the arguments are refused,
// which leaves them on the stack.
std::string EvaluateFunction(Session& s, int code);

// Whether the pending arguments fit the entry's counts and type letters;
// writes the debug lines of the call first when the debug option is on.
bool CheckArguments(Session& s, int code);

// Ends the program for a code that no step knows: "Unknown function code.
// Contact Velmo" (a fault of the program, never of a statement).
[[noreturn]] void UnknownFunctionCode(Session& s);

// The family evaluators: each runs the step of one of its codes after the
// arguments were checked and ArgFromEnd1..4 classified.  The codes that
// have a step of their own (below) are not among them.
std::string EvaluateMath(Session& s, int code);
std::string EvaluateStrings(Session& s, int code);
std::string EvaluateDates(Session& s, int code);
std::string EvaluateFiles(Session& s, int code);
std::string EvaluateSystem(Session& s, int code);
std::string EvaluateConfig(Session& s, int code);
std::string EvaluateInput(Session& s, int code);
std::string EvaluateLists(Session& s, int code);

// The steps of the commonest functions, which the call runs without their
// family's switch.  Those of one argument read it from the stack, where
// the check has classified it when its type letter is not "s", and need no
// ArgFromEnd1..4; MAX, MIN and IF read the records.
std::string EvaluateLength(Session& s, int code);      // LEN, LENGTH (strings.cc)
std::string EvaluateUpperCase(Session& s, int code);   // UPCASE, UPPER (strings.cc)
std::string EvaluateSquareRoot(Session& s, int code);  // SQRT (math.cc)
std::string EvaluateParity(Session& s, int code);      // EVEN, ODD (math.cc)
std::string EvaluateExtreme(Session& s, int code);     // MAX, MIN (lists.cc)
std::string EvaluateIf(Session& s, int code);          // IF (lists.cc)

}  // namespace vesk

#endif  // VESK_FUNCTIONS_FUNCTION_TABLE_H_
