/*
 * Checks what AssignmentEnd stores, prints and gives as the exit code, using the fake platform of
 * FakeSession. A test sets the flags it needs in o, calls Assign, and compares the master block,
 * the captured output and console texts, or exitLevel. The captured texts and exitLevel outlive a
 * single Assign, so loops that compare them reset them for each case. The fixture is built anew
 * for each test, so nothing carries over to the next one.
 */
#include "driver/statement_end.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_support.h"

namespace vesk {
namespace {

using namespace std::string_literals;
using testing::FakeSession;
using testing::FirstLine;

class AssignmentTest : public ::testing::Test {
 protected:
  // The s suffix keeps the zero byte after DOS, which ends that variable in the block.
  AssignmentTest() { f.platform.SetMasterEnvironment("PATH=C:\\DOS\0"s, 64); }

  void Assign(std::string_view target, std::string_view value) {
    end.AssignVariable(target, value);
    // Without the two flushes a short line could still wait in its channel's buffer, and the
    // comparisons with f.platform would miss it.
    s.messages.Console().Flush();
    s.messages.Output().Flush();
  }
  // Gives the block up to and including its first two zero bytes in a row, which end the list of
  // variables. What lies behind them is left out, so the expected texts do not depend on the size
  // of the block.
  std::string Contents() {
    std::string bytes = f.platform.MasterBytes();
    return bytes.substr(0, bytes.find("\0\0"s) + 2);
  }

