// The program's entry and its spine: start-up in a fixed order, option
// handling, the source of the statements, the statement loop and the end.
#ifndef VESK_DRIVER_DRIVER_H_
#define VESK_DRIVER_DRIVER_H_

#include <string_view>

#include "platform/platform.h"

namespace vesk {

class CommandLine;
class OptionScanner;
struct Session;

// The option string: every letter followed by ":" takes an argument
// glued to it, which is how combined options such as "-en" are caught.
inline constexpr std::string_view kOptionSpec = "e:f:hHn:p:r:v*:";

// Runs the program on the platform; never returns (ends through Terminate).
[[noreturn]] void RunProgram(Platform& platform);

// The -* start-up report: writes only when the debug lines are on.
void DebugDump(Session& s, std::string_view optionString, const CommandLine& line,
               OptionScanner& scanner);

// The redirection probes: input not from the console, output not to the
// console, output to the null device.  A failed query writes its message
// on the screen and ends the program with exit code 0.
bool PIPEDIFN(Session& s);
bool PIPEDOFN(Session& s);
bool PIPEDNFN(Session& s);

}  // namespace vesk

#endif  // VESK_DRIVER_DRIVER_H_
