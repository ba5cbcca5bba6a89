#include "core/argument_stack.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_support.h"
#include "values/value.h"

namespace vesk {
namespace {

// The readings an entry keeps must always be those of the text it holds
// now: a slot reused by a later push, after a pop or a clear, is read anew.
TEST(ArgumentStackTest, ReadingsFollowTheTextOfTheEntry) {
  ArgumentStack stack;
  ASSERT_TRUE(stack.Push("12"));
  ASSERT_TRUE(stack.Push("abc"));
  EXPECT_EQ(stack.Record(1).kind, ValueKind::kInteger);
  EXPECT_EQ(stack.Record(1).intValue, 12);
  EXPECT_EQ(stack.Record(2).kind, ValueKind::kString);

  EXPECT_EQ(stack.Pop(), "abc");
  ASSERT_TRUE(stack.Push("2.5"));
  EXPECT_EQ(stack.Record(2).kind, ValueKind::kReal);
  EXPECT_EQ(stack.Record(2).intValue, 2);  // rounded half to even

  stack.Clear();
  ASSERT_TRUE(stack.Push("1"));
  EXPECT_EQ(stack.Record(1).kind, ValueKind::kBoolean);
  EXPECT_TRUE(stack.Record(1).boolValue);
}

TEST(ArgumentStackTest, ReadingsAreThoseOfClassify) {
  ArgumentStack stack;
  for (const char* text : {"", "0", "-7", "$1F", " 42", "1e3", "3.14159", "x1", "0.5"}) {
    stack.Clear();
    ASSERT_TRUE(stack.Push(text));
    EXPECT_EQ(stack.Record(1).text, text);
    testing::ExpectReadingsOf(text, stack.Record(1));
  }
}

// A view is kept as it is until OwnTexts copies it; copies are the
// stack's own from the start.
TEST(ArgumentStackTest, ViewsAreCopiedWhenOwned) {
  ArgumentStack stack;
  std::string statement = "12 abc";
  ASSERT_TRUE(stack.PushView(std::string_view(statement).substr(0, 2)));
  ASSERT_TRUE(stack.Push("copy"));
  ASSERT_TRUE(stack.PushView(std::string_view(statement).substr(3)));
  EXPECT_EQ(stack.Text(1).data(), statement.data());
  EXPECT_EQ(stack.Record(1).intValue, 12);

  stack.OwnTexts();
  statement.assign("xx yyy");
  EXPECT_EQ(stack.Text(1), "12");
  EXPECT_EQ(stack.Text(2), "copy");
  EXPECT_EQ(stack.Text(3), "abc");
  EXPECT_EQ(stack.Record(1).text, "12");
  EXPECT_EQ(stack.Record(1).intValue, 12);  // the readings stay with the entry
  EXPECT_EQ(stack.Pop(), "abc");
  ASSERT_TRUE(stack.PushView("7"));
  EXPECT_EQ(stack.Record(3).kind, ValueKind::kInteger);
}

// Inside a call the stack shows only the call's frame, its top entries,
// numbered from 1; leaving the call drops them, and the 64 entries are
// counted over the whole stack.
TEST(ArgumentStackTest, ACallSeesOnlyItsFrame) {
  ArgumentStack stack;
  for (const char* text : {"a", "b", "5", "d"}) ASSERT_TRUE(stack.Push(text));
  stack.EnterCall(2);
  EXPECT_EQ(stack.Count(), 2);
  EXPECT_EQ(stack.Pending(), 4);
  EXPECT_EQ(stack.Text(1), "5");
  EXPECT_EQ(stack.Text(2), "d");
  EXPECT_EQ(stack.Text(0), kMissingArgument);
  EXPECT_EQ(stack.Text(3), kMissingArgument);
  EXPECT_EQ(stack.Record(1).intValue, 5);
  EXPECT_EQ(stack.Pop(), "d");
  EXPECT_EQ(stack.Pop(), "5");
  EXPECT_EQ(stack.Pop(), kMissingArgument);  // the frame is empty
  EXPECT_EQ(stack.Pending(), 2);
  stack.LeaveCall();
  EXPECT_EQ(stack.Count(), 2);  // outside a call: every pending entry
  EXPECT_EQ(stack.Text(2), "b");

  stack.EnterCall(0);
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(stack.Text(1), kMissingArgument);
  stack.LeaveCall();
  ASSERT_TRUE(stack.Push("x"));
  stack.EnterCall(1);
  stack.DropCallArguments();
  EXPECT_EQ(stack.Count(), 0);
  stack.LeaveCall();
  EXPECT_EQ(stack.Pending(), 2);

  while (stack.Pending() < ArgumentStack::kMaxArguments) ASSERT_TRUE(stack.Push("e"));
  stack.EnterCall(1);
  EXPECT_FALSE(stack.Push("over"));
  stack.LeaveCall();
  EXPECT_EQ(stack.Pending(), ArgumentStack::kMaxArguments - 1);
}

// The records are the last four entries, the last argument first; those
// beyond a call's arguments stay as they were.
TEST(ArgumentRecordsTest, TakeTheLastFourEntries) {
  ArgumentStack stack;
  ArgumentRecords records;
  EXPECT_EQ(records[3].text, "");
  for (const char* text : {"a", "2", "c", "4.5", "e"}) ASSERT_TRUE(stack.Push(text));
  records.Take(stack);
  EXPECT_EQ(records[0].text, "e");
  EXPECT_EQ(records[1].kind, ValueKind::kReal);
  EXPECT_EQ(records[2].text, "c");
  EXPECT_EQ(records[3].intValue, 2);
  stack.Clear();
  ASSERT_TRUE(stack.Push("x"));
  ASSERT_TRUE(stack.Push("y"));
  ASSERT_TRUE(stack.Push("z"));
  ASSERT_TRUE(stack.Push("w"));
  stack.Clear();
  ASSERT_TRUE(stack.Push("7"));
  records.Take(stack);
  EXPECT_EQ(records[0].text, "7");
  EXPECT_EQ(records[0].kind, ValueKind::kInteger);
  // Inside a call, the last of the call's own arguments.
  stack.Clear();
  for (const char* text : {"p", "q", "r"}) ASSERT_TRUE(stack.Push(text));
  stack.EnterCall(1);
  records.Take(stack);
  EXPECT_EQ(records[0].text, "r");
  EXPECT_EQ(records[1].text, "w");  // as it was, not the "q" below the frame
}

}  // namespace
}  // namespace vesk
