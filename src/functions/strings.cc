// The string functions: character codes, substrings, insertion and
// deletion, searching, case, quoting, replacement and words.
//
// Positions and counts arrive as 32-bit integer readings.  Texts never
// exceed 255 characters, so every position or count beyond 255 behaves as
// one beyond the end of the text; ClampToText makes that explicit instead
// of cutting the number to 16 bits, which would turn 65536 into 0 and
// 32768 into a negative count.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"
#include "functions/function_table.h"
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

// 1-based position of the first occurrence of `pattern`; 0 when it does not
// occur or is empty.
int32_t FindText(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  size_t p = text.find(pattern);
  return p == std::string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

std::string Chr(const Value& n) {
  if (n.intValue < 0 || n.realValue.value() > 255) return "?";
  return std::string(1, static_cast<char>(static_cast<uint32_t>(n.intValue) % 256));
}

// Both sides: the first (LEFT) or last (RIGHT) n characters.
std::string Side(const Value& text, const Value& count, bool fromLeft) {
  if (count.intValue < 0) return "?";
  size_t n = ClampToText(count.intValue);
  const std::string& s = text.text;
  if (n >= s.size()) return s;
  return fromLeft ? s.substr(0, n) : s.substr(s.size() - n);
}

// COPY and DELETE: positions start at 1, counts from 0.
std::string CopyOrDelete(const Value& text, const Value& index, const Value& count,
                         bool copy) {
  if (index.intValue < 1 || count.intValue < 0) return "?";
  size_t from = ClampToText(index.intValue) - 1;
  size_t n = ClampToText(count.intValue);
  std::string s = text.text;
  if (from >= s.size()) return copy ? std::string() : s;
  return copy ? s.substr(from, n) : s.erase(from, n);
}

std::string Concat(const ArgumentStack& arguments) {
  std::string joined;
  for (int i = 1; i <= arguments.Count() && joined.size() < kMaxText; ++i)
    joined.append(arguments.Text(i));
  CutText(&joined);
  return joined;
}

std::string Words(const ArgumentStack& arguments) {
  int32_t total = 0;
  for (int i = 1; i <= arguments.Count(); ++i) total += WordCount(arguments.Text(i));
  return FormatInteger(total);
}

std::string Quote(std::string s) {
  ReplaceAll("'", "''", &s);
  std::string quoted = "'" + s + "'";
  CutText(&quoted);
  return quoted;
}

// The outer quotes go first: undoubling first would pair an outer quote
// with a doubled one inside, so that UNQUOTE(QUOTE("'")) lost the quote.
std::string Unquote(std::string s) {
  if (!s.empty() && s.front() == '\'') s.erase(0, 1);
  if (!s.empty() && s.back() == '\'') s.pop_back();
  ReplaceAll("''", "'", &s);
  return s;
}

std::string Replace(const Value& pattern, const Value& replacement, const Value& text,
                    bool all) {
  std::string s = text.text;
  if (all) {
    ReplaceAll(pattern.text, replacement.text, &s);
  } else {
    ReplaceFirst(pattern.text, replacement.text, &s);
  }
  return s;
}

}  // namespace

std::string EvaluateStrings(Session& s, int code) {
  const Value& last = s.argFromEnd[0];
  const Value& second = s.argFromEnd[1];  // of two or three arguments
  const Value& third = s.argFromEnd[2];   // first of three
  bool none = s.arguments.Count() == 0;
  switch (code) {
    case kChr: case kChar: return Chr(last);
    case kOrd: case kAsc:
      // A lone empty argument counts as none and is refused before this.
      return last.text.empty() ? "?" : FormatInteger(static_cast<uint8_t>(last.text[0]));
    case kLen: case kLength:
      return none ? "0" : FormatInteger(static_cast<int32_t>(last.text.size()));
    case kLeft: case kLeftstr: return Side(second, last, true);
    case kRight: case kRightstr: return Side(second, last, false);
    case kCopy: case kMid: return CopyOrDelete(third, second, last, true);
    case kDelete: return CopyOrDelete(third, second, last, false);
    case kConcat: return Concat(s.arguments);
    case kInstr: return FormatInteger(FindText(second.text, last.text));
    case kPos: return FormatInteger(FindText(last.text, second.text));
    case kUpcase: case kUpper: return none ? "" : UpperCase(last.text);
    case kLocase: case kLower: return none ? "" : LowerCase(last.text);
    case kSubst: case kSubstone: return Replace(third, second, last, false);
    case kSubstall: case kSuball: return Replace(third, second, last, true);
    case kQuote: return none ? "'" : Quote(last.text);
    case kUnquote: return none ? "" : Unquote(last.text);
    case kWords: case kCount: return Words(s.arguments);
    case kNth: case kPick:
      return second.intValue < 1 ? "" : NthWord(last.text, ClampToText(second.intValue));
    default: break;
  }
  UnknownFunctionCode(s);
}

}  // namespace vesk
