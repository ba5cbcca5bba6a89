#include "lang/splitter.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "values/text.h"

namespace vesk {

namespace {

enum class Mode { kNormal, kSingle, kDouble };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The bytes of "!number": the number as a signed 32-bit value (0 when it
// does not fit), most significant byte first, leading zero bytes left out.
void AppendNumberBytes(std::string_view digits, std::string* out) {
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) {
      value = 0;
      break;
    }
  }
  uint32_t v = static_cast<uint32_t>(value);
  int bytes = v < 0x100 ? 1 : v < 0x10000 ? 2 : v < 0x1000000 ? 3 : 4;
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

void CommandLine::Split(std::string_view tail, std::string_view ownPath,
                        std::span<const size_t> hostPieces) {
  std::string_view trimmed = TrimLeftChars(tail, kBlankChars);
  size_t lead = tail.size() - trimmed.size();
  tail_ = std::string(TrimRightChars(trimmed, kBlankChars));
  ownPath_ = std::string(ownPath.substr(0, kMaxPath));
  arguments_.clear();
  flags_.clear();
  spans_.clear();
  if (tail_.empty()) return;
  SplitWords();
  if (!hostPieces.empty()) MarkShared(lead, hostPieces);
}

void CommandLine::MarkShared(size_t lead, std::span<const size_t> hostPieces) {
  // The host's arguments stand in the untrimmed tail one after the other,
  // each followed by one blank; a word belongs to the one it begins in.
  size_t piece = 0;
  size_t pieceEnd = hostPieces[0];
  size_t first = 0;  // the first word of the current piece
  for (size_t k = 0; k <= spans_.size(); ++k) {
    bool next = k == spans_.size();
    if (!next) {
      size_t at = spans_[k].begin + lead;
      while (at >= pieceEnd && piece + 1 < hostPieces.size()) {
        ++piece;
        pieceEnd += 1 + hostPieces[piece];
        next = true;
      }
    }
    if (!next) continue;
    if (k - first > 1) {
      for (size_t w = first; w < k; ++w) flags_[w] |= kShared;
    }
    first = k;
  }
}

void CommandLine::SplitWords() {
  // Room for the words of most command lines at once.
  flags_.reserve(64);
  std::string current;
  bool wordStart = true;  // nothing of the current word scanned yet
  bool quoted = false;    // the current word began with an opening quote
  size_t begin = 0;       // where the current word began in the tail
  auto endArgument = [&](size_t end) {
    if (arguments_.size() < kMaxArguments) {
      arguments_.push_back(current);
      flags_.push_back(quoted ? kQuoted : 0);
      spans_.push_back(Span{begin, end});
    }
    current.clear();
    wordStart = true;
    quoted = false;
  };
  Mode mode = Mode::kNormal;
  std::string_view t(tail_);
  size_t i = 0;
  while (i < t.size()) {
    char c = t[i];
    char next = i + 1 < t.size() ? t[i + 1] : '\0';
    if (wordStart && mode == Mode::kNormal && !IsSeparator(c)) {
      quoted = c == '\'' || c == '"';
      wordStart = false;
      begin = i;
    }
    if (c == '!' && IsDigit(next)) {  // escapes work in every mode
      size_t end = i + 1;
      while (end < t.size() && IsDigit(t[end])) ++end;
      AppendNumberBytes(t.substr(i + 1, end - i - 1), &current);
      i = end;
    } else if (c == '!' && (next == '\'' || next == '"' || next == '!')) {
      current.push_back(next);
      i += 2;
    } else if (mode == Mode::kNormal && IsSeparator(c)) {
      size_t end = i;
      while (i < t.size() && IsSeparator(t[i])) ++i;
      endArgument(end);
    } else if (mode == Mode::kNormal && (c == '\'' || c == '"')) {
      mode = c == '\'' ? Mode::kSingle : Mode::kDouble;
      ++i;
    } else if ((mode == Mode::kSingle && c == '\'') || (mode == Mode::kDouble && c == '"')) {
      if (next == c) {  // a doubled quote stands for one
        current.push_back(c);
        i += 2;
      } else {
        mode = Mode::kNormal;
        ++i;
      }
    } else {
      current.push_back(c);
      ++i;
    }
  }
  endArgument(t.size());
}

std::string CommandLine::TailWithout(std::vector<int> words) const {
  // From the last word to the first, so that the spans still to come keep
  // their places.
  std::sort(words.begin(), words.end(), std::greater<int>());
  std::string text = tail_;
  for (int k : words) {
    if (k < 1 || k > ArgumentCount()) continue;
    Span span = spans_[static_cast<size_t>(k - 1)];
    size_t begin = span.begin;
    size_t end = span.end;
    while (end < text.size() && IsSeparator(text[end])) ++end;
    if (end == text.size()) {
      while (begin > 0 && IsSeparator(text[begin - 1])) --begin;
    }
    text.erase(begin, end - begin);
  }
  return text;
}

std::string_view CommandLine::Argument(int i) const {
  if (i == 0) return ownPath_;
  if (i < 1 || i > ArgumentCount()) return {};
  return arguments_[i - 1];
}

bool CommandLine::ArgumentQuoted(int i) const {
  if (i < 1 || i > ArgumentCount()) return false;
  return (flags_[i - 1] & kQuoted) != 0;
}

bool CommandLine::ArgumentShared(int i) const {
  if (i < 1 || i > ArgumentCount()) return false;
  return (flags_[i - 1] & kShared) != 0;
}

}  // namespace vesk
