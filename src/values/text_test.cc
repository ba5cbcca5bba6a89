#include "values/text.h"

#include <gtest/gtest.h>

#include <string>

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
