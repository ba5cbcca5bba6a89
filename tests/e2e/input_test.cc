// The interactive functions without a terminal (as under cron or CI): the
// keys are the bytes of standard input, decoded as a terminal's would be,
// nothing is drawn and no escape sequence is written anywhere.  LINE reads
// files and standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

RunResult RunWithKeys(const std::string& statement, const std::string& keys) {
  RunOptions o;
  o.args = {"-n", statement};
  o.input = keys;
  o.inputIsNull = keys.empty();
  return RunVeskWith(o);
}

// Nothing meant for a screen reached standard output or standard error.
void ExpectNothingDrawn(const RunResult& r) {
  for (const std::string* s : {&r.out, &r.err}) {
    EXPECT_EQ(s->find('\x1b'), std::string::npos) << *s;
    EXPECT_EQ(s->find('\xfa'), std::string::npos) << *s;
  }
}

TEST(InputWithoutTerminal, KeysComeFromStandardInput) {
  struct Case {
    std::string statement;
    std::string keys;
    std::string out;
  } cases[] = {
      {"K = GETKEY('YN')", "nyN", "K=N\n"},
      {"K = KEY()", "\x1bOP", "K=;\n"},  // F1: its scan code 59
      {"K = GETKEY()", "\x1b[99~\x1b[1;5Dq", "K=q\n"},  // unknown sequences ignored
      {"S = GETSTR(10)", "hello\r", "S=hello\n"},
      {"S = GETSTRING(10, 'ac', 3, 4)", "\x1b[Db\r\n", "S=abc\n"},
      // Home, Del, X, Backspace, Ctrl-C (editing goes on, the cursor at the
      // end), Y, LF as Enter.
      {"S = GETSTR(10, 'abc')", "\x1b[H\x1b[3~X\x7f\x03Y\n", "S=bcY\n"},
      {"S = GETSTR(10)", "ab\x1bx\r", "S=ab\n"},  // ESC x together: Alt-x, ignored
      {"S = GETSTR(5)", "abcdefgh\r", "S=abcde\n"},
      {"N = GETNUM(6)", "abc\r\x19 12.50\r", "N= 12.50\n"},
      {"N = GETNUMBER(6, 7)", "\r", "N=7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    RunResult r = RunWithKeys(c.statement, c.keys);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    ExpectNothingDrawn(r);
  }
}

TEST(InputWithoutTerminal, SequencesSplitAcrossReads) {
  // Each part is a write of its own.
  RunOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", "{ printf 'ab\\033'; printf '['; printf 'D'; printf 'X\\033O'; printf 'HX\\r'; } | '" +
                      VeskBinary() + "' -n 'S = GETSTR(9)'"};
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.out, "S=XaXb\n") << r.err;
  // A lone Esc: nothing follows within the wait, so the "[D" after it are
  // typed characters.
  o.args = {"-c", "{ printf 'a\\033'; sleep 0.3; printf '[D\\r'; } | '" + VeskBinary() +
                      "' -n 'S = GETSTR(9)'"};
  r = RunVeskWith(o);
  EXPECT_EQ(r.out, "S=a[D\n") << r.err;
}

TEST(InputWithoutTerminal, AnOverlongSequenceIsDroppedAndWhatFollowsAreKeys) {
  // Three million parameter bytes after ESC [, then "x" (a final byte):
  // the sequence ends at its limit, the bytes after it are keys.
  TempDir dir;
  std::string sequence = dir.path() + "/sequence";
  RunOptions o;
  o.program = "/bin/sh";
  std::string vesk = "timeout 60 '" + VeskBinary() + "' -n";
  o.args = {"-c", "{ printf '\\033['; head -c 3000000 /dev/zero | tr '\\000' 1; printf x; } >'" +
                      sequence + "'; " + vesk + " 'K = GETKEY()' <'" + sequence + "'; " + vesk +
                      " \"K = GETKEY('x')\" <'" + sequence + "'"};
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.out, "K=1\nK=x\n") << r.err;
  EXPECT_EQ(r.err, "");
}

