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
//
// The length limit counts the characters the automaton accepts on its way
// to the longest match, so an unclosed quote counts up to the line feed or
// end that stops it, although only the quote itself becomes the token.
#include "lang/scanner.h"

#include <array>

#include "core/session.h"
#include "functions/function_table.h"

namespace vesk {

namespace {

enum CharClass : uint8_t { kEndChar, kBlank, kLineFeed, kOperator, kWordChar };

constexpr std::array<CharClass, 256> MakeClasses() {
  std::array<CharClass, 256> classes{};
  for (auto& c : classes) c = kWordChar;
  classes[0] = kEndChar;
  classes[' '] = kBlank;
  classes['\t'] = kBlank;
  classes['\n'] = kLineFeed;
  for (unsigned char c : std::string_view("!%'()*+,-/<=>^")) classes[c] = kOperator;
  return classes;
}

constexpr std::array<CharClass, 256> kClasses = MakeClasses();

// Comments and quoted texts run at most to the end of the line.
bool EndsLine(unsigned char c) { return c == 0 || c == '\n'; }

// Rules 4 to 19: the operator words, recognised in lower case only.
int OperatorWord(std::string_view w) {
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

Scanner::Scanner(Session& s, TextPool& texts)
    : s_(s), texts_(texts), text_(s.statementText) {}

int Scanner::Next(int* value) {
  int token = TryNext(value);
  if (token == kTokenOverflow) s_.messages.AbortOnScreen("yylex: buffer overflow", 1);
  return token;
}


int Scanner::Lex(int* value) {
  const char* text = text_.data();
  size_t at = position_;
  for (;;) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    CharClass k = kClasses[c];
    // Words first, then blanks and operators: the common tokens.
    if (k == kWordChar) {
      if (c == '#' && atStart_) {
        // A comment runs to the line feed or the end, both excluded.
        size_t end = at + 1;
        while (!EndsLine(static_cast<unsigned char>(text[end]))) ++end;
        if (TooLong(end - at)) return kTokenOverflow;
        at = end;
        atStart_ = false;
        continue;
      }
      if (c == ':' && text[at + 1] == '=') {
        position_ = at + 2;
        atStart_ = false;
        return kTokenAssign;
      }
      size_t end = at + 1;
      while (kClasses[static_cast<unsigned char>(text[end])] == kWordChar) ++end;
      if (TooLong(end - at)) return kTokenOverflow;
      position_ = end;
      return Word(std::string_view(text + at, end - at), value);
    }
    if (k == kBlank) {
      size_t end = at + 1;
      while (kClasses[static_cast<unsigned char>(text[end])] == kBlank) ++end;
      if (TooLong(end - at)) return kTokenOverflow;
      at = end;
      atStart_ = false;
      continue;
    }
    if (k == kOperator) {
      atStart_ = false;
      position_ = at;
      if (c == '\'') return Quote(value);
      unsigned char next = static_cast<unsigned char>(text[at + 1]);
      position_ = at + 1;
      if (c == '*' && next == '*') {
        position_ = at + 2;
        return '^';
      }
      if (c == '!' && next == '=') {
        position_ = at + 2;
        return kTokenNe;
      }
      if (c == '=' && next == '=') position_ = at + 2;
      return c;
    }
    // The end or a line feed.
    position_ = at + 1;
    atStart_ = true;
    return k == kEndChar ? kTokenEnd : kTokenLineFeed;
  }
}

int Scanner::Word(std::string_view word, int* value) {
  bool start = atStart_;
  atStart_ = false;
  // Operator words are lower-case words and function names are letters
  // only, so numbers and other words skip both look-ups.
  unsigned char first = static_cast<unsigned char>(word[0]);
  if (first >= 'a' && first <= 'z') {
    if (int op = OperatorWord(word)) return op;
  }
  // The first word of a statement is its target, never a function.
  if (!start && ((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) {
    if (int code = FindFunction(word)) {
      *value = code;
      return kTokenFunction;
    }
  }
  *value = texts_.AddView(word);
  return kTokenText;
}

int Scanner::Quote(int* value) {
  size_t end = position_ + 1;
  while (At(end) != '\'' && !EndsLine(At(end))) ++end;
  if (At(end) == '\'') {
    if (TooLong(end + 1 - position_)) return kTokenOverflow;
    *value = texts_.AddView(text_.substr(position_ + 1, end - position_ - 1));
    position_ = end + 1;
    return kTokenText;
  }
  // No closing quote on the statement: the quote alone is the token.
  if (TooLong(end - position_)) return kTokenOverflow;
  ++position_;
  return '\'';
}

}  // namespace vesk
