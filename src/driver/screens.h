// The help screens: usage (-h or an empty command line), notes and
// examples (-H), and the about screen (-v).  Each ends the program with
// exit code 1.
#ifndef VESK_DRIVER_SCREENS_H_
#define VESK_DRIVER_SCREENS_H_

#include <string>

#include "platform/platform.h"

namespace vesk {

class Messages;

// Both name the function reference at `reference` (a host path) when the
// host has one (Platform::ReferencePath).
[[noreturn]] void ShowUsage(Messages& m, const std::string& reference = {});
// The notes and examples, written for the scripts of the host.
[[noreturn]] void ShowNotes(Messages& m, Platform::ScriptLanguage language,
                            const std::string& reference = {});
[[noreturn]] void ShowAbout(Messages& m);

}  // namespace vesk

#endif  // VESK_DRIVER_SCREENS_H_
