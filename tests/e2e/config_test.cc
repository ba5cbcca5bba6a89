// The CONFIG.SYS functions through the built program, on temporary drives:
// VESK_DRIVE_x maps a letter to a directory, VESK_BOOTDRIVE names the boot
// drive and VESK_DOSVER the DOS version.  Each run evaluates the statements
// with -n -f from standard input and prints one "X=value" line apiece.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Every function, one statement each, in this order.
const std::vector<std::string> kAllNames = {
    "X = BUFFERS",  "X = COUNTRY",   "X = DEVICE('ANSI.SYS')",
    "X = FCBSX",    "X = FCBSY",     "X = FILES",
    "X = LASTDRIVE", "X = LASTDRV",  "X = SHELL",
    "X = STACKX",   "X = STACKY",
};

// Their answers when there is no CONFIG.SYS, on boot drive C.
const std::string kAllDefaults =
    "X=15\nX=001\nX=0\nX=4\nX=0\nX=8\nX=E\nX=E\nX=C:\\COMMAND.COM\nX=9\nX=128\n";

// Each test gets its own empty directory as drive C. Every call of Run or Answers starts the
// program anew, so a test can rewrite CONFIG.SYS between two calls and see the new file answered.
class ConfigTest : public ::testing::Test {
 protected:
  // Runs the statements with drive C on `c_`, plus the given settings.
  RunResult Run(const std::vector<std::string>& statements,
                std::map<std::string, std::string> env = {}) {
    RunOptions o;
    o.args = {"-n", "-f"};
    for (const std::string& line : statements) o.input += line + "\n";
    // emplace keeps an entry that is already there, so a test that passes its own VESK_DRIVE_C
    // would win over the fixture's directory.
    env.emplace("VESK_DRIVE_C", c_.path());
    o.env = std::move(env);
    return RunVeskWith(o);
  }
  // What the statements print; nothing may go to the console.
  std::string Answers(const std::vector<std::string>& statements,
                      std::map<std::string, std::string> env = {}) {
    RunResult r = Run(statements, std::move(env));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    return r.out;
  }

  TempDir c_;
};

TEST_F(ConfigTest, EveryNameWithAndWithoutItsDirective) {
  EXPECT_EQ(Answers(kAllNames), kAllDefaults);

  // The REM line gives no device but still counts as a line, so ANSI.SYS answers 3. COUNTRY keeps
  // its leading zero, LASTDRIVE=z comes back in upper case, and SHELL stops at the first blank,
  // before its parameters.
  c_.Write("CONFIG.SYS",
           "DEVICE=C:\\DOS\\HIMEM.SYS\r\n"
           "REM DEVICE=C:\\DOS\\ANSI.SYS\r\n"
           "DEVICE=C:\\DOS\\ANSI.SYS\r\n"
           "BUFFERS=20,8\r\n"
           "COUNTRY=049,437,C:\\DOS\\COUNTRY.SYS\r\n"
           "FCBS=16,8\r\n"
           "FILES=40\r\n"
           "LASTDRIVE=z\r\n"
           "SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /E:1024 /P\r\n"
           "STACKS=9,256\r\n");
  EXPECT_EQ(Answers(kAllNames),
            "X=20,8\nX=049\nX=3\nX=16\nX=8\nX=40\nX=Z\nX=Z\nX=C:\\DOS\\COMMAND.COM\n"
            "X=9\nX=256\n");
}

TEST_F(ConfigTest, TheNameIsFoundInAnyCase) {
  // Both the file name and the directive are in lower case here, and the line ends in a bare LF.
  c_.Write("config.sys", "files=30\n");
  EXPECT_EQ(Answers({"X = FILES"}), "X=30\n");
}

