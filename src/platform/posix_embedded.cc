// A run inside another program's process (embedded_run.h).  The platform
// is made for the one run and destroyed with it.  A run whose statements
// come to their end returns; every other end (an error, a help screen, the
// quit key, an interrupt) arrives here as RunEnded.  Nothing may escape
// into the caller's C code: any other failure becomes code 255 with a
// message.
#include <time.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/embedded_run.h"
#include "platform/posix_io.h"
#include "platform/posix_platform.h"
#include "platform/shell_environment.h"

namespace vesk {

namespace {

// Applies a completed run's changes, with the shell integration's rule for
// names that cannot be shell variables.
void ApplyChanges(const PosixPlatform& platform,
                  void (*apply)(const char* name, const char* value)) {
  std::string warnings;
  for (const VariableChange& c : platform.Changes()) {
    if (!IsShellName(c.name)) {
      warnings += NotAShellNameWarning(c.name);
      continue;
    }
    std::string name(c.name);
    std::string value(c.value);
    apply(name.c_str(), c.removed ? nullptr : value.c_str());
  }
  WriteAll(2, warnings);
}

int Run(const vesk_run& run) {
  // The environment, with VESK_ENVSIZE added when the shell did not
  // export it.
  std::string envsize;
  std::vector<char*> environment;
  if (run.envsize != nullptr) {
    envsize = std::string("VESK_ENVSIZE=") + run.envsize;
    for (char** e = run.environment; e != nullptr && *e != nullptr; ++e)
      environment.push_back(*e);
    environment.push_back(envsize.data());
    environment.push_back(nullptr);
  }
  PosixStart start;
  start.argc = run.argc;
  start.argv = run.argv;
  start.environment = run.envsize != nullptr ? environment.data() : run.environment;
  start.programPath = run.program_path != nullptr ? run.program_path : "";
  start.embedded = true;
  PosixPlatform platform(start);
  if (!platform.StartProblem().empty()) {
    WriteAll(2, platform.StartProblem());
    return 255;
  }
  int code;
  try {
    code = RunStatements(platform) & 0xFF;
    platform.Finish();
  } catch (const RunEnded& end) {
    if (!end.completed) return end.code;
    code = end.code;
  }
  ApplyChanges(platform, run.apply);
  return code;
}

// Clears the interrupt question when the run ends, however it ends.
struct InterruptCheckScope {
  explicit InterruptCheckScope(int (*check)()) { SetInterruptCheck(check); }
  ~InterruptCheckScope() { SetInterruptCheck(nullptr); }
};

}  // namespace

}  // namespace vesk

extern "C" int vesk_run_embedded(const struct vesk_run* run) {
  vesk::InterruptCheckScope scope(run->interrupted);
  // The caller may have changed TZ since the last run.
  ::tzset();
  try {
    return vesk::Run(*run);
  } catch (const vesk::RunEnded& end) {
    return end.code;  // an interrupt before the statements began
  } catch (const std::bad_alloc&) {
    vesk::WriteAll(2, "vesk: out of memory: the run was stopped\n");
  } catch (...) {
    vesk::WriteAll(2, "vesk: an internal error stopped the run\n");
  }
  return 255;
}
