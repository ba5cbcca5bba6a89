#include "lang/actions.h"

#include "core/session.h"
#include "functions/function_table.h"
#include "values/operators.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// The query looks at no more of a name than DOS keeps of one.
constexpr size_t kQueryNameLimit = 31;

// Integer and Boolean operands: the operators stay in the integers.
bool BothIntegers(const Readings& a, const Readings& b) {
  return CommonKind(a.kind, b.kind) >= ValueKind::kInteger;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// "[Compare #4]", the trace name of a numbered operator.
std::string NumberedName(const char* prefix, int n) {
  return prefix + FormatInteger(n) + "]";
}

}  // namespace

RuleActions::RuleActions(Session& s) : s_(s), texts_(s.parserTexts), scanner_(s, s.parserTexts) {
  texts_.Reset();
}

int RuleActions::Operate(int token, int left, int right) {
  switch (token) {
    case kTokenAnd: return Logical(left, right, Logic::kAnd);
    case kTokenOr: return Logical(left, right, Logic::kOr);
    case kTokenNand: return Logical(left, right, Logic::kNand);
    case kTokenNor: return Logical(left, right, Logic::kNor);
    case kTokenXor: return Logical(left, right, Logic::kXor);
    case '=': return Compare(left, right, Relation::kEqual);
    case '<': return Compare(left, right, Relation::kLess);
    case '>': return Compare(left, right, Relation::kGreater);
    case kTokenNe: return Compare(left, right, Relation::kNotEqual);
    case kTokenLe: return Compare(left, right, Relation::kLessOrEqual);
    case kTokenGe: return Compare(left, right, Relation::kGreaterOrEqual);
    case '+': return Calculate("+", OpAdd, Arithmetic::kAdd, left, right);
    case '-': return Calculate("-", OpSubtract, Arithmetic::kSubtract, left, right);
    case '*': return Calculate("*", OpMultiply, Arithmetic::kMultiply, left, right);
    case '/': return Binary("/", OpDivide, left, right);
    case '%': return Calculate("mod", OpMod, Arithmetic::kMod, left, right);
    case '^': return Binary("^", OpPower, left, right);
    case kTokenDiv:
    default: return Calculate("div", OpDiv, Arithmetic::kDiv, left, right);
  }
}

// Each operator returns a new text; the operand texts stay where they are
// until the statement ends, so the views handed over remain valid.  The
// operands' readings come from the pool, which reads each text once.  Two
// integer operands take a short way: the number is computed from their
// readings and stored with its own, so that no integer result is read back
// from its text.
int RuleActions::Binary(const char* name, BinaryOperator op, int left, int right) {
  if (s_.Tracing()) TraceOperator(s_, name, texts_[left], texts_[right]);
  return Apply(op, left, right);
}

int RuleActions::Calculate(const char* name, BinaryOperator op, Arithmetic what, int left,
                           int right) {
  if (s_.Tracing()) TraceOperator(s_, name, texts_[left], texts_[right]);
  const Readings& a = texts_.ReadingsOf(left);
  const Readings& b = texts_.ReadingsOf(right);
  bool divides = what == Arithmetic::kDiv || what == Arithmetic::kMod;
  if (BothIntegers(a, b) && !(divides && b.intValue == 0)) {
    return texts_.AddInteger(IntegerArithmetic(what, a.intValue, b.intValue));
  }
  return Apply(op, left, right);
}

int RuleActions::Apply(BinaryOperator op, int left, int right) {
  return texts_.Add(op(Records(left, right), texts_[left], texts_[right]));
}

int RuleActions::Compare(int left, int right, Relation relation) {
  if (s_.Tracing()) {
    TraceOperator(s_, NumberedName("[Compare #", static_cast<int>(relation)), texts_[left],
                  texts_[right]);
  }
  const Readings& a = texts_.ReadingsOf(left);
  const Readings& b = texts_.ReadingsOf(right);
  if (BothIntegers(a, b)) {
    return texts_.AddInteger(IntegerRelation(relation, a.intValue, b.intValue) ? 1 : 0);
  }
  return texts_.Add(OpCompare(Records(left, right), texts_[left], texts_[right], relation));
}

int RuleActions::Logical(int left, int right, Logic logic) {
  if (s_.Tracing()) {
    TraceOperator(s_, NumberedName("[Logical #", static_cast<int>(logic)), texts_[left],
                  texts_[right]);
  }
  const Readings& a = texts_.ReadingsOf(left);
  const Readings& b = texts_.ReadingsOf(right);
  if (BothIntegers(a, b)) {
    bool boolean = CommonKind(a.kind, b.kind) == ValueKind::kBoolean;
    return texts_.AddInteger(IntegerLogic(logic, a.intValue, b.intValue, boolean));
  }
  return texts_.Add(OpLogical(Records(left, right), texts_[left], texts_[right], logic));
}

int RuleActions::Not(int operand) {
  if (s_.Tracing()) TraceOperator(s_, "not", texts_[operand]);
  return texts_.Add(OpNot(Records(operand, operand), texts_[operand]));
}

int RuleActions::Negate(int operand) {
  if (s_.Tracing()) TraceOperator(s_, "unary -", texts_[operand]);
  return texts_.Add(OpNegate(Records(operand, operand), texts_[operand]));
}

int RuleActions::Join(int left, int right) {
  // The left text is popped with this reduction: extend it in place.
  std::string& joined = texts_.Own(left);
  joined += texts_[right];
  CutText(&joined, s_.codePage);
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
  if (s_.Tracing()) TraceOperator(s_, "[Assignment]", texts_[target], texts_[value]);
  s_.statementEnd->AssignVariable(texts_[target], texts_[value]);
}

void RuleActions::Delete(int target) {
  if (s_.Tracing()) TraceOperator(s_, "[Deletion]", texts_[target]);
  s_.statementEnd->AssignVariable(texts_[target], std::string_view());
}

void RuleActions::Query(int name) {
  std::string line = UpperCase(texts_[name], s_.codePage);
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

void TraceOperator(Session& s, std::string_view name, std::string_view first) {
  if (!s.Tracing()) return;
  std::string line = "       Evaluate intrinsic function ";
  line += name;
  s.messages.DebugLine(line);
  s.messages.DebugLine(TraceValue(1, Classify(first)));
}

void TraceOperator(Session& s, std::string_view name, std::string_view first,
                   std::string_view second) {
  if (!s.Tracing()) return;
  TraceOperator(s, name, first);
  s.messages.DebugLine(TraceValue(2, Classify(second)));
}

std::string OwnVariable(Session& s, std::string_view name) {
  std::string key(name.substr(0, kQueryNameLimit));
  for (char& c : key) c = AsciiUpper(c);
  key += '=';
  for (const std::string& entry : s.platform.OwnEnvironment()) {
    if (entry.compare(0, key.size(), key) == 0) {
      std::string_view value = std::string_view(entry).substr(key.size());
      return std::string(value.substr(0, CutPoint(value, kMaxText, s.codePage)));
    }
  }
  return std::string();
}

}  // namespace vesk
