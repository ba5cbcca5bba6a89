// The descent follows the grammar rule for rule (lang/grammar.y):
//
//   statement := (empty) | TEXT | TEXT assignop | TEXT assignop expr
//   expr      := prefix { binary-operator operand }, by precedence climbing:
//                levels 1 (logic) to 3 (+ -) take an expr of the next level
//                as their right operand, level 4 (* / mod ^ div) a prefix;
//                all are left-associative
//   prefix    := NOT prefix | "-" prefix | TEXT [TEXT] | "(" expr ")"
//              | FUNCTION [ "(" arg { "," arg } ")" ],  arg := (empty) | expr
//
// It runs twice over the scanned tokens: a check that runs no action, then,
// when the whole statement is well formed, the evaluation.  One template
// serves both, so the two cannot disagree on what they accept.
#include "lang/fast_parser.h"

#include <array>
#include <cstdint>

#include "core/session.h"
#include "lang/actions.h"
#include "lang/scanner.h"
#include "values/operators.h"

namespace vesk {

namespace {

// A statement of 255 characters has at most 256 tokens.  Longer texts and
// deeper nesting than this are rare enough to leave to the tables, whose
// stack limit they may reach.
constexpr size_t kMaxTokens = 300;
constexpr int kMaxDepth = 100;

struct ScannedToken {
  int code;
  int value;  // the TEXT handle or FUNCTION code
};

// The binding level of each binary operator token, 0 for other tokens.
constexpr int kLastToken = kTokenNot;
constexpr std::array<uint8_t, kLastToken + 1> MakeLevels() {
  std::array<uint8_t, kLastToken + 1> levels{};
  for (int t : {kTokenAnd, kTokenOr, kTokenNand, kTokenNor, kTokenXor}) levels[t] = 1;
  for (int t : {int{'='}, int{'<'}, int{'>'}, int{kTokenNe}, int{kTokenLe}, int{kTokenGe}}) {
    levels[t] = 2;
  }
  levels['+'] = 3;
  levels['-'] = 3;
  for (int t : {int{'*'}, int{'/'}, int{'%'}, int{'^'}, int{kTokenDiv}}) levels[t] = 4;
  return levels;
}
constexpr std::array<uint8_t, kLastToken + 1> kLevels = MakeLevels();

// Every token the scanner answers lies in 0..kLastToken.
int LevelOf(int token) { return kLevels[static_cast<size_t>(token)]; }

template <bool kRun>
class Descent {
 public:
  Descent(const ScannedToken* tokens, RuleActions* act) : tokens_(tokens), act_(act) {}

  bool Statement() {
    if (Peek() == kTokenEnd) return true;
    if (Peek() != kTokenText) return false;
    int target = Take().value;
    if (Peek() == kTokenEnd) {
      if constexpr (kRun) act_->Query(target);
      return true;
    }
    if (Peek() != kTokenAssign && Peek() != '=') return false;
    Take();
    if (Peek() == kTokenEnd) {
      if constexpr (kRun) act_->Delete(target);
      return true;
    }
    int value = 0;
    if (!Expr(1, &value) || Peek() != kTokenEnd) return false;
    if constexpr (kRun) act_->Assign(target, value);
    return true;
  }

 private:
  int Peek() const { return tokens_[next_].code; }
  const ScannedToken& Take() { return tokens_[next_++]; }

  // An expression whose operators bind at `level` or tighter.
  bool Expr(int level, int* value) {
    if (!Prefix(value)) return false;
    for (;;) {
      int op = Peek();
      int opLevel = LevelOf(op);
      if (opLevel < level) return true;  // also 0: no binary operator
      Take();
      int right = 0;
      if (!(opLevel == 4 ? Prefix(&right) : Expr(opLevel + 1, &right))) return false;
      if constexpr (kRun) *value = Apply(op, *value, right);
    }
  }

  bool Prefix(int* value) {
    const ScannedToken& t = Take();
    switch (t.code) {
      case kTokenNot:
        if (++depth_ > kMaxDepth || !Prefix(value)) return false;
        --depth_;
        if constexpr (kRun) *value = act_->Not(*value);
        return true;
      case '-':
        if (++depth_ > kMaxDepth || !Prefix(value)) return false;
        --depth_;
        if constexpr (kRun) *value = act_->Negate(*value);
        return true;
      case kTokenText:
        *value = t.value;
        if (Peek() == kTokenText) {
          int right = Take().value;
          if constexpr (kRun) *value = act_->Join(*value, right);
        }
        return true;
      case '(': {
        if (++depth_ > kMaxDepth) return false;
        bool ok = Expr(1, value) && Take().code == ')';
        --depth_;
        return ok;
      }
      case kTokenFunction:
        if (Peek() == '(') {
          Take();
          if (++depth_ > kMaxDepth || !Arguments()) return false;
          --depth_;
        }
        if constexpr (kRun) *value = act_->Call(t.value);
        return true;
      default:
        return false;
    }
  }

  // The argument list after "(", up to and with the ")".
  bool Arguments() {
    for (;;) {
      int argument = 0;
      if (Peek() == ',' || Peek() == ')') {
        if constexpr (kRun) argument = act_->EmptyText();
      } else if (!Expr(1, &argument)) {
        return false;
      }
      if constexpr (kRun) act_->Push(argument);
      int t = Take().code;
      if (t == ')') return true;
      if (t != ',') return false;
    }
  }

  int Apply(int op, int left, int right) {
    switch (op) {
      case kTokenAnd: return act_->Logical(left, right, Logic::kAnd);
      case kTokenOr: return act_->Logical(left, right, Logic::kOr);
      case kTokenNand: return act_->Logical(left, right, Logic::kNand);
      case kTokenNor: return act_->Logical(left, right, Logic::kNor);
      case kTokenXor: return act_->Logical(left, right, Logic::kXor);
      case '=': return act_->Compare(left, right, Relation::kEqual);
      case '<': return act_->Compare(left, right, Relation::kLess);
      case '>': return act_->Compare(left, right, Relation::kGreater);
      case kTokenNe: return act_->Compare(left, right, Relation::kNotEqual);
      case kTokenLe: return act_->Compare(left, right, Relation::kLessOrEqual);
      case kTokenGe: return act_->Compare(left, right, Relation::kGreaterOrEqual);
      case '+': return act_->Binary("+", OpAdd, left, right);
      case '-': return act_->Binary("-", OpSubtract, left, right);
      case '*': return act_->Binary("*", OpMultiply, left, right);
      case '/': return act_->Binary("/", OpDivide, left, right);
      case '%': return act_->Binary("mod", OpMod, left, right);
      case '^': return act_->Binary("^", OpPower, left, right);
      default: return act_->Binary("div", OpDiv, left, right);
    }
  }

  const ScannedToken* tokens_;
  RuleActions* act_;
  size_t next_ = 0;
  int depth_ = 0;
};

}  // namespace

bool ParseWellFormed(Session& s) {
  RuleActions act(s);  // forgets the texts of the previous statement
  Scanner scanner(s, s.parserTexts);
  std::array<ScannedToken, kMaxTokens> tokens;
  size_t count = 0;
  for (;;) {
    if (count == kMaxTokens) return false;
    ScannedToken& t = tokens[count++];
    t.code = scanner.TryNext(&t.value);
    if (t.code == kTokenOverflow) return false;
    if (t.code == kTokenEnd) break;
  }
  if (!Descent<false>(tokens.data(), nullptr).Statement()) return false;
  Descent<true>(tokens.data(), &act).Statement();
  return true;
}

}  // namespace vesk
