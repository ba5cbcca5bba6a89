// The expression language through the built program: statements, their
// grouping, syntax errors, the query statement, the scanner's length limit,
// and assignments landing in the master environment block file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

using namespace std::string_literals;

// Only standard input is filled here, one newline after each line. The caller must put -f in args
// for the program to read those lines as statements.
RunResult RunLines(std::vector<std::string> args, const std::vector<std::string>& lines,
                   std::map<std::string, std::string> env = {}) {
  RunOptions o;
  o.args = std::move(args);
  for (const std::string& line : lines) o.input += line + "\n";
  o.env = std::move(env);
  return RunVeskWith(o);
}

// Each case pins a rule of grouping. 2 * 3 ^ 2 is 36 because the product is formed first and 6 is
// then squared; -2 ^ 2 is 4 because the sign belongs to the 2. Values side by side join without a
// space, and names print in capitals.
TEST(Language, StatementsOnTheCommandLine) {
  const struct {
    const char* statement;
    const char* out;
  } cases[] = {
      {"X := 2*PI gt 6", "X=1\n"},
      {"x = 1 + 2 * 3", "X=7\n"},
      {"x = 2 * 3 ^ 2", "X=36\n"},
      {"x = -2 ^ 2", "X=4\n"},
      {"x = max(1, min(5, 3))", "X=3\n"},
      {"x = 'a b' c", "X=a bc\n"},
      {"x = if(5 gt 3, 'yes', 'no')", "X=yes\n"},
      {"x = type(1.5)", "X=Real\n"},
      {"abs = 3", "ABS=3\n"},
      {"x =", "X=\n"},
  };
  for (const auto& c : cases) {
    RunResult r = RunVesk({"-n", c.statement});
    EXPECT_EQ(r.code, 0) << c.statement;
    EXPECT_EQ(r.out, c.out) << c.statement;
    EXPECT_EQ(r.err, "") << c.statement;
  }
}

// A number above 255 is capped, not wrapped (300 gives 255, not 44), and a negative one loses its
// sign. Text answers with the code of its first character, 'Y' being 89, and an empty result with
// 0.
TEST(Language, ExitCodeFromTheResult) {
  const struct {
    const char* statement;
    int code;
  } cases[] = {
      {"X := 2*PI gt 6", 1}, {"X = 300", 255}, {"X = -3", 3}, {"X = 'Yes'", 89}, {"X =", 0},
  };
  for (const auto& c : cases) {
    RunResult r = RunVesk({"-n", "-e", c.statement});
    EXPECT_EQ(r.code, c.code) << c.statement;
    EXPECT_EQ(r.out, "") << c.statement;
  }
  // With -p added to -e, the assignment and the exit code are printed as well.
  RunResult r = RunVesk({"-n", "-e", "-p", "X = 5"});
  EXPECT_EQ(r.out, "X=5\nERRORLEVEL=5\n");
  EXPECT_EQ(r.code, 5);
}

// A syntax error is a warning: the run goes on, and ends with 255.
TEST(Language, SyntaxErrorsAreWarnings) {
  RunResult r = RunVesk({"-n", "x = (1"});
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, "");
  // The caret stands one place past the end of the statement: two columns of indent, six
  // characters of text, then the caret in column nine.
  EXPECT_EQ(r.err,
            "VESK: Warning: syntax error!\n"
            "  x = (1\n"
            "        ^ a bracket is left open; close it with )\n");

  // Each line's warning, then its explanation, in the order of the lines.
  r = RunLines({"-n", "-f"}, {"a = 1", "b = 1 +", "", "# comment", "abs = max(1,", "c = 3"});
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, "A=1\nC=3\n");
  EXPECT_EQ(r.err,
            "VESK: Warning: syntax error in line 2!\n"
            "  b = 1 +\n"
            "         ^ the statement ends early; a value must follow +\n"
            "VESK: Warning: syntax error in line 5!\n"
            "  abs = max(1,\n"
            "              ^ a bracket is left open; close it with )\n");
}

