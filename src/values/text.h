// Text utilities shared by the whole program: case mapping with the eight
// accented letter pairs of code page 437, removal and trimming of character
// sets, replacement, tab expansion and a visible form of control characters.
// Texts are byte strings of at most 255 bytes; nothing keeps state.
//
// The operations that look at characters take the code page (charset.h).
// Under code page 437 a character is a byte.  Under UTF-8 the case pairs
// are the same letters in their UTF-8 forms (ä/Ä is C3 A4 / C3 84), every
// other character stays as it is, and no operation ever splits a character
// or joins part of one to another.
#ifndef VESK_VALUES_TEXT_H_
#define VESK_VALUES_TEXT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/charset.h"
#include "platform/code_page.h"

namespace vesk {

// A set of single-byte characters given as the bytes it holds.  The sets
// the program uses hold ASCII characters and the byte 255, which under
// UTF-8 are never part of a longer character, so the set operations below
// work on bytes in both code pages.
using CharSet = std::string_view;

// Tab, line feed, form feed, carriage return, space and the character 255.
inline constexpr std::string_view kBlankChars{"\t\n\f\r \xFF", 6};

// Whether the byte is one of kBlankChars: one look into a table the
// compiler builds from them, where the program tests byte by byte.
inline constexpr std::array<bool, 256> kBlankTable = [] {
  std::array<bool, 256> table{};
  for (char c : kBlankChars) table[static_cast<unsigned char>(c)] = true;
  return table;
}();
inline bool IsBlankChar(char c) { return kBlankTable[static_cast<unsigned char>(c)]; }

// Case of a single-byte character.  Under UTF-8 only ASCII letters have a
// partner: a byte from 128 on is never a whole accented letter there.
char ToUpperChar(char c, CodePage cp);
// The single-byte upper-case table of the code page, 256 bytes: the first
// byte of UpperCase(text, cp) is the table's byte for the first of text.
const char* UpperCaseTable(CodePage cp);
// The bytes that upper-case to `c` in that table, at most two (c itself
// when it is its own upper case, and its lower-case partner): their
// number, the bytes in *out.
int BytesUpperCasingTo(char c, CodePage cp, char out[2]);
char ToLowerChar(char c, CodePage cp);
char SwapCaseChar(char c, CodePage cp);
// Case of every character of the text; the length in bytes never changes.
std::string UpperCase(std::string_view text, CodePage cp);
std::string LowerCase(std::string_view text, CodePage cp);
std::string SwapCase(std::string_view text, CodePage cp);
// UpperCase written into `out`, which has room for text.size() bytes.
// Inline: the -n print of every statement upper-cases its name with it.
inline void UpperCaseInto(std::string_view text, char* out, CodePage cp);

// The text without any character of the set.
std::string DeleteChars(std::string_view text, CharSet set);
// The text without its leading (trailing) characters that are in the set.
std::string_view TrimLeftChars(std::string_view text, CharSet set);
std::string_view TrimRightChars(std::string_view text, CharSet set);
// 1-based byte position of the first byte of the text in the set; 0 if none.
size_t FirstInSet(CharSet set, std::string_view text);

// Replaces the first occurrence of the pattern (never an empty one) that
// stands on character boundaries (FindChars); the result is cut by CutText.
void ReplaceFirst(std::string_view pattern, std::string_view replacement,
                  std::string* text, CodePage cp);
// Replaces every such occurrence, scanning on behind each inserted text.
void ReplaceAll(std::string_view pattern, std::string_view replacement,
                std::string* text, CodePage cp);

// Tabs to blanks up to the next multiple of `width`, columns counted in
// characters; at most 255 columns and 255 bytes, cut on a character
// boundary.
std::string ExpandTabs(std::string_view text, int width, CodePage cp);
// Control characters as "^G", 127 as "^?", codes from 128 as "M-" and the
// translation of code - 128; at most 255 characters.  Byte by byte in both
// code pages: a trace shows exactly the bytes a text holds.
std::string VisibleText(std::string_view text);

std::string RepeatChar(char c, size_t count);
// 255 blanks.
std::string_view Blanks();
// The 255 characters of codes 1..255 in order.
std::string_view AllCharacters();

// A std::string of the first `length` bytes at `buffer`, of which at least
// 16 must be initialised.  A text of up to 15 bytes, which a std::string
// holds in itself, is copied as one block of 15 and then cut: no library
// call, unlike a copy of a length known only at run time.
[[gnu::always_inline]] inline std::string ShortString(const char* buffer, size_t length) {
  constexpr size_t kShort = 15;
  std::string text;
  if (length <= kShort) {
    text.append(buffer, kShort);
    text.resize(length);
  } else {
    text.append(buffer, length);
  }
  return text;
}

// Cuts a text to the 255 bytes the language keeps, ending on a character
// boundary.
inline void CutText(std::string* text, CodePage cp) {
  if (text->size() > 255) text->resize(CutPoint(*text, 255, cp));
}

// Upper case for short texts of ASCII alone, which both code pages map
// alike, a word at a time rather than a byte at a time.
//
// A text of 1 to 16 bytes is read as two words that may overlap: its first
// and its last 8 (or 4, or 1 to 3) bytes.  Each word is mapped whole, the
// overlap alike in both, and written back to the same places.  In a word
// whose bytes are all below 128, adding 0x1F to each byte sets its bit 7
// exactly when it is 'a' or more, and adding 5 when it is past 'z'; no sum
// carries into the next byte.  The bytes between are the small letters,
// and their bit 5 is flipped.
inline constexpr uint64_t kByteOnes = 0x0101010101010101;
inline constexpr uint64_t kByteHighBits = kByteOnes * 0x80;

inline uint64_t UpperAsciiWord(uint64_t w) {
  uint64_t fromA = w + kByteOnes * (0x80 - 'a');
  uint64_t pastZ = w + kByteOnes * (0x80 - 'z' - 1);
  return w ^ ((fromA & ~pastZ & kByteHighBits) >> 2);
}

template <typename Word>
inline Word LoadWord(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
template <typename Word>
inline void StoreWord(char* p, Word w) {
  std::memcpy(p, &w, sizeof w);
}

// Writes the upper case of the n bytes at `in` to `out` (which may be the
// same place) and answers true; false, with nothing written, when the text
// is longer than 16 bytes or holds a byte from 128 on.
inline bool UpperShortAscii(const char* in, size_t n, char* out) {
  if (n >= 8) {
    if (n > 16) return false;
    uint64_t first = LoadWord<uint64_t>(in);
    uint64_t last = LoadWord<uint64_t>(in + n - 8);
    if ((first | last) & kByteHighBits) return false;
    StoreWord(out, UpperAsciiWord(first));
    StoreWord(out + n - 8, UpperAsciiWord(last));
    return true;
  }
  if (n >= 4) {
    uint64_t w = LoadWord<uint32_t>(in) | uint64_t{LoadWord<uint32_t>(in + n - 4)} << 32;
    if (w & kByteHighBits) return false;
    w = UpperAsciiWord(w);
    StoreWord(out, static_cast<uint32_t>(w));
    StoreWord(out + n - 4, static_cast<uint32_t>(w >> 32));
    return true;
  }
  if (n == 0) return true;
  // The first, middle and last byte: for 1 to 3 bytes, every byte.
  auto byte = [in](size_t i) { return uint64_t{static_cast<unsigned char>(in[i])}; };
  uint64_t w = byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
  if (w & kByteHighBits) return false;
  w = UpperAsciiWord(w);
  out[0] = static_cast<char>(w);
  out[n / 2] = static_cast<char>(w >> 8);
  out[n - 1] = static_cast<char>(w >> 16);
  return true;
}

// UpperCaseInto for every text that UpperShortAscii declines.
void UpperCaseIntoByTable(std::string_view text, char* out, CodePage cp);

inline void UpperCaseInto(std::string_view text, char* out, CodePage cp) {
  if (UpperShortAscii(text.data(), text.size(), out)) return;
  UpperCaseIntoByTable(text, out, cp);
}

}  // namespace vesk

#endif  // VESK_VALUES_TEXT_H_
