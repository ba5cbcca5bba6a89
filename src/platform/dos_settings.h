// The settings that describe the DOS machine the same way on every host
// (VESK_BOOTDRIVE, VESK_DOSVER, VESK_CODEPAGE): how their values are read.
#ifndef VESK_PLATFORM_DOS_SETTINGS_H_
#define VESK_PLATFORM_DOS_SETTINGS_H_

#include <string_view>

#include "platform/platform.h"

namespace vesk {

// "UTF-8" or "utf8" in any case.
bool NamesUtf8(std::string_view name);

// A drive letter in either case, alone or with ":" ("d", "D:"): its drive
// number, 1 for A; 0 for anything else.
int BootDriveSetting(std::string_view value);

// A version "major.minor", each part one to three digits up to 255
// ("6.22", "3.30", "5.0").  False for anything else.
bool DosVersionSetting(std::string_view value, DosVersion* version);

// The notes that -* reports for a value that cannot be used.
inline constexpr std::string_view kBootDriveNote =
    "VESK_BOOTDRIVE is not a drive letter: C is used";
inline constexpr std::string_view kDosVersionNote =
    "VESK_DOSVER is not a version n.n: 6.22 is used";

}  // namespace vesk

#endif  // VESK_PLATFORM_DOS_SETTINGS_H_
