// The program's command line, screens, messages and statement sources, run
// through the built binary.  -r echoes each statement as the parser gets it,
// which shows the statement preparation on its own.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

const char* kHelp = "! Type VESK -h/-H for help\n";

struct Case {
  std::vector<std::string> args;
  std::string input;
  std::string out;  // expected standard output ("*" prefix: begins with)
  std::string err;  // expected standard error
  int code;
};

// Messages wrap at 79 columns; long file names make that depend on the
// temporary directory, so compare them unwrapped.
std::string Unwrap(std::string text) {
  for (size_t p; (p = text.find("\n             ")) != std::string::npos;)
    text.replace(p, 14, " ");
  return text;
}

void Check(const Case& c, const RunResult& r) {
  std::string where;
  for (const auto& a : c.args) where += "[" + a + "]";
  if (!c.out.empty() && c.out[0] == '*') {
    EXPECT_EQ(r.out.rfind(c.out.substr(1), 0), 0u) << where << "\n" << r.out;
  } else {
    EXPECT_EQ(r.out, c.out) << where;
  }
  EXPECT_EQ(Unwrap(r.err), c.err) << where;
  EXPECT_EQ(r.code, c.code) << where;
}

TEST(Driver, OptionsScreensAndStatementPreparation) {
  const Case cases[] = {
      {{}, "", "*VESK v1.0 -- ", "", 1},
      {{"   "}, "", "*VESK v1.0 -- ", "", 1},
      {{"-h", "-e"}, "", "*VESK v1.0 -- ", "", 1},
      {{"-e", "-hx"}, "", "*VESK v1.0 -- ", "", 1},
      {{"-H"}, "", "*VESK v1.0 -- ", "", 1},
      {{"-v"}, "", "*VESK v1.0 -- ", "", 1},
      {{"-en", "X=1"}, "", "", "VESK: Error: Combined options not allowed" + std::string(kHelp), 255},
      {{"-f", "-e"}, "", "", "VESK: Error: -f and -e are mutually exclusive" + std::string(kHelp), 255},
      {{"-e", "-fX"}, "", "", "VESK: Error: -f and -e are mutually exclusive" + std::string(kHelp), 255},
      {{"--help"}, "", "*VESK v1.0 -- ", "", 1},
      {{"--version"}, "", "*VESK v1.0 -- ", "", 1},
      // The words that gave the options go, whole; text inside other words
      // and inside quotes stays.
      {{"-r", "-n", "X", "=", "A-n"}, "", "> X = A-n\nX=A\n", "", 0},
      {{"-r", "X", "=", "A-n", "-n"}, "", "> X = A-n\nX=A\n", "", 0},
      {{"-r", "-e", "-n", "X=10/exp(1)"}, "", "> X=10/exp(1)\n", "", 4},
      {{"-n", "X = '/etc/passwd'"}, "", "X=/etc/passwd\n", "", 0},
      {{"-n", "X = '/proc/net'"}, "", "X=/proc/net\n", "", 0},
      {{"-r", "-e", "-n", "X = '/e' + '-n/p'"}, "", "> X = '/e' + '-n/p'\n", "", '/'},
      {{"-r", "-n", "X", "=", "5", "-3"}, "", "> X = 5 -3\nX=2\n", "", 0},
      {{"-r", "-n", "X", "=", "10", "/2"}, "", "> X = 10 /2\nX=5\n", "", 0},
      // Only the first word of an option goes.
      {{"-r", "/r", "-n", "Y=1"}, "", "> /r Y=1\n",
       "VESK: Warning: syntax error!\n"
       "  /r Y=1\n"
       "  ^ /r is read as part of the statement (an option given twice, or inside its\n"
       "    quotes); give each option once, before it\n",
       255},
      // Quotes were removed by the host shell; the splitter's own quotes
      // and escapes reach the statement unchanged.
      {{"-r", "-n", "x = 'a b'"}, "", "> x = 'a b'\nX=a b\n", "", 0},
      {{"-r", "-n", "X='!65'"}, "", "> X='!65'\nX=!65\n", "", 0},
      // Bytes above 127 and control characters pass through.
      {{"-r", "-n", "X=\xe4\x01"}, "", "> X=\xe4\x01\nX=\xe4\x01\n", "", 0},
  };
  for (const Case& c : cases) Check(c, RunVesk(c.args));
}

