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

struct CaseTables {
  std::array<char, 256> upper;
  std::array<char, 256> lower;
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t{};
  for (int c = 0; c < 256; ++c) {
    t.upper[c] = static_cast<char>(c);
    t.lower[c] = static_cast<char>(c);
  }
  for (int c = 'a'; c <= 'z'; ++c) {
    t.upper[c] = static_cast<char>(c - 32);
    t.lower[c - 32] = static_cast<char>(c);
  }
  for (const auto& pair : kAccentedPairs) {
    t.upper[pair[1]] = static_cast<char>(pair[0]);
    t.lower[pair[0]] = static_cast<char>(pair[1]);
  }
  return t;
}

// Built by the compiler: no start-up cost.
constexpr CaseTables kCase = MakeCaseTables();

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool InSet(CharSet set, char c) { return set.find(c) != CharSet::npos; }

constexpr std::array<char, 255> MakeAllCharacters() {
  std::array<char, 255> all{};
  for (int i = 0; i < 255; ++i) all[i] = static_cast<char>(i + 1);
  return all;
}
constexpr std::array<char, 255> kAllCharacters = MakeAllCharacters();

}  // namespace

char ToUpperChar(char c) { return kCase.upper[Byte(c)]; }
char ToLowerChar(char c) { return kCase.lower[Byte(c)]; }
char SwapCaseChar(char c) {
  char up = ToUpperChar(c);
  return up != c ? up : ToLowerChar(c);
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpperChar(c);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToLowerChar(c);
  return out;
}

std::string SwapCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = SwapCaseChar(c);
  return out;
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
                  std::string* text) {
  if (pattern.empty()) return;
  size_t p = text->find(pattern);
  if (p == std::string::npos) return;
  text->replace(p, pattern.size(), replacement);
  CutText(text);
}

void ReplaceAll(std::string_view pattern, std::string_view replacement,
                std::string* text) {
  if (pattern.empty()) return;
  size_t start = 0;  // 0-based; the scan never looks before it again
  while (start + pattern.size() <= text->size()) {
    size_t q = text->find(pattern, start);
    if (q == std::string::npos) return;
    text->replace(q, pattern.size(), replacement);
    CutText(text);
    start = q + replacement.size();
  }
}

std::string ExpandTabs(std::string_view text, int width) {
  if (width < 1) width = 1;
  std::string out;
  size_t j = 0;  // output column of the last character placed
  for (char c : text) {
    ++j;
    if (c == '\t') {
      size_t stop = static_cast<size_t>(width) * ((j - 1) / width) + width;
      if (stop > kLimit) stop = kLimit;
      if (j > kLimit) break;
      out.append(stop - j + 1, ' ');
      j = stop;
    } else {
      if (j > kLimit) break;
      out.push_back(c);
    }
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
