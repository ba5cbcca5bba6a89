// The program's entry and its spine: start-up in a fixed order, option
// handling, the source of the statements, the statement loop and the end.
#ifndef VESK_DRIVER_DRIVER_H_
#define VESK_DRIVER_DRIVER_H_

#include <string_view>

#include "platform/platform.h"

namespace vesk {

// The option string: every letter followed by ":" takes an argument
// glued to it, which is how combined options such as "-en" are caught.
inline constexpr std::string_view kOptionSpec = "e:f:hHn:p:r:v*:";

// Runs the program on the platform; never returns (ends through the
// platform's Exit).
[[noreturn]] void RunProgram(Platform& platform);
// The same up to the exit: the exit code when the statements came to
// their end, output flushed.  Every other end (an error, a help screen)
// still goes through the platform's Exit.
int RunStatements(Platform& platform);

}  // namespace vesk

#endif  // VESK_DRIVER_DRIVER_H_
