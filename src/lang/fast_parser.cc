// The fast path follows the grammar rule for rule (lang/grammar.y):
//
//   statement := (empty) | TEXT | TEXT assignop | TEXT assignop expr
//   expr      := prefix { binary-operator prefix }, the binary operators on
//                four levels, all left-associative: 1 (logic), 2
//                (comparisons), 3 (+ -), 4 (* / mod ^ div)
//   prefix    := NOT prefix | "-" prefix | TEXT [TEXT] | "(" expr ")"
//              | FUNCTION [ "(" arg { "," arg } ")" ],  arg := (empty) | expr
//
// It takes the tokens from the scanner as it goes and hands on the actions
// in the order the grammar runs them (postfix order) to one of two sinks:
//
//   Evaluation  runs each action at once.  It admits only actions whose
//               effects stay inside the parser's own state (its texts, the
//               argument stack, the call records): operators and calls of
//               functions that touch nothing else, with the -* traces off.
//               The statement's own action (assignment, deletion, query)
//               comes last, once the statement has turned out well formed.
//               A statement it does not admit is begun again with:
//   Recording   writes the actions down, running none; only when the
//               statement has turned out well formed to its end are they
//               run, one after the other, on a stack of text handles.
#include "lang/fast_parser.h"

#include <array>
#include <cstdint>

#include "core/session.h"
#include "functions/function_table.h"
#include "lang/actions.h"
#include "lang/scanner.h"

namespace vesk {

namespace {

// Every token but the end takes at least one character, so a statement
// shorter than this has fewer tokens (the driver cuts its lines to 255
// characters).  Longer texts are rare enough to leave to the tables.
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
  kCall,      // `arg` is the function code, `count` its number of arguments
  kAssign,
  kDelete,
  kQuery,
};

struct Step {
  Act act;
  uint16_t count;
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

// Writes the steps down.
class Recording {
 public:
  explicit Recording(Step* steps) : steps_(steps) {}

  bool Admits(int /*code*/) const { return true; }
  bool Do(Act act, int arg, int count) {
    steps_[count_++] = Step{act, static_cast<uint16_t>(count), arg};
    return true;
  }
  size_t StepCount() const { return count_; }

 private:
  Step* steps_;
  size_t count_ = 0;
};

// Runs one step on a stack of text handles.
class Machine {
 public:
  explicit Machine(RuleActions& act) : act_(act) {}

  int Pop() { return stack_[--top_]; }

  void Run(Act act, int arg, int count) {
    switch (act) {
      case Act::kText: stack_[top_++] = arg; break;
      case Act::kJoin:
        --top_;
        stack_[top_ - 1] = act_.Join(stack_[top_ - 1], stack_[top_]);
        break;
      case Act::kNot: stack_[top_ - 1] = act_.Not(stack_[top_ - 1]); break;
      case Act::kNegate: stack_[top_ - 1] = act_.Negate(stack_[top_ - 1]); break;
      case Act::kOperator:
        --top_;
        stack_[top_ - 1] = act_.Operate(arg, stack_[top_ - 1], stack_[top_]);
        break;
      case Act::kEmpty: stack_[top_++] = act_.EmptyText(); break;
      case Act::kPush: act_.Push(stack_[--top_]); break;
      case Act::kCall: stack_[top_++] = act_.Call(arg, count); break;
      case Act::kAssign:
        top_ -= 2;
        act_.Assign(stack_[top_], stack_[top_ + 1]);
        break;
      case Act::kDelete: act_.Delete(stack_[--top_]); break;
      case Act::kQuery: act_.Query(stack_[--top_]); break;
    }
  }

 private:
  RuleActions& act_;
  std::array<int, kMaxSteps> stack_;
  size_t top_ = 0;  // entries in use
};

// Runs each step at once.  Admits only calls without effects outside the
// parser's state: a date or time function only once it turns out to have
// arguments, as without them it asks the clock.  Refuses an argument beyond
// the stack's 64 (the recorded run then stops the program there, with its
// message).  What a statement that does not fit leaves behind,
// ParseWellFormed undoes: the pending arguments and the call records.
class Evaluation {
 public:
  Evaluation(const Session& s, RuleActions& act) : s_(s), act_(act), machine_(act) {}

  bool Admits(int code) const { return FreeOfEffects(code) || ClockOnlyWithoutArguments(code); }
  // In line, as it was before the clock's test: each step is a few
  // instructions.
  [[gnu::always_inline]] bool Do(Act act, int arg, int count) {
    if (act == Act::kPush) return act_.TryPush(machine_.Pop());
    if (act == Act::kCall && !FreeOfEffects(arg) && !CallHasArguments(s_, count)) return false;
    machine_.Run(act, arg, count);
    return true;
  }

