// The code page of texts on this host.  Texts are byte strings either way;
// the code page only says where one character ends and the next begins, how
// letters change case, and how the program writes the characters of DOS
// code page 437 that it makes itself ("März", the field filler "·").
#ifndef VESK_PLATFORM_CODE_PAGE_H_
#define VESK_PLATFORM_CODE_PAGE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vesk {

enum class CodePage : uint8_t {
  k437,   // DOS code page 437: every byte is one character
  kUtf8,  // UTF-8: a character is one UTF-8 sequence, a stray byte one of its own
};

// The largest length up to `limit` at which `text` can be cut without
// splitting a character (the whole text when it is shorter).  The hosts'
// platforms cut their command tails here; the text utilities above have
// the same rule, tuned for their hot paths.
size_t CharacterCut(std::string_view text, size_t limit, CodePage cp);

}  // namespace vesk

#endif  // VESK_PLATFORM_CODE_PAGE_H_