TEST(Language, ArgumentsLeftByAnErrorDoNotReachTheNextLine) {
  // Line 1 fails inside MAX's list, with 1 pending; line 2's call sees only
  // its own.
  RunResult r = RunLines({"-n", "-f"}, {"x = max(1, 2 +", "y = args(1)"});
  // ARGS returns the number of its arguments, so a 1 left over from the first line would make this
  // 2.
  EXPECT_EQ(r.out, "Y=1\n");
}

// Each call sees only its own arguments, also one written after completed
// arguments of the call around it; a refused call's arguments go with it.
TEST(Language, EachCallSeesOnlyItsOwnArguments) {
  // In the TYPE case the refused call gives ?, and the 0 after it shows that its two arguments are
  // gone. In the last case LEN gives 4, MIN(7, 4, 9) gives 4 and MAX(2, 4) gives 4, so ARGS counts
  // 1, 4 and 3.
  const struct {
    const char* statement;
    const char* out;
  } cases[] = {
      {"x = LEFT('abcdef', LEN('ab'))", "X=ab\n"},
      {"x = MAX(1, LEN(abcde))", "X=5\n"},
      {"x = IF(1 gt 0, UPCASE(a), LOCASE(B))", "X=A\n"},
      {"x = TYPE(1, 2) + ARGS()", "X=?0\n"},
      {"x = max(if(2, 'a', 'b'), 1)", "X=?\n"},
      {"x = ARGS(1, MAX(2, MIN(7, LEN(abcd), 9)), 3)", "X=3\n"},
  };
  for (const auto& c : cases) {
    RunResult r = RunVesk({"-n", c.statement});
    EXPECT_EQ(r.out, c.out) << c.statement;
    EXPECT_EQ(r.err, "") << c.statement;
  }
  // The same from a statement file, one call's refusal on the line before.
  RunResult r = RunLines({"-n", "-f"}, {"a = LEFT(abc) + ARGS(z)", "b = MAX(5, ARGS)"});
  EXPECT_EQ(r.out, "A=?1\nB=5\n");
}

TEST(Language, DebugTraceShowsTheOrderOfEvaluation) {
  RunResult r = RunVesk({"-n", "-*", "x = 1 + 2 )"});
  // The sum is complete before the stray bracket is met, so + is traced ahead of the warning,
  // while the assignment is never reached.
  size_t plus = r.err.find("       Evaluate intrinsic function +\n");
  size_t error = r.err.find("VESK: Warning: syntax error!\n");
  ASSERT_NE(plus, std::string::npos) << r.err;
  EXPECT_LT(plus, error) << r.err;
  EXPECT_EQ(r.err.find("[Assignment]"), std::string::npos);

  // An opening bracket straight after the 2 is refused before + is evaluated, so the trace has no
  // + at all.
  r = RunVesk({"-n", "-*", "x = 1 + 2 ("});
  EXPECT_EQ(r.err.find("function +"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("syntax error"), std::string::npos) << r.err;

  r = RunVesk({"-n", "-*", "x ="});
  EXPECT_NE(r.err.find("       Evaluate intrinsic function [Deletion]\n"
                       "       Strg arg #1 is ('x';0;0;FALSE)\n"),
            std::string::npos)
      << r.err;
}

// A name alone asks for its value, in any case of letters; an unset name shows as empty.
TEST(Language, QueryShowsTheEnvironmentTheProgramGot) {
  RunOptions o;
  o.args = {"path"};
  o.env = {{"PATH", "/usr/bin:/bin"}};
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "PATH=/usr/bin:/bin\n");  // the screen, without a terminal
  r = RunVesk({"nosuchvariable"});
  EXPECT_EQ(r.err, "NOSUCHVARIABLE=\n");
}

TEST(Language, OverlongTokenEndsTheRun) {
  // A word of 253 characters is fine, one of 254 is not; a comment of any
  // length is skipped.
  std::string word(253, 'w');
  RunResult r = RunLines({"-n", "-f"},
                         {"a = 1", "b=" + word, "#" + word + "ww", word + "w", "d = 4"});
  // The overlong word ends the run with 1, unlike the 255 of a syntax error. Lines already done
  // keep their output, and d = 4 is not run.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "A=1\nB=" + word + "\n");
  EXPECT_EQ(r.err, "yylex: buffer overflow\n");
}

