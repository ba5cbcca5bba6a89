// The code page of texts through the real program: taken from the locale
// (LC_ALL, LC_CTYPE, LANG) or VESK_CODEPAGE, UTF-8 characters counted and
// case-mapped whole, code page 437 bytes as before, and data that crosses
// the host boundary (statement files, the block) never converted.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

using namespace std::string_literals;
using Env = std::map<std::string, std::string>;

const Env kUtf8Locale = {{"LC_ALL", "C.UTF-8"}};
const Env kCLocale = {{"LC_ALL", "C"}};

using CodePageTest = MasterBlockTest;

// The examples of a new user on a UTF-8 terminal, and what the same bytes
// give under code page 437, in every way of choosing the code page.
TEST_F(CodePageTest, StatementsFollowTheCodePageOfTheLocaleOrTheSetting) {
  struct Case {
    std::string statement, utf8, cp437;
  };
  const Case cases[] = {
      {"X = UPCASE('\xC3\xA4')", "X=\xC3\x84\n", "X=\xC3\xA5\n"},
      {"X = MONTHN('g', '3/1/1995')", "X=M\xC3\xA4rz\n", "X=M\x84rz\n"},
      {"X = LEN('m\xC3\xBCller')", "X=6\n", "X=7\n"},
      {"X = CHR(132)", "X=\xC3\xA4\n", "X=\x84\n"},
      {"X = ORD('\xC3\xA4')", "X=132\n", "X=195\n"},
      {"X = ORD('\xE2\x82\xAC')", "X=?\n", "X=226\n"},
      {"X = RIGHT('s\xC3\xBC\xC3\x9F', 2)", "X=\xC3\xBC\xC3\x9F\n", "X=\xC3\x9F\n"},
      {"X = INSTR('K\xC3\xA4se', 's')", "X=3\n", "X=4\n"},
      {"X = LOCASE('\xC3\x84RGER') + '!'", "X=\xC3\xA4rger!\n", "X=\xC3\x84rger!\n"},
  };
  const struct {
    const char* what;
    Env env;
    bool utf8;
  } settings[] = {
      {"LC_ALL=C.UTF-8", kUtf8Locale, true},
      {"LC_ALL=C", kCLocale, false},
      {"no locale", {}, false},
      {"LANG=de_DE.utf8", {{"LANG", "de_DE.utf8"}}, true},
      {"LC_CTYPE before LANG", {{"LC_CTYPE", "C"}, {"LANG", "C.UTF-8"}}, false},
      {"VESK_CODEPAGE=437 over a UTF-8 locale",
       {{"LC_ALL", "C.UTF-8"}, {"VESK_CODEPAGE", "437"}}, false},
      {"VESK_CODEPAGE=UTF-8 over the C locale",
       {{"LC_ALL", "C"}, {"VESK_CODEPAGE", "UTF-8"}}, true},
  };
  for (const auto& setting : settings) {
    for (const Case& c : cases) {
      RunResult r = Run({"-n", c.statement}, setting.env);
      EXPECT_EQ(r.out, setting.utf8 ? c.utf8 : c.cp437) << setting.what << ": " << c.statement;
      EXPECT_EQ(r.err, "") << setting.what << ": " << c.statement;
      EXPECT_EQ(r.code, 0) << setting.what << ": " << c.statement;
    }
  }
}

