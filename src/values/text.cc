#include "values/text.h"

#include <array>

namespace vesk {

namespace {

constexpr size_t kLimit = 255;

// Code page 437 letters with a case partner, capital first.
constexpr unsigned char kAccentedPairs[][2] = {
    {128, 135}, {154, 129}, {144, 130}, {142, 132},
    {143, 134}, {146, 145}, {153, 148}, {165, 164},
};

// The same pairs in UTF-8: all eight are U+00C0..U+00FF, written C3 xx,
// so only the second byte differs; capital first.
constexpr unsigned char kAccentedPairsUtf8[][2] = {
    {0x87, 0xA7}, {0x9C, 0xBC}, {0x89, 0xA9}, {0x84, 0xA4},
    {0x85, 0xA5}, {0x86, 0xA6}, {0x96, 0xB6}, {0x91, 0xB1},
};
constexpr unsigned char kUtf8AccentLead = 0xC3;

struct CaseTables {
  std::array<char, 256> upper;
  std::array<char, 256> lower;
};

constexpr CaseTables MakeCaseTables(const unsigned char (*pairs)[2], int pairCount) {
  CaseTables t{};
  for (int c = 0; c < 256; ++c) {
    t.upper[c] = static_cast<char>(c);
    t.lower[c] = static_cast<char>(c);
  }
  for (int c = 'a'; c <= 'z'; ++c) {
    t.upper[c] = static_cast<char>(c - 32);
    t.lower[c - 32] = static_cast<char>(c);
  }
  for (int i = 0; i < pairCount; ++i) {
    t.upper[pairs[i][1]] = static_cast<char>(pairs[i][0]);
    t.lower[pairs[i][0]] = static_cast<char>(pairs[i][1]);
  }
  return t;
}

// Built by the compiler: no start-up cost.  kCase437 maps single bytes
// under code page 437; under UTF-8, kCaseAscii maps single bytes and
// kCaseTrail the second byte of a C3 xx letter.
constexpr CaseTables kCase437 = MakeCaseTables(kAccentedPairs, 8);
constexpr CaseTables kCaseAscii = MakeCaseTables(nullptr, 0);
constexpr CaseTables kCaseTrail = MakeCaseTables(kAccentedPairsUtf8, 8);

const CaseTables& SingleByteCase(CodePage cp) {
  return cp == CodePage::k437 ? kCase437 : kCaseAscii;
}

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

enum class CaseChange { kUpper, kLower, kSwap };

template <CaseChange change>
inline char Change(const CaseTables& t, unsigned char c) {
  if constexpr (change == CaseChange::kUpper) {
    return t.upper[c];
  } else if constexpr (change == CaseChange::kLower) {
    return t.lower[c];
  } else {
    char up = t.upper[c];
    return up != static_cast<char>(c) ? up : t.lower[c];
  }
}

// From `in` to `out` (which may be the same place).  The first pass maps
// every byte with the single-byte table of the code page; under UTF-8 that
// leaves every byte from 128 on as it is, and only when the text holds such
// a byte does a second pass look for the accented letters.  A C3 lead byte
// followed by a continuation byte is always a whole two-byte character (C3
// is never a continuation byte itself), so they are found without decoding.
// Inlined: most texts are a few bytes, where the call would cost as much
// as the work.
template <CaseChange change>
[[gnu::always_inline]] inline void ChangeCaseInto(const char* in, size_t n, char* out, CodePage cp) {
  const CaseTables& single = SingleByteCase(cp);
  unsigned char seen = 0;  // every byte or-ed in: bit 7 tells of one from 128 on
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    seen |= c;
    out[i] = Change<change>(single, c);
  }
  if (cp == CodePage::k437 || seen < 0x80) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    unsigned char next = static_cast<unsigned char>(out[i + 1]);
    if (static_cast<unsigned char>(out[i]) == kUtf8AccentLead && (next & 0xC0) == 0x80) {
      out[i + 1] = Change<change>(kCaseTrail, next);
      ++i;
    }
  }
}

template <CaseChange change>
std::string ChangeCase(std::string_view text, CodePage cp) {
  if (text.size() < 16) {
    char buffer[16] = {};
    ChangeCaseInto<change>(text.data(), text.size(), buffer, cp);
    return ShortString(buffer, text.size());
  }
  std::string out(text);
  ChangeCaseInto<change>(out.data(), out.size(), out.data(), cp);
  return out;
}

bool InSet(CharSet set, char c) { return set.find(c) != CharSet::npos; }

constexpr std::array<char, 255> MakeAllCharacters() {
  std::array<char, 255> all{};
  for (int i = 0; i < 255; ++i) all[i] = static_cast<char>(i + 1);
  return all;
}
constexpr std::array<char, 255> kAllCharacters = MakeAllCharacters();

}  // namespace

char ToUpperChar(char c, CodePage cp) {
  return Change<CaseChange::kUpper>(SingleByteCase(cp), Byte(c));
}
const char* UpperCaseTable(CodePage cp) { return SingleByteCase(cp).upper.data(); }

