#include "functions/function_table.h"

#include <cstring>

namespace vesk {

namespace {

// FindFunction hashes the upper-cased word into a table of 1024 slots made
// from the list at compile time; a slot holds a code or 0 (free), and a
// name that finds its slot taken goes into the next free one.  With 158
// names in 1024 slots, no name lies more than one slot past its own, so a
// look-up compares the word with one or two names at most.
constexpr int kSlotBits = 10;
constexpr uint32_t kSlotMask = (uint32_t{1} << kSlotBits) - 1;

// The hash of a name is folded in letter by letter, then made a slot.
constexpr uint32_t HashStep(uint32_t h, char letter) {
  return h * 131 + static_cast<unsigned char>(letter);
}
constexpr uint32_t SlotOf(uint32_t h) { return (h ^ (h >> 5)) & kSlotMask; }

constexpr uint32_t HashName(const char* name, size_t length) {
  uint32_t h = 0;
  for (size_t i = 0; i < length; ++i) h = HashStep(h, name[i]);
  return SlotOf(h);
}

constexpr size_t NameLength(const char* name) {
  size_t n = 0;
  while (name[n] != '\0') ++n;
  return n;
}

struct NameSlots {
  uint8_t code[kSlotMask + 1];
  int longestProbe;
};

// Each name zero-padded to 9 letters, so that a look-up compares a padded
// word with it in two fixed-size steps.
constexpr size_t kPaddedName = 9;
struct PaddedNames {
  char text[kFunctionCount + 1][kPaddedName];  // index 0 unused
};

constexpr PaddedNames MakePaddedNames() {
  PaddedNames t{};
  for (int code = 1; code <= kFunctionCount; ++code) {
    const char* name = kFunctionTable[code - 1].name;
    for (size_t i = 0; name[i] != '\0'; ++i) t.text[code][i] = name[i];
  }
  return t;
}

constexpr NameSlots MakeNameSlots() {
  NameSlots t{};
  for (int code = 1; code <= kFunctionCount; ++code) {
    const char* name = kFunctionTable[code - 1].name;
    uint32_t h = HashName(name, NameLength(name));
    int probe = 1;
    while (t.code[h] != 0) {
      h = (h + 1) & kSlotMask;
      ++probe;
    }
    t.code[h] = static_cast<uint8_t>(code);
    if (probe > t.longestProbe) t.longestProbe = probe;
  }
  return t;
}

constexpr NameSlots kNameSlots = MakeNameSlots();
constexpr PaddedNames kPaddedNames = MakePaddedNames();
static_assert(kFunctionCount < 256, "codes must fit the slots");
static_assert(kNameSlots.longestProbe <= 2, "the name hash has grown crowded");

}  // namespace

int FindFunction(std::string_view word) {
  // Names are 1 to 9 capital ASCII letters: any other word (numbers, paths,
  // words with non-ASCII letters in any code page) is ruled out before the
  // look-up.  Only ASCII letters can fold onto a name, so they are folded
  // here directly, and hashed on the way.
  if (word.empty() || word.size() > kPaddedName) return 0;
  char upper[kPaddedName] = {};
  uint32_t h = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = static_cast<char>(word[i] & ~0x20);
    if (c < 'A' || c > 'Z') return 0;
    upper[i] = c;
    h = HashStep(h, c);
  }
  h = SlotOf(h);
  while (int code = kNameSlots.code[h]) {
    // The zero padding makes a shorter or longer name differ.
    if (std::memcmp(kPaddedNames.text[code], upper, kPaddedName) == 0) return code;
    h = (h + 1) & kSlotMask;
  }
  return 0;
}

}  // namespace vesk
