// The master environment as a block file: assignments through the real
// program, the options that decide what an assignment does, and block files
// that are no block or cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

const std::string kOutOfSpace = "VESK: Warning: Out of environment space!\n";
// Written once per run after the warning when there is no master
// environment at all.
const std::string kNoMaster =
    kOutOfSpace +
    "VESK: Hint: to store results, source vesk.sh or set VESK_MASTER; -n/-p print\n";

class MasterEnvTest : public MasterBlockTest {
 protected:
  // Files beside the block: what a write might have left behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (e.path().filename() != "master.env") names.push_back(e.path().filename());
    return names;
  }
};

TEST_F(MasterEnvTest, AssignmentsAppendReplaceAtTheEndAndDelete) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<std::string> args;
    std::string after;
    std::string dosVersion = "6.22";
  };
  const std::string dos = "PATH=C:\\DOS\0PROMPT=$P$G\0"s;
  const Case cases[] = {
      {"append", dos, {"X = 1"}, dos + "X=1\0\0"s},
      {"append under DOS 3.20", dos, {"X = 1"}, dos + "X=1\0\0"s, "3.20"},
      {"replace moves to the end", "A=1\0B=2\0C=3\0"s, {"B := 9"}, "A=1\0C=3\0B=9\0\0"s},
      {"lower-case entry matched", "path=x\0Y=1\0"s, {"Path = z"}, "Y=1\0PATH=z\0\0"s},
      {"lower-case target stored upper", "A=1\0"s, {"low = 5"}, "A=1\0LOW=5\0\0"s},
      {"delete", "A=1\0B=2\0C=3\0"s, {"A ="}, "B=2\0C=3\0\0"s},
      {"delete what is not there", "A=1\0"s, {"Q ="}, "A=1\0\0"s},
      {"replace a value holding =", "Q=a=b\0A=1\0"s, {"Q = new"}, "A=1\0Q=new\0\0"s},
      {"delete a value holding =", "Q=a=b\0A=1\0"s, {"Q ="}, "A=1\0\0"s},
      {"statement file", "A=1\0"s, {"-fstatements"}, "A=1\0S1=x\0S2=y\0\0"s},
  };
  dir_.Write("statements", "S1 = x\nS2 = y\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block(c.before, 256);
    RunResult r = Run(c.args, {{"VESK_DOSVER", c.dosVersion}});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Used(), c.after);
    EXPECT_EQ(Bytes().size(), 256u);
  }
  EXPECT_EQ(Leftovers(), std::vector<std::string>{"statements"});
}

TEST_F(MasterEnvTest, OptionsDecideWhatIsStoredPrintedAndReturned) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int code;
    std::string after;
  };
  const Case cases[] = {
      {{"-n", "X = 5"}, "X=5\n", 0, "X=1\0\0"s},
      {{"-n", "-e", "X = 5"}, "", 5, "X=1\0\0"s},
      {{"-e", "-p", "X = 300"}, "X=300\nERRORLEVEL=255\n", 255, "X=300\0\0"s},
      {{"-e", "X = -3"}, "", 3, "X=-3\0\0"s},
      {{"-e", "X = Yes"}, "", 89, "X=Yes\0\0"s},
      {{"-e", "X ="}, "", 0, "\0\0"s},
      {{"-p", "X ="}, "X=\n", 0, "\0\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    Block("X=1\0"s, 64);
    RunResult r = Run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Used(), c.after);
  }
}

