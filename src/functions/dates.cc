// The date and time functions: today's date and the time of day from the
// platform clock, the parts of a date given as text, leap years, the
// names of months and weekdays in English and German, and day counts and
// ISO dates for date arithmetic.  The clock is asked afresh on every call;
// nothing is kept between calls.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"
#include "functions/function_table.h"
#include "platform/charset.h"
#include "values/calendar.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

constexpr std::string_view kEnglishDayNames[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view kGermanDayNames[7] = {
    "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
constexpr std::string_view kEnglishMonthNames[13] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
// Written in code page 437 (0x84 is a-umlaut); MonthName gives them in the
// code page of the run.
constexpr std::string_view kGermanMonthNames[13] = {
    "",     "Januar", "Februar",   "M\x84rz",  "April",    "Mai",     "Juni",
    "Juli", "August", "September", "Oktober", "November", "Dezember"};

struct Date {
  int16_t day = 0;
  int16_t month = 0;
  int16_t year = 0;
};

// The clock's date, taken as valid as the clock gives it.
Date Today(Session& s) {
  DateTime now = s.platform.Now();
  return Date{static_cast<int16_t>(now.day), static_cast<int16_t>(now.month),
              static_cast<int16_t>(now.year)};
}

// The date of the last argument, or today's without one.  False when the
// text is no valid date.
bool DateOrToday(Session& s, Date* date) {
  if (s.arguments.Count() == 0) {
    *date = Today(s);
    return true;
  }
  return ReadDateText(s.argFromEnd[0].text, &date->day, &date->month, &date->year);
}

std::string DayName(int weekday, bool german) {
  if (weekday < 0 || weekday > 6) return std::string();
  return std::string(german ? kGermanDayNames[weekday] : kEnglishDayNames[weekday]);
}

std::string MonthName(int month, bool german, CodePage cp) {
  if (month < 1 || month > 12) return std::string();
  if (german) return FromCp437(kGermanMonthNames[month], cp);
  return std::string(kEnglishMonthNames[month]);
}

// MONTHN and WDAYN: F() names today in English, F(date) names the date in
// English, F(language, date) in German when the language starts with "G".
std::string NameOf(Session& s, bool weekday) {
  if (s.arguments.Count() == 0) {
    DateTime now = s.platform.Now();
    return weekday ? DayName(now.weekday, false) : MonthName(now.month, false, s.codePage);
  }
  Date d;
  if (!ReadDateText(s.argFromEnd[0].text, &d.day, &d.month, &d.year)) return "?";
  bool german = false;
  if (s.arguments.Count() >= 2) {
    std::string_view language = s.argFromEnd[1].text;
    german = !language.empty() && ToUpperChar(language[0], s.codePage) == 'G';
  }
  return weekday ? DayName(WeekdayOf(d.day, d.month, d.year), german)
                 : MonthName(d.month, german, s.codePage);
}

std::string DatePart(Session& s, int code) {
  Date d;
  if (!DateOrToday(s, &d)) return "?";
  switch (code) {
    case kDay: return FormatInteger(d.day);
    case kMonth: return FormatInteger(d.month);
    case kYear: return FormatInteger(d.year);
    case kDoy: case kDayofyear: return FormatInteger(DayOfYear(d.day, d.month, d.year));
    case kDaynum: return FormatInteger(DayCount(d.day, d.month, d.year));
    case kIsodate: return FormatIsoDate(d.day, d.month, d.year);
    default: return FormatInteger(WeekdayOf(d.day, d.month, d.year) + 1);  // WDAY
  }
}

// LEAP(year) keeps the low 16 bits of the integer, as a signed year.
std::string Leap(Session& s) {
  int16_t year = s.arguments.Count() == 0
                     ? Today(s).year
                     : static_cast<int16_t>(static_cast<uint16_t>(s.argFromEnd[0].intValue));
  return IsLeapYear(year) ? "1" : "0";
}

// DATEOF(count): the date of a day count, as DATE writes dates, but with
// a year from 10000 on written whole, so that every date reads back.
std::string DateOf(Session& s) {
  Date d;
  if (!DateOfDayCount(s.argFromEnd[0].intValue, &d.day, &d.month, &d.year)) return "?";
  return FormatDateUncut(d.day, d.month, d.year);
}

}  // namespace

std::string EvaluateDates(Session& s, int code) {
  switch (code) {
    case kDate: case kToday: {
      Date d = Today(s);
      return FormatDate(d.day, d.month, d.year);
    }
    case kDay: case kMonth: case kYear: case kDoy: case kDayofyear: case kWday:
    case kDaynum: case kIsodate:
      return DatePart(s, code);
    case kDateof: return DateOf(s);
    case kHour: return FormatInteger(s.platform.Now().hour);
    case kMinute: return FormatInteger(s.platform.Now().minute);
    case kSecond: return FormatInteger(s.platform.Now().second);
    case kTime: {
      DateTime now = s.platform.Now();
      return FormatTime(static_cast<int16_t>(now.hour), static_cast<int16_t>(now.minute),
                        static_cast<int16_t>(now.second));
    }
    case kLeap: case kLeapyear: return Leap(s);
    case kMonthn: case kMonthname: return NameOf(s, false);
    case kWdayn: case kWdayname: return NameOf(s, true);
    default: break;
  }
  UnknownFunctionCode(s);
}

}  // namespace vesk
