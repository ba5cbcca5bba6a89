#include "functions/system.h"

#include <cstdint>
#include <string>

#include "core/session.h"
#include "env/master_environment.h"
#include "functions/function_table.h"
#include "platform/platform.h"
#include "values/text.h"
#include "values/value.h"

namespace vesk {

namespace {

std::string BootDrive(Platform& platform) {
  char letter = ToUpperChar(BootDriveLetter(platform), platform.SystemCodePage());
  if (letter < 'A' || letter > 'Z') return "?";
  return std::string(1, letter) + ":";
}

// DOS writes the minor number as it is: 6.22, 3.30, but 5.0.
std::string DosVersionText(Platform& platform) {
  DosVersion v = platform.Version();
  return FormatInteger(v.major) + "." + FormatInteger(v.minor);
}

// The program's own environment as it started, counted up to the first
// empty text the way its block would be walked.  The statements of a run
// change the master environment, never this one.
std::string OwnEnvironmentCount(Platform& platform) {
  int32_t count = 0;
  for (std::string_view entry : platform.OwnEnvironment()) {
    if (entry.empty()) break;
    ++count;
  }
  return FormatInteger(count);
}

}  // namespace

char BootDriveLetter(Platform& platform) {
  DosVersion v = platform.Version();
  if (v.major * 256 + v.minor < 1024) return '.';
  return static_cast<char>(64 + platform.BootDrive());
}

std::string EvaluateSystem(Session& s, int code) {
  Platform& platform = s.platform;
  switch (code) {
    case kBootdrive:
    case kBootdrv:
      return BootDrive(platform);
    case kDosver:
      return DosVersionText(platform);
    case kEnvcnt:
    case kEnvcount:
      return OwnEnvironmentCount(platform);
    case kEnvused:
      return FormatInteger(static_cast<int32_t>(MasterEnvironmentUsed(platform)));
    case kRamfree:
    case kMemfree:
      // The true count: today's memory overflows DOS's 32 bits, and a
      // number text of any size still computes (as a real from 2^31 on).
      return std::to_string(platform.FreeMemory().totalFree);
    default:
      UnknownFunctionCode(s);
  }
}

}  // namespace vesk