  FakeSession f;
  Session& s = f.session;
  Options o;
  // Holds references to s and o, so it is declared last, and a flag changed in o takes effect at
  // the next Assign.
  AssignmentEnd end{s, o};
};

TEST_F(AssignmentTest, StoresUnderTheUpperCasedName) {
  Assign("x", "5");
  EXPECT_EQ(Contents(), "PATH=C:\\DOS\0X=5\0\0"s);
  EXPECT_EQ(f.platform.output, "");
  EXPECT_EQ(f.platform.console, "");
  // Without -e the value 5 does not become the exit level.
  EXPECT_EQ(end.exitLevel, 0);
}

TEST_F(AssignmentTest, ReplacedVariableMovesToTheEnd) {
  Assign("A", "1");
  Assign("B", "2");
  EXPECT_EQ(Contents(), "PATH=C:\\DOS\0A=1\0B=2\0\0"s);
  // The lower-case a replaces the stored A, because the name is upper-cased before the block is
  // searched.
  Assign("a", "3");
  EXPECT_EQ(Contents(), "PATH=C:\\DOS\0B=2\0A=3\0\0"s);
  // An empty value deletes the variable.
  Assign("b", "");
  EXPECT_EQ(Contents(), "PATH=C:\\DOS\0A=3\0\0"s);
}

// A text counts by its first character: the Y of Yes is 89. A number gives its magnitude, cut at
// 255, so -3 gives 3 and 300 gives 255. The magnitude of -2147483648 does not fit in a signed
// 32-bit integer, which is why that value is among the cases.
TEST_F(AssignmentTest, ExitLevels) {
  const struct {
    const char* value;
    int level;
  } cases[] = {
      {"5", 5},     {"300", 255}, {"-3", 3},   {"0", 0},          {"1", 1},
      {"Yes", 89},  {"", 0},      {"\xE9t\xE9", 233}, {"-2147483648", 255},
      {"255", 255}, {"-255", 255}, {"$FF", 255},
  };
  o.optErrorLevel = true;
  for (const auto& c : cases) {
    // No case expects 77, so an Assign that left exitLevel alone would be noticed.
    end.exitLevel = 77;
    Assign("X", c.value);
    EXPECT_EQ(end.exitLevel, c.level) << c.value;
  }
}

TEST_F(AssignmentTest, PrintAndNoSet) {
  const struct {
    bool noSet, print, errorLevel;
    const char* value;
    const char* output;
    int level;
  } cases[] = {
      {true, true, false, "5", "X=5\n", 0},
      {true, true, true, "5", "X=5\nERRORLEVEL=5\n", 5},
      {true, false, false, "5", "", 0},
      {true, false, true, "5", "", 5},
      {false, true, true, "5", "X=5\nERRORLEVEL=5\n", 5},
      {false, true, false, "", "X=\n", 0},
  };
  for (const auto& c : cases) {
    f.platform.output.clear();
    end.exitLevel = 0;
    o.optNoSet = c.noSet;
    o.optPrint = c.print;
    o.optErrorLevel = c.errorLevel;
    std::string before = f.platform.MasterBytes();
    Assign("x", c.value);
    EXPECT_EQ(f.platform.output, c.output) << c.value;
    EXPECT_EQ(end.exitLevel, c.level) << c.value;
    if (c.noSet) {
      EXPECT_EQ(f.platform.MasterBytes(), before);
      // The loop does not reset this counter, so the cases with noSet stand ahead of those that
      // store.
      EXPECT_EQ(f.platform.writeBlockCalls, 0);
    }
  }
}

// Under -n the name is upper-cased on its way into the output buffer: the
// accented letters of either code page, lines that meet the buffer's end
// and a line longer than the whole buffer come out as by the general rules.
TEST_F(AssignmentTest, NoSetPrintsTheUpperCasedName) {
  // With "=v" and the line end this name exceeds the whole buffer, so even a flush makes no room
  // and the line is written in pieces.
  const std::string longName(Channel::kBufferSize, 'n');
  const struct {
    CodePage cp;
    std::string target;
    std::string name;
  } cases[] = {
      {CodePage::k437, "ab_9z", "AB_9Z"},
      {CodePage::k437, "\x82t\x82", "\x90T\x90"},
      {CodePage::k437, "\xC3\xA9t", "\xC3\xA9T"},
      {CodePage::kUtf8, "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
      {CodePage::kUtf8, "\x82t", "\x82T"},
      {CodePage::k437, longName, std::string(Channel::kBufferSize, 'N')},
  };
  o.optNoSet = true;
  o.optPrint = true;
  // Leaves 7 bytes free: "AB_9Z=v" with its line end needs 8 and forces a flush, while the 6 bytes
  // for the first accented name still fit.
  const std::string filler(Channel::kBufferSize - 7, '.');
  for (const auto& c : cases) {
    s.codePage = c.cp;
    for (size_t before : {size_t{0}, filler.size()}) {
      f.platform.output.clear();
      s.messages.Output().Write(filler.substr(0, before));
      Assign(c.target, "v");
      EXPECT_EQ(f.platform.output, filler.substr(0, before) + c.name + "=v\n") << c.target;
    }
  }
}

// Values of every length up to past the ones copied word by word, into a
// buffer with room for the line to spare, just enough, or a byte too little.
TEST_F(AssignmentTest, NoSetPrintsValuesOfEveryLength) {
  o.optNoSet = true;
  o.optPrint = true;
  std::string value;
  // Lengths 0 to 20 pass the limit of 16 for short copies. Each letter differs, so a misplaced
  // byte shows: 11 bytes are copied as bytes 0 to 7 and 3 to 10, which overlap.
  for (char c = 'a'; value.size() <= 20; ++c) {
    const std::string line = "X1=" + value + "\n";
    for (size_t room : {line.size() + 1, line.size(), line.size() - 1}) {
      f.platform.output.clear();
      const std::string filler(Channel::kBufferSize - room, '.');
      s.messages.Output().Write(filler);
      Assign("x1", value);
      EXPECT_EQ(f.platform.output, filler + line) << value << ", room " << room;
    }
    value += c;
  }
}

TEST_F(AssignmentTest, ValueWithEqualsSignRemovesAndWarns) {
  Assign("X", "old");
  o.optPrint = true;
  o.optErrorLevel = true;
  Assign("x", "a=b");
  // Only the first line is compared, since an explanation may follow the warning.
  EXPECT_EQ(FirstLine(f.platform.console), "VESK: Warning: Syntax error executing \"SET X=a=b\"!\n");
  EXPECT_EQ(Contents(), "PATH=C:\\DOS\0\0"s);
  // The run fails; under -e the result is still the exit code.
  EXPECT_TRUE(s.failed);
  // No "X=" line appears in spite of -p, because the value was not stored. The a of "a=b" gives
  // 97.
  EXPECT_EQ(f.platform.output, "ERRORLEVEL=97\n");
  EXPECT_EQ(end.exitLevel, 'a');
}

TEST_F(AssignmentTest, NoRoomLeavesEverythingAsItWas) {
  f.platform.SetMasterEnvironment("PATH=C:\\DOS\0X=1\0"s, 21);  // 18 in use
  std::string before = f.platform.MasterBytes();
  o.optErrorLevel = true;
  s.lineNumber = 4;
  Assign("X", "2");  // even the removal needs 18 + 1 + 4 bytes
  EXPECT_EQ(FirstLine(f.platform.console), "VESK: Warning: Out of environment space in line 4!\n");
  EXPECT_EQ(f.platform.MasterBytes(), before);
  EXPECT_TRUE(s.failed);
  EXPECT_EQ(end.exitLevel, 2);
}

TEST_F(AssignmentTest, ABlockBusyPastTheWaitIsAWarningOfItsOwn) {
  f.platform.SetMasterEnvironment("PATH=C:\\DOS\0X=1\0"s, 256);
  std::string before = f.platform.MasterBytes();
  f.platform.blockBusy = true;
  Assign("X", "2");
  // The whole console text is compared: a busy block gets no explanation after its warning, unlike
  // the other two refusals.
  EXPECT_EQ(f.platform.console, "VESK: Warning: Block busy!\n");
  EXPECT_EQ(f.platform.MasterBytes(), before);
  EXPECT_TRUE(s.failed);
}

TEST_F(AssignmentTest, NoMasterEnvironmentWarnsAndHintsOnce) {
  // With no processes left there is no master environment to find. Both assignments warn and
  // explain, but the hint comes once, as end remembers having given it.
  f.platform.processes.clear();
  Assign("X", "1");
  Assign("Y", "2");
  EXPECT_EQ(f.platform.console,
            "VESK: Warning: Out of environment space!\n"
            "  there is no master environment to store X in\n"
            "VESK: Hint: to store results, source vesk.sh or set VESK_MASTER; -n/-p print\n"
            "VESK: Warning: Out of environment space!\n"
            "  there is no master environment to store Y in\n");
}

}  // namespace
}  // namespace vesk
