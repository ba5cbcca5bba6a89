// Facts about the running system: boot drive, version, environment sizes
// and free memory (BOOTDRIVE, DOSVER, ENVCNT, ENVUSED, RAMFREE and their
// other names).
#ifndef VESK_FUNCTIONS_SYSTEM_H_
#define VESK_FUNCTIONS_SYSTEM_H_

namespace vesk {

class Platform;

// The boot drive as DOS names it: the character of code 64 + the drive
// number ('A' for 1, 'C' for 3), or '.' before DOS 4.0, which has no way to
// tell it.
char BootDriveLetter(Platform& platform);

}  // namespace vesk

#endif  // VESK_FUNCTIONS_SYSTEM_H_
