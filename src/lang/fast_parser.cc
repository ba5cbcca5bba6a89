// The fast path follows the grammar rule for rule (lang/grammar.y):
//
//   statement := (empty) | TEXT | TEXT assignop | TEXT assignop expr
//   expr      := prefix { binary-operator prefix }, the binary operators on
//                four levels, all left-associative: 1 (logic), 2
//                (comparisons), 3 (+ -), 4 (* / mod ^ div)
//   prefix    := NOT prefix | "-" prefix | TEXT [TEXT] | "(" expr ")"
//              | FUNCTION [ "(" arg { "," arg } ")" ],  arg := (empty) | expr
//
// It takes the tokens from the scanner as it goes and writes down the
// actions in the order the grammar runs them (postfix order), running none;
// only when the statement has turned out well formed to its end are the
// actions run, one after the other, on a stack of text handles.
#include "lang/fast_parser.h"

#include <array>
#include <cstdint>

#include "core/session.h"
#include "lang/actions.h"
#include "lang/scanner.h"

namespace vesk {

namespace {

// A statement of 255 characters has at most 256 tokens.  Longer texts are
// rare enough to leave to the tables, whose stack limit they may reach.
constexpr size_t kMaxTokens = 300;

// One action of the statement, in the order the grammar runs them.
enum class Act : uint8_t {
  kText,      // a TEXT token's handle onto the stack
  kJoin,      // TEXT TEXT
  kNot,
  kNegate,
  kOperator,  // a binary operator; `arg` is its token
  kEmpty,     // an empty argument
  kPush,      // the top onto the argument stack
  kCall,      // `arg` is the function code
  kAssign,
  kDelete,
  kQuery,
};

struct Step {
  Act act;
  int arg;
};

// Each token accounts for at most two steps (a "," or ")" for an empty
// argument and its push; a call's own step counts against its name), the
// statement rule for one more.
constexpr size_t kMaxSteps = 2 * kMaxTokens + 2;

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

// Reads the statement and writes down its steps; false on the first token
// that does not fit.  Operator precedence without recursion: pending
// operators, prefix operators and open brackets wait on a stack until the
// token that ends their operand.
class Compiler {
 public:
  Compiler(Scanner* scanner, Step* steps) : scanner_(scanner), steps_(steps) {}

  size_t StepCount() const { return count_; }

  bool Statement() {
    Take();
    if (token_ == kTokenEnd) return true;
    if (token_ != kTokenText) return false;
    Emit(Act::kText, value_);
    Take();
    if (token_ == kTokenEnd) return Emit(Act::kQuery);
    if (token_ != kTokenAssign && token_ != '=') return false;
    Take();
    if (token_ == kTokenEnd) return Emit(Act::kDelete);
    return Expression() && Emit(Act::kAssign);
  }

 private:
  // What waits on the stack.  Binary operators keep their token.
  enum class Wait : uint8_t { kBinary, kPrefix, kBracket, kCall };
  struct Pending {
    Wait wait;
    uint8_t level;  // of a binary operator
    int arg;        // the operator token, the prefix step, the function code
  };

  // The expression after the assignment operator, up to the end.
  bool Expression() {
    for (;;) {
      // An operand is expected.
      switch (token_) {
        case kTokenNot:
        case '-':
          Hold(Wait::kPrefix, 0, static_cast<int>(token_ == '-' ? Act::kNegate : Act::kNot));
          Take();
          continue;
        case '(':
          Hold(Wait::kBracket, 0, 0);
          Take();
          continue;
        case kTokenText:
          Emit(Act::kText, value_);
          Take();
          if (token_ == kTokenText) {
            Emit(Act::kText, value_);
            Emit(Act::kJoin);
            Take();
          }
          break;
        case kTokenFunction: {
          int code = value_;
          Take();
          if (token_ != '(') {
            Emit(Act::kCall, code);
            break;
          }
          Hold(Wait::kCall, 0, code);
          Take();
          ArgumentStart next = Arguments();
          if (next == ArgumentStart::kError) return false;
          if (next == ArgumentStart::kOperand) continue;
          break;  // the call is complete
        }
        default:
          return false;
      }
      // An operand is complete; what may follow it.
      for (;;) {
        CloseOperand();
        int op = token_;
        if (op < 0) return false;
        if (int level = LevelOf(op)) {
          Release(level);
          Hold(Wait::kBinary, static_cast<uint8_t>(level), op);
          Take();
          break;  // to the next operand
        }
        if (op == kTokenEnd) {
          Release(1);
          return held_ == 0;
        }
        if (op == ')') {
          Release(1);
          if (held_ == 0) return false;
          Pending& open = stack_[held_ - 1];
          if (open.wait == Wait::kBracket) {
            --held_;
            Take();
            continue;  // the bracket is an operand
          }
          // The end of a call's last argument.
          Emit(Act::kPush);
          Emit(Act::kCall, open.arg);
          --held_;
          Take();
          continue;  // the call is an operand
        }
        if (op == ',') {
          Release(1);
          if (held_ == 0 || stack_[held_ - 1].wait != Wait::kCall) return false;
          Emit(Act::kPush);
          Take();
          ArgumentStart next = Arguments();
          if (next == ArgumentStart::kError) return false;
          if (next == ArgumentStart::kOperand) break;  // to the next operand
          continue;  // the call is complete
        }
        return false;
      }
    }
  }

