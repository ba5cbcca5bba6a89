/*
 * Builds the start-up report from the command line, the scanner and the platform, and answers
 * whether standard input and output are redirected. The three probes each query the device word of
 * handle 0 or 1 afresh and test its bits, and the report words its redirection lines from their
 * answers. Since a failed query ends the program, a report can stop part-way, with the lines
 * before the probe already written.
 */
#include <string>

#include "driver/debug_report.h"
#include "driver/driver.h"
#include "driver/option_scanner.h"
#include "core/session.h"
#include "lang/splitter.h"
#include "values/text.h"

namespace vesk {

namespace {

// The device information word of a standard handle; a failed query writes
// its message on the screen and ends the program with exit code 0.
uint16_t DeviceWord(Session& s, int handle, const char* probe) {
  uint16_t info = 0;
  if (!s.platform.DeviceInformation(handle, &info)) {
    s.messages.AbortOnScreen(std::string("Error in executing ") + probe +
                             ", The carry flag was set", 0);
  }
  // Only the low byte is kept, so a flag above bit 7 would never be found set by AllSet.
  return info & 0xFF;
}

// One matching bit is not enough: with bits 0b101, an info of 0b100 gives false.
bool AllSet(uint16_t info, uint16_t bits) { return (info & bits) == bits; }

}  // namespace

bool PIPEDIFN(Session& s) {
  // Both bits are needed to count as the console, so a file and a character device other than the
  // console both answer true.
  return !AllSet(DeviceWord(s, 0, "PIPEDIFN"), kDevCharacter | kDevConsoleInput);
}

bool PIPEDOFN(Session& s) {
  return !AllSet(DeviceWord(s, 1, "PIPEDOFN"), kDevCharacter | kDevConsoleOutput);
}

bool PIPEDNFN(Session& s) {
  return AllSet(DeviceWord(s, 1, "PIPEDNFN"), kDevCharacter | kDevNull);
}

void DebugDump(Session& s, std::string_view optionString, const CommandLine& line,
               OptionScanner& scanner) {
  Messages& m = s.messages;
  // A drive whose root cannot be used makes every file function on it
  // answer "?" or a default: that is said in every run, not only here.
  for (const std::string& warning : s.platform.SettingWarnings()) m.Warn(warning);
  if (!m.DebugLines()) return;
  // Scanning clears the scanner's lists first, so a repeated scan doesn't double the counts.
  // RunProgram's path reads the same scanner again for the statement, so the option string and
  // line must match those of its own scan.
  scanner.ScanOptions(optionString, line, m);
  m.DebugLine("Debug: EXE = " + m.ProgramDirectory() + m.ProgramName());
  m.DebugLine("       VESK 1.0 for " + std::string(s.platform.HostName()) + ", revision 1");
  m.DebugLine("       Possible options are " + std::string(optionString));
  m.DebugLine("       Params = " + std::to_string(scanner.OptionCount()) + " Option(s), " +
              std::to_string(scanner.NameCount()) + " Name(s)");
  for (int i = 1; i <= scanner.OptionCount(); ++i) {
    // This call must precede OptionArgument, as it makes option i's argument current: "-fbad.set"
    // yields 'f', then "bad.set". An option with no argument and one with an empty argument both
    // print as empty.
    char letter = scanner.OptionLetter(i);
    const std::string& argument = scanner.OptionArgument();
    m.DebugLine(std::string("       Option #1 = -") + letter + ", Argument is " +
                (argument.empty() ? std::string("empty")
                                  : "\"" + VisibleText(argument) + "\""));
  }
  for (int i = 1; i <= scanner.NameCount(); ++i)
    m.DebugLine("       Name #1 = \"" + VisibleText(scanner.NameArgument(i)) + "\"");
  m.DebugLine(PIPEDIFN(s) ? "       Input is redirected" : "       Input is not redirected");
  // The null device is asked about first, because one without the console bit satisfies PIPEDOFN
  // too. A failed query of handle 1 is therefore reported under PIPEDNFN.
  if (PIPEDNFN(s)) {
    m.DebugLine("       Output is redirected to NUL");
  } else if (PIPEDOFN(s)) {
    m.DebugLine("       Output is redirected");
  } else {
    m.DebugLine("       Output is not redirected");
  }
  MemoryFigures memory = s.platform.FreeMemory();
  m.DebugLine("       Initial free memory " + std::to_string(memory.totalFree) + " (" +
              std::to_string(memory.largestBlock) + ") bytes");
  for (const std::string& note : s.platform.SettingNotes())
    m.DebugLine("       Setting ignored: " + note);
}

}  // namespace vesk
