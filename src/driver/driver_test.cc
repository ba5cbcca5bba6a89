// The driver's ends that the built program cannot easily be driven into: a
// statement file whose device fails part-way, and a failed redirection probe.
#include "driver/driver.h"

#include <gtest/gtest.h>

#include "core/test_support.h"

namespace vesk {
namespace {

using testing::ExitCodeOf;

TEST(Driver, AReadFailurePartWayEndsTheRunAsAnError) {
  FakePlatform p;
  p.commandTail = "-r -n -fbad.set";
  p.files["bad.set"] = "A=1\r\nB=";
  p.failingFiles.insert("bad.set");
  EXPECT_EQ(ExitCodeOf([&] { RunProgram(p); }), 255);
  // The statement before the failure ran, and none ran twice.
  EXPECT_EQ(p.output, "> A=1\nA=1\n");
  EXPECT_EQ(p.console,
            "VESK: Error: Cannot read \"bad.set\" any further! Type VESK -h/-H for help\n");
}

// A statement's leading blanks (tab, form feed, space, 255) are dropped
// before it runs; other control bytes stay, and a blank line is an empty
// statement.
TEST(Driver, StatementsLoseTheirLeadingBlanks) {
  FakePlatform p;
  p.commandTail = "-r -n -fblanks.set";
  p.files["blanks.set"] = " \tA=1\n\xFF\xFF\f B=2\r\n   \n\x0B" "C=3\nD=4";
  EXPECT_EQ(ExitCodeOf([&] { RunProgram(p); }), 0);
  EXPECT_EQ(p.output, "> A=1\nA=1\n> B=2\nB=2\n> \n> \x0B" "C=3\n\x0B" "C=3\n> D=4\nD=4\n");
}

TEST(Driver, AFailedProbeEndsTheRunOnTheScreenWithExitCode0) {
  struct Case {
    int handle;
    const char* message;
  } cases[] = {
      {0, "Error in executing PIPEDIFN, The carry flag was set\n"},
      {1, "Error in executing PIPEDNFN, The carry flag was set\n"},
  };
  for (const Case& c : cases) {
    FakePlatform p;
    p.commandTail = "-* X=1";
    p.deviceInfo.erase(c.handle);
    EXPECT_EQ(ExitCodeOf([&] { RunProgram(p); }), 0) << c.handle;
    EXPECT_EQ(p.screen, c.message);
    // The report so far reached the console first; no closing summary.
    EXPECT_NE(p.console.find("       Params = "), std::string::npos);
    EXPECT_EQ(p.console.find("termination"), std::string::npos);
  }
}

}  // namespace
// The notes screen speaks the language of the host's scripts: a POSIX
// shell that has sourced vesk.sh, or cmd.exe batch files that run vesk
// (or call vesk.cmd).  Either way it fits 79 columns.
TEST(Driver, TheNotesScreenIsWrittenForTheHostsScripts) {
  struct Case {
    Platform::ScriptLanguage language;
    std::vector<std::string> shown, absent;
  };
  const Case cases[] = {
      {Platform::ScriptLanguage::kPosixShell,
       {"vesk.sh", "   vesk 'BUF = BUFFERS'", "$BUF"},
       {"call vesk", "%BUF%"}},
      {Platform::ScriptLanguage::kCmdBatch,
       {"call vesk.cmd", "   vesk BUF = BUFFERS", "%BUF%", "CHR(n)"},
       {"vesk.sh", "$BUF", "'BUF", "call vesk BUF"}},
  };
  for (const Case& c : cases) {
    FakePlatform p;
    p.commandTail = "-H";
    p.scripts = c.language;
    EXPECT_EQ(ExitCodeOf([&] { RunProgram(p); }), 1);
    for (const std::string& text : c.shown)
      EXPECT_NE(p.output.find(text), std::string::npos) << text << "\n" << p.output;
    for (const std::string& text : c.absent)
      EXPECT_EQ(p.output.find(text), std::string::npos) << text << "\n" << p.output;
    size_t start = 0;
    for (size_t end; (end = p.output.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = p.output.substr(start, end - start);
      // The tab of an example's comment counts up to the next stop of 8.
      size_t columns = 0;
      for (char ch : line) columns = ch == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
      EXPECT_LE(columns, 79u) << line;
    }
  }
}

}  // namespace vesk
