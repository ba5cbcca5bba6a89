// The parser: parses one statement of StatementText and evaluates it while
// parsing (there is no syntax tree).  Each recognised rule runs its action
// at once; the statement rules hand the result to the assignment.
#ifndef VESK_LANG_PARSER_H_
#define VESK_LANG_PARSER_H_

namespace vesk {

struct Session;

// Parses and evaluates s.statementText from its start.  0 when the
// statement was accepted (also after a reported syntax error), 1 when the
// parse was aborted (stack overflow).
// Well-formed statements take the fast path (lang/fast_parser.h).
int yyparse(Session& s);

// The same with the table-driven parser alone, for every statement.
int ParseWithTables(Session& s);

}  // namespace vesk

#endif  // VESK_LANG_PARSER_H_