// A statement file written in UTF-8 under a UTF-8 locale: values stored as
// they are, names upper-cased by the UTF-8 pairs, and a line of 255 bytes
// that ends in a two-byte character taken whole.
TEST_F(CodePageTest, StatementFileInUtf8) {
  const std::string x246(246, 'x');  // "LANG = ", these and an ä are 255 bytes
  dir_.Write("statements",
             "Stadt = 'K\xC3\xB6ln'\n"
             "L\xC3\xA4nge = LEN('K\xC3\xB6ln')\n"
             "Gross = UPCASE('gr\xC3\xBC\xC3\x9F" "e')\n"
             "Monat = MONTHN('G', '3/1/1995')\n"
             "LANG = " + x246 + "\xC3\xA4\n");
  Block("");
  RunResult r = Run({"-fstatements"}, kUtf8Locale);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Used(),
            "STADT=K\xC3\xB6ln\0"
            "L\xC3\x84NGE=4\0"
            "GROSS=GR\xC3\x9C\xC3\x9F" "E\0"
            "MONAT=M\xC3\xA4rz\0"
            "LANG="s + x246 + "\xC3\xA4\0\0"s);

  // The same file under code page 437: bytes are characters.
  Block("");
  r = Run({"-fstatements"}, kCLocale);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Used(),
            "STADT=K\xC3\xB6ln\0"
            "L\xC3\xA5NGE=5\0"  // the tail of ä taken for code page 437's ñ
            "GROSS=GR\xC3\xBC\xC3\x9F" "E\0"
            "MONAT=M\x84rz\0"
            "LANG="s + x246 + "\xC3\xA4\0\0"s);
}

// Entries in UTF-8 (and one with a stray Latin-1 byte) stay byte for byte
// while the run changes others; a UTF-8 name matches its other case only
// under UTF-8.
TEST_F(CodePageTest, BlockEntriesInUtf8StayUntouched) {
  const std::string entries =
      "GR\xC3\x9C\xC3\x9F" "E=Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\0"
      "caf\xC3\xA9=\xE2\x82\xAC 5\0"
      "LATIN=\xE4rger\0"s;
  for (const Env& env : {kUtf8Locale, kCLocale}) {
    Block(entries);
    RunResult r = Run({"X = 'M\xC3\xA4rz'"}, env);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Used(), entries + "X=M\xC3\xA4rz\0\0"s);
  }

  Block(entries);
  Run({"gr\xC3\xBC\xC3\x9F" "e = neu"}, kUtf8Locale);
  EXPECT_EQ(Used(),
            "caf\xC3\xA9=\xE2\x82\xAC 5\0"
            "LATIN=\xE4rger\0"
            "GR\xC3\x9C\xC3\x9F" "E=neu\0\0"s);

  Block(entries);
  Run({"gr\xC3\xBC\xC3\x9F" "e = neu"}, kCLocale);
  EXPECT_EQ(Used(), entries + "GR\xC3\xBC\xC3\x9F" "E=neu\0\0"s);
}

// Under -e a text's exit code is its first character's code as ORD gives
// it: under UTF-8 the code page 437 code of the character, not its first
// byte.
TEST_F(CodePageTest, ExitCodeOfATextFollowsTheCodePage) {
  struct Case {
    std::string statement;
    int utf8, cp437;
  };
  const Case cases[] = {
      {"X = '\xC3\xA9t\xC3\xA9'", 130, 0xC3},
      {"X = '\xC3\xBC'", 129, 0xC3},
      {"X = 'abc'", 'a', 'a'},
      {"X = '\xE2\x82\xAC'", 0xE2, 0xE2},  // no code page 437 code: the first byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"-e", "-n", c.statement}, kUtf8Locale).code, c.utf8) << c.statement;
    EXPECT_EQ(Run({"-e", "-n", c.statement}, kCLocale).code, c.cp437) << c.statement;
  }
}

TEST_F(CodePageTest, UnusableSettingIsReportedAndTracesShowBytes) {
  RunResult r = Run({"-*", "-n", "X='\xC3\xA4'"},
                    {{"LC_ALL", "C.UTF-8"}, {"VESK_CODEPAGE", "850"}});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("Setting ignored: VESK_CODEPAGE is not 437 or UTF-8: the locale's "
                       "UTF-8 is used\n"),
            std::string::npos)
      << r.err;
  // Traces show every byte, in either code page.
  EXPECT_NE(r.err.find("Name #1 = \"X=M-CM-$\""), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "X=\xC3\xA4\n");
}

}  // namespace
}  // namespace vesk::e2e
