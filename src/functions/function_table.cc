#include "functions/function_table.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vesk {

namespace {

// FindFunction packs the word, folded to capitals, into a key: its first 8
// letters in one 64-bit number, in memory order and zero padded, and its
// length with the ninth letter in another.  The keys of the 158 names are
// made from the list at compile time and spread by a multiplicative hash
// over 1024 slots; a slot holds a code or 0 (free), and a name that finds
// its slot taken goes into the next free one.  A look-up then packs the
// word once and compares whole keys, one or two at most.
//
// Folding is `c & 0xDF`, which maps a byte onto a capital letter only when
// it is that letter in either case, so equal keys mean the word is the name
// in some mix of cases; the length in the key tells "ABS" from "ABS\0".
struct NameKey {
  uint64_t head;  // letters 1 to 8
  uint32_t tail;  // the length, and the ninth letter times 256
  constexpr bool operator==(const NameKey&) const = default;
};

constexpr size_t kLongestName = 9;
constexpr uint64_t kFoldHead = 0xDFDFDFDFDFDFDFDFu;
constexpr unsigned kFoldLetter = 0xDFu;
constexpr int kSlotBits = 10;
constexpr uint32_t kSlotMask = (uint32_t{1} << kSlotBits) - 1;

constexpr uint32_t TailOf(const char* word, size_t length) {
  uint32_t ninth = length == kLongestName ? static_cast<unsigned char>(word[8]) & kFoldLetter : 0;
  return static_cast<uint32_t>(length) | ninth << 8;
}

// The key of a name in the list.
constexpr NameKey NameKeyOf(const char* name, size_t length) {
  std::array<char, 8> head{};
  for (size_t i = 0; i < length && i < head.size(); ++i) head[i] = name[i];
  return NameKey{std::bit_cast<uint64_t>(head) & kFoldHead, TailOf(name, length)};
}

// The key of a word of 1 to 9 characters.  A copy of a fixed size is a load
// or two, where a loop would take several steps a character.
NameKey WordKeyOf(const char* word, size_t length) {
  uint64_t head = 0;
  switch (length) {
    case 1: std::memcpy(&head, word, 1); break;
    case 2: std::memcpy(&head, word, 2); break;
    case 3: std::memcpy(&head, word, 3); break;
    case 4: std::memcpy(&head, word, 4); break;
    case 5: std::memcpy(&head, word, 5); break;
    case 6: std::memcpy(&head, word, 6); break;
    case 7: std::memcpy(&head, word, 7); break;
    default: std::memcpy(&head, word, 8); break;
  }
  return NameKey{head & kFoldHead, TailOf(word, length)};
}

// The multiplier is the one of MurmurHash3's finaliser, which spreads these
// names with no more than one step of probing.
constexpr uint32_t SlotOf(const NameKey& key) {
  return static_cast<uint32_t>(((key.head ^ key.tail) * 0xFF51AFD7ED558CCDu) >> (64 - kSlotBits));
}

constexpr size_t NameLength(const char* name) {
  size_t n = 0;
  while (name[n] != '\0') ++n;
  return n;
}

struct NameSlots {
  uint8_t code[kSlotMask + 1];
  NameKey key[kFunctionCount + 1];  // by code; index 0 unused
  int longestProbe;
};

constexpr NameSlots MakeNameSlots() {
  NameSlots t{};
  for (int code = 1; code <= kFunctionCount; ++code) {
    const char* name = kFunctionTable[code - 1].name;
    t.key[code] = NameKeyOf(name, NameLength(name));
    uint32_t slot = SlotOf(t.key[code]);
    int probe = 1;
    while (t.code[slot] != 0) {
      slot = (slot + 1) & kSlotMask;
      ++probe;
    }
    t.code[slot] = static_cast<uint8_t>(code);
    if (probe > t.longestProbe) t.longestProbe = probe;
  }
  return t;
}

constexpr NameSlots kNameSlots = MakeNameSlots();
static_assert(kFunctionCount < 256, "codes must fit the slots");
static_assert(kNameSlots.longestProbe <= 2, "the name hash has grown crowded");

}  // namespace

int FindFunction(std::string_view word) {
  // Names are 1 to 9 letters: other lengths are ruled out before the
  // look-up.  Non-letters, including letters of other code pages, never
  // fold onto a name's letters, so they need no check of their own.
  if (word.empty() || word.size() > kLongestName) return 0;
  NameKey key = WordKeyOf(word.data(), word.size());
  for (uint32_t slot = SlotOf(key); int code = kNameSlots.code[slot];
       slot = (slot + 1) & kSlotMask) {
    if (kNameSlots.key[code] == key) return code;
  }
  return 0;
}

}  // namespace vesk
