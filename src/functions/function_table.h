// The table of the intrinsic function names and the call protocol.
//
// The table comes from the sorted list in function_list.h: a name's code
// is its position from 1; FindFunction hashes the names, in line, since the
// scanner looks up every capitalised word.  Each entry names the family
// whose evaluator runs the function's step.
#ifndef VESK_FUNCTIONS_FUNCTION_TABLE_H_
#define VESK_FUNCTIONS_FUNCTION_TABLE_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "functions/function_list.h"
#include "values/text.h"

namespace vesk {

struct Session;

enum class Family : uint8_t {
  kMath,     // math.cc
  kStrings,  // strings.cc
  kDates,    // dates.cc
  kFiles,    // files.cc
  kSystem,   // system.cc
  kConfig,   // config.cc
  kInput,    // input.cc
  kLists,    // lists.cc
};

struct FunctionEntry {
  const char* name;  // capital letters, at most 9
  uint8_t mina;      // least number of arguments
  uint8_t maxa;      // greatest number of arguments
  const char* atyp;  // type letters "s", "r", "i", "b"; "-" when maxa is 0
  Family family;
  uint8_t typed;     // arguments 1..typed may have a letter other than "s"
};

// The `typed` of an entry: a short atyp governs every further argument up
// to maxa with its last letter; "s" takes every kind, so the arguments
// after the last other letter need no check.
constexpr uint8_t TypedArguments(const char* atyp, uint8_t maxa) {
  int length = 0;
  while (atyp[length] != '\0') ++length;
  if (maxa == 0) return 0;
  if (atyp[length - 1] != 's') return maxa;
  int typed = length - 1;
  while (typed > 0 && atyp[typed - 1] == 's') --typed;
  return static_cast<uint8_t>(typed < maxa ? typed : maxa);
}

// Function codes: the position of the name in the table, kAbs = 1.
enum FunctionCode : int {
  kNoFunction = 0,
#define VESK_FUNCTION_CODE(name, code, mina, maxa, atyp, family) k##code,
  VESK_FUNCTIONS(VESK_FUNCTION_CODE)
#undef VESK_FUNCTION_CODE
  kFunctionEnd
};

inline constexpr int kFunctionCount = kFunctionEnd - 1;

inline constexpr FunctionEntry kFunctionTable[kFunctionCount] = {
#define VESK_FUNCTION_ENTRY(name, code, mina, maxa, atyp, family) \
  {#name, mina, maxa, atyp, Family::family, TypedArguments(atyp, maxa)},
    VESK_FUNCTIONS(VESK_FUNCTION_ENTRY)
#undef VESK_FUNCTION_ENTRY
};

// Entry of a code 1..kFunctionCount.
inline const FunctionEntry& FunctionAt(int code) { return kFunctionTable[code - 1]; }

// Whether a call of the function can change nothing but the argument stack
// and ArgFromEnd1..4, and writes nothing, when the -* traces are off: the
// maths but RANDOM and RND (they move the seed), the text functions and the
// list functions.  By code, 0 included.
inline constexpr bool kFreeOfEffects[kFunctionCount + 1] = {
    false,
#define VESK_FREE_OF_EFFECTS(name, code, mina, maxa, atyp, family)                 \
  Family::family == Family::kMath ? k##code != kRandom && k##code != kRnd \
                                  : Family::family == Family::kStrings ||   \
                                        Family::family == Family::kLists,
    VESK_FUNCTIONS(VESK_FREE_OF_EFFECTS)
#undef VESK_FREE_OF_EFFECTS
};
inline bool FreeOfEffects(int code) {
  return code >= 0 && code <= kFunctionCount && kFreeOfEffects[code];
}

// Whether a call of the function asks the clock only when it has no
// arguments and is otherwise free of effects as above: the date and time
// functions.  One that takes no arguments is refused before it asks, when
// it is given some.
inline bool ClockOnlyWithoutArguments(int code) {
  return code >= 1 && code <= kFunctionCount && FunctionAt(code).family == Family::kDates;
}

namespace name_lookup {

// FindFunction packs the word, folded to capitals, into a key: its first 8
// letters in one 64-bit number, in memory order and zero padded, and its
// length with the ninth letter in another.  The keys of the names are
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

// Little-endian loads of 1, 2, 4 and 8 bytes, widened for the shifts.
template <typename Unsigned>
inline uint64_t Load(const char* p) {
  return LoadWord<Unsigned>(p);
}

// The key of a word; false when no name has its length.  Each length
// reads its bytes with one to two loads of fixed sizes (7 with two that
// overlap on the fourth byte, which OR leaves as it is).
inline bool WordKeyOf(const char* w, size_t length, NameKey* key) {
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

// Checked in function_table.cc: every code fits a slot, and no two names
// share one.
inline constexpr NameSlots kNameSlots = MakeNameSlots();

}  // namespace name_lookup

// The code of a word (any case), 0 when it names no function.
inline int FindFunction(std::string_view word) {
  // Non-letters, including letters of other code pages, never fold onto a
  // name's letters, so they need no check of their own.
  name_lookup::NameKey key;
  if (!name_lookup::WordKeyOf(word.data(), word.size(), &key)) return 0;
  const name_lookup::NameSlots& slots = name_lookup::kNameSlots;
  int code = slots.code[name_lookup::SlotOf(key)];
  return slots.head[code] == key.head && slots.tail[code] == key.tail ? code : 0;
}

// Runs the call of function `code` whose arguments are the top `count`
// entries of the argument stack, and returns the result text (at most 255
// characters); "?" when the arguments are refused.  Either way the call's
// arguments leave the stack, and those of the calls around it stay.
std::string EvaluateFunction(Session& s, int code, int count);

// Whether the call whose arguments are the top `count` pending entries has
// arguments as EvaluateFunction counts them: F() pushes one empty argument,
// and a call with exactly one empty argument has none.
bool CallHasArguments(const Session& s, int count);

// Whether the arguments of the current call (outside a call: every pending
// entry) fit the entry's counts and type letters; writes the debug lines of
// the call first when the debug option is on.
bool CheckArguments(Session& s, int code);

// Ends the program for a code that no step knows: "Unknown function code.
// Contact Velmo" (a fault of the program, never of a statement).
[[noreturn]] void UnknownFunctionCode(Session& s);

// The family evaluators: each runs the step of one of its codes after the
// arguments were checked and ArgFromEnd1..4 classified.  The codes that
// have a step of their own (below) are not among them.
std::string EvaluateMath(Session& s, int code);
std::string EvaluateStrings(Session& s, int code);
std::string EvaluateDates(Session& s, int code);
std::string EvaluateFiles(Session& s, int code);
std::string EvaluateSystem(Session& s, int code);
std::string EvaluateConfig(Session& s, int code);
std::string EvaluateInput(Session& s, int code);
std::string EvaluateLists(Session& s, int code);

// The steps of the commonest functions, which the call runs without their
// family's switch.  Those of one argument read it from the stack, where
// the check has classified it when its type letter is not "s", and need no
// ArgFromEnd1..4; MAX, MIN and IF read the records.
std::string EvaluateLength(Session& s, int code);      // LEN, LENGTH (strings.cc)
std::string EvaluateUpperCase(Session& s, int code);   // UPCASE, UPPER (strings.cc)
std::string EvaluateSquareRoot(Session& s, int code);  // SQRT (math.cc)
std::string EvaluateParity(Session& s, int code);      // EVEN, ODD (math.cc)
std::string EvaluateExtreme(Session& s, int code);     // MAX, MIN (lists.cc)
std::string EvaluateIf(Session& s, int code);          // IF (lists.cc)

}  // namespace vesk

#endif  // VESK_FUNCTIONS_FUNCTION_TABLE_H_
