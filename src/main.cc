// VESK: evaluates a statement and stores its result in the command
// interpreter's environment.  This file only builds the host platform and
// hands over to the driver.
#include "driver/driver.h"
#include "platform/posix_platform.h"

int main(int argc, char** argv) {
  vesk::PosixPlatform platform(argc, argv);
  vesk::RunProgram(platform);
}
