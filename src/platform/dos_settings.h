// The settings that describe the DOS machine the same way on every host
// (VESK_BOOTDRIVE, VESK_DOSVER, VESK_CODEPAGE, VESK_ENVSIZE): how their
// values are read.
#ifndef VESK_PLATFORM_DOS_SETTINGS_H_
#define VESK_PLATFORM_DOS_SETTINGS_H_

#include <cstdint>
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

// A block size from 1 to 65535 given as decimal text (VESK_ENVSIZE); 0
// for anything else.
uint32_t BlockSizeSetting(std::string_view value);

// The notes that -* reports for a value that cannot be used.
inline constexpr std::string_view kBootDriveNote =
    "VESK_BOOTDRIVE is not a drive letter: C is used";
inline constexpr std::string_view kDosVersionNote =
    "VESK_DOSVER is not a version n.n: 6.22 is used";
inline constexpr std::string_view kEnvSizeNote =
    "VESK_ENVSIZE is not a size from 1 to 65535: the default is used";

}  // namespace vesk

#endif  // VESK_PLATFORM_DOS_SETTINGS_H_
