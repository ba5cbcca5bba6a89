// The call protocol every intrinsic function follows: the pending arguments
// are checked against the function's table entry, the last four are
// classified into ArgFromEnd1..4, the family's step runs, and the argument
// stack is emptied.  A refused call answers "?" and leaves its arguments
// on the stack, where a later call of the same statement sees them.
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

std::string RunStep(Session& s, int code) {
  switch (FunctionAt(code).family) {
    case Family::kMath: return EvaluateMath(s, code);
    case Family::kStrings: return EvaluateStrings(s, code);
    case Family::kDates: return EvaluateDates(s, code);
    case Family::kFiles: return EvaluateFiles(s, code);
    case Family::kSystem: return EvaluateSystem(s, code);
    case Family::kConfig: return EvaluateConfig(s, code);
    case Family::kInput: return EvaluateInput(s, code);
    case Family::kLists: return EvaluateLists(s, code);
  }
  UnknownFunctionCode(s);
}

// The step of an accepted call, its result cut to the texts' limit, and
// the stack emptied.
std::string RunCall(Session& s, int code) {
  s.argFromEnd.Take(s.arguments);
  std::string result = RunStep(s, code);
  CutText(&result, s.codePage);
  s.arguments.Clear();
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

}  // namespace

void UnknownFunctionCode(Session& s) { s.Fail("Unknown function code. Contact Velmo"); }

bool CheckArguments(Session& s, int code) {
  const FunctionEntry& e = FunctionAt(code);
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

std::string EvaluateFunction(Session& s, int code) {
  if (code < 1 || code > kFunctionCount) UnknownFunctionCode(s);
  // F() pushes one empty argument: it counts as a call without arguments.
  if (s.arguments.Count() == 1 && s.arguments.Text(1).empty()) s.arguments.Clear();
  // Both results are made in the caller's string: no copy on the way out.
  return CheckArguments(s, code) ? RunCall(s, code) : std::string("?");
}

}  // namespace vesk
