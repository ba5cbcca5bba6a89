#include "platform/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr CodePage k437 = CodePage::k437;
constexpr CodePage kUtf8 = CodePage::kUtf8;

std::string Join(const std::vector<std::string>& pieces) {
  std::string s;
  for (const std::string& p : pieces) s += p;
  return s;
}

std::string Hex(std::string_view s) {
  std::string out;
  const char* digits = "0123456789ABCDEF";
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Each row is a text given as the characters UTF-8 makes of it.
TEST(CharsetTest, Utf8CharactersAndStrayBytes) {
  std::vector<std::vector<std::string>> rows = {
      {},
      {"a", "b", "c"},
      {"m", "\xC3\xBC", "l", "l", "e", "r"},              // müller
      {"\xE2\x82\xAC", "x"},                              // € (3 bytes)
      {"\xF0\x9F\x98\x80"},                               // U+1F600 (4 bytes)
      {"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEF\xBF\xBF",
       "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"},          // the edges that are valid
      // Truncated sequences: every byte stands alone.
      {"\xE2", "\x82"},
      {"\xF0", "\x9F", "\x98"},
      {"a", "\xC3"},
      {"\xC3", "A"},
      // Stray bytes: continuation bytes, overlong forms, surrogates, beyond
      // U+10FFFF, bytes that never occur in UTF-8.
      {"\x80", "\xBF"},
      {"\xC0", "\x80", "\xC1", "\xBF"},
      {"\xE0", "\x80", "\x80"},
      {"\xED", "\xA0", "\x80"},
      {"\xF0", "\x8F", "\xBF", "\xBF"},
      {"\xF4", "\x90", "\x80", "\x80"},
      {"\xF5", "\x80", "\xFE", "\xFF"},
      {"\xE4", "r", "g", "e", "r"},                       // Latin-1 ärger
      {"\xC3\xA4", "\xA4", "\xC3"},                       // ä, a stray A4, a lone C3 at the end
  };
  // ASCII runs are skipped eight bytes at a time: runs around one and two
  // such words, alone and before a character, a truncated one and a stray
  // byte.
  for (size_t run : {7, 8, 9, 15, 16, 17}) {
    std::vector<std::string> ascii(run, "a");
    rows.push_back(ascii);
    ascii.insert(ascii.end(), {"\xC3\xBC", "\xE2", "\x82", "z", "\xBF"});
    rows.push_back(ascii);
  }
  for (const auto& pieces : rows) {
    std::string text = Join(pieces);
    SCOPED_TRACE(Hex(text));
    EXPECT_EQ(CharCount(text, kUtf8), pieces.size());
    EXPECT_EQ(CharCount(text, k437), text.size());
    size_t offset = 0;
    for (size_t n = 0; n < pieces.size(); ++n) {
      EXPECT_EQ(CharOffset(text, n, kUtf8), offset) << n;
      EXPECT_EQ(CharLength(text, offset, kUtf8), pieces[n].size()) << n;
      for (size_t k = 1; k < pieces[n].size(); ++k) {
        EXPECT_FALSE(IsCharBoundary(text, offset + k, kUtf8)) << offset + k;
        EXPECT_TRUE(IsCharBoundary(text, offset + k, k437)) << offset + k;
      }
      EXPECT_TRUE(IsCharBoundary(text, offset, kUtf8)) << offset;
      offset += pieces[n].size();
    }
    EXPECT_EQ(CharOffset(text, pieces.size(), kUtf8), text.size());
    EXPECT_EQ(CharOffset(text, pieces.size() + 5, kUtf8), text.size());
    EXPECT_TRUE(IsCharBoundary(text, text.size(), kUtf8));
  }
}

TEST(CharsetTest, CutsAt255EndOnACharacterBoundary) {
  struct Case {
    std::string text;
    size_t utf8Cut;
  };
  const std::string x254(254, 'x');
  const Case cases[] = {
      {x254 + "\xC3\xA4", 254},                         // ä across the limit
      {std::string(253, 'x') + "\xE2\x82\xAC", 253},    // € across the limit
      {std::string(252, 'x') + "\xF0\x9F\x98\x80", 252},
      {std::string(253, 'x') + "\xF0\x9F\x98\x80", 253},
      {x254 + "a\xC3\xA4", 255},                        // the limit between two characters
      {x254 + "\xE2\x82" "A", 255},                     // stray bytes may be cut between
      {std::string(255, 'x'), 255},
      {"short \xC3\xA4", 8},                            // shorter texts stay whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutPoint(c.text, 255, kUtf8), c.utf8Cut) << c.text.size();
    EXPECT_EQ(CutPoint(c.text, 255, k437), std::min<size_t>(c.text.size(), 255));
  }
}

TEST(CharsetTest, MatchesStandOnCharacterBoundaries) {
  struct Case {
    std::string text, pattern;
    size_t utf8, cp437;
  };
  const size_t npos = std::string_view::npos;
  const Case cases[] = {
      {"K\xC3\xA4se", "se", 3, 3},
      {"K\xC3\xA4se", "\xC3\xA4", 1, 1},
      {"K\xC3\xA4se", "\xA4", npos, 2},        // the tail of ä is no character
      {"K\xC3\xA4se", "\xC3", npos, 1},        // nor is its lead
      {"\xC3" "A\xC3\xA4", "\xC3", 0, 0},      // a stray C3 is one
      {"\xE2\x82\xAC", "\xE2\x82", npos, 0},   // a part of € is not
      {"\xE2\x82" "A", "\xE2\x82", 0, 0},      // two stray bytes are
      {"abc", "", npos, npos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindChars(c.text, c.pattern, 0, kUtf8), c.utf8) << Hex(c.text) << " / " << Hex(c.pattern);
    EXPECT_EQ(FindChars(c.text, c.pattern, 0, k437), c.cp437) << Hex(c.text) << " / " << Hex(c.pattern);
  }
  // A rejected place does not hide a later one.
  EXPECT_EQ(FindChars("\xC3\xA4\xA4", "\xA4", 0, kUtf8), 2u);
  EXPECT_EQ(FindChars("abab", "ab", 1, kUtf8), 2u);
}

TEST(CharsetTest, CodePage437CodesAndCharacters) {
  for (int c = 0; c < 256; ++c) {
    uint8_t code = static_cast<uint8_t>(c);
    std::string_view single = Cp437Char(code, k437);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(single[0]), c);
    EXPECT_EQ(Cp437Code(single, 0, k437), c);
    // Under UTF-8 every code is one whole character that reads back as it.
    std::string_view utf8 = Cp437Char(code, kUtf8);
    EXPECT_EQ(CharCount(utf8, kUtf8), 1u) << c;
    EXPECT_EQ(CharLength(utf8, 0, kUtf8), utf8.size()) << c;
    EXPECT_EQ(Cp437Code(utf8, 0, kUtf8), c) << c;
    EXPECT_EQ(utf8.size() == 1, c < 128) << c;
  }
  EXPECT_EQ(Cp437Char(132, kUtf8), "\xC3\xA4");   // ä
  EXPECT_EQ(Cp437Char(142, kUtf8), "\xC3\x84");   // Ä
  EXPECT_EQ(Cp437Char(225, kUtf8), "\xC3\x9F");   // ß
  EXPECT_EQ(Cp437Char(250, kUtf8), "\xC2\xB7");   // · the field filler
  EXPECT_EQ(Cp437Char(158, kUtf8), "\xE2\x82\xA7");  // ₧
  EXPECT_EQ(Cp437Char(255, kUtf8), "\xC2\xA0");   // no-break space
  EXPECT_EQ(Cp437Char(0, kUtf8), std::string_view("\0", 1));

  // Characters without a code page 437 code, and stray bytes.
  for (std::string_view none : {"\xE2\x82\xAC", "\xC3\x80", "\xF0\x9F\x98\x80", "\xE4",
                                "\xC3", "\xA4"}) {
    EXPECT_EQ(Cp437Code(none, 0, kUtf8), -1) << Hex(none);
    EXPECT_EQ(Cp437Code(none, 0, k437), static_cast<unsigned char>(none[0]));
  }
  EXPECT_EQ(Cp437Code("a\xC3\xA4", 1, kUtf8), 132);
}

TEST(CharsetTest, ProgramTextsInTheCodePage) {
  EXPECT_EQ(FromCp437("M\x84rz", kUtf8), "M\xC3\xA4rz");
  EXPECT_EQ(FromCp437("M\x84rz", k437), "M\x84rz");
  EXPECT_EQ(FromCp437("plain", kUtf8), "plain");
}

}  // namespace
}  // namespace vesk
