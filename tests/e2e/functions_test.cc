// The mathematical, string and date functions through the built program:
// statements read with -n -f from standard input, one "NAME=value" line
// printed for each.  A call nested in an argument list sees the arguments
// before it on the one flat stack, so nested calls stand first.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

// Runs the statements in one program run and returns what it printed.
RunResult RunStatements(const std::vector<std::string>& statements,
                        std::map<std::string, std::string> env = {}) {
  RunOptions o;
  o.args = {"-n", "-f"};
  for (const std::string& line : statements) o.input += line + "\n";
  o.env = std::move(env);
  return RunVeskWith(o);
}

TEST(Functions, Mathematics) {
  RunResult r = RunStatements({
      "X = SIN(0)",
      "X = 2*PI",
      "X = ATAND(1)",
      "X = ASIN(1.000001)",
      "X = TAN(1.5708)",
      "X = LOG(2, 8)",
      "X = SQRT(-4)",
      "X = ROUND(2.5) + ROUND(3.5)",
      "X = FAC(13)",
      "X = EXP(100)",
      "X = ROUND(1e10)",
      "X = E",
      "X = RANDOM(1)",
  });
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "X=0\nX=6.283186\nX=45\nX=1.570796\nX=?\nX=3\nX=?\nX=6\n"
            "X=1932053504\nX=?\nX=10000000000\nX=2.718282\nX=0\n");
  EXPECT_EQ(r.err, "");
}

TEST(Functions, RandomDrawsStayInRange) {
  std::vector<std::string> draws(20, "X = RANDOM(6)");
  RunResult r = RunStatements(draws);
  ASSERT_EQ(r.code, 0) << r.err;
  size_t lines = 0;
  for (size_t p = 0; p < r.out.size(); p = r.out.find('\n', p) + 1, ++lines) {
    ASSERT_EQ(r.out.compare(p, 2, "X="), 0) << r.out;
    char digit = r.out[p + 2];
    EXPECT_TRUE(digit >= '0' && digit <= '5') << r.out;
    EXPECT_EQ(r.out[p + 3], '\n') << r.out;
  }
  EXPECT_EQ(lines, draws.size());
}

TEST(Functions, Strings) {
  RunResult r = RunStatements({
      "X = CHR(65)",
      "X = COPY('abcdef', 2, 3)",
      "X = DELETE('abcdef', 2, 3)",
      "X = LEFT('abc', 65536)",
      "X = INSTR('hello', 'l')",
      "X = SUBSTALL('a', 'x', 'banana')",
      "X = QUOTE(CHR(39))",
      "X = UNQUOTE(QUOTE(CHR(39)))",
      "X = WORDS('a b', '  c  ')",
      "X = NTH(2, ' one  two three')",
      "X = UPCASE('abc')",
      "X = LEN()",
      "X = CONCAT('a', 'b', 'c')",
  });
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "X=A\nX=bcd\nX=aef\nX=abc\nX=3\nX=bxnxnx\nX=''''\nX='\nX=3\n"
            "X=two\nX=ABC\nX=0\nX=abc\n");
}

TEST(Functions, GivenDates) {
  RunResult r = RunStatements({
      "X = WDAY('1.1.2000')",
      "X = WDAY('14.9.1752')",
      "X = WDAY('3.9.1752')",
      "X = DOY('31.12.1752')",
      "X = DAY('2/29/1900')",
      "X = LEAP(1700) + LEAP(1800)",
      "X = MONTHN('g', '3/1/1995')",
      "X = WDAYN('G', '24.12.1995')",
      "X = YEAR('1/1/95')",
      "X = DAYNUM('14.9.1752') - DAYNUM('2.9.1752')",
      "X = DATEOF(730122)",
      "X = ISODATE('25.12.1995')",
      "X = WDAY('2000-01-01')",
      "X = ISODATE('2026-02-30')",
  });
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "X=7\nX=5\nX=?\nX=366\nX=?\nX=1\nX=M\x84rz\nX=Sonntag\nX=95\n"
            "X=1\nX=01/01/2000\nX=1995-12-25\nX=7\nX=?\n");
}

// The host clock in local time (TZ applies), read before and after the run:
// the program's answers must match one of the two readings.
TEST(Functions, TodayComesFromTheHostClock) {
  std::map<std::string, std::string> env = {{"TZ", "XYZ-5"}};  // five hours east
  auto Expected = [](std::time_t t) {
    std::tm local{};
    std::time_t shifted = t + 5 * 3600;
    gmtime_r(&shifted, &local);
    char buffer[80];
    std::strftime(buffer, sizeof buffer, "D=%m/%d/%Y\nY=%Y\nH=%H\nN=%A\nI=%Y-%m-%d\n",
                  &local);
    std::string text = buffer;
    // HOUR is written without a leading zero.
    size_t h = text.find("H=");
    if (text[h + 2] == '0') text.erase(h + 2, 1);
    return text;
  };
  std::string before = Expected(std::time(nullptr));
  RunResult r = RunStatements({"D = DATE", "Y = YEAR()", "H = HOUR", "N = WDAYN()", "I = ISODATE"},
                               env);
  std::string after = Expected(std::time(nullptr));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out == before || r.out == after) << r.out << "\nexpected\n" << before;
}

TEST(Functions, TimeHasTheFixedForm) {
  RunResult r = RunStatements({"T = TIME"});
  ASSERT_EQ(r.out.size(), 11u) << r.out;  // "T=HH:MM:SS\n"
  for (size_t i : {2u, 3u, 5u, 6u, 8u, 9u}) EXPECT_TRUE(isdigit(r.out[i])) << r.out;
  EXPECT_EQ(r.out[4], ':');
  EXPECT_EQ(r.out[7], ':');
}

}  // namespace
}  // namespace vesk::e2e
