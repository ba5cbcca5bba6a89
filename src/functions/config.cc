// The CONFIG.SYS functions: each reads the boot drive's CONFIG.SYS afresh
// (config_sys.h) and answers the directive's value, or its fixed default
// when the file, the directive or its value is missing.
#include <string>
#include <string_view>

#include "core/session.h"
#include "functions/config_sys.h"
#include "functions/function_table.h"
#include "functions/system.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

std::string ValueOr(Platform& platform, std::string_view key, std::string_view fallback) {
  std::string value = ConfigValue(platform, key);
  return value.empty() ? std::string(fallback) : value;
}

// BUFFERS=, else the HIBUFFERS= of DOS versions that load them high.
std::string Buffers(Platform& platform) {
  std::string value = ConfigValue(platform, "BUFFERS=");
  if (value.empty()) value = ConfigValue(platform, "HIBUFFERS=");
  return value.empty() ? "15" : value;
}

// "COUNTRY=049,437,C:\DOS\COUNTRY.SYS" gives "049".
std::string Country(Platform& platform) {
  std::string value = ConfigValue(platform, "COUNTRY=");
  if (value.empty()) return "001";
  return value.substr(0, value.find(','));
}

// One half of a pair "x,y" (FCBS=, STACKS=).  A value without a comma, or
// one that begins with it, gives the defaults of both halves.
std::string PairHalf(Platform& platform, std::string_view key, bool second,
                     std::string_view fallback) {
  std::string value = ConfigValue(platform, key);
  size_t comma = value.find(',');
  if (comma == std::string::npos || comma == 0) return std::string(fallback);
  return second ? value.substr(comma + 1) : value.substr(0, comma);
}

std::string LastDrive(Platform& platform) {
  std::string value = ConfigValue(platform, "LASTDRIVE=");
  if (value.empty()) return "E";
  CodePage cp = platform.SystemCodePage();
  return UpperCase(std::string_view(value).substr(0, CharLength(value, 0, cp)), cp);
}

// The interpreter's path without its arguments: "SHELL=C:\DOS\COMMAND.COM
// C:\DOS\ /E:1024 /P" gives "C:\DOS\COMMAND.COM".
std::string Shell(Platform& platform) {
  std::string value = ConfigValue(platform, "SHELL=");
  if (value.empty()) {
    char letter = ToUpperChar(BootDriveLetter(platform), platform.SystemCodePage());
    if (letter < 'A' || letter > 'Z') letter = '?';
    return std::string(1, letter) + ":\\COMMAND.COM";
  }
  size_t end = FirstInSet("\t /", value);
  return end == 0 ? value : value.substr(0, end - 1);
}

}  // namespace

std::string EvaluateConfig(Session& s, int code) {
  Platform& platform = s.platform;
  switch (code) {
    case kBuffers:
      return Buffers(platform);
    case kCountry:
      return Country(platform);
    case kDevice:
      return FormatInteger(FindConfigLine(platform, "DEVICE=", s.argFromEnd[0].text).number);
    case kFcbsx:
      return PairHalf(platform, "FCBS=", false, "4");
    case kFcbsy:
      return PairHalf(platform, "FCBS=", true, "0");
    case kFiles:
      return ValueOr(platform, "FILES=", "8");
    case kLastdrive:
    case kLastdrv:
      return LastDrive(platform);
    case kShell:
      return Shell(platform);
    case kStackx:
      return PairHalf(platform, "STACKS=", false, "9");
    case kStacky:
      return PairHalf(platform, "STACKS=", true, "128");
    default:
      UnknownFunctionCode(s);
  }
}

}  // namespace vesk
