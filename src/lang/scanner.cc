// The scanner is a longest-match scanner over 25 rules in priority order:
//
//    1 "#..." at statement start (comment)   13 "=="  -> "="
//    2 ":="   -> ASSIGN                       14 "ne"  -> NE
//    3 "**"   -> "^"                          15 "eq"  -> "="
//    4-11 div mod and or nand nor xor not     16-19 lt gt le ge
//   12 "!="   -> NE                           20 word at statement start -> TEXT
//   21 word   -> FUNCTION or TEXT             22 'quoted' -> TEXT
//   23 blanks (skipped)                       24 one operator character
//   25 line feed
//
// Rather than run the rules as a table-driven automaton, it looks at the
// first character and takes the one match that the automaton would settle
// on.  The character classes make that easy: every character is the end
// (code 0), a blank, a line feed, one of 14 operator characters or a word
// character, and the operator words are all word characters, so a word is
// always the longest match among the word rules and an operator word wins
// only when the whole word is one (the lower rule number breaks the tie).
// One call skips at most one comment or one run of blanks before its token:
// a run of blanks ends at something else, and a comment, which only the
// statement start allows, at a line feed or the end.
//
// A word that reads as a number up to an "e" takes a sign and the digits
// after it as its exponent ("3.5e-3", "1E+5"); "e - 3", "abc-3" and
// "x3e-2" stay three tokens.
//
// The length limit counts the characters the automaton accepts on its way
// to the longest match, so an unclosed quote counts up to the line feed or
// end that stops it, although only the quote itself becomes the token.
// Comments have no limit: they are skipped, whatever their length.
#include "lang/scanner.h"

#include <array>
#include <cstdint>

#include "core/session.h"
#include "functions/function_table.h"

