#include "lang/actions.h"

#include "driver/session.h"
#include "env/assignment.h"
#include "functions/function_table.h"
#include "values/operators.h"
#include "values/text.h"

namespace vesk {

namespace {

// The query looks at no more of a name than DOS keeps of one.
constexpr size_t kQueryNameLimit = 31;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

RuleActions::RuleActions(Session& s) : s_(s), texts_(s.parserTexts), scanner_(s, s.parserTexts) {
  texts_.Reset();
}

// Each operator returns a new text; the operand texts stay where they are
// until the statement ends, so the views handed over remain valid.
int RuleActions::Binary(BinaryOperator op, int left, int right) {
  return texts_.Add(op(s_, texts_[left], texts_[right]));
}

int RuleActions::Compare(int left, int right, int n) {
  return texts_.Add(OpCompare(s_, texts_[left], texts_[right], n));
}

int RuleActions::Logical(int left, int right, int n) {
  return texts_.Add(OpLogical(s_, texts_[left], texts_[right], n));
}

int RuleActions::Not(int operand) { return texts_.Add(OpNot(s_, texts_[operand])); }

int RuleActions::Negate(int operand) { return texts_.Add(OpNegate(s_, texts_[operand])); }

int RuleActions::Join(int left, int right) {
  // The left text is popped with this reduction: extend it in place.
  std::string& joined = texts_[left];
  joined += texts_[right];
  CutText(&joined);
  return left;
}

int RuleActions::Call(int code) { return texts_.Add(EvaluateFunction(s_, code)); }

void RuleActions::Push(int argument) {
  if (!s_.arguments.Push(texts_[argument])) {
    s_.Fail("Stack overflow: too many function arguments");
  }
}

int RuleActions::EmptyText() { return texts_.Add(std::string_view()); }

void RuleActions::Assign(int target, int value) {
  if (s_.optDebug) TraceOperator(s_, "[Assignment]", texts_[target], texts_[value]);
  AssignVariable(s_, texts_[target], texts_[value]);
}

void RuleActions::Delete(int target) {
  if (s_.optDebug) TraceOperator(s_, "[Deletion]", texts_[target]);
  AssignVariable(s_, texts_[target], std::string_view());
}

void RuleActions::Query(int name) {
  std::string line = UpperCase(texts_[name]);
  line += '=';
  line += OwnVariable(s_, texts_[name]);
  line += '\n';
  s_.messages.Screen(line);
}

void RuleActions::Error(std::string_view message) {
  // Bison's own word for a full stack.
  if (message == "memory exhausted") {
    s_.WarnInLine("yyparse: stack overflow");
  } else {
    s_.WarnInLine(message);
  }
}

std::string OwnVariable(Session& s, std::string_view name) {
  std::string key(name.substr(0, kQueryNameLimit));
  for (char& c : key) c = AsciiUpper(c);
  key += '=';
  for (const std::string& entry : s.platform.OwnEnvironment()) {
    if (entry.compare(0, key.size(), key) == 0) {
      return entry.substr(key.size(), kMaxText);
    }
  }
  return std::string();
}

}  // namespace vesk
