/*
 * Escapes text in one pass over single bytes, keeping no state between calls.
 */
#include "platform/visible_bytes.h"

namespace vesk {

std::string VisibleBytes(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so byte 0xE9 shifts to 14 and indexes kHex as "E", never negatively.
  for (unsigned char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 32 || c > 126) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace vesk
