// Where characters begin and end in a text, for both code pages.
//
// Texts are byte strings.  Under code page 437 every byte is a character.
// Under UTF-8 a character is one well-formed UTF-8 sequence (no overlong
// forms, no surrogates, nothing above U+10FFFF); a byte that does not begin
// such a sequence is a character of its own, so any byte string is a text
// and nothing is ever refused or changed for being malformed.  A truncated
// sequence is therefore as many characters as it has bytes.
//
// Lengths, positions and limits given to these functions are in bytes
// unless a name says characters.  None of them keeps state.
#ifndef VESK_PLATFORM_CHARSET_H_
#define VESK_PLATFORM_CHARSET_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace vesk {

// The UTF-8 forms of the queries below; callers use the code page forms,
// which keep code page 437 and ASCII to a test and a load.
size_t Utf8CharLength(std::string_view text, size_t i);
size_t Utf8CharCount(std::string_view text);
size_t Utf8CharOffset(std::string_view text, size_t n);
bool Utf8IsCharBoundary(std::string_view text, size_t i);

// Bytes of the character that begins at byte i (i < text.size()).
inline size_t CharLength(std::string_view text, size_t i, CodePage cp) {
  if (cp == CodePage::k437 || static_cast<unsigned char>(text[i]) < 0x80) return 1;
  return Utf8CharLength(text, i);
}

// The number of characters of the text.
inline size_t CharCount(std::string_view text, CodePage cp) {
  return cp == CodePage::k437 ? text.size() : Utf8CharCount(text);
}

// Byte offset at which character n (counted from 0) begins; text.size()
// when the text has n characters or fewer.
inline size_t CharOffset(std::string_view text, size_t n, CodePage cp) {
  if (cp == CodePage::k437) return n < text.size() ? n : text.size();
  return Utf8CharOffset(text, n);
}

// Does a character begin at byte i?  The start and the end of the text
// (and anything beyond) count as boundaries.
inline bool IsCharBoundary(std::string_view text, size_t i, CodePage cp) {
  return cp == CodePage::k437 || Utf8IsCharBoundary(text, i);
}

// The largest character boundary not beyond `limit`: where a text must be
// cut to keep at most `limit` bytes without splitting a character.  Most
// texts are within the limit, which the inline test answers;
// CutPointWithin is the search for a limit inside the text.
size_t CutPointWithin(std::string_view text, size_t limit, CodePage cp);
inline size_t CutPoint(std::string_view text, size_t limit, CodePage cp) {
  if (limit >= text.size()) return text.size();
  return CutPointWithin(text, limit, cp);
}

// Byte offset of the first occurrence of the pattern at or after byte
// `from` that begins and ends on character boundaries of the text (so a
// pattern never matches part of a character); npos when there is none or
// the pattern is empty.
size_t Utf8FindChars(std::string_view text, std::string_view pattern, size_t from);
inline size_t FindChars(std::string_view text, std::string_view pattern, size_t from,
                        CodePage cp) {
  if (pattern.empty()) return std::string_view::npos;
  if (cp == CodePage::k437) return text.find(pattern, from);
  return Utf8FindChars(text, pattern, from);
}

// The character with code page 437 code `code` as the code page writes it:
// the byte itself under code page 437; under UTF-8 codes 0..127 are ASCII
// and 128..255 the UTF-8 form of the code page 437 character (132 is "ä",
// 250 is "·", 255 the no-break space).
std::string_view Cp437Char(uint8_t code, CodePage cp);

// The code page 437 code of the character that begins at byte i
// (i < text.size()); -1 when it has none, which under UTF-8 is a character
// outside code page 437 or a stray byte.
int Cp437Code(std::string_view text, size_t i, CodePage cp);

// A text written with code page 437 bytes (a constant of the program) in
// the given code page.
std::string FromCp437(std::string_view text, CodePage cp);

}  // namespace vesk

#endif  // VESK_PLATFORM_CHARSET_H_