TEST_F(ConfigTest, BuffersFallBackToHibuffers) {
  c_.Write("CONFIG.SYS", "DOS=HIGH\r\nHIBUFFERS=40\r\n");
  EXPECT_EQ(Answers({"X = BUFFERS"}), "X=40\n");
  // The empty first BUFFERS hands over to HIBUFFERS, and the 10 further down is not reached. The
  // blank after the equals sign stays in the value, hence "X= 40".
  c_.Write("CONFIG.SYS", "BUFFERS=\r\nhibuffers = 40\r\nBUFFERS=10\r\n");
  // The first BUFFERS line is the one read, and it is empty.
  EXPECT_EQ(Answers({"X = BUFFERS"}), "X= 40\n");
}

TEST_F(ConfigTest, DeviceGivesTheLineNumber) {
  c_.Write("CONFIG.SYS",
           "; drivers\r\n"
           "\r\n"
           "DEVICEHIGH=C:\\DOS\\SETVER.EXE\r\n"
           "device = c:\\dos\\himem.sys\r\n"
           "DEVICE=C:\\DOS\\EMM386.EXE NOEMS\r\n"
           "DEVICE=C:\\DOS\\ANSI.SYS\r\n");
  EXPECT_EQ(Answers({"X = DEVICE('himem.sys')", "X = DEVICE('ANSI.SYS')",
                     "X = DEVICE('SETVER')", "X = DEVICE('EMM386.EXE NOEMS')",
                     "X = DEVICE('EMM386.EXENOEMS')", "X = DEVICE('dev')"}),
            "X=4\nX=6\nX=0\nX=0\nX=5\nX=4\n");
}

TEST_F(ConfigTest, TheBootDrivesFileComesFirstThenDriveCs) {
  TempDir a;
  c_.Write("CONFIG.SYS", "FILES=30\r\n");
  std::map<std::string, std::string> bootA = {{"VESK_DRIVE_A", a.path()},
                                              {"VESK_BOOTDRIVE", "A"}};
  // Drive A has no CONFIG.SYS yet, so FILES comes from drive C, while the default SHELL still
  // names the boot drive.
  EXPECT_EQ(Answers({"X = FILES", "X = SHELL"}, bootA), "X=30\nX=A:\\COMMAND.COM\n");
  a.Write("CONFIG.SYS", "FILES=10\r\n");
  EXPECT_EQ(Answers({"X = FILES"}, bootA), "X=10\n");

  // Before DOS 4.0 the boot drive is not asked: drive C is read.
  bootA["VESK_DOSVER"] = "3.30";
  EXPECT_EQ(Answers({"X = FILES", "X = SHELL"}, bootA), "X=30\nX=?:\\COMMAND.COM\n");
  // Drive A still says FILES=10, so the default 8 shows that its file is not used even when drive
  // C's lacks the directive.
  c_.Write("CONFIG.SYS", "REM\r\n");
  EXPECT_EQ(Answers({"X = FILES"}, bootA), "X=8\n");
}

TEST_F(ConfigTest, AnUnusableBootDriveFallsBackToDriveC) {
  c_.Write("CONFIG.SYS", "FILES=30\r\n");
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    const char* answers;
  };
  // A single letter is taken as the boot drive even when it is not mapped, so SHELL names D while
  // FILES is read from C. "DRIVE" begins with a D too but gives C: the first letter of a longer
  // value does not count.
  const Case cases[] = {
      {"not mapped", {{"VESK_BOOTDRIVE", "D"}}, "X=30\nX=D:\\COMMAND.COM\n"},
      {"lower case", {{"VESK_BOOTDRIVE", "c"}}, "X=30\nX=C:\\COMMAND.COM\n"},
      {"not a letter", {{"VESK_BOOTDRIVE", "1"}}, "X=30\nX=C:\\COMMAND.COM\n"},
      {"empty", {{"VESK_BOOTDRIVE", ""}}, "X=30\nX=C:\\COMMAND.COM\n"},
      {"a word", {{"VESK_BOOTDRIVE", "DRIVE"}}, "X=30\nX=C:\\COMMAND.COM\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run({"X = FILES", "X = SHELL"}, c.env).out, c.answers);
  }
}

