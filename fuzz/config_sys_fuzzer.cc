// The CONFIG.SYS matcher.
//
// Input: a key, a search text and the file's bytes, separated by 0 bytes.
// Invariants: a line matches exactly when its blank-free upper-cased form
// begins with the key (and holds the search text); the scan stops at the
// first such line, whose number counts every line before it, and reports
// the value cut from that line; a file without one gives line 0.
#include <memory>

#include "functions/config_sys.h"
#include "fuzz/fuzz_support.h"
#include "platform/fake/fake_drive_tree.h"
#include "platform/line_reader.h"
#include "values/text.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  std::string_view rawKey = fuzz::TakeUntil(&rest, '\0');
  std::string_view rawSearch = fuzz::TakeUntil(&rest, '\0');
  if (rawKey.empty() || rawKey.size() > 16) return 0;
  for (char c : rawKey)  // directives are ASCII words ending in "="
    if (c == ' ' || static_cast<unsigned char>(c) > 126) return 0;
  for (CodePage cp : {CodePage::k437, CodePage::kUtf8}) {
    std::string key = UpperCase(rawKey, cp);
    std::string search = UpperCase(rawSearch, cp);

    LineReader lines(std::make_unique<StringSource>(std::string(rest), false));
    std::string line;
    int32_t expectedNumber = 0;
    std::string expectedValue;
    for (int32_t n = 1; lines.ReadLine(&line, 255) == LineStatus::kLine; ++n) {
      std::string form = UpperCase(DeleteChars(line, " "), cp);
      bool matches = form.compare(0, key.size(), key) == 0 &&
                     (search.empty() || form.find(search) != std::string::npos);
      fuzz::Expect(ConfigLineMatches(line, key, search, cp) == matches,
                   "a line matches by its blank-free upper-cased form");
      if (matches && expectedNumber == 0) {
        expectedNumber = n;
        expectedValue = ConfigLineValue(line, key.size());
      }
    }
    LineReader scanned(std::make_unique<StringSource>(std::string(rest), false));
    ConfigLine found = ScanConfigLines(scanned, key, search, cp);
    fuzz::Expect(found.number == expectedNumber, "the scan stops at the first matching line");
    fuzz::Expect(found.value == expectedValue, "the scan gives that line's value");
  }
  return 0;
}
