#include "core/argument_stack.h"

#include <gtest/gtest.h>

#include <string>

#include "values/value.h"

namespace vesk {
namespace {

// The readings an entry keeps must always be those of the text it holds
// now: a slot reused by a later push, after a pop or a clear, is read anew.
TEST(ArgumentStackTest, ReadingsFollowTheTextOfTheEntry) {
  ArgumentStack stack;
  ASSERT_TRUE(stack.Push("12"));
  ASSERT_TRUE(stack.Push("abc"));
  EXPECT_EQ(stack.ReadingsOf(1).kind, ValueKind::kInteger);
  EXPECT_EQ(stack.ReadingsOf(1).intValue, 12);
  EXPECT_EQ(stack.ReadingsOf(2).kind, ValueKind::kString);

  EXPECT_EQ(stack.Pop(), "abc");
  ASSERT_TRUE(stack.Push("2.5"));
  EXPECT_EQ(stack.ReadingsOf(2).kind, ValueKind::kReal);
  EXPECT_EQ(stack.ReadingsOf(2).intValue, 2);  // rounded half to even

  stack.Clear();
  ASSERT_TRUE(stack.Push("1"));
  EXPECT_EQ(stack.ReadingsOf(1).kind, ValueKind::kBoolean);
  EXPECT_TRUE(stack.ReadingsOf(1).boolValue);
}

TEST(ArgumentStackTest, ReadingsAreThoseOfClassify) {
  ArgumentStack stack;
  for (const char* text : {"", "0", "-7", "$1F", " 42", "1e3", "3.14159", "x1", "0.5"}) {
    stack.Clear();
    ASSERT_TRUE(stack.Push(text));
    Value expected = Classify(text);
    const Readings& r = stack.ReadingsOf(1);
    EXPECT_EQ(r.kind, expected.kind) << text;
    EXPECT_EQ(r.intValue, expected.intValue) << text;
    EXPECT_EQ(r.realValue.value(), expected.realValue.value()) << text;
    EXPECT_EQ(r.boolValue, expected.boolValue) << text;
  }
}

}  // namespace
}  // namespace vesk
