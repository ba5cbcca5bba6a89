#include "platform/code_page.h"

namespace vesk {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at byte i, 1 when none begins
// there (a stray byte): the second byte's range depends on the lead (E0 and
// F0 exclude overlong forms, ED the surrogates, F4 everything above
// U+10FFFF), every further byte is 80..BF.
size_t SequenceLength(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  if (b < 0xC2 || b > 0xF4) return 1;
  size_t length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (text.size() - i < length) return 1;
  unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
  unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
  if (byte(i + 1) < low || byte(i + 1) > high) return 1;
  for (size_t k = 2; k < length; ++k)
    if (!IsContinuation(byte(i + k))) return 1;
  return length;
}

}  // namespace

size_t CharacterCut(std::string_view text, size_t limit, CodePage cp) {
  if (limit >= text.size()) return text.size();
  if (cp == CodePage::k437) return limit;
  // Only the nearest byte before the cut that is no continuation byte can
  // begin a sequence reaching over it.
  if (!IsContinuation(static_cast<unsigned char>(text[limit]))) return limit;
  for (size_t back = 1; back <= 3 && back <= limit; ++back) {
    if (IsContinuation(static_cast<unsigned char>(text[limit - back]))) continue;
    return SequenceLength(text, limit - back) > back ? limit - back : limit;
  }
  return limit;
}

}  // namespace vesk
