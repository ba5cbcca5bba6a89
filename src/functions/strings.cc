// The string functions: character codes, substrings, insertion and
// deletion, searching, case, quoting, replacement and words.
//
// Positions and counts arrive as 32-bit integer readings.  Texts never
// exceed 255 characters, so every position or count beyond 255 behaves as
// one beyond the end of the text; ClampToText makes that explicit instead
// of cutting the number to 16 bits, which would turn 65536 into 0 and
// 32768 into a negative count.
//
// Positions, lengths and counts are in characters of the code page
// (charset.h): bytes under code page 437, UTF-8 sequences under UTF-8.  The
// functions find byte offsets with CharOffset and never cut a character;
// CHR and ORD translate between code page 437 codes and characters.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"
#include "functions/function_table.h"
#include "platform/charset.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

// Any position or count above the longest text behaves as 256.
size_t ClampToText(int32_t n) {
  return n > static_cast<int32_t>(kMaxText) ? kMaxText + 1 : static_cast<size_t>(n);
}

bool IsWordSeparator(char c) { return c == ' ' || c == '\t'; }

// Calls `visit` with each word of the text in order until it returns false.
template <typename Visit>
void ForEachWord(std::string_view text, Visit visit) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsWordSeparator(text[i])) ++i;
    if (i == text.size()) return;
    size_t start = i;
    while (i < text.size() && !IsWordSeparator(text[i])) ++i;
    if (!visit(text.substr(start, i - start))) return;
  }
}

int32_t WordCount(std::string_view text) {
  int32_t count = 0;
  ForEachWord(text, [&count](std::string_view) {
    ++count;
    return true;
  });
  return count;
}

// The n-th word (from 1); "" when the text has fewer words.
std::string NthWord(std::string_view text, size_t n) {
  std::string word;
  size_t seen = 0;
  ForEachWord(text, [&](std::string_view w) {
    if (++seen < n) return true;
    word.assign(w);
    return false;
  });
  return word;
}

// 1-based character position of the first occurrence of `pattern`; 0 when
// it does not occur or is empty.
int32_t FindText(std::string_view text, std::string_view pattern, CodePage cp) {
  size_t p = FindChars(text, pattern, 0, cp);
  if (p == std::string_view::npos) return 0;
  return static_cast<int32_t>(CharCount(text.substr(0, p), cp) + 1);
}

std::string Chr(const Argument& n, CodePage cp) {
  if (n.intValue < 0 || n.realValue.value() > 255) return "?";
  return std::string(Cp437Char(static_cast<uint8_t>(static_cast<uint32_t>(n.intValue) % 256), cp));
}

// The code page 437 code of the first character; "?" for a character that
// has none (under UTF-8 one outside code page 437, or a stray byte).
std::string Ord(std::string_view text, CodePage cp) {
  // A lone empty argument counts as none and is refused before this.
  if (text.empty()) return "?";
  int code = Cp437Code(text, 0, cp);
  return code < 0 ? "?" : FormatInteger(code);
}

// Both sides: the first (LEFT) or last (RIGHT) n characters.
std::string Side(const Argument& text, const Argument& count, bool fromLeft, CodePage cp) {
  if (count.intValue < 0) return "?";
  size_t n = ClampToText(count.intValue);
  std::string_view s = text.text;
  if (fromLeft) return std::string(s.substr(0, CharOffset(s, n, cp)));
  size_t length = CharCount(s, cp);
  if (n >= length) return std::string(s);
  return std::string(s.substr(CharOffset(s, length - n, cp)));
}

// COPY and DELETE: positions start at 1, counts from 0.
std::string CopyOrDelete(const Argument& text, const Argument& index, const Argument& count,
                         bool copy, CodePage cp) {
  if (index.intValue < 1 || count.intValue < 0) return "?";
  std::string s(text.text);
  size_t from = CharOffset(s, ClampToText(index.intValue) - 1, cp);
  if (from >= s.size()) return copy ? std::string() : s;
  // `from` begins a character, so the rest is counted on its own.
  size_t n = CharOffset(std::string_view(s).substr(from), ClampToText(count.intValue), cp);
  return copy ? s.substr(from, n) : s.erase(from, n);
}

std::string Concat(const ArgumentStack& arguments, CodePage cp) {
  std::string joined;
  for (int i = 1; i <= arguments.Count() && joined.size() < kMaxText; ++i)
    joined.append(arguments.Text(i));
  CutText(&joined, cp);
  return joined;
}

std::string Words(const ArgumentStack& arguments) {
  int32_t total = 0;
  for (int i = 1; i <= arguments.Count(); ++i) total += WordCount(arguments.Text(i));
  return FormatInteger(total);
}

std::string Quote(std::string s, CodePage cp) {
  ReplaceAll("'", "''", &s, cp);
  std::string quoted = "'" + s + "'";
  CutText(&quoted, cp);
  return quoted;
}

// The outer quotes go first: undoubling first would pair an outer quote
// with a doubled one inside, so that UNQUOTE(QUOTE("'")) lost the quote.
std::string Unquote(std::string s, CodePage cp) {
  if (!s.empty() && s.front() == '\'') s.erase(0, 1);
  if (!s.empty() && s.back() == '\'') s.pop_back();
  ReplaceAll("''", "'", &s, cp);
  return s;
}

std::string Replace(const Argument& pattern, const Argument& replacement, const Argument& text,
                    bool all, CodePage cp) {
  std::string s(text.text);
  if (all) {
    ReplaceAll(pattern.text, replacement.text, &s, cp);
  } else {
    ReplaceFirst(pattern.text, replacement.text, &s, cp);
  }
  return s;
}

}  // namespace

std::string EvaluateLength(Session& s, int) {
  if (s.arguments.Count() == 0) return "0";
  return FormatInteger(static_cast<int32_t>(CharCount(s.arguments.Text(1), s.codePage)));
}

std::string EvaluateUpperCase(Session& s, int) {
  if (s.arguments.Count() == 0) return std::string();
  return UpperCase(s.arguments.Text(1), s.codePage);
}

std::string EvaluateStrings(Session& s, int code) {
  const Argument& last = s.argFromEnd[0];
  const Argument& second = s.argFromEnd[1];  // of two or three arguments
  const Argument& third = s.argFromEnd[2];   // first of three
  bool none = s.arguments.Count() == 0;
  CodePage cp = s.codePage;
  switch (code) {
    case kChr: case kChar: return Chr(last, cp);
    case kOrd: case kAsc: return Ord(last.text, cp);
    case kLeft: case kLeftstr: return Side(second, last, true, cp);
    case kRight: case kRightstr: return Side(second, last, false, cp);
    case kCopy: case kMid: return CopyOrDelete(third, second, last, true, cp);
    case kDelete: return CopyOrDelete(third, second, last, false, cp);
    case kConcat: return Concat(s.arguments, cp);
    case kInstr: return FormatInteger(FindText(second.text, last.text, cp));
    case kPos: return FormatInteger(FindText(last.text, second.text, cp));
    case kLocase: case kLower: return none ? "" : LowerCase(last.text, cp);
    case kSubst: case kSubstone: return Replace(third, second, last, false, cp);
    case kSubstall: case kSuball: return Replace(third, second, last, true, cp);
    case kQuote: return none ? "'" : Quote(std::string(last.text), cp);
    case kUnquote: return none ? "" : Unquote(std::string(last.text), cp);
    case kWords: case kCount: return Words(s.arguments);
    case kNth: case kPick:
      return second.intValue < 1 ? "" : NthWord(last.text, ClampToText(second.intValue));
    default: break;
  }
  UnknownFunctionCode(s);
}

}  // namespace vesk
