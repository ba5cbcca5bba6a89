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
// over 4096 slots, where no two share a slot; a slot holds a code or 0
// (free).  A look-up then packs the word once, in registers, and compares
// whole keys once: the key of code 0 matches no word.
//
// Folding is `c & 0xDF`, which maps a byte onto a capital letter only when
// it is that letter in either case, so equal keys mean the word is the name
// in some mix of cases; the length in the key tells "ABS" from "ABS\0".
struct NameKey {
  uint64_t head;  // letters 1 to 8
  uint32_t tail;  // the length, and the ninth letter times 256
};

constexpr size_t kLongestName = 9;
constexpr uint64_t kFoldHead = 0xDFDFDFDFDFDFDFDFu;
constexpr unsigned kFoldLetter = 0xDFu;
constexpr int kSlotBits = 12;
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

// Little-endian loads of 1, 2, 4 and 8 bytes.
template <typename Unsigned>
uint64_t Load(const char* p) {
  Unsigned n;
  std::memcpy(&n, p, sizeof n);
  return n;
}

// The key of a word; false when no name has its length.  Each length
// reads its bytes with one to two loads of fixed sizes (7 with two that
// overlap on the fourth byte, which OR leaves as it is).
bool WordKeyOf(const char* w, size_t length, NameKey* key) {
  uint64_t head;
  uint32_t tail = static_cast<uint32_t>(length);
  switch (length) {
    case 1: head = Load<uint8_t>(w); break;
    case 2: head = Load<uint16_t>(w); break;
    case 3: head = Load<uint16_t>(w) | Load<uint8_t>(w + 2) << 16; break;
    case 4: head = Load<uint32_t>(w); break;
    case 5: head = Load<uint32_t>(w) | Load<uint8_t>(w + 4) << 32; break;
    case 6: head = Load<uint32_t>(w) | Load<uint16_t>(w + 4) << 32; break;
    case 7: head = Load<uint32_t>(w) | Load<uint32_t>(w + 3) << 24; break;
    case 8: head = Load<uint64_t>(w); break;
    case 9:
      head = Load<uint64_t>(w);
      tail |= (static_cast<unsigned char>(w[8]) & kFoldLetter) << 8;
      break;
    default: return false;
  }
  *key = NameKey{head & kFoldHead, tail};
  return true;
}

// The multiplier is the one of MurmurHash3's finaliser, which gives each
// of these names a slot of its own.
constexpr uint32_t SlotOf(const NameKey& key) {
  return static_cast<uint32_t>(((key.head ^ key.tail) * 0xFF51AFD7ED558CCDu) >> (64 - kSlotBits));
}

constexpr size_t NameLength(const char* name) {
  size_t n = 0;
  while (name[n] != '\0') ++n;
  return n;
}

// The keys by code, in two arrays: an index scaled by 8 or 4 is part of a
// load, where records of 16 bytes would need the address worked out.  The
// key of code 0 (length 0) matches no word.
struct NameSlots {
  uint8_t code[kSlotMask + 1];
  uint64_t head[kFunctionCount + 1];
  uint32_t tail[kFunctionCount + 1];
  int longestProbe;
};

constexpr NameSlots MakeNameSlots() {
  NameSlots t{};
  for (int code = 1; code <= kFunctionCount; ++code) {
    const char* name = kFunctionTable[code - 1].name;
    NameKey key = NameKeyOf(name, NameLength(name));
    t.head[code] = key.head;
    t.tail[code] = key.tail;
    uint32_t slot = SlotOf(key);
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
static_assert(kNameSlots.longestProbe == 1, "two names share a slot: widen the slots");

}  // namespace

int FindFunction(std::string_view word) {
  // Non-letters, including letters of other code pages, never fold onto a
  // name's letters, so they need no check of their own.
  NameKey key;
  if (!WordKeyOf(word.data(), word.size(), &key)) return 0;
  int code = kNameSlots.code[SlotOf(key)];
  return kNameSlots.head[code] == key.head && kNameSlots.tail[code] == key.tail ? code : 0;
}

}  // namespace vesk