// Drive C left at its default, the host's root: without a CONFIG.SYS there
// every function gives its default, silently.
TEST(ConfigOnTheHostRoot, NoConfigSysGivesEveryDefault) {
  // The lookup ignores case, so a file of this name in any case would change the answers; the test
  // is then skipped.
  for (const auto& e : fs::directory_iterator("/")) {
    std::string name = e.path().filename();
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (name == "CONFIG.SYS") GTEST_SKIP() << "this host has a " << e.path();
  }
  RunOptions o;
  // No VESK_DRIVE_C is set here, unlike in the fixture's Run, which is what leaves drive C at its
  // default.
  o.args = {"-n", "-f"};
  for (const std::string& line : kAllNames) o.input += line + "\n";
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kAllDefaults);
  EXPECT_EQ(r.err, "");
}

TEST_F(ConfigTest, BadFilesGiveDefaultsAndNeverStop) {
  const std::string path = c_.path() + "/CONFIG.SYS";
  std::string manyLines;
  for (int i = 0; i < 100000; ++i) manyLines += "REM " + std::to_string(i) + "\r\n";
  manyLines += "FILES=77\r\n";
  struct Case {
    std::string what;
    std::function<void()> make;
    std::string files;  // the answer of FILES
  };
  // The 1 MB line is cut at 255 bytes: "FILES=" takes 6, leaving 249 nines. A tab before or after
  // the name spoils the directive, leading blanks do not, so the answer is 3. The literal after
  // \x1a is split because the F would otherwise be read as another hex digit. A FIFO without a
  // writer would block a plain open for reading, so that case also checks that the run ends.
  std::vector<Case> cases = {
      {"a directory", [&] { fs::create_directory(path); }, "8"},
      {"empty", [&] { c_.Write("CONFIG.SYS", ""); }, "8"},
      {"binary", [&] { c_.Write("CONFIG.SYS", "\0\x80\xff\xfe\r\n\x01\x1f\x7f\x90"s); }, "8"},
      {"binary before the directive",
       [&] { c_.Write("CONFIG.SYS", "\0\0\0\xe9\xff\nFILES=12\r\n"s); }, "12"},
      {"one line of 1 MB", [&] { c_.Write("CONFIG.SYS", std::string(1 << 20, 'F')); }, "8"},
      {"a 1 MB line, then the directive",
       [&] { c_.Write("CONFIG.SYS", "FILES=" + std::string(1 << 20, '9') + "\nFILES=5\n"); },
       std::string(249, '9')},
      {"100000 lines, the directive last", [&] { c_.Write("CONFIG.SYS", manyLines); }, "77"},
      {"a line of only \"=\"", [&] { c_.Write("CONFIG.SYS", "=\r\n=\r\n"); }, "8"},
      {"odd case, blanks and tabs",
       [&] { c_.Write("CONFIG.SYS", "\tFILES=1\r\nfIlEs\t=2\r\n  fIlEs=3\r\n"); }, "3"},
      {"ended by code 26", [&] { c_.Write("CONFIG.SYS", "REM\r\n\x1a" "FILES=3\r\n"); }, "8"},
      {"lone CR and LF line ends",
       [&] { c_.Write("CONFIG.SYS", "REM\rREM\nFILES=3"); }, "3"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "8"},
  };
  if (::geteuid() != 0) {  // the superuser reads every file
    cases.push_back({"unreadable",
                     [&] {
                       c_.Write("CONFIG.SYS", "FILES=30\r\n");
                       ::chmod(path.c_str(), 0);
                     },
                     "8"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a directory, a FIFO or an unreadable file under this name,
    // which the next Write could not simply replace.
    fs::remove_all(path);
    c.make();
    RunResult r = Run({"X = FILES", "X = DEVICE('SYS')", "X = SHELL"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "X=" + c.files + "\nX=0\nX=C:\\COMMAND.COM\n");
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace vesk::e2e
