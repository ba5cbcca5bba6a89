/*
 * Checks the calendar functions in two ways: against tables of known answers, and against one
 * another over the years 1 to 32767. The tables cluster around the places where the rules change:
 * the leap rule after 1752, the missing days of September 1752, and both ends of the year range.
 * The two exhaustive loops carry a running count or weekday from one step to the next, so they use
 * ASSERT to stop at the first mismatch instead of reporting it again for the steps that follow.
 */
#include "values/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace vesk {
namespace {

// Fields stand in the argument order of the calendar functions, day first, so {2, 9, 1752} is 2
// September.
struct DateCase {
  int16_t day, month, year;
};

TEST(Calendar, LeapYearsAndMonthLengths) {
  // 1700 is a leap year under the Julian rule while 1800 and 1900 are not. Zero and negative years
  // work because % keeps the sign of the dividend: -4 % 4 is 0, -3 % 4 is -3.
  struct {
    int16_t year;
    bool leap;
  } leaps[] = {{1700, true}, {1752, true}, {1800, false}, {1900, false}, {2000, true},
               {1996, true}, {1997, false}, {2100, false}, {2400, true}, {4, true},
               {0, true},    {-4, true},    {-3, false},   {1, false},    {32767, false}};
  for (auto c : leaps) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;

  EXPECT_EQ(DaysInMonth(2, 1900), 28);
  EXPECT_EQ(DaysInMonth(2, 1600), 29);
  EXPECT_EQ(DaysInMonth(9, 1752), 19);
  EXPECT_EQ(DaysInMonth(12, 2023), 31);
  EXPECT_EQ(DaysInMonth(0, 2023), 0);
  EXPECT_EQ(DaysInMonth(13, 2023), 0);
}

TEST(Calendar, DayOfYearAndLeapDays) {
  EXPECT_EQ(DayOfYear(1, 1, 2000), 1);
  // 31 + 29 days precede 1 March in a leap year, so it is day 61.
  EXPECT_EQ(DayOfYear(1, 3, 1996), 61);
  EXPECT_EQ(DayOfYear(1, 3, 1995), 60);
  EXPECT_EQ(DayOfYear(31, 12, 1995), 365);
  EXPECT_EQ(DayOfYear(31, 12, 1996), 366);
  EXPECT_EQ(DayOfYear(14, 9, 1752), 258);  // no correction for the gap
  EXPECT_EQ(DayOfYear(31, 12, 1752), 366);

  // Leap years from 1 to year - 1.
  EXPECT_EQ(LeapDaysBefore(1), 0);
  EXPECT_EQ(LeapDaysBefore(5), 1);
  EXPECT_EQ(LeapDaysBefore(1753), 438);
  EXPECT_EQ(LeapDaysBefore(1801), 449);  // 1800 is not one
  // 1999 / 4 gives 499, less 2 for 1800 and 1900. The next line gains one because 2000 is itself a
  // leap year.
  EXPECT_EQ(LeapDaysBefore(2000), 497);
  EXPECT_EQ(LeapDaysBefore(2001), 498);
}

TEST(Calendar, LeapDaysBeforeCountsIsLeapYear) {
  int count = 0;
  // The counter is an int because an int16_t could not go past 32767 to end the loop. The year's
  // own leap day is added after the check, so it first shows in the following year.
  for (int y = 1; y <= 32767; ++y) {
    ASSERT_EQ(LeapDaysBefore(static_cast<int16_t>(y)), count) << y;
    if (IsLeapYear(static_cast<int16_t>(y))) ++count;
  }
}

TEST(Calendar, DayNumbersAndWeekdays) {
  EXPECT_EQ(DayNumber(1, 1, 1), 1);
  // 365 * 1999 + 497 leap days + 1.
  EXPECT_EQ(DayNumber(1, 1, 2000), 730133);
  EXPECT_EQ(DayNumber(2, 9, 1752), 639798);
  EXPECT_EQ(DayNumber(14, 9, 1752), 639810);  // 11 above a gapless count

  struct {
    DateCase date;
    int weekday;
  } weekdays[] = {{{1, 1, 1}, 6},     {{2, 9, 1752}, 3},   {{14, 9, 1752}, 4},
                  {{1, 1, 2000}, 6},  {{24, 12, 1995}, 0}, {{5, 3, 1996}, 2},
                  {{1, 1, 1970}, 4},  {{31, 12, 32767}, 0}};
  for (auto c : weekdays)
    EXPECT_EQ(WeekdayOf(c.date.day, c.date.month, c.date.year), c.weekday)
        << c.date.day << "." << c.date.month << "." << c.date.year;
  // All eleven skipped dates get the fixed answer 4.
  EXPECT_EQ(WeekdayOf(5, 9, 1752), 4);  // a day that never was
}

// Walks every valid date from 1 January 1 to 31 December 32767: each is one
// day number and one weekday after the one before, except across the gap
// of September 1752, where the day number jumps by 12 and the weekday
// still moves by one; the day count moves by one everywhere.
TEST(Calendar, ConsecutiveDatesAreConsecutiveDays) {
  int32_t previousNumber = 0;
  int32_t previousCount = 0;
  int previousWeekday = 5;  // the Friday before 1 January 1
  for (int y = 1; y <= 32767; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= 31; ++d) {
        auto day = static_cast<int16_t>(d), month = static_cast<int16_t>(m);
        auto year = static_cast<int16_t>(y);
        // The filter is under test too: a date wrongly let through or left out breaks the steps
        // checked below.
        if (!IsValidDate(day, month, year)) continue;
        int32_t number = DayNumber(day, month, year);
        // 639798 for 2 September is followed by 639810 for the 14th.
        int step = (y == 1752 && m == 9 && d == 14) ? 12 : 1;
        ASSERT_EQ(number, previousNumber + step) << d << "." << m << "." << y;
        ASSERT_EQ(DayCount(day, month, year), ++previousCount) << d << "." << m << "." << y;
        ASSERT_EQ(WeekdayOf(day, month, year), (previousWeekday + 1) % 7)
            << d << "." << m << "." << y;
        previousNumber = number;
        previousWeekday = (previousWeekday + 1) % 7;
      }
    }
  }
  EXPECT_EQ(previousWeekday, 0);  // 31 December 32767 is a Sunday
  EXPECT_EQ(previousCount, 11967902);
}

