#include "functions/config_sys.h"

#include <cstdint>
#include <memory>

#include "functions/system.h"
#include "platform/platform.h"
#include "values/text.h"

namespace vesk {

namespace {

// DOS keeps lines of at most 255 characters; the reader skips the rest.
constexpr size_t kLineLimit = 255;

std::unique_ptr<TextReader> OpenConfigFile(Platform& platform) {
  char letter = ToUpperChar(BootDriveLetter(platform), platform.SystemCodePage());
  if (letter < 'A' || letter > 'Z') letter = 'C';
  std::unique_ptr<TextReader> reader =
      platform.OpenTextFile(std::string(1, letter) + ":\\CONFIG.SYS");
  if (!reader && letter != 'C') reader = platform.OpenTextFile("C:\\CONFIG.SYS");
  return reader;
}

}  // namespace

bool ConfigLineMatches(std::string_view line, std::string_view key,
                       std::string_view search, CodePage cp) {
  // Most lines fail on their first characters, so the key is compared as
  // the line is walked; the whole processed form is made only for a search.
  // The key is plain ASCII and no other character upper-cases into ASCII,
  // so comparing character by character is the same as comparing forms.
  size_t matched = 0;
  for (size_t i = 0; i < line.size() && matched < key.size(); ++i) {
    if (line[i] == ' ') continue;
    if (ToUpperChar(line[i], cp) != key[matched]) return false;
    ++matched;
  }
  if (matched < key.size()) return false;
  if (search.empty()) return true;
  return UpperCase(DeleteChars(line, " "), cp).find(search) != std::string::npos;
}

std::string ConfigLineValue(std::string_view line, size_t keyLength) {
  std::string_view head = line.substr(0, keyLength);
  size_t start = keyLength;
  for (char c : head)
    if (IsBlankChar(c)) ++start;
  if (start >= line.size()) return std::string();
  return std::string(line.substr(start));
}

ConfigLine ScanConfigLines(TextReader& reader, std::string_view key,
                           std::string_view search, CodePage cp) {
  std::string upperKey = UpperCase(key, cp);
  std::string upperSearch = UpperCase(search, cp);
  std::string line;
  int32_t number = 0;
  while (reader.ReadLine(&line, kLineLimit) == LineStatus::kLine) {
    // Over two thousand million lines is no configuration file; stop
    // rather than let the count wrap.
    if (number == INT32_MAX) break;
    ++number;
    if (ConfigLineMatches(line, upperKey, upperSearch, cp))
      return ConfigLine{number, ConfigLineValue(line, upperKey.size())};
  }
  return ConfigLine{};
}

ConfigLine FindConfigLine(Platform& platform, std::string_view key,
                          std::string_view search) {
  std::unique_ptr<TextReader> reader = OpenConfigFile(platform);
  if (!reader) return ConfigLine{};
  return ScanConfigLines(*reader, key, search, platform.SystemCodePage());
}

std::string ConfigValue(Platform& platform, std::string_view key) {
  return FindConfigLine(platform, key, "").value;
}

}  // namespace vesk
