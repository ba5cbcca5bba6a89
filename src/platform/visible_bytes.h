// Texts from statements shown in messages on the terminal.  A name or a
// value may hold any byte, and a raw escape sequence in a warning would
// drive the user's terminal (set its title, move the cursor, answer back),
// so such texts are shown with those bytes spelt out.
#ifndef VESK_PLATFORM_VISIBLE_BYTES_H_
#define VESK_PLATFORM_VISIBLE_BYTES_H_

#include <string>
#include <string_view>

namespace vesk {

// The text with every control character (below 32, and 127), every byte
// above 127 and the backslash written as escapes: "\xNN" with two capital
// hex digits, and "\\".  Every other byte stands as it is.
std::string VisibleBytes(std::string_view text);

}  // namespace vesk

#endif  // VESK_PLATFORM_VISIBLE_BYTES_H_
