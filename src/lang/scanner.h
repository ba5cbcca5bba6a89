// The statement scanner yylex: turns StatementText into the tokens of the
// expression language, one per call.
#ifndef VESK_LANG_SCANNER_H_
#define VESK_LANG_SCANNER_H_

#include <cstddef>
#include <string_view>

#include "core/text_pool.h"

namespace vesk {

struct Session;

// Token codes as the parser sees them.  Single-character tokens use the
// character's code ("+" is 43); 256 is the parser's `error`.
enum Token : int {
  kTokenEnd = 0,
  kTokenLineFeed = 10,
  kTokenText = 257,      // TEXT: a word, number, path or quoted text
  kTokenFunction = 258,  // FUNCTION: a word naming an intrinsic function
  kTokenAssign = 259,    // ASSIGN ":="
  kTokenAnd = 260,
  kTokenOr = 261,
  kTokenNand = 262,
  kTokenNor = 263,
  kTokenXor = 264,
  kTokenNe = 265,  // "!=" or "ne"
  kTokenLe = 266,
  kTokenGe = 267,
  kTokenDiv = 268,
  kTokenNot = 271,
  // Not a token: what TryNext answers for a token over kMaxTokenLength.
  kTokenOverflow = -1,
};

// The longest token the scanner can hold; a word, quoted text or run of
// blanks one character longer ends the program.  A comment may be of any
// length.
inline constexpr size_t kMaxTokenLength = 253;

// Rules 4 to 19: the token of an operator word ("and", "mod", "ne"), which
// counts in lower case only; 0 for every other word.
int OperatorWord(std::string_view word);

class Scanner {
 public:
  // Scans s.statementText from its start, in the statement-start line state.
  // TEXT values go into `texts` as views of the statement, which stays
  // unchanged until the pool is reset.
  Scanner(Session& s, TextPool& texts);

  // yylex: the next token code.  For TEXT, *value receives the handle of
  // the token's text in the pool; for FUNCTION, the function code (from 1);
  // for other tokens *value is left alone.  After the end of the text every
  // call answers 0.  A token longer than kMaxTokenLength writes
  // "yylex: buffer overflow" on the screen and ends the program with 1.
  int Next(int* value);
  // Next without the side effect: a token over kMaxTokenLength answers
  // kTokenOverflow and nothing is written.
  int TryNext(int* value);

  // Characters consumed so far (ScanPosition).
  size_t Position() const { return position_ + (ended_ ? 1 : 0); }
  // Whether the next token begins in the statement-start line state.
  bool AtStatementStart() const { return ended_ || StartsLine(position_); }

 private:
  // The line state of a token that begins at `at`, after any blanks: the
  // statement start is the beginning of the text and the place after a line
  // feed.  Every other token ends in the inside state, and a line feed is
  // always a token of its own, so the text itself holds the state.
  bool StartsLine(size_t at) const { return at == 0 || text_[at - 1] == '\n'; }
  // A word that is no operator word, not at the statement start: rule 21.
  // Out of line, so that the other tokens save no registers for the call
  // of FindFunction.
  [[gnu::noinline]] int NameOrText(std::string_view word, int* value);
  // A quoted text or a lone quote at `at`, rule 22 or 24.
  int Quote(size_t at, int* value);
  // A word at `at` that stops at a sign at `end`: a TEXT token that takes
  // the sign and the digits after it as its exponent when the word reads as
  // a number up to an "e" and a digit follows the sign ("3.5e-3"), else
  // the word alone.  Out of line: few words stop at a sign.
  [[gnu::noinline]] int SignedNumber(size_t at, size_t end, int* value);
  // Where such a word ends.
  size_t SignedExponentEnd(size_t at, size_t end) const;
  // A comment at `at`, skipped; then the line feed or end that follows it.
  int Comment(size_t at, int* value);
  // A TEXT token: the text goes into the pool.
  int Text(std::string_view text, int* value);
  // Whether a token's match runs over kMaxTokenLength.
  static bool TooLong(size_t length) { return length > kMaxTokenLength; }
  // The character at i, for i up to the text's end.  The text is a
  // std::string, so a 0 stands after its last character; every scan stops
  // at the first 0, so no index goes beyond it.
  unsigned char At(size_t i) const { return static_cast<unsigned char>(text_.data()[i]); }

  Session& s_;
  TextPool& texts_;
  std::string_view text_;
  // Where the next token's match begins.  The end is not consumed, so that
  // every call after it finds the end again.
  size_t position_ = 0;
  // Whether the end was answered; only Position and AtStatementStart look.
  bool ended_ = false;
};

}  // namespace vesk

#endif  // VESK_LANG_SCANNER_H_
