// VESK on Windows: builds the Win32 platform and hands over to the driver.
#include "driver/driver.h"
#include "platform/windows/windows_platform.h"

int main() {
  vesk::WindowsPlatform platform;
  // The batch integration's environment does not fit its block: nothing
  // runs, so nothing changes.
  if (!platform.StartProblem().empty()) {
    platform.WriteConsole(platform.StartProblem());
    return 255;
  }
  vesk::RunProgram(platform);
}

// The C runtime expands wildcards in its argv unless told not to; the
// program takes its command tail from the raw command line, so the work
// (and a directory search per run) is saved.
extern "C" int _CRT_glob = 0;
