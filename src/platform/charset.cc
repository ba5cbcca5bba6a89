// The UTF-8 rules follow the table of well-formed byte sequences: the
// second byte's range depends on the lead (E0 and F0 exclude overlong
// forms, ED the surrogates, F4 everything above U+10FFFF), every further
// byte is 80..BF.  Since a lead byte is never a continuation byte, a
// boundary can be told by looking back at most three bytes instead of
// scanning from the start of the text.
#include "platform/charset.h"

#include <array>
#include <cstring>

namespace vesk {

namespace {

// Unicode code points of the code page 437 characters 128..255.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// Every code's character in both code pages, built by the compiler.
struct CharTables {
  std::array<char, 256> single;              // code page 437: the byte itself
  std::array<std::array<char, 3>, 256> utf8;  // at most 3 bytes below U+10000
  std::array<uint8_t, 256> utf8Length;
};

constexpr CharTables MakeCharTables() {
  CharTables t{};
  for (int c = 0; c < 256; ++c) {
    t.single[c] = static_cast<char>(c);
    char32_t u = c < 128 ? static_cast<char32_t>(c) : kCp437High[c - 128];
    auto& bytes = t.utf8[c];
    if (u < 0x80) {
      bytes[0] = static_cast<char>(u);
      t.utf8Length[c] = 1;
    } else if (u < 0x800) {
      bytes[0] = static_cast<char>(0xC0 | (u >> 6));
      bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
      t.utf8Length[c] = 2;
    } else {
      bytes[0] = static_cast<char>(0xE0 | (u >> 12));
      bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
      t.utf8Length[c] = 3;
    }
  }
  return t;
}

constexpr CharTables kChars = MakeCharTables();

inline unsigned char Byte(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]);
}

inline bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at byte i, 1 when none begins
// there (a stray byte).
size_t Utf8Length(std::string_view text, size_t i) {
  unsigned char b = Byte(text, i);
  if (b < 0xC2) return 1;  // ASCII, a continuation byte, or an overlong lead
  size_t left = text.size() - i;
  if (b < 0xE0) return left >= 2 && IsContinuation(Byte(text, i + 1)) ? 2 : 1;
  if (b > 0xF4) return 1;
  size_t length = b < 0xF0 ? 3 : 4;
  if (left < length) return 1;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b == 0xE0) low = 0xA0;
  if (b == 0xED) high = 0x9F;
  if (b == 0xF0) low = 0x90;
  if (b == 0xF4) high = 0x8F;
  unsigned char second = Byte(text, i + 1);
  if (second < low || second > high) return 1;
  for (size_t k = 2; k < length; ++k)
    if (!IsContinuation(Byte(text, i + k))) return 1;
  return length;
}

// The code point of a well-formed sequence of `length` bytes at byte i.
char32_t DecodeUtf8(std::string_view text, size_t i, size_t length) {
  unsigned char b = Byte(text, i);
  if (length == 1) return b;
  char32_t u = b & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) u = (u << 6) | (Byte(text, i + k) & 0x3F);
  return u;
}

// Bytes below 128 before the first one from 128 on.  Each of them is a
// character of its own, and a sequence only reaches forward from its lead
// byte, so the walks below skip them without decoding, eight at a time.
size_t AsciiPrefix(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & kHighBits) != 0) break;
  }
  while (i < text.size() && Byte(text, i) < 0x80) ++i;
  return i;
}

}  // namespace

size_t Utf8CharLength(std::string_view text, size_t i) { return Utf8Length(text, i); }

size_t Utf8CharCount(std::string_view text) {
  size_t i = AsciiPrefix(text);
  size_t count = i;
  for (; i < text.size(); i += Utf8Length(text, i)) ++count;
  return count;
}

size_t Utf8CharOffset(std::string_view text, size_t n) {
  // Only the first n bytes are looked at for the prefix: when all of them
  // are ASCII they are the first n characters.
  size_t i = AsciiPrefix(text.substr(0, n));
  for (n -= i; n > 0 && i < text.size(); --n) i += Utf8Length(text, i);
  return i;
}

bool Utf8IsCharBoundary(std::string_view text, size_t i) {
  if (i == 0 || i >= text.size()) return true;
  if (!IsContinuation(Byte(text, i))) return true;
  // Only the nearest byte before i that is no continuation byte can begin a
  // sequence that covers i.
  for (size_t back = 1; back <= 3 && back <= i; ++back) {
    if (!IsContinuation(Byte(text, i - back))) return Utf8Length(text, i - back) <= back;
  }
  return true;
}

size_t CutPointWithin(std::string_view text, size_t limit, CodePage cp) {
  while (!IsCharBoundary(text, limit, cp)) --limit;
  return limit;
}

size_t Utf8FindChars(std::string_view text, std::string_view pattern, size_t from) {
  for (size_t p = text.find(pattern, from); p != std::string_view::npos;
       p = text.find(pattern, p + 1)) {
    if (Utf8IsCharBoundary(text, p) && Utf8IsCharBoundary(text, p + pattern.size()))
      return p;
  }
  return std::string_view::npos;
}

std::string_view Cp437Char(uint8_t code, CodePage cp) {
  if (cp == CodePage::k437) return {&kChars.single[code], 1};
  return {kChars.utf8[code].data(), kChars.utf8Length[code]};
}

int Cp437Code(std::string_view text, size_t i, CodePage cp) {
  unsigned char b = Byte(text, i);
  if (cp == CodePage::k437 || b < 0x80) return b;
  size_t length = Utf8Length(text, i);
  if (length == 1) return -1;  // a stray byte has no code
  char32_t u = DecodeUtf8(text, i, length);
  for (int c = 0; c < 128; ++c)
    if (kCp437High[c] == u) return c + 128;
  return -1;
}

std::string FromCp437(std::string_view text, CodePage cp) {
  if (cp == CodePage::k437) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) out.append(Cp437Char(static_cast<uint8_t>(c), cp));
  return out;
}

}  // namespace vesk
