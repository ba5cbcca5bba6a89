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

}  // namespace

void UnknownFunctionCode(Session& s) { s.Fail("Unknown function code. Contact Velmo"); }

bool CheckArguments(Session& s, int code) {
  const FunctionEntry& e = FunctionAt(code);
  int count = s.arguments.Count();
  if (s.Tracing()) {
    Value v;
    s.messages.DebugLine(std::string("       Evaluate function ") + e.name +
                         " (mina=" + std::to_string(e.mina) + ", maxa=" +
                         std::to_string(e.maxa) + ", atyp=" + e.atyp + ")");
    for (int i = 1; i <= count; ++i) {
      Classify(s.arguments.Text(i), &v);
      s.messages.DebugLine(TraceValue(i, v));
    }
  }
  if (count < e.mina || count > e.maxa) return false;
  const char* next = e.atyp;
  for (int i = 1; i <= count; ++i) {
    // A short atyp governs every further argument with its last letter.
    char letter = *next;
    if (next[1] != '\0') ++next;
    if (letter == 's') continue;  // takes every kind: no need to classify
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
  if (!CheckArguments(s, code)) return "?";
  s.argFromEnd.Take(s.arguments);
  std::string result = RunStep(s, code);
  CutText(&result, s.codePage);
  s.arguments.Clear();
  return result;
}

}  // namespace vesk