// From a pipe each run takes only the keys it uses: the next run of the
// script gets the rest.
TEST(InputWithoutTerminal, KeysFromAPipeStayForTheNextRun) {
  RunOptions o;
  o.program = "/bin/sh";
  std::string vesk = "'" + VeskBinary() + "' -n";
  o.args = {"-c", "printf 'yn7\\r' | { " + vesk + " 'K = GETKEY()'; " + vesk +
                      " 'L = GETKEY()'; " + vesk + " 'S = GETSTR(3)'; }"};
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.out, "K=y\nL=n\nS=7\n") << r.err;
}

TEST(InputWithoutTerminal, TheEndOfKeysEndsTheRunWithAnError) {
  TempDir dir;
  const char* cases[] = {"K = GETKEY('Z')", "S = GETSTR(10)", "N = GETNUM(10)"};
  for (const char* statement : cases) {
    SCOPED_TRACE(statement);
    std::string file = dir.Write("s.vsk", std::string("A = 1\n") + statement + "\nB = 2\n");
    RunOptions o;
    o.args = {"-n", "-f" + file};
    o.input = "abc";  // no Z, no Enter
    RunResult r = RunVeskWith(o);
    EXPECT_EQ(r.code, 255);
    EXPECT_EQ(r.out, "A=1\n");  // the statement before it took effect
    EXPECT_NE(r.err.find("VESK: Error: Keyboard input has ended!"), std::string::npos) << r.err;
    ExpectNothingDrawn(r);
    r = RunWithKeys(statement, "");
    EXPECT_EQ(r.code, 255);
  }
}

TEST(InputWithoutTerminal, LineReadsFiles) {
  TempDir dir;
  dir.Write("x.txt", "a\r\nb\r\n");
  RunOptions o;
  o.workDir = dir.path();
  o.args = {"-n", "-f"};
  o.input = "A = LINE(2, 'x.txt')\nB = GETLINE(1, 'x.txt')\nC = LINE(3, 'x.txt')\n"
            "D = LINE(0, 'x.txt')\nE = LINE(1, 'none.txt')\n";
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.out, "A=b\nB=a\nC=?\nD=?\nE=?\n") << r.err;
}

TEST(InputWithoutTerminal, LineReadsStandardInputOnFromWhereItStands) {
  TempDir dir;
  std::string file = dir.Write("s.vsk", "A = LINE()\nB = LINE()\nC = LINE(2)\nD = LINE()\n");
  RunOptions o;
  o.args = {"-n", "-f" + file};
  o.input = "one\ntwo\nthree\nfour\nfive\n";
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.out, "A=one\nB=two\nC=four\nD=five\n") << r.err;

  // Statements, lines and keys from the one standard input: no byte lost.
  o.args = {"-n", "-f"};
  o.input = "X = LINE()\nhello\nK = GETKEY()\nyY = LINE()\nworld\n";
  r = RunVeskWith(o);
  EXPECT_EQ(r.out, "X=hello\nK=y\nY=world\n") << r.err;

  // Keys read ahead in a block stay for the lines after them.
  std::string keysThenLines = dir.Write("k.vsk", "K = GETKEY('y')\nA = LINE()\nB = LINE()\n");
  o.args = {"-n", "-f" + keysThenLines};
  o.input = "\x1b[Dnyone\ntwo\n";
  r = RunVeskWith(o);
  EXPECT_EQ(r.out, "K=y\nA=one\nB=two\n") << r.err;
}

TEST(InputWithoutTerminal, TheNextProgramReadsOnFromAFile) {
  TempDir dir;
  dir.Write("in.txt", "one\ntwo\nyz");
  RunOptions o;
  o.program = "/bin/sh";
  o.workDir = dir.path();
  std::string vesk = "'" + VeskBinary() + "'";
  o.args = {"-c", "{ " + vesk + " -n 'A = LINE()'; " + vesk + " -n 'B = LINE()'; " + vesk +
                      " -n 'K = GETKEY()'; " + vesk + " -n 'L = GETKEY()'; } < in.txt"};
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.out, "A=one\nB=two\nK=y\nL=z\n") << r.err;
}

}  // namespace
}  // namespace vesk::e2e
