// The rule actions of the statement grammar.  They evaluate the statement
// while it is parsed: each expression rule computes its value as a text the
// moment the parser recognises it, function arguments go onto the
// ArgumentStack, and the statement rules hand the final text to the
// assignment or print a variable.
//
// Semantic values are handles into the session's TextPool (texts) or, for
// FUNCTION tokens, function codes.
#ifndef VESK_LANG_ACTIONS_H_
#define VESK_LANG_ACTIONS_H_

#include <string>
#include <string_view>

#include "core/session.h"
#include "core/text_pool.h"
#include "lang/scanner.h"
#include "values/operators.h"

namespace vesk {


// The step of a binary operator.
using BinaryOperator = std::string (*)(Operands, std::string_view, std::string_view);

// The trace of an operator: "       Evaluate intrinsic function NAME" and one
// TraceValue line per operand.  Writes only when the -* traces are on.
void TraceOperator(Session& s, std::string_view name, std::string_view first);
void TraceOperator(Session& s, std::string_view name, std::string_view first,
                   std::string_view second);

class RuleActions {
 public:
  // Starts a statement: forgets the texts of the previous one and scans
  // s.statementText from its start.
  explicit RuleActions(Session& s);

  Session& session() { return s_; }
  // yylex.
  int Lex(int* value) { return scanner_.Next(value); }
  // The statement's scanner, for a parser of its own.
  Scanner& scanner() { return scanner_; }

  // expr: expr op expr for any binary operator, named by its token
  // (lang/scanner.h).
  int Operate(int token, int left, int right);
  int Not(int operand);     // expr: NOT expr
  int Negate(int operand);  // expr: "-" expr
  // expr: TEXT TEXT, the two texts joined without a separator.
  int Join(int left, int right);
  // expr: FUNCTION arguments: the call's value.  Its arguments are the
  // top `count` pending ones, those its list pushed (none without a list).
  int Call(int code, int count);
  // arglist: arg | arglist "," arg.  A 65th pending argument, those of the
  // calls around counted, ends the program with "Stack overflow: too many
  // function arguments".
  void Push(int argument);
  // Push without the end: false, and nothing pushed, for a 65th argument.
  // A piece of the statement goes on the stack as it is, without a copy:
  // the statement's text stays put while the statement runs, and
  // arguments still pending at its end are copied then (yyparse).
  [[gnu::always_inline]] bool TryPush(int argument) {
    if (texts_.IsView(argument)) return s_.arguments.PushView(texts_[argument]);
    return PushCopy(argument);
  }
  // arg: (empty).
  int EmptyText();

  // statement: TEXT assignop expr: hands the result to the statement's end.
  void Assign(int target, int value);
  // statement: TEXT assignop.
  void Delete(int target);
  // statement: TEXT: writes "NAME=value" on the screen, the value taken
  // from the environment the program received.
  void Query(int name);

  // The parser's complaints: "syntax error", or its stack running full.
  void Error(std::string_view message);

 private:
  // TryPush of a text the pool holds itself.  Out of line, so that the
  // view's way saves no registers for it.
  [[gnu::noinline]] bool PushCopy(int argument) {
    return s_.arguments.Push(texts_[argument]);
  }
  // The operands of an operator: the kept readings of the two texts (the
  // same text twice for a unary one), read now if need be.
  Operands Records(int left, int right) {
    return {texts_.ReadingsOf(left), texts_.ReadingsOf(right), s_.codePage};
  }

  Session& s_;
  TextPool& texts_;
  Scanner scanner_;
};

// The value of a variable in the program's own environment as the query
// statement shows it: the name's ASCII letters upper-cased, at most 31
// characters of it compared; the first entry "NAME=..." gives the rest of
// the entry (at most 255 characters); "" when there is none.
std::string OwnVariable(Session& s, std::string_view name);

}  // namespace vesk

#endif  // VESK_LANG_ACTIONS_H_
