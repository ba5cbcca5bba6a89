// The parser's fast path for well-formed statements, taken before the
// table-driven parser (lang/grammar.y).
//
// The table-driven parser decides when each rule's action runs relative to
// the tokens it reads, and so where a syntax error stops the evaluation.
// For a statement without an error every parser of the grammar runs the
// same actions in the same order: the postfix order of the operations.
// The fast path therefore reads the whole statement first, writing its
// actions down without running any; only a statement that is well formed
// throughout then has them run.  Everything else (a syntax error, a token
// too long for the scanner, more tokens than a statement line holds) is
// left to the table-driven parser, which starts again from the statement's
// first character, so errors keep their exact place and messages.
#ifndef VESK_LANG_FAST_PARSER_H_
#define VESK_LANG_FAST_PARSER_H_

namespace vesk {

struct Session;

// Evaluates s.statementText when it is well formed and answers true; false,
// having done nothing at all, when it is not.
bool ParseWellFormed(Session& s);

}  // namespace vesk

#endif  // VESK_LANG_FAST_PARSER_H_
