// VESK: evaluates a statement and stores its result in the command
// interpreter's environment.  This file only builds the host platform and
// hands over to the driver.
#include "driver/driver.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/posix_platform.h"

int main(int argc, char** argv) {
  vesk::PosixPlatform platform(argc, argv);
  // The shell integration's environment does not fit its block: nothing
  // runs, so nothing changes.
  if (!platform.StartProblem().empty()) {
    vesk::WriteAll(2, platform.StartProblem());
    return 255;
  }
  vesk::RunProgram(platform);
}