// A word that opens with a quote is data even when it begins with "-" or
// "/": it neither shows a screen, nor combines options, nor names a file.
TEST(Driver, QuotedDataIsNeverAnOption) {
  TempDir dir;
  std::string other = dir.Write("other.set", "Y=7\r\n");
  std::string master = dir.Write("master.env", std::string("A=1\0\0", 5) + std::string(200, '\0'));
  const Case cases[] = {
      {{"-n", "P = '/home/user'"}, "", "P=/home/user\n", "", 0},
      {{"-n", "D = '/etc'"}, "", "D=/etc\n", "", 0},
      {{"-p", "X = '-f" + other + "'"}, "", "X=-f" + other + "\n", "", 0},
      // Within the statement an unquoted path is statement text too, which
      // the language reads as operators and words.
      {{"-n", "D = /etc"}, "", "",
       "VESK: Warning: syntax error!\n"
       "  D = /etc\n"
       "      ^ a value is missing before /; write a path as a quoted text: '/etc'\n",
       255},
      {{"-n", "-f'" + other + "'"}, "", "Y=7\n", "", 0},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.args = c.args;
    o.env = {{"VESK_MASTER", master}};
    o.inputIsNull = true;
    Check(c, RunVeskWith(o));
  }
  // The -p run set X in the block, and nothing ran Y=7 there.
  std::string block = dir.Read("master.env");
  EXPECT_NE(block.find("X=-f" + other), std::string::npos);
  EXPECT_EQ(block.find("Y=7"), std::string::npos);
}

// A statement holds 255 bytes on the command line as in a file; a longer
// one is refused whole, never cut.
TEST(Driver, StatementsHold255Characters) {
  std::string a118(118, 'a');
  std::string fits = "X = '" + std::string(249, 'a') + "'";  // 255 bytes
  std::string tooLong = "X = '" + std::string(250, 'a') + "'";
  const Case cases[] = {
      {{"-n", "X = '" + a118 + "' + 'bcdefghijkl'"}, "", "X=" + a118 + "bcdefghijkl\n", "", 0},
      {{"-n", fits}, "", "X=" + std::string(249, 'a') + "\n", "", 0},
      // The option words do not count.
      {{"-n", "-r", fits}, "", "> " + fits + "\nX=" + std::string(249, 'a') + "\n", "", 0},
      {{"-n", tooLong}, "", "",
       "VESK: Error: Statement longer than 255 characters" + std::string(kHelp), 255},
  };
  for (const Case& c : cases) Check(c, RunVesk(c.args));
}

// A statement's own words are no options, numbers take a signed exponent,
// and comments, file names and word counts are not cut short.
TEST(Driver, StatementsAreReadAsWritten) {
  TempDir dir;
  std::string deep = dir.path() + "/" + std::string(200, 'd');
  ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  std::string file = dir.Write(std::string(200, 'd') + "/" + std::string(150, 'f') + ".vsk",
                               "#" + std::string(400, 'c') + "\nQ = 1\n");
  std::string words;
  for (int i = 0; i < 60; ++i) words += "1 + ";
  const Case cases[] = {
      {{"-n", "X = -pi"}, "", "X=-3.141593\n", "", 0},
      {{"-n", "X = 2 * -sin(1)"}, "", "X=-1.682942\n", "", 0},
      {{"-n", "X = -exp(1)"}, "", "X=-2.718282\n", "", 0},
      {{"-n", "X = -(pi)"}, "", "X=-3.141593\n", "", 0},
      {{"-n", "X = -1e5"}, "", "X=-100000\n", "", 0},
      {{"-n", "X = 10 /exp(1)"}, "", "X=3.678794\n", "", 0},
      {{"-n", "X = 1 - -pi"}, "", "X=4.141593\n", "", 0},
      {{"-n", "X = 10 -e"}, "", "X=7.281718\n", "", 0},
      {{"-n", "X", "=", "-pi"}, "", "X=-3.141593\n", "", 0},
      {{"-n", "X", "=", "5", "-3"}, "", "X=2\n", "", 0},
      {{"X", "=", "1", "-n"}, "", "X=1\n", "", 0},
      {{"-en", "X = 1"}, "", "", "VESK: Error: Combined options not allowed" + std::string(kHelp), 255},
      {{"-n", "X = 3.5e-3 * 1000"}, "", "X=3.5\n", "", 0},
      {{"-n", "X = 1E+5 + 1"}, "", "X=100001\n", "", 0},
      {{"-n", "X = e - 3"}, "", "X=-0.281718\n", "", 0},
      {{"-n", "X = abc-3"}, "", "X=abc\n", "", 0},
      {{"-n", "X = " + words + "1"}, "", "X=61\n", "", 0},
      {{"-n", "-f", file}, "", "Q=1\n", "", 0},
      {{"-n", "#" + std::string(300, 'c')}, "", "", "", 0},
  };
  for (const Case& c : cases) Check(c, RunVesk(c.args));
  // The same words one by one, as a shell passes an unquoted statement.
  std::vector<std::string> split = {"-n", "X", "="};
  for (int i = 0; i < 60; ++i) split.insert(split.end(), {"1", "+"});
  split.push_back("1");
  Check({split, "", "X=61\n", "", 0}, RunVesk(split));
}