TEST(Language, TooManyArgumentsEndTheRun) {
  // 64 commas separate 65 empty arguments.
  RunResult r = RunVesk({"-n", "x = max(" + std::string(64, ',') + ")"});
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("VESK: Error: Stack overflow: too many function arguments!"),
            std::string::npos)
      << r.err;
}

// The block is a file of NAME=value strings, each ended by a NUL, with one more NUL closing the
// list. Block() must come before Run(), which passes path_ on in VESK_MASTER.
class MasterBlockTest : public ::testing::Test {
 protected:
  // The size is the room the program has. It must cover the contents and the closing NUL, since
  // resize would cut off anything longer.
  void Block(const std::string& contents, size_t size) {
    std::string bytes = contents;
    bytes.resize(size, '\0');
    path_ = dir_.Write("master.env", bytes);
  }
  std::string Contents() {
    std::string bytes = dir_.Read("master.env");
    // The s suffix matters: as a plain C string the pattern would be empty and match at once.
    return bytes.substr(0, bytes.find("\0\0"s) + 2);
  }
  RunResult Run(std::vector<std::string> args, std::string input = "") {
    RunOptions o;
    o.args = std::move(args);
    o.input = std::move(input);
    o.env = {{"VESK_MASTER", path_}};
    return RunVeskWith(o);
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(MasterBlockTest, AssignmentsLandInTheBlock) {
  Block("PATH=C:\\DOS\0X=old\0"s, 256);
  RunResult r = Run({"x = 2 * 21"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Contents(), "PATH=C:\\DOS\0X=42\0\0"s);

  r = Run({"-f"}, "A=1\nB=2\npath =\n");
  EXPECT_EQ(r.code, 0) << r.err;
  // An empty assignment deletes PATH, the entries behind it move up, and new ones go to the end.
  EXPECT_EQ(Contents(), "X=42\0A=1\0B=2\0\0"s);

  r = Run({"-n", "Z = 1"});
  EXPECT_EQ(r.out, "Z=1\n");
  EXPECT_EQ(Contents(), "X=42\0A=1\0B=2\0\0"s);
}

// Under -e a refused assignment still answers with its result.
TEST_F(MasterBlockTest, WarningsLeaveTheBlockAlone) {
  // Of 24 bytes X takes 4 and the closing NUL 1, leaving 19. Y=a=b with its NUL needs 6 and would
  // fit, so the = in the value causes that refusal; twenty v's need 23 and do not fit.
  Block("X=1\0"s, 24);
  RunResult r = Run({"-e", "y = 'a=b'"});
  EXPECT_EQ(r.code, 'a');
  EXPECT_EQ(WithoutExplanations(r.err), "VESK: Warning: Syntax error executing \"SET Y=a=b\"!\n");
  EXPECT_EQ(Contents(), "X=1\0\0"s);

  r = Run({"-e", "y = " + std::string(20, 'v')});
  EXPECT_EQ(r.code, 'v');
  EXPECT_EQ(WithoutExplanations(r.err), "VESK: Warning: Out of environment space!\n");
  EXPECT_EQ(Contents(), "X=1\0\0"s);
}

TEST(Language, WithoutAMasterEnvironmentThereIsNoRoom) {
  // With -e the result is the exit code, so no block is needed; without it the same statement
  // fails with 255.
  RunResult r = RunVesk({"-e", "X = 5"});
  EXPECT_EQ(r.code, 5);
  r = RunVesk({"X = 5"});
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.err,
            "VESK: Warning: Out of environment space!\n"
            "  X = 5\n"
            "  ^ there is no master environment to store X in\n"
            "VESK: Hint: to store results, source vesk.sh or set VESK_MASTER; -n/-p print\n");
}

}  // namespace
}  // namespace vesk::e2e
