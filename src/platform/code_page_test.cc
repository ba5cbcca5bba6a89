#include "platform/code_page.h"

#include <string>

#include <gtest/gtest.h>

#include "values/charset.h"

namespace vesk {
namespace {

TEST(CharacterCutTest, NeverSplitsACharacter) {
  struct Case {
    std::string text;
    size_t utf8Cut;
  } cases[] = {
      {"xx\xC3\xA4", 2},                // ä across the limit
      {"x\xE2\x82\xAC", 1},             // € across the limit
      {"\xF0\x9F\x98\x80" "a", 0},      // a four-byte character
      {"xx" "a\xC3\xA4", 3},            // the limit between two characters
      {"xx\xE2\x82" "A", 3},            // stray bytes may be cut between
      {"x\xED\xA0\x80" "a", 3},         // an encoded surrogate is three stray bytes
      {"x\xE0\x80\x80" "a", 3},         // so is an overlong form
      {"\x80\x80\x80\x80\x80", 3},      // continuation bytes without a lead
      {"ab", 2},                        // shorter texts stay whole
      {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterCut(c.text, 3, CodePage::kUtf8), c.utf8Cut) << c.text;
    EXPECT_EQ(CharacterCut(c.text, 3, CodePage::k437), std::min<size_t>(c.text.size(), 3));
    // The text utilities cut at the same place.
    EXPECT_EQ(CharacterCut(c.text, 3, CodePage::kUtf8), CutPoint(c.text, 3, CodePage::kUtf8))
        << c.text;
  }
}

}  // namespace
}  // namespace vesk
