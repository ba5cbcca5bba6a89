// The calendar: the Julian calendar up to 2 September 1752, the Gregorian
// from 14 September 1752 (the days between do not exist), running day
// numbers, weekdays (0 = Sunday) and the fixed date and time formats.
#ifndef VESK_VALUES_CALENDAR_H_
#define VESK_VALUES_CALENDAR_H_

#include <cstdint>
#include <string>

namespace vesk {

// Up to 1752 every fourth year; after it the Gregorian rule.
bool IsLeapYear(int16_t year);
// Days of the month, 19 for September 1752, 0 for a month outside 1..12.
int16_t DaysInMonth(int16_t month, int16_t year);
// 1 <= year <= 32767, 1 <= month <= 12, 1 <= day <= DaysInMonth (30 for
// September 1752, whose 19 days run 1, 2, 14..30), and not one of
// 3..13 September 1752.
bool IsValidDate(int16_t day, int16_t month, int16_t year);

// Day of the year, without a correction for September 1752.
int16_t DayOfYear(int16_t day, int16_t month, int16_t year);
// Leap years from year 1 to year - 1.
int16_t LeapDaysBefore(int16_t year);
// Day number: 1 January 1 is 1; dates after the gap are 11 higher than a
// gapless count.
int32_t DayNumber(int16_t day, int16_t month, int16_t year);
// 0 = Sunday .. 6 = Saturday.
int WeekdayOf(int16_t day, int16_t month, int16_t year);

// The day count of a valid date: 1 January 1 is day 1 and only days that
// exist are counted, so 14 September 1752 is the day after 2 September
// 1752 and 1 January 2000 is day 730122.  The difference of two counts is
// the number of days between the dates.
int32_t DayCount(int16_t day, int16_t month, int16_t year);
// The date of a day count; false for a count outside 1 to the count of
// 31 December 32767 (11967902).
bool DateOfDayCount(int32_t count, int16_t* day, int16_t* month, int16_t* year);

// "MM/DD/YYYY" (at most 10 characters) and "HH:MM:SS" (at most 12).
std::string FormatDate(int16_t day, int16_t month, int16_t year);
// "MM/DD/YYYY" with the year written whole: 11 characters from 10000 on,
// where FormatDate would cut the year to a different one.
std::string FormatDateUncut(int16_t day, int16_t month, int16_t year);
std::string FormatTime(int16_t hour, int16_t minute, int16_t second);
// "YYYY-MM-DD", the year padded to 4 digits (a fifth from 10000 on).
std::string FormatIsoDate(int16_t day, int16_t month, int16_t year);

}  // namespace vesk

#endif  // VESK_VALUES_CALENDAR_H_