// A failure is never a success: the run goes on, but ends with 255; under
// -e the result is the code when there is one.
TEST(Driver, FailedStatementsEndTheRunWith255) {
  TempDir dir;
  std::string mixed = dir.Write("mixed.set", "A = (\nB = 2\n");
  std::string master = dir.Write("master.env", std::string("A=1\0\0", 5) + std::string(20, '\0'));
  std::string open = "  X = (\n       ^ a bracket is left open; close it with )\n";
  std::string noRoom =
      "  Y = '" + std::string(40, 'y') + "'\n"
      "  ^ the master environment has no room for Y; delete variables that are no\n"
      "    longer needed\n";
  const Case cases[] = {
      {{"-n", "X", "=", "("}, "", "", "VESK: Warning: syntax error!\n" + open, 255},
      {{"-e", "-n", "X", "=", "("}, "", "", "VESK: Warning: syntax error!\n" + open, 255},
      {{"-e", "-n", "X = 0"}, "", "", "", 0},
      {{"-e", "-n", "X = 7"}, "", "", "", 7},
      {{"-n", "-f", mixed}, "", "B=2\n",
       "VESK: Warning: syntax error in line 1!\n"
       "  A = (\n"
       "       ^ a bracket is left open; close it with )\n",
       255},
      {{"-n", "-x", "X=1"}, "", "",
       "VESK: Warning: syntax error!\n"
       "  -x X=1\n"
       "  ^ -x is not an option; the options are -e, -f, -h, -H, -n, -p, -r, -v and -*\n",
       255},
      {{"Y = 'a=b'"}, "", "",
       "VESK: Warning: Syntax error executing \"SET Y=a=b\"!\n"
       "  Y = 'a=b'\n"
       "      ^ the value holds =, which SET cannot store; leave it out or replace it\n"
       "        (REPLACE), or print the value with -n\n",
       255},
      {{"Y = '" + std::string(40, 'y') + "'"}, "", "",
       "VESK: Warning: Out of environment space!\n" + noRoom, 255},
      // Under -e the result stands, with the warning.
      {{"-e", "Y = '" + std::string(40, 'y') + "'"}, "", "",
       "VESK: Warning: Out of environment space!\n" + noRoom, 'y'},
      {{"Z = 1"}, "", "", "", 0},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.args = c.args;
    o.env = {{"VESK_MASTER", master}};
    o.inputIsNull = true;
    Check(c, RunVeskWith(o));
  }
  // Without any master environment an assignment fails too.
  RunResult r = RunVesk({"Z = 1"});
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.err.rfind("VESK: Warning: Out of environment space!\n", 0), 0u) << r.err;
}

// -f followed by a word of its own takes that word as its file, whatever it
// begins with but "-"; -f last reads standard input.
TEST(Driver, FileNameAsAWordOfItsOwn) {
  TempDir dir;
  std::string q = dir.Write("q.vsk", "Q = 1\n");
  const Case cases[] = {
      {{"-n", "-f", q}, "X=2\n", "Q=1\n", "", 0},
      {{"-f", q, "-n"}, "X=2\n", "Q=1\n", "", 0},
      {{"-n", "/f", q}, "X=2\n", "Q=1\n", "", 0},
      {{"-n", "-f"}, "X=2\n", "X=2\n", "", 0},
      {{"-f", "-n"}, "X=2\n", "X=2\n", "", 0},
      {{"-n", "-f" + q}, "X=2\n", "Q=1\n", "", 0},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.args = c.args;
    o.input = c.input;
    Check(c, RunVeskWith(o));
  }
}

