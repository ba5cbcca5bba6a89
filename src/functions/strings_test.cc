/*
 * Calls the string functions by name and compares the returned bytes, first under code page 437
 * and then under UTF-8. The tables go through the fixture's RunTable to RunCallTable, while tests
 * that feed one result into another call use testing::Call directly. The UTF-8 fixture derives
 * from the plain one and differs only in the code page it sets on the session. Several inputs
 * appear under both code pages, so the pairs show where a byte and a character part ways.
 */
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

  // Declared before `s`, which refers into it. The UTF-8 fixture changes the code page through
  // that reference.
  testing::FakeSession fake;
  Session& s = fake.session;
};

TEST_F(StringFunctions, CharacterCodes) {
  // Chr tests two readings of its argument: the integer must not be negative and the real must not
  // exceed 255. So 256 is refused, but $141, whose real reading is 0, passes and wraps to 321 -
  // 256 = 65. The zero character is built with a length, since the literal "\0" would convert to
  // an empty string.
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
  // A count of 0 is valid and gives an empty text; only a negative one is refused. RIGHT("abcdef",
  // 2) skips 6 - 2 = 4 characters, and a count of at least the length returns the whole text
  // before that subtraction could wrap below 0.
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
  // Index 65537 is clamped to 256 and lies past the end, so COPY gives nothing; cut to 16 bits it
  // would be 1 and give "a". Past the end DELETE returns the text unchanged, whereas an index of 0
  // is refused by both.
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
  // INSTR takes the text first and POS the pattern first, so equal arguments in the same order can
  // give different answers. An empty pattern counts as not found. The long CONCAT keeps 200 + 55 =
  // 255 characters.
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
  // Neighbouring arguments always differ, so a dropped or swapped one changes the joined text.
  for (int i = 0; i < 64; ++i) {
    args.push_back(std::string(1, static_cast<char>('A' + i % 26)));
    expected += args.back();
  }
  RunTable({{"CONCAT", args, expected}});
}

TEST_F(StringFunctions, CaseAndReplacement) {
  // The text to change comes last, after pattern and replacement. Removing each "an" from "banana"
  // leaves "b" and the final "a", and an empty pattern changes nothing.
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
  // For "''''" the outer pair goes first and the remaining "''" becomes one quote. A lone "'" is
  // used up by the test at the front, so the test at the back finds an empty text and must not
  // read its last character.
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
  // The longest text here grows to 2 * 100 + 1 + 2 = 203 characters when quoted. It has to stay
  // within 255, because a cut form could not be undone.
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
  // WORDS adds up the words of its arguments, here 2 + 1. Only blanks and tabs separate, so
  // "a,b;c" is one word. NTH takes the number first; below 1 it answers an empty text rather than
  // "?", which is left for a number that cannot be read.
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
  // Doubling 255 letters makes 510, of which 255 remain. In the second row "bbb" and the 254
  // letters left over make 257, so two are lost from the end.
  RunTable({
      {"SUBSTALL", {"a", "bb", big}, std::string(255, 'b')},
      {"SUBST", {"a", "bbb", big}, "bbb" + std::string(252, 'a')},
  });
}

// Under UTF-8 the same functions count characters (UTF-8 sequences, a
// stray byte as one), and CHR and ORD speak code page 437 codes.
class StringFunctionsUtf8 : public StringFunctions {
 protected:
  // The base fixture is complete when this body runs, so `s` is already bound, and the code page
  // is set before the test makes its first call.
  StringFunctionsUtf8() { s.codePage = CodePage::kUtf8; }
};

// Spelled as bytes, so the tests do not depend on the encoding the compiler assumes for the
// source. The umlauts take two bytes and the euro three, which makes a count of bytes stand out
// from a count of characters.
const std::string kAe = "\xC3\xA4";      // ä
const std::string kOe = "\xC3\xB6";      // ö
const std::string kUe = "\xC3\xBC";      // ü
const std::string kEuro = "\xE2\x82\xAC";  // outside code page 437

TEST_F(StringFunctionsUtf8, CharacterCodes) {
  RunTable({
      {"CHR", {"132"}, kAe},
      {"CHAR", {"142"}, "\xC3\x84"},
      {"CHR", {"250"}, "\xC2\xB7"},
      {"CHR", {"225"}, "\xC3\x9F"},
      {"CHR", {"65"}, "A"},
      {"CHR", {"0"}, std::string(1, '\0')},
      {"CHR", {"255"}, "\xC2\xA0"},
      {"CHR", {"$184"}, kAe},  // 388 modulo 256
      {"CHR", {"256"}, "?"},
      {"ORD", {kAe}, "132"},
      {"ASC", {kAe + "bc"}, "132"},
      {"ORD", {"\xC2\xB7"}, "250"},
      {"ORD", {"abc"}, "97"},
      // No code page 437 code: a character outside it, a stray byte.
      {"ORD", {kEuro}, "?"},
      {"ORD", {"\xC3\x80"}, "?"},
      {"ORD", {"\xE4"}, "?"},
      {"ORD", {"\xA4" + kAe}, "?"},
  });
  // CHR and ORD undo each other over all codes.
  for (int code = 1; code < 256; ++code) {
    // The round trip needs a different character for each code: if two codes shared one, ORD could
    // give back only one of them and the other would fail.
    std::string c = testing::Call(s, "CHR", {std::to_string(code)});
    s.arguments.Clear();
    EXPECT_EQ(testing::Call(s, "ORD", {c}), std::to_string(code));
    s.arguments.Clear();
  }
}

