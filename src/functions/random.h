// The pseudo-random generator that RANDOM and UNIQUE share: linear
// congruential modulo 2^32 (seed := seed * 134775813 + 1), its state the
// session's randomSeed.  Defined with the mathematical functions.
#ifndef VESK_FUNCTIONS_RANDOM_H_
#define VESK_FUNCTIONS_RANDOM_H_

#include <cstdint>

namespace vesk {

struct Session;

// Seeds from the time of day: seconds, hundredths, hours and minutes, one
// byte each from the top.
void SeedRandomFromClock(Session& s);
// Advances the generator once and answers the new seed.
uint32_t NextRandom(Session& s);
// The draw 0 .. n - 1 that a seed gives: the top bits of seed * n.
inline uint32_t RandomBelow(uint32_t seed, uint32_t n) {
  return static_cast<uint32_t>((static_cast<uint64_t>(seed) * n) >> 32);
}

}  // namespace vesk

#endif  // VESK_FUNCTIONS_RANDOM_H_
