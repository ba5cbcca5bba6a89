#include "platform/env_block.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(BlockEntriesTest, EntriesRunToTheFirstEmptyTextOrTheEnd) {
  struct Case {
    std::string block;
    std::vector<std::string> entries;
    std::string list;  // their bytes
  };
  const Case cases[] = {
      {std::string("A=1\0B=2\0\0C=3\0", 13), {"A=1", "B=2"}, std::string("A=1\0B=2\0", 8)},
      {std::string("\0A=1\0\0", 6), {}, ""},
      {std::string(""), {}, ""},
      {std::string("A=1\0garbage", 11), {"A=1", "garbage"}, std::string("A=1\0garbage", 11)},
      {std::string("A=1\0", 4), {"A=1"}, std::string("A=1\0", 4)},
      {std::string("x=5\0LONG=a=b\0\0", 14), {"x=5", "LONG=a=b"},
       std::string("x=5\0LONG=a=b\0", 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.block));
    std::vector<std::string_view> entries = BlockEntries(c.block);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), c.entries);
    EXPECT_EQ(BlockListBytes(c.block), c.list);
  }
}

TEST(BlockBytesInUseTest, UpToTheFirstPairOfZeros) {
  struct Case {
    std::string block;
    uint32_t used;
  };
  const Case cases[] = {
      {std::string(""), 2},
      {std::string(1, '\0'), 3},
      {std::string(2, '\0'), 2},
      {std::string("A=1\0\0xx", 7), 5},
      {std::string("\0A\0\0", 4), 4},
      {std::string("A=1\0B=2\0\0\0", 10), 9},
      {std::string("A=1\0B", 5), 7},  // full: no pair
      {std::string("A=1\0", 4), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.block));
    EXPECT_EQ(BlockBytesInUse(c.block), c.used);
  }
}

TEST(BuildBlockTest, EntriesAreClosedByZerosAndPaddedToTheSize) {
  std::string block;
  ASSERT_TRUE(BuildBlock({"A=1", "B=22"}, 12, &block));
  EXPECT_EQ(block, std::string("A=1\0B=22\0\0\0\0", 12));
  EXPECT_EQ(EntriesBytes({"A=1", "B=22"}), 10u);
  EXPECT_TRUE(BuildBlock({"A=1", "B=22"}, 10, &block));
  EXPECT_FALSE(BuildBlock({"A=1", "B=22"}, 9, &block));
  EXPECT_TRUE(BuildBlock({}, 1, &block));
  EXPECT_EQ(block, std::string(1, '\0'));
  EXPECT_FALSE(BuildBlock({}, 0, &block));
  EXPECT_FALSE(BuildBlock({}, 65536, &block));
  EXPECT_FALSE(BuildBlock({""}, 10, &block));
  EXPECT_FALSE(BuildBlock({std::string_view("A\0B", 3)}, 10, &block));
}

}  // namespace
}  // namespace vesk
