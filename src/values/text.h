// Text utilities shared by the whole program: case mapping with the eight
// accented letter pairs of code page 437, removal and trimming of character
// sets, replacement, tab expansion and a visible form of control characters.
// Texts are byte strings of at most 255 characters; nothing keeps state.
#ifndef VESK_VALUES_TEXT_H_
#define VESK_VALUES_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

// A set of 8-bit character codes given as the characters it holds.
using CharSet = std::string_view;

// Tab, line feed, form feed, carriage return, space and the character 255.
inline constexpr std::string_view kBlankChars{"\t\n\f\r \xFF", 6};

char ToUpperChar(char c);
char ToLowerChar(char c);
char SwapCaseChar(char c);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
std::string SwapCase(std::string_view text);

// The text without any character of the set.
std::string DeleteChars(std::string_view text, CharSet set);
// The text without its leading (trailing) characters that are in the set.
std::string_view TrimLeftChars(std::string_view text, CharSet set);
std::string_view TrimRightChars(std::string_view text, CharSet set);
// 1-based position of the first character of the text in the set; 0 if none.
size_t FirstInSet(CharSet set, std::string_view text);

// Replaces the first occurrence of the pattern (never an empty one); the
// result is cut at 255 characters.
void ReplaceFirst(std::string_view pattern, std::string_view replacement,
                  std::string* text);
// Replaces every occurrence, scanning on behind each inserted text.
void ReplaceAll(std::string_view pattern, std::string_view replacement,
                std::string* text);

// Tabs to blanks up to the next multiple of `width`; at most 255 characters.
std::string ExpandTabs(std::string_view text, int width);
// Control characters as "^G", 127 as "^?", codes from 128 as "M-" and the
// translation of code - 128; at most 255 characters.
std::string VisibleText(std::string_view text);

std::string RepeatChar(char c, size_t count);
// 255 blanks.
std::string_view Blanks();
// The 255 characters of codes 1..255 in order.
std::string_view AllCharacters();

// Cuts a text to the 255 characters the language keeps.
inline void CutText(std::string* text) {
  if (text->size() > 255) text->resize(255);
}

}  // namespace vesk

#endif  // VESK_VALUES_TEXT_H_
