#include <gtest/gtest.h>

#include <string>

#include "functions/test_support.h"
#include "functions/function_table.h"

namespace vesk {
namespace {

using testing::Call;
using testing::ExitCodeOf;
using testing::FakeSession;

TEST(FindFunction, FindsEveryNameInAnyCase) {
  for (int code = 1; code <= kFunctionCount; ++code) {
    std::string name = FunctionAt(code).name;
    EXPECT_EQ(FindFunction(name), code) << name;
    std::string lower;
    for (char c : name) lower += static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(FindFunction(lower), code) << lower;
    if (code > 1) {
      EXPECT_LT(std::string(FunctionAt(code - 1).name), name);  // sorted
    }
  }
  EXPECT_EQ(FindFunction("Sin"), kSin);
  // Nine letters: the ninth is looked at apart from the first eight.
  EXPECT_EQ(FindFunction("bootdrivE"), kBootdrive);
  EXPECT_EQ(FindFunction("BOOTDRIVF"), 0);
  EXPECT_EQ(FindFunction("BOOTDRIV\xc5"), 0);
  // Near misses: longer and shorter words, and characters next to the
  // letters that a careless case fold would turn into one.
  for (const char* word : {"SINE", "GETNUMBERS", "", "AB", "ABSS", "@BS", "`bs", "[BS", "{bs",
                           "AB1", "A\xc2\x81S", "\xc1\xc2S", "ABS ", "ABS\n"}) {
    EXPECT_EQ(FindFunction(word), 0) << word;
  }
  EXPECT_EQ(FindFunction(std::string_view("ABS\0", 4)), 0);
  // A word that meets a shorter name in the look-up must not be compared
  // beyond that name (the sanitizers catch the overread).
  EXPECT_EQ(FindFunction("WORKOS"), 0);
  for (int code = 1; code <= kFunctionCount; ++code) {
    std::string longer = std::string(FunctionAt(code).name) + "S";
    if (longer.size() <= 9) {
      EXPECT_NE(FindFunction(longer), code) << longer;
    }
  }
}

// The word is read with loads of fixed sizes, chosen by its length: every
// letter of every length must count.
TEST(FindFunction, LooksAtEveryLetter) {
  for (int code = 1; code <= kFunctionCount; ++code) {
    const std::string name = FunctionAt(code).name;
    for (size_t i = 0; i < name.size(); ++i) {
      for (char other : {'@', '[', static_cast<char>(name[i] == 'Z' ? 'Y' : name[i] + 1)}) {
        std::string word = name;
        word[i] = other;
        EXPECT_NE(FindFunction(word), code) << word;
      }
    }
  }
}

class EvaluatorTest : public ::testing::Test {
 protected:
  FakeSession f;
  Session& s = f.session;
};

TEST_F(EvaluatorTest, ChecksCountsAndTypeLetters) {
  const struct {
    const char* name;
    std::initializer_list<std::string_view> args;
    bool accepted;
  } cases[] = {
      {"ABS", {}, false},             // mina 1
      {"ABS", {"1", "2"}, false},     // maxa 1
      {"SIN", {"abc"}, false},        // "r" refuses a String
      {"SIN", {"1.5"}, true},
      {"CHR", {"65.0"}, false},       // "i" refuses a Real
      {"CHR", {"1"}, true},           // ... but takes the Boolean 1
      {"IF", {"2", "a", "b"}, false}, // "b" takes only a Boolean
      {"IF", {"1", "a", "b"}, true},
      {"IF", {"x", "a", "b"}, false},
      {"WDAYN", {"x", "y"}, true},    // a short atyp governs the rest
      {"GETNUM", {"1", "x"}, false},  // "irii": the second must be a number
      {"NTHARG", {"2", "a", "b", "1.5"}, true},  // "is": "s" from then on
      {"PI", {}, true},
      {"PI", {"1"}, false},
  };
  for (const auto& c : cases) {
    s.arguments.Clear();
    for (std::string_view a : c.args) s.arguments.Push(a);
    EXPECT_EQ(CheckArguments(s, FindFunction(c.name)), c.accepted) << c.name;
  }
}

TEST_F(EvaluatorTest, SixtyFourArgumentsAreCheckedNormally) {
  for (int i = 1; i <= 64; ++i) s.arguments.Push(std::to_string(i));
  EXPECT_EQ(EvaluateFunction(s, kMax, 64), "64");
  for (int i = 1; i <= 64; ++i) s.arguments.Push(i == 1 ? "x" : "1");
  EXPECT_EQ(EvaluateFunction(s, kNtharg, 64), "?");  // "is": the first is no integer
  EXPECT_EQ(s.arguments.Pending(), 0);
}

TEST_F(EvaluatorTest, OneEmptyArgumentCountsAsNone) {
  EXPECT_EQ(Call(s, "TYPE", {""}), "Null");
  EXPECT_EQ(Call(s, "ARGS", {""}), "0");
  EXPECT_EQ(Call(s, "ARGS", {"", ""}), "2");
  EXPECT_EQ(Call(s, "ABS", {""}), "?");  // then too few
}

// A call takes its own arguments, the top `count` entries, off the stack,
// accepted or refused, and leaves those of the calls around it; its records
// are its own last arguments, classified.
TEST_F(EvaluatorTest, ACallTakesOnlyItsOwnArguments) {
  const struct {
    const char* name;
    std::vector<std::string_view> own;
    const char* expected;
  } cases[] = {
      {"ARGS", {"7"}, "1"},
      {"ARGS", {}, "0"},             // no list: the entries around are not its own
      {"ARGS", {""}, "0"},           // F(): no arguments
      {"LEN", {"abcde"}, "5"},
      {"LEN", {"a", "b"}, "?"},      // refused: both go
      {"IF", {"2", "a", "b"}, "?"},
      {"TYPE", {"1.5"}, "Real"},     // pops its argument itself
      {"TYPE", {}, "Null"},
      {"NTHARG", {"1", "c"}, "c"},
      {"MAX", {"3", "x4"}, "x4"},
      {"CONCAT", {"e", "f"}, "ef"},
      {"GETKEY", {"1", "2"}, "?"},
  };
  for (const auto& c : cases) {
    s.arguments.Clear();
    for (std::string_view a : {"outer", "12"}) s.arguments.Push(a);
    for (std::string_view a : c.own) s.arguments.Push(a);
    EXPECT_EQ(EvaluateFunction(s, FindFunction(c.name), static_cast<int>(c.own.size())),
              c.expected)
        << c.name << " of " << c.own.size();
    ASSERT_EQ(s.arguments.Pending(), 2) << c.name;
    EXPECT_EQ(s.arguments.Text(1), "outer") << c.name;
    EXPECT_EQ(s.arguments.Text(2), "12") << c.name;
  }
  s.arguments.Clear();
  EXPECT_EQ(Call(s, "MAX", {"3", "4"}), "4");
  EXPECT_EQ(s.argFromEnd[0].text, "4");
  EXPECT_EQ(s.argFromEnd[1].text, "3");
  EXPECT_EQ(s.argFromEnd[1].intValue, 3);
}

// With the traces on, each call shows its own arguments, numbered from 1.
TEST_F(EvaluatorTest, TraceShowsOnlyTheCallsOwnArguments) {
  s.messages.EnableDebugLines();
  for (std::string_view a : {"outer", "7", "x"}) s.arguments.Push(a);
  EXPECT_EQ(EvaluateFunction(s, kIf, 1), "?");
  s.messages.Console().Flush();
  EXPECT_EQ(f.platform.console,
            "       Evaluate function IF (mina=3, maxa=3, atyp=bss)\n"
            "       Strg arg #1 is ('x';0;0;FALSE)\n");
}

// The steps of one argument read it from the stack, not from the records,
// and the other steps read the records of their own call: what an earlier
// call left in the records must reach none of them.
TEST_F(EvaluatorTest, OwnStepsReadTheirArgumentsFromTheStack) {
  const struct {
    const char* name;
    std::initializer_list<std::string_view> args;
    const char* expected;
  } cases[] = {
      {"LEN", {"hello world"}, "11"},    {"LENGTH", {}, "0"},
      {"UPCASE", {"abc0"}, "ABC0"},      {"UPPER", {}, ""},
      {"SQRT", {"16"}, "4"},             {"EVEN", {"3"}, "0"},
      {"ODD", {"3"}, "1"},               {"MAX", {"0", "7", "3"}, "7"},
      {"MIN", {"5", "1", "2", "3", "4", "6"}, "1"},
      {"IF", {"1", "then", "else"}, "then"}, {"IF", {"0", "then", "else"}, "else"},
  };
  for (const auto& c : cases) {
    // Records of another call, whose texts and readings differ from all.
    EXPECT_EQ(Call(s, "ARITHIF", {"-5", "p", "q", "r"}), "p");
    EXPECT_EQ(Call(s, c.name, c.args), c.expected) << c.name;
    EXPECT_EQ(s.arguments.Count(), 0) << c.name;
  }
}

// The check classifies no argument after the last type letter other than
// "s": the letter it would find there, walking atyp, is always "s".
TEST(TypedArgumentsTest, EveryLaterArgumentTakesEveryKind) {
  for (int code = 1; code <= kFunctionCount; ++code) {
    const FunctionEntry& e = FunctionAt(code);
    const char* next = e.atyp;
    for (int i = 1; i <= e.maxa; ++i) {
      char letter = *next;
      if (next[1] != '\0') ++next;
      if (i > e.typed) {
        EXPECT_EQ(letter, 's') << e.name << " argument " << i;
      }
    }
    EXPECT_LE(e.typed, e.maxa) << e.name;
  }
  EXPECT_EQ(FunctionAt(kAif).typed, 1);
  EXPECT_EQ(FunctionAt(kCopy).typed, 3);
  EXPECT_EQ(FunctionAt(kGetnum).typed, 4);
  EXPECT_EQ(FunctionAt(kNtharg).typed, 1);
  EXPECT_EQ(FunctionAt(kMax).typed, 0);
  EXPECT_EQ(FunctionAt(kPi).typed, 0);
}

TEST_F(EvaluatorTest, DebugLinesComeAlsoForARefusedCall) {
  s.messages.EnableDebugLines();
  EXPECT_EQ(Call(s, "IF", {"2", "a", "b"}), "?");
  s.messages.Console().Flush();
  EXPECT_EQ(f.platform.console,
            "       Evaluate function IF (mina=3, maxa=3, atyp=bss)\n"
            "       Intg arg #1 is ('2';2;2;TRUE)\n"
            "       Strg arg #2 is ('a';0;0;FALSE)\n"
            "       Strg arg #3 is ('b';0;0;FALSE)\n");
}

TEST_F(EvaluatorTest, LongResultsAreCut) {
  std::string half(200, 'h');
  EXPECT_EQ(Call(s, "CONCAT", {half, half}), std::string(255, 'h'));
}

TEST_F(EvaluatorTest, UnknownCodeEndsTheProgram) {
  for (int code : {0, kFunctionCount + 1}) {
    f.platform.console.clear();
    EXPECT_EQ(ExitCodeOf([&] { EvaluateFunction(s, code, 0); }), 255);
    EXPECT_EQ(f.platform.console,
              "VESK: Error: Unknown function code. Contact Velmo! Type VESK -h/-H for help\n");
  }
}

}  // namespace
// Only calls that change nothing but the argument stack and the records
// may run before a statement has turned out well formed.
TEST(FreeOfEffectsTest, MathsTextsAndListsButTheRandomNumbers) {
  for (const char* name : {"SQRT", "PI", "LEN", "UPCASE", "MAX", "IF", "TYPE", "EVEN"}) {
    EXPECT_TRUE(FreeOfEffects(FindFunction(name))) << name;
  }
  for (const char* name : {"RANDOM", "RND", "GETKEY", "GETSTR", "DATE", "DAYNUM", "ISODATE",
                           "FILEDATE", "FILES", "ENVUSED", "BUFFERS", "UNIQUE"}) {
    int code = FindFunction(name);
    ASSERT_NE(code, 0) << name;
    EXPECT_FALSE(FreeOfEffects(code)) << name;
  }
  EXPECT_FALSE(FreeOfEffects(0));
  EXPECT_FALSE(FreeOfEffects(kFunctionCount + 1));
}

}  // namespace vesk
