#include "core/text_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_support.h"
#include "values/value.h"

namespace vesk {
namespace {

void ExpectReadingsOfText(TextPool& pool, int handle) {
  std::string text(pool[handle]);
  testing::ExpectReadingsOf(text, pool.ReadingsOf(handle));
}

// A number's text is written only when asked for; it must then be
// FormatInteger's, with the readings Classify gives that text.
TEST(TextPoolTest, NumbersAreWrittenWhenAskedFor) {
  TextPool pool;
  for (int32_t n : {0, 1, -1, 7, 42, -2147483647 - 1, 2147483647}) {
    int h = pool.AddInteger(n);
    EXPECT_EQ(pool.ReadingsOf(h).intValue, n);
    EXPECT_EQ(pool[h], FormatInteger(n));
    ExpectReadingsOfText(pool, h);
  }
}

// Every kind of slot, reused after a reset, answers its own text and
// readings: a slot that held a number holds a view next, and so on.
TEST(TextPoolTest, SlotsReusedAfterAResetForgetWhatTheyHeld) {
  TextPool pool;
  const std::string statement = "X = abc 2.5";
  for (int round = 0; round < 3; ++round) {
    pool.Reset();
    int a = round == 0 ? pool.AddInteger(12) : pool.AddView(std::string_view(statement).substr(4, 3));
    int b = round == 1 ? pool.AddInteger(3) : pool.Add(std::string("2.5"));
    int c = round == 2 ? pool.AddInteger(-8) : pool.Add(std::string_view("x1"));
    for (int h : {a, b, c}) ExpectReadingsOfText(pool, h);
  }
}

// Own hands out the text to change in place and forgets the readings.
TEST(TextPoolTest, OwnWritesANumberAndForgetsTheReadings) {
  TextPool pool;
  int h = pool.AddInteger(25);
  std::string& own = pool.Own(h);
  EXPECT_EQ(own, "25");
  own += "x";
  EXPECT_EQ(pool[h], "25x");
  EXPECT_EQ(pool.ReadingsOf(h).kind, ValueKind::kString);
  const std::string statement = "7";
  int v = pool.AddView(statement);
  EXPECT_EQ(pool.ReadingsOf(v).intValue, 7);
  pool.Own(v) += ".5";
  EXPECT_EQ(pool[v], "7.5");
  EXPECT_EQ(pool.ReadingsOf(v).kind, ValueKind::kReal);
  EXPECT_EQ(statement, "7");
}

}  // namespace
}  // namespace vesk