TEST_F(StringFunctionsUtf8, CountsCharacters) {
  std::string umlauts;
  for (int i = 0; i < 127; ++i) umlauts += kAe;
  // In "müller" the first "l" stands at byte offset 3, but only two characters come before it, so
  // INSTR answers 3 where counting bytes would give 4. The 127 umlauts fill 254 bytes, the most
  // that two-byte characters can take within 255.
  RunTable({
      {"LEN", {"m" + kUe + "ller"}, "6"},
      {"LENGTH", {kEuro}, "1"},
      {"LEN", {"\xE2\x82"}, "2"},  // a cut-off euro: two stray bytes
      {"LEN", {umlauts}, "127"},
      {"LEFT", {kAe + kOe + kUe, "2"}, kAe + kOe},
      {"LEFTSTR", {kEuro + "x", "1"}, kEuro},
      {"LEFT", {kAe, "0"}, ""},
      {"RIGHT", {kAe + kOe + kUe, "2"}, kOe + kUe},
      {"RIGHTSTR", {kAe + kOe + kUe, "5"}, kAe + kOe + kUe},
      {"RIGHT", {"x\xA4", "1"}, "\xA4"},
      {"COPY", {"a" + kAe + kOe + kUe + "b", "2", "3"}, kAe + kOe + kUe},
      {"MID", {kAe + kOe + kUe, "3", "10"}, kUe},
      {"COPY", {kAe + kOe + kUe, "4", "1"}, ""},
      {"DELETE", {"a" + kAe + kOe + kUe + "b", "2", "2"}, "a" + kUe + "b"},
      {"DELETE", {kAe + kOe + kUe, "3", "10"}, kAe + kOe},
      {"DELETE", {kAe + kOe + kUe, "4", "1"}, kAe + kOe + kUe},
      {"INSTR", {"m" + kUe + "ller", "l"}, "3"},
      {"POS", {"l", "m" + kUe + "ller"}, "3"},
      {"INSTR", {kEuro + kEuro + "x", "x"}, "3"},
      {"INSTR", {"K" + kAe + "se", kAe}, "2"},
      {"INSTR", {"K" + kAe + "se", "\xA4"}, "0"},  // part of a character
      {"POS", {"\xC3", "K" + kAe + "se"}, "0"},
      {"WORDS", {kAe + " " + kOe, kUe}, "3"},
      {"NTH", {"2", kAe + " " + kOe + " " + kUe}, kOe},
  });
}

TEST_F(StringFunctionsUtf8, CaseReplacementAndQuotes) {
  // A hexadecimal escape in C++ runs on as long as hexadecimal digits follow. "\x9CLLER" ends at
  // the L, but a letter from A to F in that place would be drawn into the escape.
  RunTable({
      {"UPCASE", {"m" + kUe + "ller"}, "M\xC3\x9CLLER"},
      {"UPPER", {kAe}, "\xC3\x84"},  // not the å that byte rules make
      {"LOCASE", {"\xC3\x84\xC3\x96\xC3\x9C"}, kAe + kOe + kUe},
      {"UPCASE", {"\xC3\x9F" + kEuro}, "\xC3\x9F" + kEuro},
      {"SUBST", {kAe, "ae", "K" + kAe + "se " + kAe}, "Kaese " + kAe},
      {"SUBSTALL", {kUe, "ue", "M" + kUe + "ll " + kUe + "ber"}, "Muell ueber"},
      {"SUBSTALL", {"\xA4", "x", kAe}, kAe},
      {"QUOTE", {kAe + "'"}, "'" + kAe + "'''"},
      {"UNQUOTE", {"'" + kAe + "'''"}, kAe + "'"},
  });
}

TEST_F(StringFunctionsUtf8, CutsEndOnACharacterBoundary) {
  std::string x254(254, 'x');
  std::string umlauts;
  for (int i = 0; i < 128; ++i) umlauts += kAe;  // 256 bytes
  // The limit of 255 counts bytes even under UTF-8, and a character that would straddle it is
  // dropped whole. 254 letters and an umlaut make 256 bytes and are cut to 254, not 255. In the
  // last row the opening quote and 253 letters fill 254 bytes, so the umlaut goes and the closing
  // quote with it.
  RunTable({
      {"CONCAT", {x254, kAe}, x254},
      {"CONCAT", {umlauts.substr(0, 200), umlauts.substr(0, 56)}, umlauts.substr(0, 254)},
      {"SUBSTALL", {"a", kAe, std::string(200, 'a')}, umlauts.substr(0, 254)},
      {"QUOTE", {std::string(253, 'x') + kAe}, "'" + std::string(253, 'x')},
  });
}

// Under code page 437 the same bytes are single characters, as always.
TEST_F(StringFunctions, MultiByteArgumentsUnderCodePage437) {
  // This uses the plain fixture, so the two bytes of an umlaut are two characters: LEN counts 7,
  // LEFT may split the pair, and INSTR finds the second byte at position 3. The CONCAT row is cut
  // at exactly 255 and keeps the first byte of the pair, which the UTF-8 rule would drop.
  RunTable({
      {"LEN", {"m" + kUe + "ller"}, "7"},
      {"UPCASE", {kAe}, "\xC3\xA5"},
      {"ORD", {kAe}, "195"},
      {"CHR", {"132"}, "\x84"},
      {"LEFT", {kAe, "1"}, "\xC3"},
      {"INSTR", {"K" + kAe + "se", "\xA4"}, "3"},
      {"CONCAT", {std::string(254, 'x'), kAe}, std::string(254, 'x') + "\xC3"},
  });
}

}  // namespace
}  // namespace vesk
