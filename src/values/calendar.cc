// Calendar arithmetic over 16-bit dates.
//
// Leap years follow the Julian rule up to 1752 and the Gregorian rule after
// it.  A day number counts days from 1 January 1 (day 1) by adding whole
// years, the leap days before the year and the day of the year; because
// September 1752 keeps its full 30 days in the day-of-year tables, dates
// after the gap come out 11 higher than a gapless count, and WeekdayOf
// shifts its origin by those 11 days.  A day count is the day number with
// those 11 days taken off again; its inverse finds the year by bisection
// over the day numbers of 1 January and the month in the day-of-year
// table.
#include "values/calendar.h"

#include "values/value.h"

namespace vesk {

namespace {

constexpr int16_t kMonthLengths[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// Days before month m in column m - 1; column 12 is the year's length.
constexpr int16_t kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// The day number 3 September 1752 would have.
constexpr int32_t kCalendarGapStart = 639799;
constexpr int32_t kCalendarGapDays = 11;

// A remainder in 0..6 also for a negative day number (only invalid dates
// before year 1 have one).
int FloorMod7(int32_t n) {
  int r = n % 7;
  return r < 0 ? r + 7 : r;
}

}  // namespace

bool IsLeapYear(int16_t year) {
  if (year <= 1752) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int16_t DaysInMonth(int16_t month, int16_t year) {
  if (month < 1 || month > 12) return 0;
  if (year == 1752 && month == 9) return kMonthLengths[0][9] - kCalendarGapDays;
  return kMonthLengths[IsLeapYear(year) ? 1 : 0][month];
}

bool IsValidDate(int16_t day, int16_t month, int16_t year) {
  if (year < 1 || month < 1 || month > 12) return false;
  if (year == 1752 && month == 9) {
    // September 1752 has 19 days, but they are numbered up to 30: the last
    // day is bounded by the table, not by the count.
    return day >= 1 && day <= kMonthLengths[1][9] && !(day >= 3 && day <= 13);
  }
  return day >= 1 && day <= DaysInMonth(month, year);
}

int16_t DayOfYear(int16_t day, int16_t month, int16_t year) {
  // A month outside 1..12 has no days before it rather than reading past
  // the table.
  int before = (month >= 1 && month <= 12)
                   ? kCumulativeDays[IsLeapYear(year) ? 1 : 0][month - 1]
                   : 0;
  return static_cast<int16_t>(day + before);
}

int16_t LeapDaysBefore(int16_t year) {
  int p = year - 1;
  int centuries = p <= 1700 ? 0 : p / 100 - 17;
  int fourCenturies = p <= 1600 ? 0 : (p - 1600) / 400;
  return static_cast<int16_t>(p / 4 - centuries + fourCenturies);
}

int32_t DayNumber(int16_t day, int16_t month, int16_t year) {
  return 365 * (static_cast<int32_t>(year) - 1) + LeapDaysBefore(year) +
         DayOfYear(day, month, year);
}

int WeekdayOf(int16_t day, int16_t month, int16_t year) {
  int32_t n = DayNumber(day, month, year);
  if (n < kCalendarGapStart) return FloorMod7(n + 5);
  if (n >= kCalendarGapStart + kCalendarGapDays) return FloorMod7(n - 6);
  return 4;  // one of the days that never were
}

int32_t DayCount(int16_t day, int16_t month, int16_t year) {
  int32_t n = DayNumber(day, month, year);
  return n >= kCalendarGapStart + kCalendarGapDays ? n - kCalendarGapDays : n;
}

bool DateOfDayCount(int32_t count, int16_t* day, int16_t* month, int16_t* year) {
  if (count < 1 || count > DayCount(31, 12, 32767)) return false;
  // Back to a day number: the counts from the gap on belong to 14
  // September 1752 and later.
  int32_t n = count >= kCalendarGapStart ? count + kCalendarGapDays : count;
  // The last year whose 1 January has a day number up to n.
  int lo = 1;
  int hi = 32767;
  while (lo < hi) {
    int mid = lo + (hi - lo + 1) / 2;
    if (DayNumber(1, 1, static_cast<int16_t>(mid)) <= n) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  int16_t y = static_cast<int16_t>(lo);
  // The day of the year from 0, which the table counts without the gap.
  int32_t offset = n - DayNumber(1, 1, y);
  const int16_t* before = kCumulativeDays[IsLeapYear(y) ? 1 : 0];
  int m = 12;
  while (before[m - 1] > offset) --m;
  *day = static_cast<int16_t>(offset - before[m - 1] + 1);
  *month = static_cast<int16_t>(m);
  *year = y;
  return true;
}

std::string FormatDate(int16_t day, int16_t month, int16_t year) {
  std::string text = FormatDateUncut(day, month, year);
  if (text.size() > 10) text.resize(10);
  return text;
}

std::string FormatDateUncut(int16_t day, int16_t month, int16_t year) {
  return FormatZeroPadded(month, 2) + "/" + FormatZeroPadded(day, 2) + "/" +
         FormatZeroPadded(year, 4);
}

std::string FormatTime(int16_t hour, int16_t minute, int16_t second) {
  std::string text = FormatZeroPadded(hour, 2) + ":" + FormatZeroPadded(minute, 2) +
                     ":" + FormatZeroPadded(second, 2);
  if (text.size() > 12) text.resize(12);
  return text;
}

std::string FormatIsoDate(int16_t day, int16_t month, int16_t year) {
  return FormatZeroPadded(year, 4) + "-" + FormatZeroPadded(month, 2) + "-" +
         FormatZeroPadded(day, 2);
}

}  // namespace vesk
