#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "functions/test_support.h"
#include "values/calendar.h"

namespace vesk {
namespace {

// The fake clock stands at Tuesday, 5 March 1996, 07:04:09.87.
class DateFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.platform.now = DateTime{1996, 3, 5, 2, 7, 4, 9, 87};
  }
  void RunTable(const std::vector<testing::CallCase>& table) { testing::RunCallTable(s, table); }

  testing::FakeSession fake;
  Session& s = fake.session;
};

TEST_F(DateFunctions, TodayAndTheTimeOfDay) {
  RunTable({
      {"DATE", {}, "03/05/1996"},
      {"TODAY", {""}, "03/05/1996"},
      {"DAY", {}, "5"},
      {"DAY", {""}, "5"},  // one empty argument counts as none
      {"MONTH", {}, "3"},
      {"YEAR", {}, "1996"},
      {"DOY", {}, "65"},
      {"DAYOFYEAR", {}, "65"},
      {"WDAY", {}, "3"},
      {"HOUR", {}, "7"},
      {"MINUTE", {}, "4"},
      {"SECOND", {}, "9"},
      {"TIME", {}, "07:04:09"},
      {"LEAP", {}, "1"},
      {"LEAPYEAR", {}, "1"},
      {"MONTHN", {}, "March"},
      {"MONTHNAME", {}, "March"},
      {"WDAYN", {}, "Tuesday"},
      {"WDAYNAME", {}, "Tuesday"},
      {"DATE", {"1"}, "?"},
      {"HOUR", {"1"}, "?"},
  });
}

TEST_F(DateFunctions, TheClockIsAskedOnEveryCall) {
  EXPECT_EQ(testing::Call(s, "TIME", {}), "07:04:09");
  fake.platform.now = DateTime{2024, 12, 31, 2, 23, 59, 58, 0};
  EXPECT_EQ(testing::Call(s, "TIME", {}), "23:59:58");
  EXPECT_EQ(testing::Call(s, "DATE", {}), "12/31/2024");
  EXPECT_EQ(testing::Call(s, "DOY", {}), "366");
  EXPECT_EQ(testing::Call(s, "LEAP", {}), "1");
  fake.platform.now.year = 2023;
  EXPECT_EQ(testing::Call(s, "LEAP", {}), "0");
}

TEST_F(DateFunctions, NoArgumentNamesUseTheClockWeekday) {
  // Without an argument the weekday is the one the clock reports.
  fake.platform.now.weekday = 0;
  EXPECT_EQ(testing::Call(s, "WDAYN", {}), "Sunday");
  fake.platform.now.month = 12;
  EXPECT_EQ(testing::Call(s, "MONTHN", {}), "December");
}

TEST_F(DateFunctions, PartsOfAGivenDate) {
  RunTable({
      {"DAY", {"2/29/1996"}, "29"},
      {"DAY", {"2/29/1900"}, "?"},
      {"DAY", {"29.2.1600"}, "29"},
      {"DAY", {"12-25-1995"}, "25"},
      {"MONTH", {"25.12.1995"}, "12"},
      {"YEAR", {"1/1/95"}, "95"},  // a two-digit year is not widened
      {"YEAR", {"1/ 2/1993"}, "1993"},
      {"DOY", {"31.12.1995"}, "365"},
      {"DOY", {"31.12.1996"}, "366"},
      {"DAYOFYEAR", {"31.12.1752"}, "366"},
      {"DOY", {"14.9.1752"}, "258"},
      {"WDAY", {"1.1.2000"}, "7"},
      {"WDAY", {"14.9.1752"}, "5"},
      {"WDAY", {"2.9.1752"}, "4"},
      {"WDAY", {"3.9.1752"}, "?"},
      {"WDAY", {"1.1.1"}, "7"},
      {"DAY", {"0.1.2000"}, "?"},
      {"DAY", {"30.2.2000"}, "?"},
      {"DAY", {"5.9.1752"}, "?"},
      {"DAY", {"30.9.1752"}, "30"},  // the Gregorian rest of September
      {"DAY", {"31.9.1752"}, "?"},
      {"MONTH", {"13/1/1993"}, "?"},
      {"YEAR", {"1.1.0"}, "?"},
      {"DAY", {"abc"}, "?"},
      {"DAY", {"1-2-3-4"}, "?"},
      {"DAY", {"1", "2"}, "?"},
      {"YEAR", {"31.12.32767"}, "32767"},
      {"YEAR", {"1.1.32768"}, "?"},
  });
}

