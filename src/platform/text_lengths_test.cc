#include "platform/text_lengths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vesk {
namespace {

// Checks MeasureTexts against strlen over these texts, in one call and
// one by one.
void ExpectMeasuredAsStrlen(const std::vector<const char*>& texts) {
  std::vector<std::string_view> views(texts.size());
  std::string firsts(texts.size(), '#');
  TextsMeasured m = MeasureTexts(texts.data(), texts.size(), views.data(), firsts.data());
  TextsMeasured expected;
  for (size_t i = 0; i < texts.size(); ++i) {
    size_t n = std::strlen(texts[i]);
    ASSERT_EQ(views[i].data(), texts[i]) << i;
    ASSERT_EQ(views[i].size(), n) << i;
    ASSERT_EQ(firsts[i], texts[i][0]) << i;
    expected.bytes += n;
    if (n > expected.longest) {
      expected.longest = n;
      expected.longestAt = i;
    }
  }
  EXPECT_EQ(m.bytes, expected.bytes);
  EXPECT_EQ(m.longest, expected.longest);
  EXPECT_EQ(m.longestAt, expected.longestAt);
}

// Every length up to a few blocks, from every place within a block, with
// zeros or other bytes around the text, and bytes from 128 on in it.
TEST(MeasureTextsTest, AgreesWithStrlenAtEveryAlignment) {
  std::vector<char> buffer(512);
  char* block = buffer.data();
  while (reinterpret_cast<uintptr_t>(block) % 64 != 0) ++block;
  for (char around : {'\0', 'y'}) {
    for (size_t offset = 0; offset < 64; ++offset) {
      for (size_t length = 0; length < 130; ++length) {
        std::fill(buffer.begin(), buffer.end(), around);
        std::fill_n(block + offset, length, static_cast<char>(length % 2 ? '\xE9' : 'a'));
        block[offset + length] = '\0';
        ExpectMeasuredAsStrlen({block + offset});
      }
    }
  }
  // Many texts at once, the longest counted at its first place.
  const std::string many[] = {"A=1", "", "LONGER=value", "B=2", "LONGER=value", "\x84=x"};
  std::vector<const char*> texts;
  for (const std::string& t : many) texts.push_back(t.c_str());
  ExpectMeasuredAsStrlen(texts);
  ExpectMeasuredAsStrlen({});
}

#ifndef _WIN32
// A text that ends at the end of a page whose next page cannot be read is
// measured without a read beyond its page, from every place in the page's
// last blocks.
TEST(MeasureTextsTest, ReadsNoPageTheTextDoesNotReach) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  void* map = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  char* first = static_cast<char*>(map);
  ASSERT_EQ(::mprotect(first + page, page, PROT_NONE), 0);
  std::memset(first, 'v', page);
  for (size_t length = 0; length < 100; ++length) {
    char* text = first + page - 1 - length;
    text[length] = '\0';
    ExpectMeasuredAsStrlen({text});
    text[length] = 'v';
  }
  // A text at the very start of a page after one that cannot be read.
  ASSERT_EQ(::mprotect(first, page, PROT_NONE), 0);
  ASSERT_EQ(::mprotect(first + page, page, PROT_READ | PROT_WRITE), 0);
  std::memset(first + page, 'w', page);
  first[page + 40] = '\0';
  ExpectMeasuredAsStrlen({first + page, first + page + 1, first + page + 40});
  ::munmap(map, 2 * page);
}
#endif

}  // namespace
}  // namespace vesk