int BytesUpperCasingTo(char c, CodePage cp, char out[2]) {
  // Every byte is its own upper case or that of its partner: the tables
  // hold only pairs.
  const CaseTables& t = SingleByteCase(cp);
  int n = 0;
  if (t.upper[Byte(c)] == c) out[n++] = c;
  char partner = t.lower[Byte(c)];
  if (partner != c && t.upper[Byte(partner)] == c) out[n++] = partner;
  return n;
}

char ToLowerChar(char c, CodePage cp) {
  return Change<CaseChange::kLower>(SingleByteCase(cp), Byte(c));
}
char SwapCaseChar(char c, CodePage cp) {
  return Change<CaseChange::kSwap>(SingleByteCase(cp), Byte(c));
}

std::string UpperCase(std::string_view text, CodePage cp) {
  return ChangeCase<CaseChange::kUpper>(text, cp);
}

void UpperCaseIntoByTable(std::string_view text, char* out, CodePage cp) {
  ChangeCaseInto<CaseChange::kUpper>(text.data(), text.size(), out, cp);
}

std::string LowerCase(std::string_view text, CodePage cp) {
  return ChangeCase<CaseChange::kLower>(text, cp);
}

std::string SwapCase(std::string_view text, CodePage cp) {
  return ChangeCase<CaseChange::kSwap>(text, cp);
}

std::string DeleteChars(std::string_view text, CharSet set) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!InSet(set, c)) out.push_back(c);
  return out;
}

std::string_view TrimLeftChars(std::string_view text, CharSet set) {
  size_t i = 0;
  while (i < text.size() && InSet(set, text[i])) ++i;
  return text.substr(i);
}

std::string_view TrimRightChars(std::string_view text, CharSet set) {
  size_t n = text.size();
  while (n > 0 && InSet(set, text[n - 1])) --n;
  return text.substr(0, n);
}

size_t FirstInSet(CharSet set, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (InSet(set, text[i])) return i + 1;
  return 0;
}

void ReplaceFirst(std::string_view pattern, std::string_view replacement,
                  std::string* text, CodePage cp) {
  size_t p = FindChars(*text, pattern, 0, cp);
  if (p == std::string::npos) return;
  text->replace(p, pattern.size(), replacement);
  CutText(text, cp);
}

void ReplaceAll(std::string_view pattern, std::string_view replacement,
                std::string* text, CodePage cp) {
  if (pattern.empty()) return;
  size_t start = 0;  // 0-based; the scan never looks before it again
  while (start + pattern.size() <= text->size()) {
    size_t q = FindChars(*text, pattern, start, cp);
    if (q == std::string::npos) return;
    text->replace(q, pattern.size(), replacement);
    CutText(text, cp);
    start = q + replacement.size();
  }
}

std::string ExpandTabs(std::string_view text, int width, CodePage cp) {
  if (width < 1) width = 1;
  // Without a tab every character keeps its column: only the cut remains.
  if (text.find('\t') == std::string_view::npos)
    return std::string(text.substr(0, CutPoint(text, kLimit, cp)));
  std::string out;
  size_t j = 0;  // output column of the last character placed
  for (size_t i = 0; i < text.size();) {
    size_t length = CharLength(text, i, cp);
    if (++j > kLimit) break;
    if (text[i] == '\t') {
      size_t stop = static_cast<size_t>(width) * ((j - 1) / width) + width;
      if (stop > kLimit) stop = kLimit;
      // Columns and bytes agree under code page 437; under UTF-8 the bytes
      // may reach the limit first.
      size_t blanks = stop - j + 1;
      if (out.size() + blanks > kLimit) blanks = kLimit - out.size();
      out.append(blanks, ' ');
      j = stop;
    } else {
      if (out.size() + length > kLimit) break;
      if (length == 1) {
        out.push_back(text[i]);
      } else {
        out.append(text.substr(i, length));
      }
    }
    i += length;
  }
  return out;
}

std::string VisibleText(std::string_view text) {
  std::string out;
  for (char ch : text) {
    int c = Byte(ch);
    std::string piece;
    if (c >= 128) {
      if (out.size() >= 252) break;  // "M-" only while 3 more fit after it
      piece = "M-";
      c -= 128;
    }
    if (c == 127) {
      piece += "^?";
    } else if (c < 32) {
      piece += '^';
      piece += static_cast<char>(c + 64);
    } else {
      piece += static_cast<char>(c);
    }
    if (out.size() + piece.size() > kLimit) break;
    out += piece;
  }
  return out;
}

std::string RepeatChar(char c, size_t count) { return std::string(count, c); }

std::string_view Blanks() {
  static constexpr std::array<char, 255> kBlanks = [] {
    std::array<char, 255> b{};
    for (char& c : b) c = ' ';
    return b;
  }();
  return {kBlanks.data(), kBlanks.size()};
}

std::string_view AllCharacters() {
  return {kAllCharacters.data(), kAllCharacters.size()};
}

}  // namespace vesk