TEST_F(DateFunctions, LeapYears) {
  RunTable({
      {"LEAP", {"1700"}, "1"},  // Julian rule up to 1752
      {"LEAP", {"1800"}, "0"},
      {"LEAP", {"1900"}, "0"},
      {"LEAP", {"2000"}, "1"},
      {"LEAPYEAR", {"1996"}, "1"},
      {"LEAP", {"1997"}, "0"},
      {"LEAP", {"-4"}, "1"},
      {"LEAP", {"0"}, "1"},
      {"LEAP", {"2000"}, "1"},
      {"LEAP", {"67536"}, "1"},  // low 16 bits: 2000
      {"LEAP", {"65537"}, "0"},  // low 16 bits: 1
      {"LEAP", {"1.5"}, "?"},
      {"LEAP", {"abc"}, "?"},
  });
}

TEST_F(DateFunctions, NamesInEnglishAndGerman) {
  RunTable({
      {"MONTHN", {"g", "3/1/1995"}, "M\x84rz"},
      {"MONTHN", {"English", "3/1/1995"}, "March"},
      {"MONTHNAME", {"1.1.1995"}, "January"},
      {"MONTHN", {"German", "1.5.1995"}, "Mai"},
      {"MONTHN", {"G"}, "?"},  // a single argument is a date
      {"MONTHN", {"G", "13.13.1995"}, "?"},
      {"MONTHN", {"", "1.10.1995"}, "October"},
      {"WDAYN", {"G", "24.12.1995"}, "Sonntag"},
      {"WDAYN", {"24.12.1995"}, "Sunday"},
      {"WDAYNAME", {"x", "1.1.2000"}, "Saturday"},
      {"WDAYN", {"gr", "2.9.1752"}, "Mittwoch"},
      {"WDAYN", {"g", "14.9.1752"}, "Donnerstag"},
      {"WDAYN", {"G", "3.9.1752"}, "?"},
  });
}

TEST_F(DateFunctions, GermanNamesInUtf8) {
  s.codePage = CodePage::kUtf8;
  RunTable({
      {"MONTHN", {"g", "3/1/1995"}, "M\xC3\xA4rz"},
      {"MONTHNAME", {"German", "1.5.1995"}, "Mai"},
      {"MONTHN", {"E", "3/1/1995"}, "March"},
      {"WDAYN", {"G", "24.12.1995"}, "Sonntag"},
  });
}

