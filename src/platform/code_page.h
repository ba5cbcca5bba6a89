// The code page of texts on this host.  Texts are byte strings either way;
// the code page only says where one character ends and the next begins, how
// letters change case, and how the program writes the characters of DOS
// code page 437 that it makes itself ("März", the field filler "·").
#ifndef VESK_PLATFORM_CODE_PAGE_H_
#define VESK_PLATFORM_CODE_PAGE_H_

#include <cstdint>

namespace vesk {

enum class CodePage : uint8_t {
  k437,   // DOS code page 437: every byte is one character
  kUtf8,  // UTF-8: a character is one UTF-8 sequence, a stray byte one of its own
};

}  // namespace vesk

#endif  // VESK_PLATFORM_CODE_PAGE_H_
