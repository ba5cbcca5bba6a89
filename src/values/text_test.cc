#include "values/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vesk {
namespace {

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

TEST(CaseMappingTest, AsciiAndCodePage437Pairs) {
  const int pairs[][2] = {{128, 135}, {154, 129}, {144, 130}, {142, 132},
                          {143, 134}, {146, 145}, {153, 148}, {165, 164}};
  for (const auto& p : pairs) {
    char capital = static_cast<char>(p[0]);
    char small = static_cast<char>(p[1]);
    EXPECT_EQ(ToUpperChar(small, CodePage::k437), capital) << p[1];
    EXPECT_EQ(ToLowerChar(capital, CodePage::k437), small) << p[0];
    EXPECT_EQ(SwapCaseChar(small, CodePage::k437), capital) << p[1];
    EXPECT_EQ(SwapCaseChar(capital, CodePage::k437), small) << p[0];
    EXPECT_EQ(ToUpperChar(capital, CodePage::k437), capital) << p[0];
    EXPECT_EQ(ToLowerChar(small, CodePage::k437), small) << p[1];
  }
  // Every code outside the 34 pairs maps to itself in all three forms.
  for (int c = 0; c < 256; ++c) {
    bool paired = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    for (const auto& p : pairs) paired = paired || c == p[0] || c == p[1];
    if (paired) continue;
    char ch = static_cast<char>(c);
    EXPECT_EQ(ToUpperChar(ch, CodePage::k437), ch) << c;
    EXPECT_EQ(ToLowerChar(ch, CodePage::k437), ch) << c;
    EXPECT_EQ(SwapCaseChar(ch, CodePage::k437), ch) << c;
  }
  EXPECT_EQ(UpperCase("abc" + Bytes({132}), CodePage::k437), "ABC" + Bytes({142}));
  EXPECT_EQ(LowerCase(Bytes({142, 153, 154}), CodePage::k437), Bytes({132, 148, 129}));
  EXPECT_EQ(SwapCase("aB" + Bytes({135}), CodePage::k437), "Ab" + Bytes({128}));
  EXPECT_EQ(UpperCase(Bytes({225}), CodePage::k437), Bytes({225}));
  EXPECT_EQ(SwapCase("Hello, World 1", CodePage::k437), "hELLO, wORLD 1");
  EXPECT_EQ(UpperCase("", CodePage::k437), "");
}

// Under UTF-8 the same eight pairs in their UTF-8 forms, and ASCII.
TEST(CaseMappingTest, Utf8Pairs) {
  const CodePage u = CodePage::kUtf8;
  const int pairs[][2] = {{128, 135}, {154, 129}, {144, 130}, {142, 132},
                          {143, 134}, {146, 145}, {153, 148}, {165, 164}};
  for (const auto& p : pairs) {
    std::string capital(Cp437Char(static_cast<uint8_t>(p[0]), u));
    std::string small(Cp437Char(static_cast<uint8_t>(p[1]), u));
    EXPECT_EQ(UpperCase(small, u), capital) << p[1];
    EXPECT_EQ(LowerCase(capital, u), small) << p[0];
    EXPECT_EQ(SwapCase(small, u), capital) << p[1];
    EXPECT_EQ(SwapCase(capital, u), small) << p[0];
    EXPECT_EQ(UpperCase(capital, u), capital) << p[0];
    EXPECT_EQ(LowerCase(small, u), small) << p[1];
  }
  // Every other code page 437 character is left alone.
  for (int c = 128; c < 256; ++c) {
    bool paired = false;
    for (const auto& p : pairs) paired = paired || c == p[0] || c == p[1];
    if (paired) continue;
    std::string ch(Cp437Char(static_cast<uint8_t>(c), u));
    EXPECT_EQ(UpperCase(ch, u), ch) << c;
    EXPECT_EQ(LowerCase(ch, u), ch) << c;
    EXPECT_EQ(SwapCase(ch, u), ch) << c;
  }
  struct Case {
    std::string text, upper, lower, swapped;
  };
  const Case cases[] = {
      {"m\xC3\xBCller", "M\xC3\x9CLLER", "m\xC3\xBCller", "M\xC3\x9CLLER"},
      {"\xC3\x84rger", "\xC3\x84RGER", "\xC3\xA4rger", "\xC3\xA4RGER"},
      // Letters outside the pairs stay, also where Latin-1 has a partner:
      // à, ÿ, ø, À, the euro sign, U+1F600.
      {"\xC3\xA0\xC3\xBF\xC3\xB8\xC3\x80", "\xC3\xA0\xC3\xBF\xC3\xB8\xC3\x80",
       "\xC3\xA0\xC3\xBF\xC3\xB8\xC3\x80", "\xC3\xA0\xC3\xBF\xC3\xB8\xC3\x80"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", "\xE2\x82\xAC\xF0\x9F\x98\x80X",
       "\xE2\x82\xAC\xF0\x9F\x98\x80x", "\xE2\x82\xAC\xF0\x9F\x98\x80X"},
      // Stray bytes are never changed: the tail of ä alone (code page 437
      // would make it 0xA5), a lone C3 before ASCII and at the end, and
      // Latin-1 ä.
      {"\xA4", "\xA4", "\xA4", "\xA4"},
      {"\xC3" "a\xC3", "\xC3" "A\xC3", "\xC3" "a\xC3", "\xC3" "A\xC3"},
      {"\xE4", "\xE4", "\xE4", "\xE4"},
      // A lone C3 before a whole ä; a text of ASCII only; letters in a text
      // too long to be changed in a buffer of its own.
      {"\xC3\xC3\xA4", "\xC3\xC3\x84", "\xC3\xC3\xA4", "\xC3\xC3\x84"},
      {"Mixed Case 1", "MIXED CASE 1", "mixed case 1", "mIXED cASE 1"},
      {"gr\xC3\xBC\xC3\x9F Gott, m\xC3\x9Cller", "GR\xC3\x9C\xC3\x9F GOTT, M\xC3\x9CLLER",
       "gr\xC3\xBC\xC3\x9F gott, m\xC3\xBCller", "GR\xC3\x9C\xC3\x9F gOTT, M\xC3\xBCLLER"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCase(c.text, u), c.upper) << c.text;
    EXPECT_EQ(LowerCase(c.text, u), c.lower) << c.text;
    EXPECT_EQ(SwapCase(c.text, u), c.swapped) << c.text;
  }
  // A single byte is a whole character only in ASCII.
  EXPECT_EQ(ToUpperChar('a', u), 'A');
  EXPECT_EQ(ToLowerChar('Q', u), 'q');
  EXPECT_EQ(SwapCaseChar('z', u), 'Z');
  EXPECT_EQ(ToUpperChar('\x84', u), '\x84');
  EXPECT_EQ(ToLowerChar('\x8E', u), '\x8E');
}

// UpperCaseInto takes short ASCII texts a word at a time and every other
// text byte by byte, as UpperCase does.  A sweep of lengths around the
// word sizes, with every ASCII byte in every place, and with a byte from
// 128 on (an accented letter in either code page, a stray one) in every
// place, in both code pages, into a separate buffer and in place.  The
// bytes around the output stay untouched.
TEST(CaseMappingTest, UpperCaseIntoAgreesWithUpperCase) {
  std::vector<std::string> texts;
  for (size_t n = 0; n <= 20; ++n) {
    for (int start = 0; start < 128; ++start) {
      std::string text;
      for (size_t i = 0; i < n; ++i) text += static_cast<char>((start + 37 * i) % 128);
      texts.push_back(text);
    }
    for (size_t at = 0; at < n; ++at) {
      for (const char* high : {"\x84", "\xC3\xA4", "\x80", "\xFF"}) {
        std::string text = std::string(n, 'a').replace(at, 1, high);
        texts.push_back(text.substr(0, n));
      }
    }
  }
  for (CodePage cp : {CodePage::k437, CodePage::kUtf8}) {
    for (const std::string& text : texts) {
      const std::string expected = UpperCase(text, cp);
      std::string out(text.size() + 2, '#');
      UpperCaseInto(text, out.data() + 1, cp);
      EXPECT_EQ(out, "#" + expected + "#") << testing::PrintToString(text);
      std::string same = text;
      UpperCaseInto(same, same.data(), cp);
      EXPECT_EQ(same, expected) << testing::PrintToString(text);
    }
  }
}

// The table gives the first byte of UpperCase of any text, and the bytes
// that upper-case to a byte are exactly those BytesUpperCasingTo names:
// every byte, with the second byte of an accented letter after it, in
// both code pages.
TEST(CaseMappingTest, FirstByteTableAndItsPreimages) {
  for (CodePage cp : {CodePage::k437, CodePage::kUtf8}) {
    const char* upper = UpperCaseTable(cp);
    for (int c = 0; c < 256; ++c) {
      for (const char* rest : {"", "\xA4", "x"}) {
        std::string text = std::string(1, static_cast<char>(c)) + rest;
        EXPECT_EQ(UpperCase(text, cp)[0], upper[c]) << c;
      }
      std::string expected;
      for (int b = 0; b < 256; ++b)
        if (upper[b] == static_cast<char>(c)) expected += static_cast<char>(b);
      char bytes[2];
      int n = BytesUpperCasingTo(static_cast<char>(c), cp, bytes);
      std::string found(bytes, static_cast<size_t>(n));
      std::sort(found.begin(), found.end(), [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
      });
      EXPECT_EQ(found, expected) << c;
    }
  }
}

TEST(CharSetTest, DeleteTrimAndFind) {
  const CharSet blankTab = " \t";
  EXPECT_EQ(DeleteChars("a b\tc ", blankTab), "abc");
  EXPECT_EQ(DeleteChars("   ", blankTab), "");
  EXPECT_EQ(DeleteChars("abc", ""), "abc");
  EXPECT_EQ(TrimLeftChars(" \t a b ", blankTab), "a b ");
  EXPECT_EQ(TrimLeftChars("    ", blankTab), "");
  EXPECT_EQ(TrimRightChars(" a b \t ", blankTab), " a b");
  EXPECT_EQ(TrimRightChars("\t\t", blankTab), "");
  EXPECT_EQ(TrimLeftChars("\xFF x", kBlankChars), "x");
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    EXPECT_EQ(IsBlankChar(ch), kBlankChars.find(ch) != std::string_view::npos) << c;
  }
  EXPECT_EQ(FirstInSet("=:", "abc:=d"), 4u);
  EXPECT_EQ(FirstInSet("=:", "abc"), 0u);
  EXPECT_EQ(FirstInSet("", "abc"), 0u);
  // A set holding the character 0 finds it.
  EXPECT_EQ(FirstInSet(std::string_view("\0", 1), std::string("ab\0", 3)), 3u);
}