TEST_F(DateFunctions, EveryNameOfTheTables) {
  const char* english[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
  const char* german[] = {"Januar", "Februar", "M\x84rz",   "April",   "Mai",      "Juni",
                          "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  for (int m = 1; m <= 12; ++m) {
    std::string date = std::to_string(m) + "/1/2023";
    EXPECT_EQ(testing::Call(s, "MONTHN", {"E", date}), english[m - 1]) << m;
    EXPECT_EQ(testing::Call(s, "MONTHN", {"G", date}), german[m - 1]) << m;
  }
  // 1 to 7 January 2023 run from Sunday to Saturday.
  const char* englishDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
  const char* germanDays[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                              "Donnerstag", "Freitag", "Samstag"};
  for (int d = 1; d <= 7; ++d) {
    std::string date = std::to_string(d) + ".1.2023";
    EXPECT_EQ(testing::Call(s, "WDAYN", {"e", date}), englishDays[d - 1]) << d;
    EXPECT_EQ(testing::Call(s, "WDAYN", {"g", date}), germanDays[d - 1]) << d;
    EXPECT_EQ(testing::Call(s, "WDAY", {date}), std::to_string(d)) << d;
  }
}

// Day counts agree with the Julian Day Number less 1721423, on the Julian
// calendar up to 2 September 1752 and the Gregorian from 14 September.
TEST_F(DateFunctions, DayCountsAndTheirDates) {
  RunTable({
      {"DAYNUM", {}, "728725"},  // today, 5 March 1996
      {"DAYNUM", {""}, "728725"},
      {"DAYNUM", {"1/1/1"}, "1"},
      {"DAYNUM", {"1.1.2000"}, "730122"},
      {"DAYNUM", {"2.9.1752"}, "639798"},
      {"DAYNUM", {"14.9.1752"}, "639799"},  // the day after 2 September 1752
      {"DAYNUM", {"29.2.1700"}, "620619"},  // a Julian leap day
      {"DAYNUM", {"2/29/2024"}, "738947"},
      {"DAYNUM", {"12-31-32767"}, "11967902"},
      {"DAYNUM", {"3.9.1752"}, "?"},
      {"DAYNUM", {"29.2.2023"}, "?"},
      {"DAYNUM", {"1.1.0"}, "?"},
      {"DAYNUM", {"1.1.32768"}, "?"},
      {"DAYNUM", {"abc"}, "?"},
      {"DAYNUM", {"730122"}, "?"},  // a number is no date
      {"DAYNUM", {"1.1.2000", "1.1.2000"}, "?"},
      {"DATEOF", {"730122"}, "01/01/2000"},
      {"DATEOF", {"1"}, "01/01/0001"},
      {"DATEOF", {"639798"}, "09/02/1752"},
      {"DATEOF", {"639799"}, "09/14/1752"},
      {"DATEOF", {"620619"}, "02/29/1700"},
      {"DATEOF", {"738947"}, "02/29/2024"},
      {"DATEOF", {"3652061"}, "12/31/9999"},
      {"DATEOF", {"3652062"}, "01/01/10000"},  // the year is never cut
      {"DATEOF", {"11967902"}, "12/31/32767"},
      {"DATEOF", {"$B240A"}, "01/01/2000"},  // hexadecimal 730122
      {"DATEOF", {"11967903"}, "?"},
      {"DATEOF", {"0"}, "?"},
      {"DATEOF", {"-1"}, "?"},
      {"DATEOF", {"-2147483648"}, "?"},
      {"DATEOF", {"2147483647"}, "?"},
      {"DATEOF", {"730122.5"}, "?"},  // "i" refuses a real
      {"DATEOF", {"1.1.2000"}, "?"},
      {"DATEOF", {}, "?"},
      {"DATEOF", {"1", "2"}, "?"},
  });
}

// Every date function reads ISO dates, and no text that was a date before
// changes its meaning.
TEST_F(DateFunctions, IsoDates) {
  RunTable({
      {"ISODATE", {}, "1996-03-05"},
      {"ISODATE", {"25.12.1995"}, "1995-12-25"},
      {"ISODATE", {"3/5/800"}, "0800-03-05"},
      {"ISODATE", {"31.12.32767"}, "32767-12-31"},
      {"ISODATE", {"2026-12-14"}, "2026-12-14"},
      {"ISODATE", {"2026-2-3"}, "2026-02-03"},  // one digit for month and day
      {"ISODATE", {"0800-03-05"}, "0800-03-05"},
      {"ISODATE", {"32767-12-31"}, "32767-12-31"},
      {"ISODATE", {"1752-09-14"}, "1752-09-14"},
      {"ISODATE", {"abc"}, "?"},
      {"DAY", {"2026-02-14"}, "14"},
      {"MONTH", {"2026-02-14"}, "2"},
      {"YEAR", {"2026-02-14"}, "2026"},
      {"DOY", {"2024-12-31"}, "366"},
      {"WDAY", {"2000-01-01"}, "7"},
      {"MONTHN", {"G", "2026-03-01"}, "M\x84rz"},
      {"WDAYN", {"2026-12-24"}, "Thursday"},
      {"DAYNUM", {"2000-1-1"}, "730122"},
      // Month-day-year texts keep their meaning, also those that could be
      // read as ISO dates of the years 1 to 12.
      {"ISODATE", {"12-25-1995"}, "1995-12-25"},
      {"ISODATE", {"0012-05-06"}, "0006-12-05"},
      {"ISODATE", {"1-2-1993"}, "1993-01-02"},
      // Refused: dates that do not exist, and texts of another form.
      {"ISODATE", {"2026-02-30"}, "?"},
      {"ISODATE", {"2026-13-01"}, "?"},
      {"ISODATE", {"2026-00-10"}, "?"},
      {"ISODATE", {"2026-01-00"}, "?"},
      {"ISODATE", {"2023-02-29"}, "?"},
      {"ISODATE", {"1752-09-05"}, "?"},
      {"ISODATE", {"0000-01-01"}, "?"},
      {"ISODATE", {"32768-01-01"}, "?"},
      {"ISODATE", {"123456-01-01"}, "?"},
      {"ISODATE", {"026-02-14"}, "?"},  // a year of three digits
      {"ISODATE", {"2026-002-14"}, "?"},
      {"ISODATE", {"2026-02-014"}, "?"},
      {"ISODATE", {" 2026-02-14"}, "?"},
      {"ISODATE", {"2026-02-14 "}, "?"},
      {"ISODATE", {"+2026-02-14"}, "?"},
      {"ISODATE", {"2026-+2-14"}, "?"},
      {"ISODATE", {"2026/02/14"}, "?"},
      {"ISODATE", {"2026.02.14"}, "?"},
      {"ISODATE", {"2026-02"}, "?"},
      {"ISODATE", {"2026-02-14-1"}, "?"},
      {"ISODATE", {"2026--14"}, "?"},
      {"ISODATE", {"20260214"}, "?"},
      {"ISODATE", {"1", "2"}, "?"},
  });
}

// Every date of whole years, among them the year of the calendar change,
// a leap year by the Gregorian rule and the first and last years: the day
// counts run on by one from date to date, DATEOF gives each date back, and
// so does the ISO date (of the years from 13 on: 0001-02-03 and the like
// are read month-day-year, as they always were).
TEST_F(DateFunctions, EveryDateOfWholeYearsComesBack) {
  for (int year : {1, 1700, 1751, 1752, 1753, 1900, 2000, 2026, 9999, 10000, 32767}) {
    char first[16];
    std::snprintf(first, sizeof first, "1/1/%d", year);
    std::string count = testing::Call(s, "DAYNUM", {first});
    ASSERT_NE(count, "?") << first;
    int32_t n = std::stoi(count);
    int days = 0;
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= 31; ++d) {
        if (!IsValidDate(static_cast<int16_t>(d), static_cast<int16_t>(m),
                         static_cast<int16_t>(year))) {
          continue;
        }
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", m, d, year);
        std::string number = std::to_string(n);
        ASSERT_EQ(testing::Call(s, "DAYNUM", {date}), number) << date;
        ASSERT_EQ(testing::Call(s, "DATEOF", {number}), date) << number;
        if (year > 12) {
          std::string iso = testing::Call(s, "ISODATE", {date});
          ASSERT_EQ(testing::Call(s, "DAYNUM", {iso}), number) << iso;
        }
        ++n;
        ++days;
      }
    }
    EXPECT_EQ(days, year == 1752 ? 355 : IsLeapYear(static_cast<int16_t>(year)) ? 366 : 365)
        << year;
  }
}

