// The -* start-up report and the redirection probes it shows.
#ifndef VESK_DRIVER_DEBUG_REPORT_H_
#define VESK_DRIVER_DEBUG_REPORT_H_

#include <string_view>

namespace vesk {

class CommandLine;
class OptionScanner;
struct Session;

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

#endif  // VESK_DRIVER_DEBUG_REPORT_H_