TEST(Calendar, DatesOfDayCounts) {
  // Counts 639798 and 639799 straddle the gap; 17 days later, after 14 to 30 September, comes 1
  // October at 639816.
  struct {
    int32_t count;
    DateCase date;
  } dates[] = {{1, {1, 1, 1}},          {365, {31, 12, 1}},        {366, {1, 1, 2}},
               {639798, {2, 9, 1752}},  {639799, {14, 9, 1752}},   {639816, {1, 10, 1752}},
               {730122, {1, 1, 2000}},  {730181, {29, 2, 2000}},   {11967902, {31, 12, 32767}}};
  for (auto c : dates) {
    int16_t d = 0, m = 0, y = 0;
    ASSERT_TRUE(DateOfDayCount(c.count, &d, &m, &y)) << c.count;
    EXPECT_EQ(d, c.date.day) << c.count;
    EXPECT_EQ(m, c.date.month) << c.count;
    EXPECT_EQ(y, c.date.year) << c.count;
    EXPECT_EQ(DayCount(d, m, y), c.count);
  }
  // The values just outside the range, and the extremes, which must be refused before the gap's 11
  // days are added, since INT32_MAX + 11 would overflow.
  for (int32_t count : {0, -1, 11967903, INT32_MIN, INT32_MAX}) {
    int16_t d = 0, m = 0, y = 0;
    EXPECT_FALSE(DateOfDayCount(count, &d, &m, &y)) << count;
  }
}

TEST(Calendar, ValidDates) {
  // 30 September 1752 is valid although DaysInMonth gives 19 for that month.
  DateCase valid[] = {{29, 2, 1996}, {29, 2, 1600}, {29, 2, 1700}, {2, 9, 1752},
                      {14, 9, 1752}, {30, 9, 1752}, {1, 1, 1},     {31, 12, 32767}};
  for (auto c : valid) EXPECT_TRUE(IsValidDate(c.day, c.month, c.year)) << c.day << "." << c.month << "." << c.year;
  // 3 and 13 September 1752 are the first and last of the missing days.
  DateCase invalid[] = {{0, 1, 2000},  {32, 1, 2000}, {30, 2, 2000}, {29, 2, 1900},
                        {3, 9, 1752},  {13, 9, 1752}, {1, 13, 2000}, {1, 0, 2000},
                        {1, 1, 0},     {1, 1, -5},    {-1, 1, 2000}};
  for (auto c : invalid) EXPECT_FALSE(IsValidDate(c.day, c.month, c.year)) << c.day << "." << c.month << "." << c.year;
}

TEST(Calendar, Formats) {
  EXPECT_EQ(FormatDate(25, 12, 1995), "12/25/1995");
  EXPECT_EQ(FormatDate(5, 3, 800), "03/05/0800");
  EXPECT_EQ(FormatDate(1, 1, 1), "01/01/0001");
  EXPECT_EQ(FormatDate(1, 1, 32767), "01/01/3276");  // cut to 10 characters
  EXPECT_EQ(FormatDateUncut(1, 1, 32767), "01/01/32767");
  EXPECT_EQ(FormatDateUncut(5, 3, 800), "03/05/0800");
  EXPECT_EQ(FormatIsoDate(5, 3, 800), "0800-03-05");
  EXPECT_EQ(FormatIsoDate(31, 12, 32767), "32767-12-31");
  EXPECT_EQ(FormatTime(9, 5, 3), "09:05:03");
  EXPECT_EQ(FormatTime(23, 59, 59), "23:59:59");
  EXPECT_EQ(FormatTime(0, 0, 0), "00:00:00");
  // Padding sets a minimum width, so a three-digit hour stays whole; the 9 characters are within
  // the limit of 12.
  EXPECT_EQ(FormatTime(123, 0, 0), "123:00:00");
}

}  // namespace
}  // namespace vesk
