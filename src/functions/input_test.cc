/*
 * Runs the interactive functions against a fake session whose platform holds queued keys, files
 * and a screen in memory. A test queues its keys first, because a read that finds none left ends
 * the run; it then makes the call and compares the result text, the keys left over and what was
 * drawn. The fixture gives each test a new session, and tests that loop over cases with their own
 * cursor or run end build one per case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "functions/test_support.h"
#include "functions/line_editor.h"

namespace vesk {
namespace {

using testing::Call;
using testing::ExitCodeOf;
using testing::FakeSession;

class InputFunctions : public ::testing::Test {
 protected:
  void Keys(const std::string& keys) {
    // Without the cast, a byte above 127 would turn negative where char is signed.
    for (char c : keys) platform.keys.push_back(static_cast<unsigned char>(c));
  }
  FakeSession fake;
  // Both references point into fake, so it must stay declared before them.
  FakePlatform& platform = fake.platform;
  Session& s = fake.session;
};

TEST_F(InputFunctions, GetKeyWaitsForAnAllowedKey) {
  // The match is by exact case: y and n are read and dropped, and Y answers.
  Keys("ynY");
  EXPECT_EQ(Call(s, "GETKEY", {"YN"}), "Y");
  EXPECT_TRUE(platform.keys.empty());
  Keys("q");
  EXPECT_EQ(Call(s, "KEY", {}), "q");
  // An extended key: its 0 is never allowed, its scan code is a key.
  Keys(std::string("\0;", 2));
  EXPECT_EQ(Call(s, "GETKEY", {}), ";");
  // The length is given because the text starts with a zero byte; H, the scan code, is not in the
  // set, so the wait goes on to x.
  Keys(std::string("\0Hx", 3));
  EXPECT_EQ(Call(s, "GETKEY", {"xyz"}), "x");
  // After a stop there is nothing to draw again; the wait goes on.
  platform.keys.push_back(Platform::kRedrawKey);
  Keys("k");
  EXPECT_EQ(Call(s, "GETKEY", {}), "k");
  EXPECT_EQ(platform.keyInputDepth, 0);
  EXPECT_EQ(platform.drawn, "");
}

TEST_F(InputFunctions, GetStrTakesItsPlaceFromTheArguments) {
  // The cursor stands at row 7, column 12, and each argument given replaces one default. From
  // column 12 an 80-column row has 69 cells left, hence x and 68 fillers in the first case.
  struct Case {
    std::vector<std::string_view> args;
    int row, column;  // where the field starts
    std::string line;  // that row afterwards
  } cases[] = {
      {{}, 7, 12, std::string(11, ' ') + "x" + std::string(68, '.')},  // 79 long: cut at 80
      {{"4"}, 7, 12, "           x..."},
      {{"4", "ab"}, 7, 12, "           abx."},
      {{"4", "ab", "3"}, 3, 12, "           abx."},
      {{"4", "ab", "3", "20"}, 3, 20, "                   abx."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    FakeSession f;
    f.platform.PlaceCursor(7, 12);
    f.platform.keys = {'x', '\r'};
    for (std::string_view a : c.args) f.session.arguments.Push(a);
    std::string result =
        EvaluateFunction(f.session, FindFunction("GETSTR"), static_cast<int>(c.args.size()));
    std::string expectedText = c.args.size() >= 2 ? "abx" : "x";
    EXPECT_EQ(result, expectedText);
    std::string line = f.platform.ScreenLine(c.row);
    for (char& ch : line)
      if (ch == kFieldFiller) ch = '.';
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(f.platform.CursorRow(), c.row);
    EXPECT_EQ(f.platform.CursorColumn(), 1);  // Enter: column 1 of the row
  }
}

// The check for values below one comes before key input begins, so no bracket is counted. No keys
// are queued either: a call that went on to read would end the run.
TEST_F(InputFunctions, GetStrAnswersQuestionMarkForPlacesBelowOne) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"10", "", "0", "5"}, {"10", "", "5", "0"}, {"0"}, {"-3", "a"}, {"1", "", "-1"},
  };
  for (const auto& args : cases) {
    int count = static_cast<int>(args.size());
    for (std::string_view a : args) s.arguments.Push(a);
    EXPECT_EQ(EvaluateFunction(s, FindFunction("GETSTRING"), count), "?");
    // The first call took its arguments off the stack, so they are pushed again.
    for (std::string_view a : args) s.arguments.Push(a);
    EXPECT_EQ(EvaluateFunction(s, FindFunction("GETNUM"), count), "?");
  }
  EXPECT_EQ(platform.drawn.find("?"), std::string::npos);
  EXPECT_EQ(platform.keyInputBrackets, 0);
}

TEST_F(InputFunctions, EscAndCtrlCDoNotEndGetStr) {
  // The literals are split because a hex escape would swallow the c or d after it as a further
  // digit.
  Keys("ab\x1b" "c\x03" "d\r");
  EXPECT_EQ(Call(s, "GETSTR", {"10"}), "abcd");
  EXPECT_TRUE(platform.keys.empty());
}

TEST_F(InputFunctions, GetNumAsksUntilTheTextIsANumber) {
  // "1abc" is not a number, nor is the empty text; " 12.50" is, and comes
  // back as typed.
  // Each refused Enter rings the bell, and nothing else does.
  Keys("abc\r\x19\r 12.50\r");
  EXPECT_EQ(Call(s, "GETNUM", {"8", "1"}), " 12.50");
  EXPECT_TRUE(platform.keys.empty());
  EXPECT_EQ(std::count(platform.drawn.begin(), platform.drawn.end(), '\a'), 2);
  EXPECT_EQ(platform.ScreenLine(1), " 12.50\xFA\xFA");  // the bell shows nothing
  platform.drawn.clear();
  // The default 0 is cleared first, or the typed text would be added to it.
  Keys("\x19" "1e3\r");
  EXPECT_EQ(Call(s, "GETNUMBER", {"8", "0"}), "1e3");
  Keys("ab\r");
  EXPECT_EQ(Call(s, "GETSTR", {"8"}), "ab");
  EXPECT_EQ(platform.drawn.find('\a'), std::string::npos);
  // GetField itself tests only length, row and column, so this refusal comes from the argument
  // check before it.
  EXPECT_EQ(Call(s, "GETNUM", {"5", ""}), "?");  // the default must be a number
}

TEST_F(InputFunctions, GetNumShowsANumberDefault) {
  Keys("\r");
  EXPECT_EQ(Call(s, "GETNUM", {"5", "0"}), "0");
  EXPECT_EQ(platform.ScreenLine(1), "0\xFA\xFA\xFA\xFA");
}

// A length of 256 becomes 255, so the last 45 of the 300 typed letters are lost.
TEST_F(InputFunctions, LengthsAndPlacesAbove255AreHeldAt255) {
  std::string typed(300, 'k');
  Keys(typed + "\r");
  EXPECT_EQ(Call(s, "GETSTR", {"256"}), std::string(255, 'k'));
  Keys("\r");
  EXPECT_EQ(Call(s, "GETNUM", {"300", "7", "999", "999"}), "7");
  EXPECT_EQ(platform.CursorRow(), 25);  // the screen's last row
}

TEST_F(InputFunctions, TheEndOfKeysEndsTheRun) {
  for (const char* name : {"GETKEY", "GETSTR", "GETNUM"}) {
    SCOPED_TRACE(name);
    // Each name needs its own session, since the call ends the run.
    FakeSession f;
    f.platform.keys = {'a', 'b'};
    std::optional<int> code = ExitCodeOf([&] {
      // The set Z refuses both queued keys; with no argument GETKEY would return a at once.
      if (std::string(name) == "GETKEY") {
        Call(f.session, name, {"Z"});
      } else {
        Call(f.session, name, {});
      }
    });
    EXPECT_EQ(code, 255);
    EXPECT_NE(f.platform.console.find("VESK: Error: Keyboard input has ended!"), std::string::npos)
        << f.platform.console;
    // KeysEnded closes key input before it fails, as nothing after the failure would run.
    EXPECT_EQ(f.platform.keyInputDepth, 0);
  }
}

TEST_F(InputFunctions, WithoutAScreenTheFieldIsNotDrawn) {
  platform.hasScreen = false;
  Keys("hello\r");
  EXPECT_EQ(Call(s, "GETSTR", {"10", "", "5", "5"}), "hello");
  EXPECT_EQ(platform.drawn, "");
  EXPECT_EQ(platform.screen, "");
}

TEST_F(InputFunctions, AScreenThatDoesNotTellDrawsOnTheCurrentLine) {
  platform.screenTellsCursor = false;
  platform.PlaceCursor(9, 30);
  Keys("hi\r");
  EXPECT_EQ(Call(s, "GETSTR", {"4"}), "hi");
  std::string line = platform.ScreenLine(9);
  // The field starts at column 1, not at the cursor's column 30, which the screen did not report.
  EXPECT_EQ(line.substr(0, 2), "hi");
}

TEST_F(InputFunctions, LineReadsFilesFromTheTop) {
  platform.files["X.TXT"] = "a\r\nb\r\n";
  EXPECT_EQ(Call(s, "LINE", {"2", "X.TXT"}), "b");
  EXPECT_EQ(Call(s, "GETLINE", {"1", "X.TXT"}), "a");
  EXPECT_EQ(Call(s, "LINE", {"3", "X.TXT"}), "?");
  EXPECT_EQ(Call(s, "LINE", {"0", "X.TXT"}), "?");
  EXPECT_EQ(Call(s, "LINE", {"-1", "X.TXT"}), "?");
  EXPECT_EQ(Call(s, "LINE", {"1", "NONE.TXT"}), "?");
  platform.files["LONG"] = std::string(300, 'l') + "\n";
  EXPECT_EQ(Call(s, "LINE", {"1", "LONG"}), std::string(255, 'l'));
}

TEST_F(InputFunctions, LineReadsStandardInputOnFromWhereItStands) {
  platform.files[""] = "one\ntwo\nthree\nfour\n";
  EXPECT_EQ(Call(s, "LINE", {}), "one");
  // The stream stands after "one", so counting two lines drops "two" and returns "three".
  EXPECT_EQ(Call(s, "LINE", {"2"}), "three");
  EXPECT_EQ(Call(s, "GETLINE", {"1", ""}), "four");
  EXPECT_EQ(Call(s, "LINE", {}), "?");
}

}  // namespace
}  // namespace vesk