TEST(ReplaceTest, Table) {
  struct Case {
    std::string_view pattern, replacement, text, first, all;
  };
  const Case cases[] = {
      {"x", "yy", "axbx", "ayybx", "ayybyy"},
      {"a", "aa", "aa", "aaa", "aaaa"},  // the inserted text is skipped
      {"ab", "", "aabb", "ab", "ab"},    // no rescan before the removal point
      {"ab", "", "abab", "ab", ""},
      {"", "z", "abc", "abc", "abc"},    // an empty pattern is never found
      {"q", "z", "abc", "abc", "abc"},
      {"abc", "x", "abc", "x", "x"},
      {"b", "", "bbb", "bb", ""},
  };
  for (const Case& c : cases) {
    std::string first(c.text);
    ReplaceFirst(c.pattern, c.replacement, &first, CodePage::k437);
    EXPECT_EQ(first, c.first) << c.pattern << " -> " << c.replacement << " in " << c.text;
    std::string all(c.text);
    ReplaceAll(c.pattern, c.replacement, &all, CodePage::k437);
    EXPECT_EQ(all, c.all) << c.pattern << " -> " << c.replacement << " in " << c.text;
  }
}

TEST(ReplaceTest, ResultsAreCutAt255) {
  std::string text(250, 'x');
  ReplaceFirst("x", "yyyyyyyyyy", &text, CodePage::k437);
  EXPECT_EQ(text, "yyyyyyyyyy" + std::string(245, 'x'));

  // Every replacement grows the text; the scan stops once it passes the cut.
  std::string grow(200, 'a');
  ReplaceAll("a", "bb", &grow, CodePage::k437);
  EXPECT_EQ(grow, std::string(255, 'b'));

  std::string tail(254, '-');
  tail += "a";
  ReplaceAll("a", "123", &tail, CodePage::k437);
  EXPECT_EQ(tail, std::string(254, '-') + "1");
}

