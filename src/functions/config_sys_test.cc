#include "functions/config_sys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/fake/fake_drive_tree.h"
#include "platform/line_reader.h"

namespace vesk {
namespace {

TEST(ConfigSys, LinesMatchByTheirBlankFreeUpperCasedForm) {
  struct Case {
    const char* line;
    const char* key;
    const char* search;
    bool matches;
  };
  const Case cases[] = {
      {"BUFFERS=20", "BUFFERS=", "", true},
      {"buffers = 30", "BUFFERS=", "", true},
      {"   BuFfErS=20", "BUFFERS=", "", true},
      {"B U F F E R S  =  20", "BUFFERS=", "", true},
      {"BUFFERS=", "BUFFERS=", "", true},  // an empty value still matches
      {"\tBUFFERS=20", "BUFFERS=", "", false},  // tabs stay
      {"BUFFERS\t=20", "BUFFERS=", "", false},
      {"FILES\t=30", "FILES=", "", false},
      {"REM BUFFERS=20", "BUFFERS=", "", false},
      {";BUFFERS=20", "BUFFERS=", "", false},
      {"BUFFERS20", "BUFFERS=", "", false},
      {"BUFFER=20", "BUFFERS=", "", false},
      {"HIBUFFERS=40", "BUFFERS=", "", false},
      {"HIBUFFERS=40", "HIBUFFERS=", "", true},
      {"DEVICEHIGH=X.SYS", "DEVICE=", "", false},
      {"DEVICE=X.SYS", "DEVICEHIGH=", "", false},
      {"=", "BUFFERS=", "", false},
      {"", "BUFFERS=", "", false},
      {"\xff" "BUFFERS=20", "BUFFERS=", "", false},  // code 255 is not removed
      // The search text is looked for in the whole processed line, key
      // included, and in any case.
      {"device = c:\\dos\\himem.sys", "DEVICE=", "HIMEM.SYS", true},
      {"DEVICE=C:\\DOS\\ANSI.SYS", "DEVICE=", "HIMEM.SYS", false},
      {"DEVICE=C:\\DOS\\ANSI.SYS", "DEVICE=", "DEV", true},
      {"DEVICE=C:\\MY DRV.SYS", "DEVICE=", "MYDRV", true},
      {"DEVICE=C:\\MY DRV.SYS", "DEVICE=", "MY DRV", false},  // blanks never match
      {"DEVICEHIGH=C:\\DOS\\HIMEM.SYS", "DEVICE=", "HIMEM", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConfigLineMatches(c.line, c.key, c.search, CodePage::k437), c.matches)
        << "[" << c.line << "] key " << c.key << " search " << c.search;
  }
}

TEST(ConfigSys, TheValueIsCutFromTheLineAsRead) {
  struct Case {
    std::string line;
    const char* key;
    std::string value;
  };
  const Case cases[] = {
      {"BUFFERS=20", "BUFFERS=", "20"},
      {"   BUFFERS=20", "BUFFERS=", "20"},
      {"BUFFERS =20", "BUFFERS=", "20"},
      {"BUFFERS = 20", "BUFFERS=", " 20"},  // the blank after "=" stays
      {"buffers = 30", "BUFFERS=", " 30"},
      {"BUFFERS  =20", "BUFFERS=", "=20"},  // only the first K characters count
      {"BUFFERS=20,8  ", "BUFFERS=", "20,8  "},  // nothing trimmed at the end
      {"BUFFERS=", "BUFFERS=", ""},
      {"BUFFERS =", "BUFFERS=", ""},
      {"  BUFFERS=", "BUFFERS=", ""},  // the count reaches past the end
      {"SHELL=C:\\COMMAND.COM /P", "SHELL=", "C:\\COMMAND.COM /P"},
      {"LASTDRIVE=z", "LASTDRIVE=", "z"},
      {std::string("FILES=3\0" "0", 9), "FILES=", std::string("3\0" "0", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConfigLineValue(c.line, std::string_view(c.key).size()), c.value)
        << "[" << c.line << "]";
  }
}

class ConfigScan : public ::testing::Test {
 protected:
  // Scans `text` as a file for the key and search text.
  ConfigLine Scan(const std::string& text, const char* key, const char* search = "") {
    LineReader reader(std::make_unique<StringSource>(text, failAtEnd));
    return ScanConfigLines(reader, key, search, CodePage::k437);
  }
  bool failAtEnd = false;  // a device error after the text
};

TEST_F(ConfigScan, CountsEveryLineAndStopsAtTheFirstMatch) {
  std::string text =
      "REM first\r\n"
      "\r\n"
      "DEVICE=C:\\DOS\\HIMEM.SYS\r\n"
      "files=30\r\n"
      "DEVICE=C:\\DOS\\ANSI.SYS\r\n"
      "FILES=40\r\n";
  ConfigLine files = Scan(text, "FILES=");
  EXPECT_EQ(files.number, 4);
  EXPECT_EQ(files.value, "30");
  EXPECT_EQ(Scan(text, "DEVICE=", "ansi.sys").number, 5);
  EXPECT_EQ(Scan(text, "device=").number, 3);  // the key in any case
  ConfigLine none = Scan(text, "STACKS=");
  EXPECT_EQ(none.number, 0);
  EXPECT_EQ(none.value, "");
  EXPECT_EQ(Scan("", "FILES=").number, 0);
}

TEST_F(ConfigScan, FollowsTheTextFileRules) {
  // CR, LF and CR LF all end lines; code 26 ends the file.
  EXPECT_EQ(Scan("A\rB\nC\r\nFILES=9", "FILES=").number, 4);
  EXPECT_EQ(Scan("A\r\nFILES=9\x1a", "FILES=").value, "9");
  EXPECT_EQ(Scan("A\r\n\x1a" "FILES=9\r\n", "FILES=").number, 0);
  // A long line is cut at 255 characters and the rest is skipped.
  std::string longValue(300, '7');
  ConfigLine cut = Scan("FILES=" + longValue + "\r\nX", "FILES=");
  EXPECT_EQ(cut.value, longValue.substr(0, 249));
  EXPECT_EQ(Scan(std::string(1 << 20, 'x') + "FILES=1\nFILES=2\n", "FILES=").value, "2");
  // Binary bytes are just characters.
  const char bytes[] = "\0\x80\xff\n\x90\xe9\nFILES=\x81\n";
  ConfigLine binary = Scan(std::string(bytes, sizeof bytes - 1), "FILES=");
  EXPECT_EQ(binary.number, 3);
  EXPECT_EQ(binary.value, "\x81");
}

TEST_F(ConfigScan, AReadErrorEndsTheScanWithoutAMatch) {
  failAtEnd = true;
  // The failure comes before the last line's end: that half-read line is
  // never looked at.
  EXPECT_EQ(Scan("REM\r\nFILES=9", "FILES=").number, 0);
}

TEST_F(ConfigScan, ManyLinesAreReadInOnePass) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "REM line\r\n";
  text += "FILES=77\r\n";
  ConfigLine found = Scan(text, "FILES=");
  EXPECT_EQ(found.number, 100001);
  EXPECT_EQ(found.value, "77");
}

}  // namespace
}  // namespace vesk