  enum class ArgumentStart { kOperand, kCallClosed, kError };

  // At the start of an argument: empty arguments are taken here.  Then
  // either an argument's operand follows or the ")" has closed the call,
  // which is then a complete operand.
  ArgumentStart Arguments() {
    for (;;) {
      if (token_ != ',' && token_ != ')') return ArgumentStart::kOperand;
      Emit(Act::kEmpty);
      Emit(Act::kPush);
      if (token_ == ')') {
        Emit(Act::kCall, stack_[--held_].arg);
        Take();
        return ArgumentStart::kCallClosed;
      }
      Take();
    }
  }

  // Moves to the next token.  A token too long for the scanner, and more
  // tokens than the steps can hold, end the statement as an error.
  void Take() {
    token_ = ++taken_ > kMaxTokens ? kTokenOverflow : scanner_->TryNext(&value_);
  }

  bool Emit(Act act, int arg = 0) {
    steps_[count_++] = Step{act, arg};
    return true;
  }

  void Hold(Wait wait, uint8_t level, int arg) { stack_[held_++] = Pending{wait, level, arg}; }

  // Writes down the binary operators that bind at `level` or tighter.
  void Release(int level) {
    while (held_ > 0 && stack_[held_ - 1].wait == Wait::kBinary &&
           stack_[held_ - 1].level >= level) {
      Emit(Act::kOperator, stack_[--held_].arg);
    }
  }

  // Prefix operators bind tightest: they apply once their operand is
  // complete.
  void CloseOperand() {
    while (held_ > 0 && stack_[held_ - 1].wait == Wait::kPrefix) {
      Emit(static_cast<Act>(stack_[--held_].arg));
    }
  }

  Scanner* scanner_;
  Step* steps_;
  size_t count_ = 0;
  size_t taken_ = 0;
  int token_ = kTokenEnd;
  int value_ = 0;
  std::array<Pending, kMaxTokens> stack_;
  size_t held_ = 0;
};

// Runs the steps of a well-formed statement.
void Run(RuleActions& act, const Step* steps, size_t count) {
  std::array<int, kMaxSteps> stack;
  size_t top = 0;  // entries in use
  for (size_t i = 0; i < count; ++i) {
    const Step& step = steps[i];
    switch (step.act) {
      case Act::kText: stack[top++] = step.arg; break;
      case Act::kJoin:
        --top;
        stack[top - 1] = act.Join(stack[top - 1], stack[top]);
        break;
      case Act::kNot: stack[top - 1] = act.Not(stack[top - 1]); break;
      case Act::kNegate: stack[top - 1] = act.Negate(stack[top - 1]); break;
      case Act::kOperator:
        --top;
        stack[top - 1] = act.Operate(step.arg, stack[top - 1], stack[top]);
        break;
      case Act::kEmpty: stack[top++] = act.EmptyText(); break;
      case Act::kPush: act.Push(stack[--top]); break;
      case Act::kCall: stack[top++] = act.Call(step.arg); break;
      case Act::kAssign:
        top -= 2;
        act.Assign(stack[top], stack[top + 1]);
        break;
      case Act::kDelete: act.Delete(stack[--top]); break;
      case Act::kQuery: act.Query(stack[--top]); break;
    }
  }
}

}  // namespace

bool ParseWellFormed(Session& s) {
  RuleActions act(s);  // forgets the texts of the previous statement
  std::array<Step, kMaxSteps> steps;
  Compiler compiler(&act.scanner(), steps.data());
  if (!compiler.Statement()) return false;
  Run(act, steps.data(), compiler.StepCount());
  return true;
}

}  // namespace vesk
