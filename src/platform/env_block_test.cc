/*
 * Checks how an environment block, texts each ended by a zero byte, is split into entries, how
 * many of its bytes count as in use, and how an entry list keeps that count through edits. Two
 * tests run tables of raw blocks; the third edits one list step by step, so each expected count
 * builds on the edits before it.
 */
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
    std::string list;  // as the list rewrites them
  };
  const Case cases[] = {
      {std::string("A=1\0B=2\0\0C=3\0", 13), {"A=1", "B=2"}, std::string("A=1\0B=2\0\0", 9)},
      {std::string("\0A=1\0\0", 6), {}, std::string(2, '\0')},
      {std::string(""), {}, std::string(2, '\0')},
      {std::string("A=1\0garbage", 11), {"A=1", "garbage"}, std::string("A=1\0garbage\0\0", 13)},
      {std::string("A=1\0", 4), {"A=1"}, std::string("A=1\0\0", 5)},
      {std::string("x=5\0LONG=a=b\0\0", 14), {"x=5", "LONG=a=b"},
       std::string("x=5\0LONG=a=b\0\0", 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.block));
    std::vector<std::string_view> entries = BlockEntries(c.block);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), c.entries);
    EntryList list(c.block);
    EXPECT_EQ(list.entries(), entries);
    // An unchanged list reports the block's own count, even where Bytes() is shorter: the block
    // that starts with a zero gives 6 here but two zeros below.
    EXPECT_EQ(list.used(), BlockBytesInUse(c.block));
    EXPECT_EQ(list.Bytes(), c.list);
  }
}

// The count includes the pair: "A=1" and two zeros make 5, and the xx behind is ignored. Without a
// pair it is the block's size plus 2.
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

// A change rewrites the list: its bytes in use are then its entries' and
// the closing zero, whatever the block held behind them; texts it adds are
// its own.
TEST(EntryListTest, ChangesKeepTheBytesInUse) {
  std::string block("\0A=1\0\0", 6);
  EntryList list(block);
  EXPECT_EQ(list.used(), 6u);  // the pair stands behind the first zero
  list.Rewritten();
  EXPECT_EQ(list.used(), 2u);
  {
    std::string added = "X=12";
    list.Append(added);
    added = "gone";
  }
  list.Append("Y=3");
  // X=12 and its zero take 5 bytes, Y=3 and its zero 4, the closing zero 1.
  EXPECT_EQ(list.used(), 10u);
  list.Replace(0, "X=1234");
  EXPECT_EQ(list.used(), 12u);
  list.Remove(1);
  EXPECT_EQ(list.Bytes(), std::string("X=1234\0\0", 8));
  EXPECT_EQ(list.used(), 8u);
  list.Remove(0);
  // An empty list still takes two zeros, not just the closing one.
  EXPECT_EQ(list.used(), 2u);
  EXPECT_EQ(list.Bytes(), std::string(2, '\0'));
}

}  // namespace
}  // namespace vesk
