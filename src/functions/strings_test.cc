#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "functions/test_support.h"

namespace vesk {
namespace {


class StringFunctions : public ::testing::Test {
 protected:
  void RunTable(const std::vector<testing::CallCase>& table) { testing::RunCallTable(s, table); }

  testing::FakeSession fake;
  Session& s = fake.session;
};

TEST_F(StringFunctions, CharacterCodes) {
  RunTable({
      {"CHR", {"65"}, "A"},
      {"CHAR", {"97"}, "a"},
      {"CHR", {"0"}, std::string(1, '\0')},
      {"CHR", {"1"}, "\x01"},  // "i" accepts the Boolean 1
      {"CHR", {"255"}, "\xFF"},
      {"CHR", {"256"}, "?"},
      {"CHR", {"-1"}, "?"},
      {"CHR", {"$141"}, "A"},  // 321 with the real reading 0
      {"CHR", {"$FFFFFFFF"}, "?"},
      {"CHR", {"65.0"}, "?"},
      {"ORD", {"abc"}, "97"},
      {"ASC", {"\xE9"}, "233"},
      {"ORD", {" "}, "32"},
  });
}

TEST_F(StringFunctions, Lengths) {
  RunTable({
      {"LEN", {}, "0"},
      {"LEN", {""}, "0"},
      {"LENGTH", {"abc"}, "3"},
      {"LEN", {std::string(255, 'x')}, "255"},
  });
}

TEST_F(StringFunctions, LeftAndRight) {
  RunTable({
      {"LEFT", {"abc", "5"}, "abc"},
      {"LEFT", {"abc", "2"}, "ab"},
      {"LEFTSTR", {"abc", "0"}, ""},
      {"LEFT", {"abc", "-1"}, "?"},
      {"RIGHT", {"abcdef", "2"}, "ef"},
      {"RIGHTSTR", {"abc", "3"}, "abc"},
      {"RIGHT", {"abc", "0"}, ""},
      {"RIGHT", {"abc", "-1"}, "?"},
      {"LEFT", {"abc", "x"}, "?"},
      // Counts above 255 are beyond the end, never cut to 16 bits.
      {"LEFT", {"abc", "65536"}, "abc"},
      {"RIGHT", {"abc", "32768"}, "abc"},
      {"LEFT", {"abc", "2147483647"}, "abc"},
  });
}

TEST_F(StringFunctions, CopyAndDelete) {
  RunTable({
      {"COPY", {"abcdef", "2", "3"}, "bcd"},
      {"MID", {"abcdef", "5", "10"}, "ef"},
      {"COPY", {"abc", "5", "1"}, ""},
      {"COPY", {"abc", "4", "1"}, ""},
      {"COPY", {"abc", "0", "1"}, "?"},
      {"COPY", {"abc", "1", "-1"}, "?"},
      {"COPY", {"abc", "1", "0"}, ""},
      {"DELETE", {"abcdef", "2", "3"}, "aef"},
      {"DELETE", {"abc", "2", "10"}, "a"},
      {"DELETE", {"abc", "4", "1"}, "abc"},
      {"DELETE", {"abc", "1", "0"}, "abc"},
      {"DELETE", {"abc", "0", "1"}, "?"},
      {"DELETE", {"abc", "1", "-1"}, "?"},
      {"COPY", {"abc", "65537", "1"}, ""},
      {"COPY", {"abc", "2", "65536"}, "bc"},
      {"DELETE", {"abc", "2", "2147483647"}, "a"},
      {"DELETE", {"abc", "2147483647", "2147483647"}, "abc"},
      {"COPY", {"abc", "1.5", "1"}, "?"},
  });
}

TEST_F(StringFunctions, ConcatAndSearch) {
  RunTable({
      {"CONCAT", {"a", "b", "c"}, "abc"},
      {"CONCAT", {"", "a"}, "a"},
      {"CONCAT", {"x"}, "x"},
      {"CONCAT", {"1", "2.5"}, "12.5"},
      {"CONCAT", {std::string(200, 'a'), std::string(100, 'b')},
       std::string(200, 'a') + std::string(55, 'b')},
      {"INSTR", {"hello", "l"}, "3"},
      {"INSTR", {"hello", "lo"}, "4"},
      {"INSTR", {"hello", "x"}, "0"},
      {"INSTR", {"abc", ""}, "0"},
      {"POS", {"l", "hello"}, "3"},
      {"POS", {"", "hello"}, "0"},
      {"POS", {"hello", "l"}, "0"},
  });
}

TEST_F(StringFunctions, ConcatTakesEveryArgument) {
  std::vector<std::string> args;
  std::string expected;
  for (int i = 0; i < 64; ++i) {
    args.push_back(std::string(1, static_cast<char>('A' + i % 26)));
    expected += args.back();
  }
  RunTable({{"CONCAT", args, expected}});
}

TEST_F(StringFunctions, CaseAndReplacement) {
  RunTable({
      {"UPCASE", {}, ""},
      {"UPCASE", {"abc1"}, "ABC1"},
      {"UPPER", {"\x84"}, "\x8E"},  // code page 437 a-umlaut
      {"LOCASE", {"ABC"}, "abc"},
      {"LOWER", {}, ""},
      {"SUBST", {"a", "x", "banana"}, "bxnana"},
      {"SUBSTONE", {"na", "", "banana"}, "bana"},
      {"SUBST", {"z", "x", "banana"}, "banana"},
      {"SUBSTALL", {"a", "x", "banana"}, "bxnxnx"},
      {"SUBALL", {"an", "", "banana"}, "ba"},
      {"SUBSTALL", {"a", "aa", "banana"}, "baanaanaa"},  // scans on behind
      {"SUBSTALL", {"", "x", "ab"}, "ab"},
  });
}

TEST_F(StringFunctions, QuoteAndUnquote) {
  RunTable({
      {"QUOTE", {"it's"}, "'it''s'"},
      {"QUOTE", {}, "'"},
      {"QUOTE", {"abc"}, "'abc'"},
      {"UNQUOTE", {"'it''s'"}, "it's"},
      {"UNQUOTE", {"'"}, ""},
      {"UNQUOTE", {"ab'"}, "ab"},
      {"UNQUOTE", {"'ab"}, "ab"},
      {"UNQUOTE", {}, ""},
      {"UNQUOTE", {"''"}, ""},
      {"UNQUOTE", {"''''"}, "'"},  // QUOTE of one quote
      {"UNQUOTE", {"a''b"}, "a'b"},
  });
}

TEST_F(StringFunctions, UnquoteUndoesQuote) {
  std::vector<std::string> texts = {"a", "'", "''", "a'b''c'", "'x'", " ' ",
                                    std::string(100, '\'') + "z"};
  for (const std::string& text : texts) {
    std::string quoted = testing::Call(s, "QUOTE", {text});
    EXPECT_EQ(testing::Call(s, "UNQUOTE", {quoted}), text) << text;
  }
  // A quoted form beyond 255 characters is cut.
  EXPECT_EQ(testing::Call(s, "QUOTE", {std::string(200, '\'')}).size(), 255u);
}

TEST_F(StringFunctions, Words) {
  RunTable({
      {"WORDS", {"a b", "  c  "}, "3"},
      {"WORDS", {}, "0"},
      {"COUNT", {"one\ttwo \t three"}, "3"},
      {"WORDS", {"   "}, "0"},
      {"WORDS", {"a,b;c"}, "1"},
      {"NTH", {"2", " one  two three"}, "two"},
      {"PICK", {"3", "one\ttwo\tthree\t"}, "three"},
      {"NTH", {"1", "  lead"}, "lead"},
      {"NTH", {"4", "one two"}, ""},
      {"NTH", {"0", "x"}, ""},
      {"NTH", {"-1", "x"}, ""},
      {"NTH", {"65537", "a b"}, ""},  // not cut to 16 bits (which gives 1)
      {"NTH", {"x", "a b"}, "?"},
  });
}

TEST_F(StringFunctions, ResultsNeverExceed255Characters) {
  std::string big(255, 'a');
  RunTable({
      {"SUBSTALL", {"a", "bb", big}, std::string(255, 'b')},
      {"SUBST", {"a", "bbb", big}, "bbb" + std::string(252, 'a')},
  });
}

}  // namespace
}  // namespace vesk