 private:
  const Session& s_;
  RuleActions& act_;
  Machine machine_;
};

// Reads the statement and hands its steps to the sink; false on the first
// token that does not fit or a step the sink refuses.  Operator precedence
// without recursion: pending operators, prefix operators and open brackets
// wait on a stack until the token that ends their operand.
template <class Sink>
class Compiler {
 public:
  Compiler(Scanner* scanner, Sink* sink) : scanner_(scanner), sink_(sink) {
    stack_[0] = Pending{Wait::kBottom, 0, 0, 0};
  }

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
  // What waits on the stack.  Binary operators keep their token, calls
  // the number of "," read in their list so far.
  enum class Wait : uint8_t { kBottom, kBinary, kPrefix, kBracket, kCall };
  struct Pending {
    Wait wait;
    uint8_t level;    // of a binary operator; 0 for the other entries
    uint16_t commas;  // of a call
    int arg;          // the operator token, the prefix step, the function code
  };

  // The expression after the assignment operator, up to the end.
  bool Expression() {
    for (;;) {
      // An operand is expected.
      switch (token_) {
        case kTokenNot:
        case '-':
          Hold(Wait::kPrefix, 0, static_cast<int>(token_ == '-' ? Act::kNegate : Act::kNot));
          ++prefixes_;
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
          if (!sink_->Admits(code)) return false;
          Take();
          if (token_ != '(') {
            // No list: no arguments.
            if (!Emit(Act::kCall, code, 0)) return false;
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
          return held_ == 1;
        }
        if (op == ')') {
          Release(1);
          Pending& open = stack_[held_ - 1];
          if (open.wait == Wait::kBottom) return false;
          if (open.wait == Wait::kBracket) {
            --held_;
            Take();
            continue;  // the bracket is an operand
          }
          // The end of a call's last argument.
          if (!Emit(Act::kPush)) return false;
          if (!Emit(Act::kCall, open.arg, open.commas + 1)) return false;
          --held_;
          Take();
          continue;  // the call is an operand
        }
        if (op == ',') {
          Release(1);
          if (stack_[held_ - 1].wait != Wait::kCall) return false;
          if (!Emit(Act::kPush)) return false;
          ++stack_[held_ - 1].commas;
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
    if (token_ != ',' && token_ != ')') return ArgumentStart::kOperand;
    return EmptyArguments();
  }
  // Empty arguments are rare: out of line.
  [[gnu::noinline]] ArgumentStart EmptyArguments() {
    for (;;) {
      if (token_ != ',' && token_ != ')') return ArgumentStart::kOperand;
      Emit(Act::kEmpty);
      if (!Emit(Act::kPush)) return ArgumentStart::kError;
      Pending& call = stack_[held_ - 1];
      if (token_ == ')') {
        if (!Emit(Act::kCall, call.arg, call.commas + 1)) return ArgumentStart::kError;
        --held_;
        Take();
        return ArgumentStart::kCallClosed;
      }
      ++call.commas;
      Take();
    }
  }

  // Moves to the next token.  A token too long for the scanner ends the
  // statement as an error.
  void Take() { token_ = scanner_->TryNext(&value_); }

  // The next action; false when the sink refuses it, which only a push or
  // a call can be, and which ends the statement.
  [[gnu::always_inline]] bool Emit(Act act, int arg = 0, int count = 0) {
    return sink_->Do(act, arg, count);
  }

  void Hold(Wait wait, uint8_t level, int arg) {
    stack_[held_++] = Pending{wait, level, 0, arg};
  }

  // Writes down the binary operators that bind at `level` (1 or more) or
  // tighter; every other entry has level 0 and stops the search.
  void Release(int level) {
    while (stack_[held_ - 1].level >= level) {
      Emit(Act::kOperator, stack_[--held_].arg);
    }
  }

  // Prefix operators bind tightest: they apply once their operand is
  // complete.
  void CloseOperand() {
    if (prefixes_ == 0) return;
    while (stack_[held_ - 1].wait == Wait::kPrefix) {
      --prefixes_;
      Emit(static_cast<Act>(stack_[--held_].arg));
    }
  }

  Scanner* scanner_;
  Sink* sink_;
  int token_ = kTokenEnd;
  int value_ = 0;
  // stack_[0] marks the bottom: its level and kind stop every search.
  std::array<Pending, kMaxTokens + 1> stack_;
  size_t held_ = 1;  // entries, the bottom mark included
  size_t prefixes_ = 0;  // prefix operators among the held entries
};

}  // namespace

bool ParseWellFormed(Session& s) {
  // At once, when nothing done on the way can be seen should the statement
  // not fit: no traces, and no arguments pending from before, so that the
  // stack can simply be emptied again.
  if (s.statementText.size() >= kMaxTokens) return false;
  if (!s.Tracing() && s.arguments.Pending() == 0) {
    ArgumentRecords records = s.argFromEnd;
    RuleActions act(s);  // forgets the texts of the previous statement
    Evaluation evaluation(s, act);
    Compiler<Evaluation> compiler(&act.scanner(), &evaluation);
    if (compiler.Statement()) return true;
    s.arguments.Clear();
    s.argFromEnd = records;
  }
  RuleActions act(s);
  std::array<Step, kMaxSteps> steps;
  Recording recording(steps.data());
  Compiler<Recording> compiler(&act.scanner(), &recording);
  if (!compiler.Statement()) return false;
  Machine machine(act);
  for (size_t i = 0; i < recording.StepCount(); ++i) {
    machine.Run(steps[i].act, steps[i].arg, steps[i].count);
  }
  return true;
}

}  // namespace vesk
