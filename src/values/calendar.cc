#include "values/calendar.h"

namespace vesk {

namespace {

constexpr int16_t kMonthLengths[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

}  // namespace

bool IsLeapYear(int16_t year) {
  if (year <= 1752) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int16_t DaysInMonth(int16_t month, int16_t year) {
  if (month < 1 || month > 12) return 0;
  if (year == 1752 && month == 9) return kMonthLengths[0][9] - 11;
  return kMonthLengths[IsLeapYear(year) ? 1 : 0][month];
}

bool IsValidDate(int16_t day, int16_t month, int16_t year) {
  if (year < 1 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(month, year)) return false;
  return !(year == 1752 && month == 9 && day >= 3 && day <= 13);
}

}  // namespace vesk
