// The parser's fast path for well-formed statements, taken before the
// table-driven parser (lang/grammar.y).
//
// The table-driven parser decides when each rule's action runs relative to
// the tokens it reads, and so where a syntax error stops the evaluation.
// For a statement without an error every parser of the grammar runs the
// same actions in the same order: the postfix order of the operations.
// The fast path therefore runs a statement's actions only where nothing
// they do can be seen before the statement has turned out well formed
// throughout, and otherwise writes them down first, to run them only then.
// Everything else (a syntax error, a token too long for the scanner, a text
// longer than a statement line) is left to the table-driven parser,
// which starts again from the statement's first character, so errors keep
// their exact place and messages.
#ifndef VESK_LANG_FAST_PARSER_H_
#define VESK_LANG_FAST_PARSER_H_

namespace vesk {

struct Session;

// Evaluates s.statementText when it is well formed and answers true; false,
// having done nothing that can be seen, when it is not.
bool ParseWellFormed(Session& s);

}  // namespace vesk

#endif  // VESK_LANG_FAST_PARSER_H_