// A failed step warns and fails the run; under -e the result is the code.
TEST_F(MasterEnvTest, AFailedStepWarnsAndFailsTheRun) {
  // The removal succeeds, the value with "=" does not: X stays removed.
  Block("X=1\0Y=2\0"s, 64);
  dir_.Write("statements", "X = 'a=b'\n");
  RunResult r = Run({"-e", "X = 'a=b'"});
  EXPECT_EQ(WithoutExplanations(r.err), "VESK: Warning: Syntax error executing \"SET X=a=b\"!\n");
  EXPECT_EQ(r.code, 'a');
  EXPECT_EQ(Used(), "Y=2\0\0"s);
  r = Run({"-fstatements"});
  EXPECT_EQ(WithoutExplanations(r.err), "VESK: Warning: Syntax error executing \"SET X=a=b\" in line 1!\n");
  EXPECT_EQ(r.code, 255);

  // An entry cannot hold a 0 byte: such a value is refused the same way,
  // rather than cut short with its tail left in the block as a stray entry.
  Block("X=1\0Y=2\0"s, 64);
  r = Run({"X = 'a' + CHR(0) + 'b c'"});
  EXPECT_EQ(WithoutExplanations(r.err), "VESK: Warning: Syntax error executing \"SET X=a\\x00b c\"!\n"s);
  EXPECT_EQ(Used(), "Y=2\0\0"s);

  // The refused value is shown with its control bytes spelt out, so that
  // it cannot drive the terminal.
  r = Run({"X = 'a=b' + CHR(27) + ']0;TITLE' + CHR(7) + CHR(92)"});
  EXPECT_EQ(WithoutExplanations(r.err), "VESK: Warning: Syntax error executing \"SET X=a=b\\x1B]0;TITLE\\x07\\\\\"!\n");

  // used 5 + name 1 + value 2 + 4 = 12: a 12-byte block takes it, 11 does not.
  Block("A=1\0"s, 11);
  r = Run({"-e", "B = 12"});
  EXPECT_EQ(WithoutExplanations(r.err), kOutOfSpace);
  EXPECT_EQ(r.code, 12);
  EXPECT_EQ(Bytes(), "A=1\0\0"s + std::string(6, '\0'));
  Block("A=1\0"s, 12);
  r = Run({"B = 12"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Bytes(), "A=1\0B=12\0\0\0\0"s);
}

TEST_F(MasterEnvTest, ABadBlockFileIsNoMasterEnvironmentAndIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* envUsed;     // ENVUSED in a run on it
    bool assigns = false;    // whether "X = 1" lands, as it would in DOS
  };
  const std::string good = "A=1\0"s + std::string(60, '\0');
  std::string garbage;
  for (int i = 0; i < 300; ++i) garbage += static_cast<char>(1 + i % 255);
  std::vector<Case> cases = {
      {"missing", [] {}, "0"},
      {"empty", [&] { dir_.Write("master.env", ""); }, "0"},
      {"one byte over 65535",
       [&] { dir_.Write("master.env", "A=1\0"s + std::string(65532, '\0')); }, "0"},
      {"no closing zeros", [&] { dir_.Write("master.env", std::string(16, 'x')); }, "18"},
      {"garbage without zeros", [&] { dir_.Write("master.env", garbage); }, "302"},
      {"garbage entries, then zeros",
       [&] { Block("\x01\xfe\x7f\0junk=a=b\0"s, 64); }, "14", true},
      {"read-only",
       [&] {
         dir_.Write("master.env", good);
         ::chmod(path_.c_str(), 0444);
       },
       "5"},
      {"in a read-only directory",
       [&] {
         dir_.Write("master.env", good);
         ::chmod(dir_.path().c_str(), 0555);
       },
       "5"},
      {"unreadable for its owner",
       [&] {
         dir_.Write("master.env", good);
         ::chmod(path_.c_str(), 0200);
       },
       "0"},
      {"a directory", [&] { fs::create_directory(path_); }, "0"},
      {"a symbolic link to a block",
       [&] {
         dir_.Write("target", good);
         fs::create_symlink("target", path_);
       },
       "0"},
  };
  if (::geteuid() == 0) {  // only the superuser can give a file away
    cases.push_back({"owned by another user",
                     [&] {
                       dir_.Write("master.env", good);
                       EXPECT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
                     },
                     "0"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(dir_.path().c_str(), 0700);
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    c.make();
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (e.is_regular_file()) before[e.path().filename()] = dir_.Read(e.path().filename());

    RunResult used = Run({"-n", "U = ENVUSED"});
    EXPECT_EQ(used.out, "U="s + c.envUsed + "\n");
    RunResult r = Run({"X = 1"});
    EXPECT_EQ(r.code, c.assigns ? 0 : 255);
    // A block that is found but refuses the change gets no hint.
    EXPECT_EQ(WithoutExplanations(r.err), c.assigns ? "" : c.envUsed == "0"s ? kNoMaster : kOutOfSpace);
    if (c.assigns) {
      EXPECT_EQ(Used(), "\x01\xfe\x7f\0junk=a=b\0X=1\0\0"s);
      continue;
    }
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (e.is_regular_file()) after[e.path().filename()] = dir_.Read(e.path().filename());
    EXPECT_EQ(after, before);  // nothing written, nothing left behind
  }
  ::chmod(dir_.path().c_str(), 0700);
}

TEST_F(MasterEnvTest, AWriteRemovesTheTemporaryFileOfAKilledRunAndNothingElse) {
  // A write goes through ".master.env.vesk-INODE", INODE the block file's;
  // a run killed while writing leaves it there for the next one.
  auto temporaryOf = [this](const std::string& block) {
    struct stat st;
    EXPECT_EQ(::stat((dir_.path() + "/" + block).c_str(), &st), 0);
    return "." + block + ".vesk-" + std::to_string(st.st_ino);
  };
  Block("A=1\0"s, 64);
  dir_.Write("other.env", std::string(64, '\0'));
  std::string leftover = temporaryOf("master.env");
  std::string inode = leftover.substr(leftover.rfind('-') + 1);
  // Files of the user that look like temporary files, and the temporary
  // files of another block and of a block file that is gone.
  std::vector<std::string> kept = {".master.env.vesk-backup", ".master.env.vesk-Ab12Cd",
                                   ".master.env.vesk-" + std::to_string(std::stoull(inode) + 1),
                                   temporaryOf("other.env"), "keep", "other.env"};
  for (const std::string& name : kept) dir_.Write(name, "precious");
  std::sort(kept.begin(), kept.end());
  dir_.Write(leftover, "A=1\0X=");  // cut short
  ASSERT_EQ(Run({"X = 1"}).err, "");
  EXPECT_EQ(Used(), "A=1\0X=1\0\0"s);
  std::vector<std::string> left = Leftovers();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, kept);
  for (const std::string& name : kept) EXPECT_EQ(dir_.Read(name), "precious");

  // Under the temporary name, anything but such a leftover (a file with a
  // second name, one larger than the block, a directory, a link) is left
  // alone, and the write goes through a name of its own.
  const std::string keep = dir_.path() + "/keep";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;  // given the path
  };
  const Case cases[] = {
      {"second name", [&](const std::string& p) { ::link(keep.c_str(), p.c_str()); }},
      {"larger than the block",
       [&](const std::string& p) { dir_.Write(p.substr(p.rfind('/') + 1), std::string(65, 'x')); }},
      {"directory", [](const std::string& p) { fs::create_directory(p); }},
      {"link", [&](const std::string& p) { fs::create_symlink(keep, p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block("A=1\0"s, 64);
    std::string taken = dir_.path() + "/" + temporaryOf("master.env");
    c.make(taken);
    std::vector<std::string> before = Leftovers();
    std::sort(before.begin(), before.end());
    RunResult r = Run({"X = 1"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Used(), "A=1\0X=1\0\0"s);
    EXPECT_TRUE(fs::exists(fs::symlink_status(taken)));
    std::vector<std::string> after = Leftovers();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(dir_.Read("keep"), "precious");
    fs::remove_all(taken);
  }
}

TEST_F(MasterEnvTest, AWriteBeyondTheFileSizeLimitIsRefused) {
  // The limit (ulimit -f) is 512 bytes, the block 4096: the write of the
  // new block fails as on a full disk, with the warning and exit code of
  // any refused write (that of a read-only block).
  auto runLimited = [this](const std::string& limit) {
    RunOptions o;
    o.program = "/bin/sh";
    o.args = {"-c", "ulimit -f " + limit + " && exec \"$0\" -e 'X = 7'", VeskBinary()};
    o.env = {{"VESK_MASTER", dir_.path() + "/master.env"}};
    o.workDir = dir_.path();
    return RunVeskWith(o);
  };
  Block("A=1\0"s, 4096);
  ::chmod((dir_.path() + "/master.env").c_str(), 0400);
  RunResult readOnly = runLimited("unlimited");
  ::chmod((dir_.path() + "/master.env").c_str(), 0600);
  RunResult r = runLimited("1");
  EXPECT_EQ(WithoutExplanations(r.err), kOutOfSpace);
  EXPECT_EQ(r.code, readOnly.code);
  EXPECT_EQ(WithoutExplanations(readOnly.err), kOutOfSpace);
  EXPECT_EQ(Used(), "A=1\0\0"s);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(MasterEnvTest, UnderTheShellIntegrationTheChangesGoToTheDescriptorOnEveryWayOut) {
  // VESK_SHELL_FD=1 sends the commands to standard output, after what the
  // run printed; the block file named by VESK_MASTER is left alone.
  std::string many = "Y = MAX(1";
  for (int i = 0; i < 64; ++i) many += ",1";
  dir_.Write("statements", "A =\nB = 2\n" + many + ")\nC = 3\n");
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string out;
    int code;
    std::string errPart;
  };
  const std::string done = "# vesk: done\n";
  const Case cases[] = {
      {{"X = 1"}, {}, "\\export X='1'\n" + done, 0, ""},
      {{"-p", "-e", "X = 'it' + CHR(39) + 's'"}, {}, "X=it's\nERRORLEVEL=105\n\\export X='it'\\''s'\n" + done, 105, ""},
      {{"-n", "A = 2"}, {}, "A=2\n" + done, 0, ""},
      {{"A = 1"}, {}, done, 0, ""},  // no change
      // A run that fails after some statements: what they changed is sent.
      {{"-fstatements"}, {}, "\\export B='2'\n\\unset -v A\n" + done, 255, "Stack overflow"},
      {{"X = 1"}, {{"VESK_ENVSIZE", "8"}}, "", 255, "nothing was run"},
      {{"X = 1"}, {{"VESK_SHELL_FD", "x1"}}, "", 255, "Out of environment space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    Block("M=1\0"s, 64);
    std::map<std::string, std::string> env = {{"A", "1"}, {"VESK_SHELL_FD", "1"}};
    for (const auto& [name, value] : c.env) env[name] = value;
    RunResult r = Run(c.args, env);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    EXPECT_EQ(Used(), "M=1\0\0"s);
  }
}

TEST_F(MasterEnvTest, WithoutVeskMasterThereIsNoMasterEnvironment) {
  EXPECT_EQ(RunVesk({"-n", "U = ENVUSED"}).out, "U=0\n");
  RunResult r = RunVesk({"X = 1"});
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(WithoutExplanations(r.err), kNoMaster);
  // The hint comes once per run; printing without setting needs none.
  RunOptions o;
  o.args = {"-f"};
  o.input = "A = 1\nB = 2\n";
  r = RunVeskWith(o);
  EXPECT_EQ(WithoutExplanations(r.err),
            "VESK: Warning: Out of environment space in line 1!\n"
            "VESK: Hint: to store results, source vesk.sh or set VESK_MASTER; -n/-p print\n"
            "VESK: Warning: Out of environment space in line 2!\n");
  r = RunVesk({"-n", "X = 1"});
  EXPECT_EQ(r.out, "X=1\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(MasterEnvTest, ABlockReplacedByALinkBetweenRunsIsNotFollowed) {
  Block("A=1\0"s, 64);
  ASSERT_EQ(Run({"B = 2"}).err, "");
  fs::rename(path_, dir_.path() + "/real");
  fs::create_symlink("real", path_);
  RunResult r = Run({"C = 3"});
  EXPECT_EQ(WithoutExplanations(r.err), kNoMaster);
  std::string real = dir_.Read("real");
  EXPECT_EQ(real.substr(0, real.find("\0\0"s) + 2), "A=1\0B=2\0\0"s);
}

TEST_F(MasterEnvTest, SystemFactsComeFromTheHostSettings) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string statement;
    std::string out;
  };
  const Case cases[] = {
      {{}, "V = BOOTDRIVE + DOSVER", "V=C:6.22\n"},
      {{{"VESK_BOOTDRIVE", "d"}, {"VESK_DOSVER", "5.0"}}, "V = BOOTDRV + DOSVER", "V=D:5.0\n"},
      {{{"VESK_DOSVER", "3.30"}}, "V = BOOTDRIVE + DOSVER", "V=?3.30\n"},
      // The program's own environment: these two, VESK_MASTER and PATH.
      {{{"ONE", "1"}, {"TWO", "2"}}, "V = ENVCNT", "V=4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Block("", 64);
    EXPECT_EQ(Run({"-n", c.statement}, c.env).out, c.out);
  }
  RunResult r = Run({"-n", "V = RAMFREE gt 0"});
  EXPECT_EQ(r.out, "V=1\n");
}

TEST_F(MasterEnvTest, EnvironmentUsedGrowsWithTheAssignmentsOfTheRun) {
  Block("A=1\0"s, 128);
  dir_.Write("statements", "U1 = ENVUSED\nX = 12345\nU2 = ENVUSED\nN = ENVCNT\n");
  RunResult r = Run({"-p", "-fstatements"}, {{"ONE", "1"}});
  // "U1=5" adds 5 bytes, "X=12345" 8 more; ENVCNT counts the program's own
  // environment (ONE, VESK_MASTER, PATH), which the run does not change.
  EXPECT_EQ(r.out, "U1=5\nX=12345\nU2=18\nN=3\n");
  EXPECT_EQ(Used(), "A=1\0U1=5\0X=12345\0U2=18\0N=3\0\0"s);
}

}  // namespace
}  // namespace vesk::e2e
