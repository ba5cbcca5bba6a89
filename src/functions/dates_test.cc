#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/test_support.h"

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

}  // namespace
}  // namespace vesk