TEST(ReplaceTest, Utf8MatchesWholeCharactersAndCutsBetweenThem) {
  const CodePage u = CodePage::kUtf8;
  std::string text = "K\xC3\xA4se \xC3\xA4rger";
  ReplaceAll("\xC3\xA4", "ae", &text, u);
  EXPECT_EQ(text, "Kaese aerger");
  text = "K\xC3\xA4se";
  ReplaceFirst("\xA4", "x", &text, u);  // no character of the text
  EXPECT_EQ(text, "K\xC3\xA4se");
  ReplaceAll("\xC3", "", &text, u);
  EXPECT_EQ(text, "K\xC3\xA4se");

  // A result beyond 255 bytes ends before the character that does not fit.
  std::string tail(254, '-');
  tail += "a";
  ReplaceAll("a", "\xC3\xA4", &tail, u);
  EXPECT_EQ(tail, std::string(254, '-'));
  std::string first(250, 'x');
  ReplaceFirst("x", "\xE2\x82\xAC\xE2\x82\xAC", &first, u);  // 6 bytes for 1
  EXPECT_EQ(first, "\xE2\x82\xAC\xE2\x82\xAC" + std::string(249, 'x'));
  first = std::string(251, 'x');
  ReplaceFirst("x", "\xE2\x82\xAC\xE2\x82\xAC", &first, u);
  EXPECT_EQ(first, "\xE2\x82\xAC\xE2\x82\xAC" + std::string(249, 'x'));
}

