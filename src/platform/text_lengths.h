// The lengths of many zero-closed texts at once: the walk over the
// environment that a run inside a shell makes at every call measures each
// of the shell's exported variables, and for texts of a few dozen bytes a
// call of strlen per text costs more than its work.
#ifndef VESK_PLATFORM_TEXT_LENGTHS_H_
#define VESK_PLATFORM_TEXT_LENGTHS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vesk {

// What MeasureTexts found of the texts as a whole.
struct TextsMeasured {
  uint64_t bytes = 0;    // their lengths together
  size_t longest = 0;    // the length of the longest
  size_t longestAt = 0;  // its place, the first of that length (0 for no text)
};

// Makes views[i] the view of texts[i] that strlen measures, and firsts[i]
// its first byte (0 for an empty text), for each of the `count` texts;
// views and firsts have room for them (views' elements need not be made
// yet).
TextsMeasured MeasureTexts(const char* const* texts, size_t count, std::string_view* views,
                           char* firsts);

}  // namespace vesk

#endif  // VESK_PLATFORM_TEXT_LENGTHS_H_
