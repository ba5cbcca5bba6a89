/*
 * Checks the functions that answer from CONFIG.SYS, such as FILES and SHELL, by calling them by
 * name in a fake session whose drives, boot drive and DOS version are set by the tests. A test
 * places a CONFIG.SYS on a fake drive, calls through RunCallTable or Call and compares the text
 * that comes back. Googletest builds a new fixture for each test, so no file or setting carries
 * over between tests. Within a test they stay until changed, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "functions/test_support.h"

namespace vesk {
namespace {

using testing::CallCase;
using testing::FakeSession;
using testing::RunCallTable;

class ConfigFunctions : public ::testing::Test {
 protected:
  // Drive C's CONFIG.SYS holds `text`.
  void Config(const std::string& text) { platform.drives.AddFile("C:\\CONFIG.SYS", text); }

  // Must stay ahead of the two references below, which bind to its parts: members are initialised
  // in the order they are declared.
  FakeSession fake;
  FakePlatform& platform = fake.platform;
  Session& s = fake.session;
};

// Every function, name by name, when there is no CONFIG.SYS at all.
const std::vector<CallCase> kDefaults = {
    {"BUFFERS", {}, "15"},   {"COUNTRY", {}, "001"},
    {"DEVICE", {"X"}, "0"},  {"FCBSX", {}, "4"},
    {"FCBSY", {}, "0"},      {"FILES", {}, "8"},
    {"LASTDRIVE", {}, "E"},  {"LASTDRV", {}, "E"},
    {"SHELL", {}, "C:\\COMMAND.COM"},
    {"STACKX", {}, "9"},     {"STACKY", {}, "128"},
};

TEST_F(ConfigFunctions, WithoutAFileEveryFunctionGivesItsDefaultSilently) {
  RunCallTable(s, kDefaults);
  // Now the file exists but holds no directive, only a remark and an empty line. The same table
  // must hold, so a missing directive counts like a missing file.
  Config("REM nothing here\r\n\r\n");
  RunCallTable(s, kDefaults);
  EXPECT_EQ(platform.console, "");
}

TEST_F(ConfigFunctions, EachDirectiveGivesItsValue) {
  Config(
      "DEVICE=C:\\DOS\\HIMEM.SYS\r\n"
      "dos=high,umb\r\n"
      "DEVICE=C:\\DOS\\ANSI.SYS\r\n"
      "buffers = 30\r\n"
      "COUNTRY=049,437,C:\\DOS\\COUNTRY.SYS\r\n"
      "FCBS=16,8\r\n"
      "FILES=40\r\n"
      "LASTDRIVE=z\r\n"
      "SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /E:1024 /P\r\n"
      "STACKS=9,256\r\n"
      "FILES=50\r\n");
  RunCallTable(s, {
                      {"BUFFERS", {}, " 30"},
                      {"COUNTRY", {}, "049"},
                      {"DEVICE", {"ANSI.SYS"}, "3"},
                      {"DEVICE", {"himem.sys"}, "1"},
                      {"DEVICE", {"DEV"}, "1"},  // the key itself matches
                      {"DEVICE", {"MOUSE.SYS"}, "0"},
                      {"DEVICE", {"C:\\DOS\\ ANSI.SYS"}, "0"},  // a blank never matches
                      {"FCBSX", {}, "16"},
                      {"FCBSY", {}, "8"},
                      {"FILES", {}, "40"},  // the first line wins
                      {"LASTDRIVE", {}, "Z"},
                      {"LASTDRV", {}, "Z"},
                      {"SHELL", {}, "C:\\DOS\\COMMAND.COM"},
                      {"STACKX", {}, "9"},
                      {"STACKY", {}, "256"},
                  });
}

TEST_F(ConfigFunctions, ValuesAreTakenAsTheyStand) {
  struct Case {
    const char* line;
    CallCase call;
  };
  // A blank before "=" shifts the cut by one. "LASTDRIVE = m" loses 11 characters, leaving " m",
  // whose first character is the blank expected here. "SHELL = C:\\COMMAND.COM" leaves a text that
  // starts with a blank, and as SHELL ends at the first blank, the result is empty, not the
  // default. BUFFERS= wins over HIBUFFERS= even when it stands lower in the file.
  const Case cases[] = {
      {"BUFFERS=20,8", {"BUFFERS", {}, "20,8"}},
      {"HIBUFFERS=40", {"BUFFERS", {}, "40"}},
      {"BUFFERS=\r\nHIBUFFERS=40", {"BUFFERS", {}, "40"}},  // empty counts as missing
      {"HIBUFFERS=40\r\nBUFFERS=20", {"BUFFERS", {}, "20"}},
      {"COUNTRY=044", {"COUNTRY", {}, "044"}},
      {"COUNTRY=,850", {"COUNTRY", {}, ""}},
      {"COUNTRY=", {"COUNTRY", {}, "001"}},
      {"FILES\t=30", {"FILES", {}, "8"}},  // a tab keeps the line from matching
      {"FILES=  30  ", {"FILES", {}, "  30  "}},
      {"FILES =", {"FILES", {}, "8"}},
      {"LASTDRIVE=", {"LASTDRIVE", {}, "E"}},
      {"LASTDRIVE=q:", {"LASTDRV", {}, "Q"}},
      {"LASTDRIVE = m", {"LASTDRIVE", {}, " "}},
      {"SHELL=C:\\COMMAND.COM", {"SHELL", {}, "C:\\COMMAND.COM"}},
      {"SHELL=C:\\4DOS.COM\t/P", {"SHELL", {}, "C:\\4DOS.COM"}},
      {"SHELL=C:\\COMMAND.COM/P", {"SHELL", {}, "C:\\COMMAND.COM"}},
      {"SHELL = C:\\COMMAND.COM", {"SHELL", {}, ""}},
      // Pairs: the comma at position 0 (none), 1 (first) and 2.
      {"FCBS=16", {"FCBSX", {}, "4"}},
      {"FCBS=16", {"FCBSY", {}, "0"}},
      {"FCBS=,8", {"FCBSX", {}, "4"}},
      {"FCBS=,8", {"FCBSY", {}, "0"}},
      {"FCBS=1,8", {"FCBSX", {}, "1"}},
      {"FCBS=1,8", {"FCBSY", {}, "8"}},
      {"FCBS=", {"FCBSX", {}, "4"}},
      {"STACKS=9,", {"STACKX", {}, "9"}},
      {"STACKS=9,", {"STACKY", {}, ""}},
      {"STACKS=,256", {"STACKX", {}, "9"}},
      {"STACKS=,256", {"STACKY", {}, "128"}},
      {"STACKS=0,0", {"STACKY", {}, "0"}},
      {"STACKS=9,256,1", {"STACKY", {}, "256,1"}},
      {"=", {"FILES", {}, "8"}},
  };
  for (const Case& c : cases) {
    // Replaces the file of the row before, so no directive is left over from it.
    Config(c.line);
    SCOPED_TRACE(c.line);
    RunCallTable(s, {c.call});
  }
}

TEST_F(ConfigFunctions, TheBootDrivesFileComesFirstThenDriveC) {
  platform.drives.MapDrive('A');
  platform.drives.AddFile("A:\\config.sys", "FILES=10\r\n");  // any case
  platform.drives.MapDrive('B');  // no CONFIG.SYS
  Config("FILES=30\r\n");
  // Drives count from 1 for A, so 2 below is B and 4 is D.
  platform.bootDrive = 1;
  EXPECT_EQ(testing::Call(s, "FILES", {}), "10");
  platform.bootDrive = 2;
  EXPECT_EQ(testing::Call(s, "FILES", {}), "30");
  EXPECT_EQ(testing::Call(s, "SHELL", {}), "B:\\COMMAND.COM");
  platform.bootDrive = 4;  // not mapped
  EXPECT_EQ(testing::Call(s, "FILES", {}), "30");
  EXPECT_EQ(testing::Call(s, "SHELL", {}), "D:\\COMMAND.COM");
  platform.bootDrive = 0;  // not a letter
  EXPECT_EQ(testing::Call(s, "FILES", {}), "30");
  EXPECT_EQ(testing::Call(s, "SHELL", {}), "?:\\COMMAND.COM");
  // Before DOS 4.0 the boot drive cannot be told: drive C is read.
  platform.bootDrive = 1;
  platform.version = {3, 30};
  EXPECT_EQ(testing::Call(s, "FILES", {}), "30");
  EXPECT_EQ(testing::Call(s, "SHELL", {}), "?:\\COMMAND.COM");
}

TEST_F(ConfigFunctions, AFileThatCannotBeReadCountsAsMissing) {
  platform.drives.MapDrive('A');
  platform.bootDrive = 1;
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a directory", [&] { platform.drives.AddDirectory("A:\\CONFIG.SYS"); }},
      {"unreadable",
       [&] { platform.drives.AddFile("A:\\CONFIG.SYS", "FILES=10").readable = false; }},
      {"a FIFO",
       [&] { platform.drives.AddSpecial("A:\\CONFIG.SYS", HostNode::Kind::kFifo); }},
      {"a device",
       [&] { platform.drives.AddSpecial("A:\\CONFIG.SYS", HostNode::Kind::kDevice); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the node of the round before, so that only the kind made next stands on the boot
    // drive.
    platform.drives.nodes.erase("/A/CONFIG.SYS");
    c.make();
    // Drive C still holds the file written at the end of the previous round. Left there, it would
    // give 30 where the default 8 is expected.
    platform.drives.nodes.erase("/C/CONFIG.SYS");
    EXPECT_EQ(testing::Call(s, "FILES", {}), "8");
    Config("FILES=30");  // drive C's file is read instead
    EXPECT_EQ(testing::Call(s, "FILES", {}), "30");
  }
  EXPECT_EQ(platform.console, "");
}

TEST_F(ConfigFunctions, EveryCallReadsTheFileAfresh) {
  Config("FILES=30\r\n");
  EXPECT_EQ(testing::Call(s, "FILES", {}), "30");
  // Same session, new content: a value kept from the first call would still give 30.
  Config("FILES=31\r\n");
  EXPECT_EQ(testing::Call(s, "FILES", {}), "31");
}

}  // namespace
}  // namespace vesk