TEST_F(DateFunctions, DebugLinesOfTheNewFunctions) {
  s.messages.EnableDebugLines();
  EXPECT_EQ(testing::Call(s, "DATEOF", {"1.5"}), "?");
  EXPECT_EQ(testing::Call(s, "ISODATE", {"1.1.2000"}), "2000-01-01");
  s.messages.Console().Flush();
  EXPECT_EQ(fake.platform.console,
            "       Evaluate function DATEOF (mina=1, maxa=1, atyp=i)\n"
            "       Real arg #1 is ('1.5';1.5;2;TRUE)\n"
            "       Evaluate function ISODATE (mina=0, maxa=1, atyp=s)\n"
            "       Strg arg #1 is ('1.1.2000';0;0;FALSE)\n");
}

// The statements of the README, run as the program runs them, on 14
// December 2026 with a backup written 30 days before.
TEST(DateStatements, DaysBetweenDatesAndDateStamps) {
  FakePlatform p;
  p.now = DateTime{2026, 12, 14, 1, 9, 30, 0, 0};
  p.drives.AddFile("C:\\backup.zip").info.modified = LocalTime{2026, 11, 14, 18, 0, 0};
  p.commandTail = "-n -fdates.set";
  p.files["dates.set"] =
      "DAYS = DAYNUM('12/25/2026') - DAYNUM\n"
      "AGE = DAYNUM - DAYNUM(FILEDATE('backup.zip'))\n"
      "DUE = DATEOF(DAYNUM + 30)\n"
      "STAMP = SUBSTALL('-', '', ISODATE)\n"
      "GAP = DAYNUM('1752-09-14') - DAYNUM('1752-09-02')\n"
      "BARE = DAYNUM(2026-12-14)\n"  // unquoted, a subtraction: DAYNUM(2000)
      "LATER = DATEOF(DAYNUM('2026-12-25') + 7)\n"
      "X = daynum\n";
  EXPECT_EQ(testing::ExitCodeOf([&] { RunProgram(p); }), 0);
  EXPECT_EQ(p.output,
            "DAYS=11\nAGE=30\nDUE=01/13/2027\nSTAMP=20261214\nGAP=1\n"
            "BARE=?\nLATER=01/01/2027\nX=739966\n");
  EXPECT_EQ(p.console, "");
}

}  // namespace
}  // namespace vesk