TEST(ExpandTabsTest, Table) {
  struct Case {
    std::string_view text;
    int width;
    std::string expected;
  };
  const Case cases[] = {
      {"\ta", 8, std::string(8, ' ') + "a"},
      {"ab\tc", 4, "ab  c"},
      {"abcd\te", 4, "abcd    e"},
      {"a\t", 1, "a "},
      {"no tabs", 8, "no tabs"},
      {"", 8, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandTabs(c.text, c.width, CodePage::k437), c.expected) << c.text << " / " << c.width;
  }
  // Output stops at column 255, also in the middle of a tab.
  EXPECT_EQ(ExpandTabs(std::string(250, 'x') + "\tab", 8, CodePage::k437), std::string(250, 'x') + "     ");
  EXPECT_EQ(ExpandTabs(std::string(300, 'x'), 8, CodePage::k437), std::string(255, 'x'));
  EXPECT_EQ(ExpandTabs(std::string(255, 'x') + "\t", 8, CodePage::k437), std::string(255, 'x'));
}

TEST(ExpandTabsTest, Utf8CountsColumnsInCharacters) {
  const CodePage u = CodePage::kUtf8;
  EXPECT_EQ(ExpandTabs("\xC3\xA4\tb", 4, u), "\xC3\xA4   b");
  EXPECT_EQ(ExpandTabs("\xC3\xA4\tb", 4, CodePage::k437), "\xC3\xA4  b");
  // At most 255 bytes, never half a character.
  std::string umlauts;
  for (int i = 0; i < 130; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(ExpandTabs(umlauts, 8, u), umlauts.substr(0, 254));
  std::string euros;
  for (int i = 0; i < 80; ++i) euros += "\xE2\x82\xAC";  // 240 bytes, 80 columns
  EXPECT_EQ(ExpandTabs(euros + "\tx", 32, u), euros + std::string(15, ' '));
}

TEST(VisibleTextTest, Table) {
  EXPECT_EQ(VisibleText(Bytes({1, 65, 127, 200})), "^AA^?M-H");
  EXPECT_EQ(VisibleText(Bytes({7, 0, 31})), "^G^@^_");
  EXPECT_EQ(VisibleText(Bytes({129, 193, 255, 160})), "M-^AM-AM-^?M- ");
  EXPECT_EQ(VisibleText("plain"), "plain");
}

TEST(VisibleTextTest, StopsAtTheFirstTranslationThatDoesNotFit) {
  std::string base(253, 'x');
  EXPECT_EQ(VisibleText(base + "\x01" + "y"), base + "^A");  // exactly 255
  EXPECT_EQ(VisibleText(base + "a\x01" + "y"), base + "a");  // "^A" does not fit
  // "M-" only while the text is below 252 characters.
  std::string at251(251, 'x');
  EXPECT_EQ(VisibleText(at251 + "\x81"), at251 + "M-^A");
  std::string at252(252, 'x');
  EXPECT_EQ(VisibleText(at252 + "\xC1" + "z"), at252);
}

TEST(ConstantTextsTest, BlanksAndAllCharacters) {
  EXPECT_EQ(Blanks(), std::string(255, ' '));
  std::string_view all = AllCharacters();
  ASSERT_EQ(all.size(), 255u);
  for (int i = 0; i < 255; ++i) EXPECT_EQ(static_cast<unsigned char>(all[i]), i + 1);
  EXPECT_EQ(RepeatChar('-', 3), "---");
  EXPECT_EQ(RepeatChar('-', 0), "");
}

TEST(CutTextTest, Utf8EndsOnACharacterBoundary) {
  std::string t = std::string(254, 'a') + "\xC3\xA4";
  std::string cut437 = t;
  CutText(&t, CodePage::kUtf8);
  EXPECT_EQ(t, std::string(254, 'a'));
  CutText(&cut437, CodePage::k437);
  EXPECT_EQ(cut437, std::string(254, 'a') + "\xC3");
}

TEST(CutTextTest, KeepsAtMost255) {
  std::string t(300, 'a');
  CutText(&t, CodePage::k437);
  EXPECT_EQ(t.size(), 255u);
  std::string s = "short";
  CutText(&s, CodePage::k437);
  EXPECT_EQ(s, "short");
}

}  // namespace
}  // namespace vesk
