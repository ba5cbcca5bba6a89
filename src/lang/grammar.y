/* The statement grammar.  Bison turns it into an LALR(1) automaton that
 * evaluates while it parses: each rule's action runs the moment the rule is
 * recognised (lang/actions.h), so operands are evaluated left to right, an
 * operation when the token after its right operand shows that nothing binds
 * tighter, a function call when its ")" (or, without an argument list, the
 * next token) has been read, and the statement rules only at the end of the
 * text.
 *
 * Default reductions are taken without a look-ahead only in states whose one
 * possible move is that reduction; every other state reduces only on the
 * look-aheads that can follow, so a syntax error is reported at the token
 * where it becomes certain and no earlier action is undone.  After the error
 * the only recovery is `statement: error`, which ends the statement: one
 * "syntax error" per statement at most. */

%require "3.0"
%define api.pure full
%define api.prefix {vsk}
%define api.token.prefix {TOK_}
%define api.value.type {int}
%define lr.default-reduction consistent
%define parse.error simple

%parse-param {vesk::RuleActions& act}
%lex-param {vesk::RuleActions& act}

%code requires {
#include "lang/actions.h"
}

%code {
#include "core/session.h"
#include "lang/fast_parser.h"
#include "lang/parser.h"

// The stacks hold at most 1024 entries.  The parser finds its stacks full
// when the last slot has been taken, so one slot more makes the push onto
// 1024 held entries the one that fails.
#define YYINITDEPTH 1025
#define YYMAXDEPTH 1025

namespace {

int vsklex(int* value, vesk::RuleActions& act) { return act.Lex(value); }

void vskerror(vesk::RuleActions& act, const char* message) { act.Error(message); }

}  // namespace
}

/* Token codes as the scanner returns them (lang/scanner.h). */
%token TEXT 257 FUNCTION 258 ASSIGN 259
%token AND 260 OR 261 NAND 262 NOR 263 XOR 264
%token NE 265 LE 266 GE 267 DIV 268 NOT 271

/* Precedence of the binary operators, lowest first; all are left-
 * associative.  Power shares the level of multiplication.
 *
 *   1  AND OR NAND NOR XOR
 *   2  "=" "<" ">" NE LE GE
 *   3  "+" "-"
 *   4  "*" "/" "%" "^" DIV
 *
 * Levels 1 to 3 are declared left-associative.  Level 4 and the prefix
 * operators "-" and NOT, which bind tightest, are written into the grammar:
 * their right operand is a `prefix`, so the state that reduces one of them
 * has no other move and the operation runs as soon as its operand is
 * complete, before the next token is read.  A level 1 to 3 operation waits for the token after its
 * right operand, which decides whether something binding tighter follows. */
%left AND OR NAND NOR XOR
%left '=' '<' '>' NE LE GE
%left '+' '-'
%precedence '*' '/' '%' '^' DIV

%start statement

%%

statement
  : %empty
  | TEXT assignop expr       { act.Assign($1, $3); YYACCEPT; }
  | TEXT assignop            { act.Delete($1); YYACCEPT; }
  | TEXT                     { act.Query($1); YYACCEPT; }
  | error                    { YYACCEPT; }
  ;

assignop
  : ASSIGN
  | '='
  ;

expr
  : expr AND expr            { $$ = act.Operate(vesk::kTokenAnd, $1, $3); }
  | expr OR expr             { $$ = act.Operate(vesk::kTokenOr, $1, $3); }
  | expr NAND expr           { $$ = act.Operate(vesk::kTokenNand, $1, $3); }
  | expr NOR expr            { $$ = act.Operate(vesk::kTokenNor, $1, $3); }
  | expr XOR expr            { $$ = act.Operate(vesk::kTokenXor, $1, $3); }
  | expr '=' expr            { $$ = act.Operate('=', $1, $3); }
  | expr '<' expr            { $$ = act.Operate('<', $1, $3); }
  | expr '>' expr            { $$ = act.Operate('>', $1, $3); }
  | expr NE expr             { $$ = act.Operate(vesk::kTokenNe, $1, $3); }
  | expr LE expr             { $$ = act.Operate(vesk::kTokenLe, $1, $3); }
  | expr GE expr             { $$ = act.Operate(vesk::kTokenGe, $1, $3); }
  | expr '+' expr            { $$ = act.Operate('+', $1, $3); }
  | expr '-' expr            { $$ = act.Operate('-', $1, $3); }
  | expr '*' prefix          { $$ = act.Operate('*', $1, $3); }
  | expr '/' prefix          { $$ = act.Operate('/', $1, $3); }
  | expr '%' prefix          { $$ = act.Operate('%', $1, $3); }
  | expr '^' prefix          { $$ = act.Operate('^', $1, $3); }
  | expr DIV prefix          { $$ = act.Operate(vesk::kTokenDiv, $1, $3); }
  | prefix
  ;

/* An operand, or a prefix operator with the shortest complete operand
 * that follows it. */
prefix
  : NOT prefix               { $$ = act.Not($2); }
  | '-' prefix               { $$ = act.Negate($2); }
  | TEXT
  | TEXT TEXT                { $$ = act.Join($1, $2); }
  | '(' expr ')'             { $$ = $2; }
  | FUNCTION arguments       { $$ = act.Call($1, $2); }
  ;

/* The values of `arguments` and `arglist` are numbers of arguments: a call
 * takes the ones its own list pushed. */
arguments
  : %empty                   { $$ = 0; }
  | '(' arglist ')'          { $$ = $2; }
  ;

arglist
  : arg                      { act.Push($1); $$ = 1; }
  | arglist ',' arg          { act.Push($3); $$ = $1 + 1; }
  ;

arg
  : %empty                   { $$ = act.EmptyText(); }
  | expr
  ;

%%

// The generated parser renames yyparse; the program's entry keeps the name.
#undef yyparse

namespace vesk {

int ParseWithTables(Session& s) {
  RuleActions act(s);
  // 0 accepted (also after a syntax error), 1 aborted on a full stack.
  return ::vskparse(act) == 0 ? 0 : 1;
}

int yyparse(Session& s) {
  int result = ParseWellFormed(s) ? 0 : ParseWithTables(s);
  // Arguments pushed as pieces of the statement (only a syntax error leaves
  // any) must not outlive its text.
  s.arguments.OwnTexts();
  return result;
}

}  // namespace vesk
