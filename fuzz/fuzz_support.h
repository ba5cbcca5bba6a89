// Shared pieces of the fuzz targets: cutting the input into parts, a fake
// machine with a few drives and files, and a check that stops the run
// loudly when an invariant breaks.
#ifndef VESK_FUZZ_FUZZ_SUPPORT_H_
#define VESK_FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace vesk::fuzz {

// The input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Takes the text up to the first `separator` (or all of it) off the front.
inline std::string_view TakeUntil(std::string_view* rest, char separator) {
  size_t at = rest->find(separator);
  std::string_view part = rest->substr(0, at);
  rest->remove_prefix(at == std::string_view::npos ? rest->size() : at + 1);
  return part;
}

// Splits the text at every `separator`, keeping at most `most` parts (the
// last holds the rest).
inline std::vector<std::string_view> SplitAt(std::string_view text, char separator,
                                             size_t most) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < most) {
    size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

// An invariant of the program: a broken one ends the run as a crash, so
// libFuzzer keeps the input.
inline void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Drive C with a few directories and files (CONFIG.SYS holding `text`),
// drive D empty, a PATH and some disk space.
inline void SetUpMachine(FakePlatform& p, std::string_view text) {
  p.drives.AddFile("C:\\CONFIG.SYS", std::string(text));
  p.drives.AddFile("C:\\WORK\\DATA.TXT", std::string(text));
  p.drives.AddFile("C:\\DOS\\FORMAT.COM", "MZ");
  p.drives.AddDirectory("C:\\WORK\\SUB");
  p.drives.MapDrive('D');
  p.drives.currentDirectories[3] = "WORK";
  p.drives.diskSpace[3] = DiskSpace{1u << 20, 1u << 24};
  p.environment = {"PATH=C:\\DOS;C:\\WORK", "COMSPEC=C:\\COMMAND.COM", "HOME=C:\\WORK"};
  p.ticks = 123456;
}

}  // namespace vesk::fuzz

#endif  // VESK_FUZZ_FUZZ_SUPPORT_H_
