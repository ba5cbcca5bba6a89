#include "core/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/test_support.h"

namespace vesk {
namespace {

using testing::ExitCodeOf;
using testing::FakeSession;

// Pieces that fill the buffer exactly, run over it, or are larger than it
// arrive whole and in order; nothing arrives before the buffer is full or
// flushed.
TEST(Channel, KeepsTheOrderAcrossTheBufferEnd) {
  FakePlatform p;
  Channel out(p, Channel::Sink::kOutput);
  const std::string fill(Channel::kBufferSize - 4, 'a');
  const std::string large(3 * Channel::kBufferSize, 'c');
  out.Write(std::string_view());  // no data at all
  out.Write(fill);
  out.WriteLine("bbb");  // exactly full
  EXPECT_EQ(p.output, "");
  out.Write("x");
  EXPECT_EQ(p.output, fill + "bbb\n");
  out.WriteLine(large);
  out.Write("yz");
  out.Flush();
  EXPECT_EQ(p.output, fill + "bbb\n" + "x" + large + "\nyz");
  out.Flush();
  EXPECT_EQ(p.output, fill + "bbb\n" + "x" + large + "\nyz");
}

// Claimed room lies between what was written before and after it; room
// that is not left is refused, and nothing is flushed for it.
TEST(Channel, ClaimsRoomThatIsLeft) {
  FakePlatform p;
  Channel out(p, Channel::Sink::kOutput);
  const std::string fill(Channel::kBufferSize - 4, 'a');
  out.Write(fill);
  char* room = out.Claim(3);
  ASSERT_NE(room, nullptr);
  std::memcpy(room, "bcd", 3);
  EXPECT_EQ(out.Claim(2), nullptr);
  EXPECT_EQ(p.output, "");
  room = out.Claim(1);
  ASSERT_NE(room, nullptr);
  *room = 'e';
  EXPECT_EQ(out.Claim(1), nullptr);
  out.Flush();
  EXPECT_EQ(p.output, fill + "bcde");
  EXPECT_EQ(out.Claim(Channel::kBufferSize + 1), nullptr);
  EXPECT_NE(out.Claim(Channel::kBufferSize), nullptr);
}

TEST(ProgramName, ComesFromTheOwnPath) {
  struct Case {
    const char* path;
    const char* name;
    const char* directory;
  } cases[] = {
      {"C:\\USR\\LOCAL\\BIN\\vesk", "VESK", "C:\\USR\\LOCAL\\BIN\\"},
      {"C:\\DOS\\vesk.exe", "VESK", "C:\\DOS\\"},
      {"A:setit.com", "SETIT", "A:"},
      {"C:\\verylongname.exe", "VERYLONG", "C:\\"},
      {"plain", "PLAIN", ""},
      {"C:\\DIR\\.hidden", "(stdin)", "C:\\DIR\\"},
      {"", "(stdin)", ""},
      {"C:\\ x", "(stdin)", "C:\\"},
  };
  for (const Case& c : cases) {
    FakePlatform p;
    Messages m(p);
    m.Start(c.path);
    EXPECT_EQ(m.ProgramName(), c.name) << c.path;
    EXPECT_EQ(m.ProgramDirectory(), c.directory) << c.path;
  }
}

TEST(WriteParagraph, WrapsCutsAndIndents) {
  const std::string word100(100, 'w');
  struct Case {
    int indent;
    std::string text;
    std::string expected;
  } cases[] = {
      {0, "", "\n"},
      {0, "   ", "\n"},
      {4, "short line   ", "short line\n"},
      {0, "  leading blanks stay", "  leading blanks stay\n"},
      // 79 characters fit; the 80th forces a break at the last blank.
      {2, std::string(70, 'a') + " bbbbbbbb", std::string(70, 'a') + " bbbbbbbb\n"},
      {2, std::string(70, 'a') + " bbbbbbbbb", std::string(70, 'a') + "\n  bbbbbbbbb\n"},
      // Blanks before the break are dropped, as are leading blanks of a
      // continuation line.
      {3, std::string(75, 'a') + "   b  c", std::string(75, 'a') + "   b\n   c\n"},
      // A word longer than a line is cut; the writer always makes progress,
      // even when the indent leaves no room at all.
      {15, "X: " + word100,
       "X:\n" + std::string(15, ' ') + word100.substr(0, 64) + "\n" + std::string(15, ' ') +
           word100.substr(64) + "\n"},
      {0, word100, word100.substr(0, 79) + "\n" + word100.substr(79) + "\n"},
      {79, std::string(81, 'z'),
       std::string(79, 'z') + "\n" + std::string(79, ' ') + "z\n" + std::string(79, ' ') +
           "z\n"},
      // Tabs go to the next multiple of 8.
      {0, "a\tb", "a       b\n"},
  };
  for (const Case& c : cases) {
    FakeSession f;
    Messages& m = f.session.messages;
    m.SetHangingIndent(c.indent);
    m.WriteParagraph(m.Console(), c.text);
    m.Console().Flush();
    EXPECT_EQ(f.platform.console, c.expected) << "text: " << c.text;
  }
}

// Under UTF-8 a column is a character: a line holds 79 of them whatever
// their bytes, and a forced cut never splits one.
TEST(WriteParagraph, Utf8ColumnsAreCharacters) {
  std::string umlauts;
  for (int i = 0; i < 100; ++i) umlauts += "\xC3\xA4";
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {umlauts.substr(0, 158) + " b", umlauts.substr(0, 158) + "\n  b\n"},
      {umlauts.substr(0, 154) + " b", umlauts.substr(0, 154) + " b\n"},
      {umlauts, umlauts.substr(0, 158) + "\n  " + umlauts.substr(158) + "\n"},
  };
  for (const Case& c : cases) {
    FakePlatform p;
    p.codePage = CodePage::kUtf8;
    Messages m(p);
    m.Start("C:\\VESK.EXE");
    m.SetHangingIndent(2);
    m.WriteParagraph(m.Console(), c.text);
    m.Console().Flush();
    EXPECT_EQ(p.console, c.expected) << "text: " << c.text;
  }
}

TEST(WriteParagraph, CutsTheTextAt255Characters) {
  FakeSession f;
  Messages& m = f.session.messages;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "word ";
  m.WriteParagraph(m.Console(), text);
  m.Console().Flush();
  // 255 characters hold 51 words.
  size_t words = 0;
  for (size_t p = f.platform.console.find("word"); p != std::string::npos;
       p = f.platform.console.find("word", p + 1))
    ++words;
  EXPECT_EQ(words, 51u);
}

TEST(Messages, FailWritesTheErrorLineAndEndsWith255) {
  FakeSession f;
  auto code = ExitCodeOf([&] { f.session.Fail("Combined options not allowed"); });
  EXPECT_EQ(code, 255);
  EXPECT_EQ(f.platform.console,
            "VESK: Error: Combined options not allowed! Type VESK -h/-H for help\n");
}

TEST(Messages, WarningsWrapUnderTheMessageAndCarryTheLine) {
  FakeSession f;
  Session& s = f.session;
  s.lineNumber = 3;
  s.WarnInLine("syntax error");
  s.lineNumber = 0;
  s.WarnInLine("syntax error");
  std::string longText(60, 'x');
  s.messages.Warn(longText + " " + longText);
  EXPECT_EQ(f.platform.console,
            "VESK: Warning: syntax error in line 3!\n"
            "VESK: Warning: syntax error!\n"
            "VESK: Warning: " + longText + "\n" + std::string(15, ' ') + longText + "!\n");
}

TEST(Messages, TerminateSummarisesWithDebugLines) {
  struct Case {
    uint32_t start;
    uint32_t end;
    int code;
    const char* first;
  } cases[] = {
      {100, 100 + 182, 0, "       Successful termination after 10.0 seconds"},
      {100, 102, 1, "       Abortion after 0.1 seconds, setting ERRORLEVEL to 1"},
      // Midnight passed: the counter started again at 0.
      {kTicksPerDay - 9, 9, 0, "       Successful termination after 1.0 seconds"},
  };
  for (const Case& c : cases) {
    FakeSession f;
    f.platform.ticks = c.start;
    f.session.messages.Start("C:\\VESK.EXE");
    f.session.messages.EnableDebugLines();
    f.platform.ticks = c.end;
    f.platform.memory = {1234, 567};
    EXPECT_EQ(ExitCodeOf([&] { f.session.messages.Terminate(c.code); }), c.code);
    EXPECT_EQ(f.platform.console,
              std::string(c.first) + "\n       Terminal free memory 1234 (567) bytes\n");
  }
}

// The summary's clock starts with the debug lines, not with the program.
TEST(Messages, TheSummaryCountsFromTheStartOfTheDebugLines) {
  FakeSession f;
  f.platform.ticks = 100;
  f.session.messages.Start("C:\\VESK.EXE");
  f.platform.ticks = 1000;
  f.session.messages.EnableDebugLines();
  f.platform.ticks = 1000 + 182;
  ExitCodeOf([&] { f.session.messages.Terminate(0); });
  EXPECT_EQ(f.platform.console.substr(0, f.platform.console.find('\n')),
            "       Successful termination after 10.0 seconds");
}

TEST(Messages, TerminateFlushesOutputQuietlyWithoutDebugLines) {
  FakeSession f;
  f.session.messages.Output().Write("X=1\n");
  EXPECT_EQ(ExitCodeOf([&] { f.session.messages.Terminate(7); }), 7);
  EXPECT_EQ(f.platform.output, "X=1\n");
  EXPECT_EQ(f.platform.console, "");
}

TEST(Messages, BannerAndIdentification) {
  FakeSession f;
  f.session.messages.ShowBanner();
  f.session.messages.IdentificationLine();
  f.session.messages.Output().Flush();
  const std::string& out = f.platform.output;
  EXPECT_EQ(out.rfind("VESK v1.0 -- ", 0), 0u);
  EXPECT_NE(out.find("\nThis is VESK/2 v1.0R - renamed to VESK (from KORVAN 4).\n"),
            std::string::npos);
}

}  // namespace
}  // namespace vesk