namespace vesk {

namespace {

// What a character can begin.  The word characters come last, from
// kColonChar on, and the ones from kWordChar on begin nothing but a word.
enum CharClass : uint8_t {
  kEndChar,       // code 0
  kLineFeedChar,
  kBlankChar,     // space or tab
  kOperatorChar,  // an operator character that is always a token of its own
  kStarChar,      // "*", or "**"
  kBangChar,      // "!", or "!="
  kEqualsChar,    // "=", or "=="
  kQuoteChar,
  kColonChar,     // a word, or ":="
  kHashChar,      // a word, or a comment at the statement start
  kWordChar,      // a word that is neither an operator word nor a name
  kCapitalChar,   // a word that may name a function
  kSmallChar,     // a word that may be an operator word or name a function
};

constexpr std::array<CharClass, 256> MakeClasses() {
  std::array<CharClass, 256> classes{};
  for (auto& c : classes) c = kWordChar;
  classes[0] = kEndChar;
  classes['\n'] = kLineFeedChar;
  classes[' '] = kBlankChar;
  classes['\t'] = kBlankChar;
  for (unsigned char c : std::string_view("%()+,-/<>^")) classes[c] = kOperatorChar;
  classes['*'] = kStarChar;
  classes['!'] = kBangChar;
  classes['='] = kEqualsChar;
  classes['\''] = kQuoteChar;
  classes[':'] = kColonChar;
  classes['#'] = kHashChar;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kCapitalChar;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kSmallChar;
  return classes;
}

constexpr std::array<CharClass, 256> kClasses = MakeClasses();

bool IsDigitChar(unsigned char c) { return c >= '0' && c <= '9'; }

// Comments and quoted texts run at most to the end of the line.
bool EndsLine(unsigned char c) { return c == 0 || c == '\n'; }

// Rules 4 to 19: the operator words, recognised in lower case only.
[[gnu::always_inline]] inline int MatchOperatorWord(std::string_view w) {
  if (w.size() == 2) {
    if (w == "or") return kTokenOr;
    if (w == "ne") return kTokenNe;
    if (w == "eq") return '=';
    if (w == "lt") return '<';
    if (w == "gt") return '>';
    if (w == "le") return kTokenLe;
    if (w == "ge") return kTokenGe;
  } else if (w.size() == 3) {
    if (w == "div") return kTokenDiv;
    if (w == "mod") return '%';
    if (w == "and") return kTokenAnd;
    if (w == "nor") return kTokenNor;
    if (w == "xor") return kTokenXor;
    if (w == "not") return kTokenNot;
  } else if (w == "nand") {
    return kTokenNand;
  }
  return 0;
}

}  // namespace

int OperatorWord(std::string_view word) { return MatchOperatorWord(word); }

Scanner::Scanner(Session& s, TextPool& texts)
    : s_(s), texts_(texts), text_(s.statementText) {}

int Scanner::Next(int* value) {
  int token = TryNext(value);
  if (token == kTokenOverflow) s_.messages.AbortOnScreen("yylex: buffer overflow", 1);
  return token;
}

int Scanner::TryNext(int* value) {
  size_t at = position_;
  CharClass k = kClasses[At(at)];
  if (k == kBlankChar) {
    // Rule 23: a run of blanks is skipped.
    size_t end = at + 1;
    while (kClasses[At(end)] == kBlankChar) ++end;
    if (TooLong(end - at)) return kTokenOverflow;
    at = end;
    k = kClasses[At(at)];
  }
  // Words are the commonest tokens, then single operator characters: both
  // skip the switch.
  if (k == kOperatorChar) {
    position_ = at + 1;
    return At(at);
  }
  if (k < kWordChar) {
    switch (k) {
      case kEndChar:
        // The end stays where it is: every later call finds it again.
        position_ = at;
        ended_ = true;
        return kTokenEnd;
      case kLineFeedChar:
        position_ = at + 1;
        return kTokenLineFeed;
      case kStarChar:
        if (At(at + 1) == '*') {
          position_ = at + 2;
          return '^';
        }
        position_ = at + 1;
        return '*';
      case kBangChar:
        if (At(at + 1) == '=') {
          position_ = at + 2;
          return kTokenNe;
        }
        position_ = at + 1;
        return '!';
      case kEqualsChar:
        position_ = At(at + 1) == '=' ? at + 2 : at + 1;
        return '=';
      case kQuoteChar:
        return Quote(at, value);
      case kColonChar:
        if (At(at + 1) == '=') {
          position_ = at + 2;
          return kTokenAssign;
        }
        break;  // a word
      case kHashChar:
        if (StartsLine(at)) return Comment(at, value);
        break;  // a word
      default:  // blanks and single operators were taken above
        break;
    }
  }
  size_t end = at + 1;
  while (kClasses[At(end)] >= kColonChar) ++end;
  if (TooLong(end - at)) return kTokenOverflow;
  position_ = end;
  std::string_view word(text_.data() + at, end - at);
  // Operator words are lower-case words and function names are letters
  // only, so numbers and other words skip both look-ups.
  if (k >= kCapitalChar) {
    if (k == kSmallChar) {
      if (int op = MatchOperatorWord(word)) return op;
    }
    // The first word of a statement is its target, never a function.
    if (!StartsLine(at)) return NameOrText(word, value);
  }
  // Numbers begin with a digit or a point, words with a letter, so only a
  // plain word can be a number with a signed exponent ("3.5e-3").
  if (k == kWordChar && (At(end) == '-' || At(end) == '+')) return SignedNumber(at, end, value);
  return Text(word, value);
}

int Scanner::SignedNumber(size_t at, size_t end, int* value) {
  end = SignedExponentEnd(at, end);
  if (TooLong(end - at)) return kTokenOverflow;
  position_ = end;
  return Text(std::string_view(text_.data() + at, end - at), value);
}

size_t Scanner::SignedExponentEnd(size_t at, size_t end) const {
  if ((At(end - 1) | 0x20) != 'e' || !IsDigitChar(At(end + 1))) return end;
  // The word before the sign must read as a number so far: digits with at
  // most one point among them, then the "e".
  bool digits = false;
  bool point = false;
  for (size_t i = at; i + 1 < end; ++i) {
    unsigned char c = At(i);
    if (IsDigitChar(c)) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return end;
    }
  }
  if (!digits) return end;
  end += 2;
  while (kClasses[At(end)] >= kColonChar) ++end;
  return end;
}

int Scanner::Text(std::string_view text, int* value) {
  *value = texts_.AddView(text);
  return kTokenText;
}

int Scanner::NameOrText(std::string_view word, int* value) {
  if (int code = FindFunction(word)) {
    *value = code;
    return kTokenFunction;
  }
  return Text(word, value);
}

int Scanner::Quote(size_t at, int* value) {
  size_t end = at + 1;
  while (At(end) != '\'' && !EndsLine(At(end))) ++end;
  if (At(end) == '\'') {
    if (TooLong(end + 1 - at)) return kTokenOverflow;
    position_ = end + 1;
    return Text(std::string_view(text_.data() + at + 1, end - at - 1), value);
  }
  // No closing quote on the statement: the quote alone is the token.
  if (TooLong(end - at)) return kTokenOverflow;
  position_ = at + 1;
  return '\'';
}

int Scanner::Comment(size_t at, int* value) {
  // A comment runs to the line feed or the end, both excluded.  It is
  // skipped whatever its length: nothing of it is kept.
  size_t end = at + 1;
  while (!EndsLine(At(end))) ++end;
  position_ = end;
  return TryNext(value);
}

}  // namespace vesk
