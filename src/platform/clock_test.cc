#include <gtest/gtest.h>

#include "platform/platform.h"

namespace vesk {
namespace {

TEST(Clock, TicksAtMicrosecondRunsAtTheBiosRate) {
  constexpr uint64_t kSecond = 1000000;
  struct Case {
    uint64_t micros;
    uint32_t ticks;
  } cases[] = {
      {0, 0},
      {kSecond, 18},             // 18.2 ticks a second
      {10 * kSecond, 182},
      {3600 * kSecond, 65543},   // an hour: past 2^16, where 32-bit sums wrapped
      {86399 * kSecond, 1573021},
      {86399 * kSecond + 900000, 1573038},
      {86400 * kSecond, 0},      // midnight begins the count again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TicksAtMicrosecond(c.micros), c.ticks) << c.micros;
  }
}

}  // namespace
}  // namespace vesk
