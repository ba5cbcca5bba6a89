// Reading the directives of CONFIG.SYS, the DOS configuration file of the
// boot drive.
//
// A directive is found by its key, an upper-case word followed by "="
// ("BUFFERS=", "DEVICE=").  A line matches a key when the line with every
// blank (code 32, not tab) removed and then upper-cased begins with it, so
// "  buffers = 20" matches "BUFFERS=" while "REM BUFFERS=20", ";BUFFERS=20"
// and "DEVICEHIGH=X.SYS" (for "DEVICE=") do not.  The value is cut from the
// line as it was read: past the first K characters (K the key's length) and
// as many more as there are blank characters among those K; nothing is
// trimmed at its end.  The first matching line wins; the file is read once,
// from the top, and never past that line.
#ifndef VESK_FUNCTIONS_CONFIG_SYS_H_
#define VESK_FUNCTIONS_CONFIG_SYS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace vesk {

class Platform;
class TextReader;

// The first line of a directive: its number from 1 (every line read counts,
// comments and empty lines included) and its value.  Line 0 means none.
struct ConfigLine {
  int32_t number = 0;
  std::string value;
};

// Whether `line` is a line of the directive `key` whose blank-free,
// upper-cased form also holds `search` (any line of the directive when
// `search` is empty).  `key` (ASCII, like every directive's) and `search`
// must already be upper-cased.
bool ConfigLineMatches(std::string_view line, std::string_view key,
                       std::string_view search, CodePage cp);

// The value of a line that matched a key of `keyLength` characters; the
// empty text when the line ends before it.
std::string ConfigLineValue(std::string_view line, size_t keyLength);

// Reads `reader` from where it stands to the first line matching `key` and
// `search` (either in any case).  A read error ends the scan as the end of
// the file does.
ConfigLine ScanConfigLines(TextReader& reader, std::string_view key,
                           std::string_view search, CodePage cp);

// Scans X:\CONFIG.SYS of the boot drive X, or C:\CONFIG.SYS when there is
// none (also before DOS 4.0, which cannot tell the boot drive).  Line 0 when
// neither can be opened or no line matches.  Nothing is reported.
ConfigLine FindConfigLine(Platform& platform, std::string_view key,
                          std::string_view search);

// The value of the first line of the directive; the empty text when the
// file or the directive is missing or the value is empty.
std::string ConfigValue(Platform& platform, std::string_view key);

}  // namespace vesk

#endif  // VESK_FUNCTIONS_CONFIG_SYS_H_
