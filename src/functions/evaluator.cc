// The call protocol every intrinsic function follows: the call's own
// arguments, the top entries of the argument stack, are checked against the
// function's table entry, the last four are classified into ArgFromEnd1..4,
// the function's step runs, and the call's arguments leave the stack.  One table by code gives the step, so a call
// dispatches once: the family's evaluator, or for the commonest functions
// a step of their own.  The steps of one argument (LEN, UPCASE, SQRT,
// EVEN, ODD) read it from the stack, and for them the records are not
// made: no step reads the records of another call.  A refused call
// answers "?", and its arguments go as well.
#include <string>

#include "core/session.h"
#include "functions/function_table.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// Whether a type letter accepts a kind; a Boolean fits every letter.
bool Accepts(char letter, ValueKind kind) {
  switch (letter) {
    case 's': return true;
    case 'r': return kind != ValueKind::kString;
    case 'i': return kind == ValueKind::kInteger || kind == ValueKind::kBoolean;
    case 'b': return kind == ValueKind::kBoolean;
    default: return false;
  }
}

using Step = std::string (*)(Session& s, int code);

constexpr Step FamilyStep(Family family) {
  switch (family) {
    case Family::kMath: return EvaluateMath;
    case Family::kStrings: return EvaluateStrings;
    case Family::kDates: return EvaluateDates;
    case Family::kFiles: return EvaluateFiles;
    case Family::kSystem: return EvaluateSystem;
    case Family::kConfig: return EvaluateConfig;
    case Family::kInput: return EvaluateInput;
    case Family::kLists: return EvaluateLists;
  }
  return nullptr;
}

// The step of each code, so that a call dispatches once: the family's
// evaluator, or the function's own step where it has one; and whether the
// step reads ArgFromEnd1..4.
struct StepTable {
  Step step[kFunctionCount + 1];  // by code; index 0 unused
  bool readsRecords[kFunctionCount + 1];
};

constexpr StepTable MakeStepTable() {
  StepTable t{};
  for (int code = 1; code <= kFunctionCount; ++code) {
    t.step[code] = FamilyStep(kFunctionTable[code - 1].family);
    t.readsRecords[code] = true;
  }
  t.step[kMax] = t.step[kMin] = EvaluateExtreme;
  t.step[kIf] = EvaluateIf;
  // The steps of one argument read it from the stack: LEN and UPCASE its
  // text, which the records would classify for nothing, SQRT, EVEN and ODD
  // the readings the check has made.
  t.step[kLen] = t.step[kLength] = EvaluateLength;
  t.step[kUpcase] = t.step[kUpper] = EvaluateUpperCase;
  t.step[kSqrt] = EvaluateSquareRoot;
  t.step[kEven] = t.step[kOdd] = EvaluateParity;
  for (int code : {kLen, kLength, kUpcase, kUpper, kSqrt, kEven, kOdd})
    t.readsRecords[code] = false;
  return t;
}

constexpr StepTable kStepTable = MakeStepTable();

// The step of an accepted call, its result cut to the texts' limit.
std::string RunCall(Session& s, int code) {
  if (kStepTable.readsRecords[code]) s.argFromEnd.Take(s.arguments);
  std::string result = kStepTable.step[code](s, code);
  CutText(&result, s.codePage);
  return result;
}

// The -* lines of a call: its entry, then each argument as Classify reads
// it.  Out of line, so that the check itself keeps a small frame.
[[gnu::noinline, gnu::cold]] void TraceCall(Session& s, const FunctionEntry& e) {
  Value v;
  s.messages.DebugLine(std::string("       Evaluate function ") + e.name +
                       " (mina=" + std::to_string(e.mina) + ", maxa=" +
                       std::to_string(e.maxa) + ", atyp=" + e.atyp + ")");
  for (int i = 1; i <= s.arguments.Count(); ++i) {
    Classify(s.arguments.Text(i), &v);
    s.messages.DebugLine(TraceValue(i, v));
  }
}

// CheckArguments, in line in the call.
[[gnu::always_inline]] inline bool ArgumentsFit(Session& s, const FunctionEntry& e) {
  if (s.Tracing()) TraceCall(s, e);
  int count = s.arguments.Count();
  if (count < e.mina || count > e.maxa) return false;
  // Arguments after `typed` take every kind: they need not be classified.
  int typed = count < e.typed ? count : e.typed;
  const char* next = e.atyp;
  for (int i = 1; i <= typed; ++i) {
    // A short atyp governs every further argument with its last letter.
    char letter = *next;
    if (next[1] != '\0') ++next;
    if (letter == 's') continue;
    // Only the kind matters here: a refused call must leave ArgFromEnd1..4
    // as they were.
    if (!Accepts(letter, s.arguments.Record(i).kind)) return false;
  }
  return true;
}

}  // namespace

void UnknownFunctionCode(Session& s) { s.Fail("Unknown function code. Contact Velmo"); }

bool CheckArguments(Session& s, int code) { return ArgumentsFit(s, FunctionAt(code)); }

bool CallHasArguments(const Session& s, int count) {
  const ArgumentStack& arguments = s.arguments;
  if (count == 1) return !arguments.Text(arguments.Pending()).empty();
  return count > 1;
}

std::string EvaluateFunction(Session& s, int code, int count) {
  if (code < 1 || code > kFunctionCount) UnknownFunctionCode(s);
  ArgumentStack& arguments = s.arguments;
  arguments.EnterCall(count);
  // F() pushes one empty argument: it counts as a call without arguments.
  if (count == 1 && arguments.Text(1).empty()) arguments.DropCallArguments();
  std::string result = ArgumentsFit(s, FunctionAt(code)) ? RunCall(s, code) : std::string("?");
  arguments.LeaveCall();
  return result;
}

}  // namespace vesk
