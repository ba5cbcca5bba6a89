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
  };
  const Case cases[] = {
      {std::string("A=1\0B=2\0\0C=3\0", 13), {"A=1", "B=2"}},
      {std::string("\0A=1\0", 5), {}},
      {std::string(""), {}},
      {std::string("A=1\0garbage", 11), {"A=1", "garbage"}},
      {std::string("x=5\0LONG=a=b\0\0", 14), {"x=5", "LONG=a=b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.block));
    std::vector<std::string_view> entries = BlockEntries(c.block);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), c.entries);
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
  EXPECT_FALSE(BuildBlock({std::string("A\0B", 3)}, 10, &block));
}

}  // namespace
}  // namespace vesk
