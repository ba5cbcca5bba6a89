#include "platform/dos_path.h"

// Where a character ends under UTF-8 is told by the text utilities' rules.
#include "platform/charset.h"

namespace vesk {

namespace {

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Splits a name at its last "."; "." and ".." are bases without extension.
void SplitAtLastDot(std::string_view name, std::string_view* base,
                    std::string_view* extension) {
  size_t dot = name.rfind('.');
  if (name == "." || name == ".." || dot == std::string_view::npos) {
    *base = name;
    *extension = {};
    return;
  }
  *base = name.substr(0, dot);
  *extension = name.substr(dot + 1);
}

// Whether the pattern's character at p is the name's character at n, which
// is `length` bytes long; ASCII letters compare without case.
bool SameChar(std::string_view pattern, size_t p, std::string_view name, size_t n,
              size_t length, CodePage cp) {
  if (length == 1)
    return FoldCase(pattern[p]) == FoldCase(name[n]) && CharLength(pattern, p, cp) == 1;
  return CharLength(pattern, p, cp) == length &&
         pattern.substr(p, length) == name.substr(n, length);
}

// One field of a DOS pattern against one field of a name.  The usual
// two-pointer glob match with one backtracking point for the latest "*";
// at the end of the name, what is left of the pattern may only be "?" and
// "*", which match nothing there.  Both texts are walked a character at a
// time, so "?" and "*" never end inside a character of the name, and a
// literal character matches only the same whole character.
bool MatchField(std::string_view pattern, std::string_view name, CodePage cp) {
  if (pattern == "*") return true;  // the commonest field, at no cost
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    size_t nameChar = CharLength(name, n, cp);
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += nameChar;
    } else if (p < pattern.size() && SameChar(pattern, p, name, n, nameChar, cp)) {
      p += nameChar;
      n += nameChar;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      starN += CharLength(name, starN, cp);
      n = starN;
    } else {
      return false;
    }
  }
  for (; p < pattern.size(); ++p)
    if (pattern[p] != '*' && pattern[p] != '?') return false;
  return true;
}

}  // namespace

int DrivePrefix(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return 0;
  char c = FoldCase(path[0]);
  return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0;
}

DosPathPieces SplitDosPath(std::string_view path) {
  DosPathPieces pieces;
  if (DrivePrefix(path) != 0) {
    pieces.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  size_t last = path.find_last_of("\\/");
  size_t nameStart = last == std::string_view::npos ? 0 : last + 1;
  pieces.directory = path.substr(0, nameStart);
  std::string_view file = path.substr(nameStart);
  size_t dot = file.find('.');
  if (dot == std::string_view::npos) dot = file.size();
  pieces.name = file.substr(0, dot);
  pieces.extension = file.substr(dot);
  return pieces;
}

std::vector<std::string> ApplyDosPath(std::string_view current,
                                      std::string_view path) {
  std::vector<std::string> components;
  auto apply = [&components](std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = start;
      while (end < text.size() && !IsDosSeparator(text[end])) ++end;
      std::string_view part = text.substr(start, end - start);
      if (part == "..") {
        if (!components.empty()) components.pop_back();
      } else if (!part.empty() && part != ".") {
        components.emplace_back(part);
      }
      start = end + 1;
    }
  };
  if (path.empty() || !IsDosSeparator(path[0])) apply(current);
  apply(path);
  return components;
}

bool HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name, CodePage cp) {
  std::string_view patternBase, patternExtension, nameBase, nameExtension;
  SplitAtLastDot(pattern, &patternBase, &patternExtension);
  SplitAtLastDot(name, &nameBase, &nameExtension);
  // The extension first: it is short, and where a pattern names one it
  // tells most names apart at once.
  return MatchField(patternExtension, nameExtension, cp) &&
         MatchField(patternBase, nameBase, cp);
}

}  // namespace vesk
