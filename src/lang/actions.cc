#include "lang/actions.h"

#include <array>
#include <cstdint>

#include "core/diagnostics.h"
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

namespace {

// What an operator token stands for: its group, its number within the
// group (an Arithmetic, Relation or Logic), its text operator and its name
// in the trace.  The one place that maps tokens onto operators.
struct Operator {
  enum class Group : uint8_t {
    kArithmetic,  // stays in the integers on integer operands
    kReal,        // "/" and "^": real results
    kRelation,
    kLogic,
  };
  Group group;
  uint8_t code;
  BinaryOperator text;  // of kArithmetic and kReal
  const char* name;     // of kArithmetic and kReal
};

constexpr Operator Arithmetical(Arithmetic a, BinaryOperator text, const char* name) {
  return Operator{Operator::Group::kArithmetic, static_cast<uint8_t>(a), text, name};
}
constexpr Operator Relational(Relation r) {
  return Operator{Operator::Group::kRelation, static_cast<uint8_t>(r), nullptr, nullptr};
}
constexpr Operator Logical(Logic l) {
  return Operator{Operator::Group::kLogic, static_cast<uint8_t>(l), nullptr, nullptr};
}

// Indexed by token; every other token reads as "div", as the grammar never
// hands one over.
constexpr int kLastOperatorToken = kTokenNot;
using OperatorTable = std::array<Operator, kLastOperatorToken + 1>;
constexpr OperatorTable MakeOperators() {
  OperatorTable t{};
  for (Operator& o : t) o = Arithmetical(Arithmetic::kDiv, OpDiv, "div");
  t[kTokenAnd] = Logical(Logic::kAnd);
  t[kTokenOr] = Logical(Logic::kOr);
  t[kTokenNand] = Logical(Logic::kNand);
  t[kTokenNor] = Logical(Logic::kNor);
  t[kTokenXor] = Logical(Logic::kXor);
  t['='] = Relational(Relation::kEqual);
  t['<'] = Relational(Relation::kLess);
  t['>'] = Relational(Relation::kGreater);
  t[kTokenNe] = Relational(Relation::kNotEqual);
  t[kTokenLe] = Relational(Relation::kLessOrEqual);
  t[kTokenGe] = Relational(Relation::kGreaterOrEqual);
  t['+'] = Arithmetical(Arithmetic::kAdd, OpAdd, "+");
  t['-'] = Arithmetical(Arithmetic::kSubtract, OpSubtract, "-");
  t['*'] = Arithmetical(Arithmetic::kMultiply, OpMultiply, "*");
  t['/'] = Operator{Operator::Group::kReal, 0, OpDivide, "/"};
  t['%'] = Arithmetical(Arithmetic::kMod, OpMod, "mod");
  t['^'] = Operator{Operator::Group::kReal, 0, OpPower, "^"};
  return t;
}
constexpr OperatorTable kOperators = MakeOperators();

const Operator& OperatorFor(int token) {
  auto at = static_cast<size_t>(token);
  return kOperators[at < kOperators.size() ? at : size_t{kTokenDiv}];
}

}  // namespace

// Each operator returns a new text; the operand texts stay where they are
// until the statement ends, so the views handed over remain valid.  The
// operands' readings come from the pool, which reads each text once.  Two
// integer operands take a short way: the number is computed from their
// readings and stored with its own, so that no integer result is read back
// from its text.
int RuleActions::Operate(int token, int left, int right) {
  using G = Operator::Group;
  const Operator o = OperatorFor(token);
  if (s_.Tracing()) {
    std::string name = o.group == G::kRelation ? NumberedName("[Compare #", o.code)
                       : o.group == G::kLogic  ? NumberedName("[Logical #", o.code)
                                               : std::string(o.name);
    TraceOperator(s_, name, texts_[left], texts_[right]);
  }
  const Readings& a = texts_.ReadingsOf(left);
  const Readings& b = texts_.ReadingsOf(right);
  if (BothIntegers(a, b)) {
    switch (o.group) {
      case G::kArithmetic: {
        auto what = static_cast<Arithmetic>(o.code);
        bool divides = what == Arithmetic::kDiv || what == Arithmetic::kMod;
        if (divides && b.intValue == 0) break;  // the text operator's "?"
        return texts_.AddInteger(IntegerArithmetic(what, a.intValue, b.intValue));
      }
      case G::kRelation:
        return texts_.AddInteger(
            IntegerRelation(static_cast<Relation>(o.code), a.intValue, b.intValue) ? 1 : 0);
      case G::kLogic: {
        bool boolean = CommonKind(a.kind, b.kind) == ValueKind::kBoolean;
        return texts_.AddInteger(
            IntegerLogic(static_cast<Logic>(o.code), a.intValue, b.intValue, boolean));
      }
      case G::kReal:
        break;
    }
  }
  Operands operands = Records(left, right);
  switch (o.group) {
    case G::kRelation:
      return texts_.Add(
          OpCompare(operands, texts_[left], texts_[right], static_cast<Relation>(o.code)));
    case G::kLogic:
      return texts_.Add(
          OpLogical(operands, texts_[left], texts_[right], static_cast<Logic>(o.code)));
    default:
      return texts_.Add(o.text(operands, texts_[left], texts_[right]));
  }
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

int RuleActions::Call(int code, int count) {
  return texts_.Add(EvaluateFunction(s_, code, count));
}

void RuleActions::Push(int argument) {
  if (!TryPush(argument)) {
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
    s_.StatementFailed("yyparse: stack overflow");
  } else {
    s_.StatementFailed(message);
    // The parser stops at the token the scanner read last.
    ExplainSyntaxError(s_, scanner_.Position());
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
  for (std::string_view entry : s.platform.OwnEnvironment()) {
    if (entry.compare(0, key.size(), key) == 0) {
      std::string_view value = entry.substr(key.size());
      return std::string(value.substr(0, CutPoint(value, kMaxText, s.codePage)));
    }
  }
  return std::string();
}

}  // namespace vesk