TEST(Driver, StatementFilesAndStandardInput) {
  TempDir dir;
  std::string crlf = dir.Write("crlf.set", "A=1\r\n   B=2\r\n\r\nC=3");
  std::string lf = dir.Write("lf.set", "A=1\nB=2\n");
  std::string cr = dir.Write("cr.set", "A=1\rB=2\r");
  std::string nul = dir.Write("nul.set", std::string("A=1\0junk\r\nB=2\r\n", 15));
  std::string ctrlz = dir.Write("z.set", "A=1\r\n\x1a" "B=2\r\n");
  std::string big = dir.Write("big.set", std::string(100 * 1024, 'x') + "\r\nB=2\r\n");
  std::string empty = dir.Write("empty.set", "");
  const Case cases[] = {
      {{"-r", "-n", "-f" + crlf}, "", "> A=1\nA=1\n> B=2\nB=2\n> \n> C=3\nC=3\n", "", 0},
      {{"-r", "-n", "-f" + lf}, "", "> A=1\nA=1\n> B=2\nB=2\n", "", 0},
      {{"-r", "-n", "-f" + cr}, "", "> A=1\nA=1\n> B=2\nB=2\n", "", 0},
      // A NUL byte ends the statement as the end of the line would.
      {{"-r", "-n", "-f" + nul}, "", std::string("> A=1\0junk\nA=1\n> B=2\nB=2\n", 25), "", 0},
      {{"-r", "-n", "-f" + ctrlz}, "", "> A=1\nA=1\n", "", 0},
      // A line too long to hold is not run; the next one is.
      {{"-r", "-n", "-f" + big}, "", "> B=2\nB=2\n",
       "VESK: Warning: Statement longer than 255 characters in line 1!\n", 255},
      {{"-r", "-n", "-f" + empty}, "", "", "", 0},
      {{"-r", "-n", "-f"}, "X=1\r\n  Y=2\n\t\xFFZ=3\n", "> X=1\nX=1\n> Y=2\nY=2\n> Z=3\nZ=3\n", "", 0},
      {{"-r", "-n", "/f"}, "", "", "", 0},
      {{"-f" + dir.path() + "/missing.set"}, "", "",
       "VESK: Error: Cannot open \"" + dir.path() + "/missing.set\" for reading" + kHelp, 255},
      {{"-f" + dir.path()}, "", "",
       "VESK: Error: Cannot open \"" + dir.path() + "\" for reading" + kHelp, 255},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.args = c.args;
    o.input = c.input;
    o.inputIsNull = c.input.empty();
    Check(c, RunVeskWith(o));
  }
}

TEST(Driver, StatementFileFromAFifo) {
  TempDir dir;
  std::string fifo = dir.path() + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  pid_t writer = ::fork();
  if (writer == 0) {
    FILE* f = std::fopen(fifo.c_str(), "w");
    std::fputs("A=1\r\n", f);
    std::fclose(f);
    ::_exit(0);
  }
  RunResult r = RunVesk({"-r", "-n", "-f" + fifo});
  EXPECT_EQ(r.out, "> A=1\nA=1\n");
  EXPECT_EQ(r.code, 0);
}

TEST(Driver, DebugReportListsOptionsNamesAndRedirection) {
  RunOptions o;
  o.args = {"-*", "-r", "-q\a", "X", "=", "1"};
  o.inputIsNull = true;
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.code, 255);  // "-q\a X = 1" is no statement
  const char* expected[] = {
      "       Possible options are e:f:hHn:p:r:v*:\n",
      "       Params = 4 Option(s), 3 Name(s)\n",
      "       Option #1 = -*, Argument is empty\n",
      "       Option #1 = -r, Argument is empty\n",
      "       Option #1 = -q, Argument is empty\n",
      "       Option #1 = -\a, Argument is empty\n",
      "       Name #1 = \"X\"\n",
      "       Name #1 = \"=\"\n",
      "       Input is redirected\n",  // the null device is not the console
      "       Output is redirected\n",
      "       Abortion after ",
      " seconds, setting ERRORLEVEL to 255\n",
      "       Terminal free memory ",
  };
  for (const char* line : expected) EXPECT_NE(r.err.find(line), std::string::npos) << line;
  EXPECT_EQ(r.err.rfind("Debug: EXE = ", 0), 0u) << r.err;

  o.args = {"-*", "-fA\a"};
  o.input = "";
  o.outputToNull = true;
  r = RunVeskWith(o);
  EXPECT_NE(r.err.find("       Option #1 = -f, Argument is \"A^G\"\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("       Output is redirected to NUL\n"), std::string::npos) << r.err;
}

TEST(Driver, DebugReportComesBeforeTheConflictAndReportsBadSettings) {
  RunOptions o;
  o.args = {"-*", "-f", "-e"};
  o.env = {{"VESK_DOSVER", "six"}, {"VESK_DRIVE_D", "/no/such/dir"}};
  o.inputIsNull = true;
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.code, 255);
  size_t report = r.err.find("       Params = 3 Option(s), 0 Name(s)");
  size_t error = r.err.find("VESK: Error: -f and -e are mutually exclusive");
  EXPECT_NE(report, std::string::npos);
  EXPECT_LT(report, error);
  EXPECT_NE(r.err.find("Setting ignored: VESK_DOSVER"), std::string::npos);
  EXPECT_NE(r.err.find("Setting ignored: VESK_DRIVE_D"), std::string::npos);
  EXPECT_NE(r.err.find("       Abortion after "), std::string::npos);
}

TEST(Driver, ProgramNameFollowsTheExecutable) {
  TempDir dir;
  std::string copy = dir.path() + "/setit";
  ASSERT_EQ(::link(VeskBinary().c_str(), copy.c_str()) == 0 ||
                ::symlink(VeskBinary().c_str(), copy.c_str()) == 0,
            true);
  RunOptions o;
  o.program = copy;
  o.args = {"-en"};
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.err, "SETIT: Error: Combined options not allowed! Type SETIT -h/-H for help\n");
}

}  // namespace
}  // namespace vesk::e2e
