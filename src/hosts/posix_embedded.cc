// A run inside another program's process (embedded_run.h).  The platform
// is made for the one run and destroyed with it.  A run whose statements
// come to their end returns; every other end (an error, a help screen, the
// quit key, an interrupt) arrives here as RunEnded.  Nothing may escape
// into the caller's C code: any other failure becomes code 255 with a
// message.
#include <signal.h>

#include <cstdlib>
#include <cstring>

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "hosts/embedded_run.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/posix_terminal.h"
#include "platform/shell_environment.h"

namespace vesk {

namespace {

// Hands a completed run's changes to the caller as plain C data: one
// block from malloc, the array first, then the texts.  Names that cannot
// be shell variables are skipped with the shell integration's warning,
// written before anything is applied, as the program writes it before the
// function applies its commands.
void HandBack(const PosixPlatform& platform, vesk_run* run) {
  std::string warnings;
  std::vector<VariableChange> changes;
  size_t textBytes = 0;
  for (const VariableChange& c : platform.Changes()) {
    if (!IsShellName(c.name)) {
      warnings += NotAShellNameWarning(c.name);
      continue;
    }
    changes.push_back(c);
    textBytes += c.name.size() + 1 + (c.removed ? 0 : c.value.size() + 1);
  }
  WriteAll(2, warnings);
  if (changes.empty()) return;
  size_t arrayBytes = changes.size() * sizeof(vesk_change);
  char* block = static_cast<char*>(std::malloc(arrayBytes + textBytes));
  if (block == nullptr) throw std::bad_alloc();
  auto* out = reinterpret_cast<vesk_change*>(block);
  char* text = block + arrayBytes;
  auto put = [&text](std::string_view s) {
    const char* start = text;
    std::memcpy(text, s.data(), s.size());
    text += s.size();
    *text++ = '\0';
    return start;
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    out[i].name = put(changes[i].name);
    out[i].value = changes[i].removed ? nullptr : put(changes[i].value);
  }
  run->changes = out;
  run->change_count = static_cast<int>(changes.size());
}

int Run(vesk_run& run) {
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
  HandBack(platform, &run);
  return code;
}

// Clears the interrupt question when the run ends, however it ends.
struct InterruptCheckScope {
  explicit InterruptCheckScope(int (*check)()) { SetInterruptCheck(check); }
  ~InterruptCheckScope() { SetInterruptCheck(nullptr); }
};

// A reader of the run's output that has gone would kill the program with
// SIGPIPE, and the function's call would end with 141, changing nothing.
// Inside the caller the signal would kill the caller: for the run it is
// ignored, a write sees EPIPE, and the run ends there with the same code.
// A caller that ignores SIGPIPE itself passes that on to the program, which
// then sees EPIPE and goes on: so does the run.
class BrokenPipeScope {
 public:
  // `ends`: whether EPIPE ends the run (RunEnded), as SIGPIPE would have.
  explicit BrokenPipeScope(bool ends) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    saved_ = ::sigaction(SIGPIPE, &ignore, &old_) == 0;
    SetBrokenPipeEnds(ends && saved_ && old_.sa_handler != SIG_IGN);
  }
  ~BrokenPipeScope() {
    SetBrokenPipeEnds(false);
    if (saved_) ::sigaction(SIGPIPE, &old_, nullptr);
  }
  BrokenPipeScope(const BrokenPipeScope&) = delete;
  BrokenPipeScope& operator=(const BrokenPipeScope&) = delete;

 private:
  struct sigaction old_;
  bool saved_;
};

constexpr std::string_view kRefusalReasons[] = {
    "",
    "is a numeric variable and the value is not a plain decimal integer",
    "is a name reference",
};

}  // namespace

}  // namespace vesk

extern "C" int vesk_run_embedded(struct vesk_run* run) {
  run->changes = nullptr;
  run->change_count = 0;
  vesk::InterruptCheckScope scope(run->interrupted);
  vesk::BrokenPipeScope pipeScope(true);
  // The caller may have changed TZ since the last run.
  vesk::ReadTimeZoneAgain();
  try {
    return vesk::Run(*run);
  } catch (const vesk::RunEnded& end) {
    // An interrupt before the statements began, or a broken pipe while
    // the warnings of the end were written.
    vesk_run_release(run);
    return end.code;
  } catch (const std::bad_alloc&) {
    vesk::WriteAll(2, "vesk: out of memory: the run was stopped\n");
  } catch (...) {
    vesk::WriteAll(2, "vesk: an internal error stopped the run\n");
  }
  return 255;
}

extern "C" void vesk_run_release(struct vesk_run* run) {
  std::free(run->changes);
  run->changes = nullptr;
  run->change_count = 0;
}

extern "C" int vesk_plain_integer(const char* value) {
  const char* digits = value[0] == '-' ? value + 1 : value;
  size_t n = std::strlen(digits);
  if (n == 0 || n > 18 || (digits[0] == '0' && n > 1)) return 0;
  for (size_t i = 0; i < n; ++i)
    if (digits[i] < '0' || digits[i] > '9') return 0;
  return 1;
}

extern "C" int vesk_refuse_changes(struct vesk_run* run,
                                   int (*refusal)(const char* name, const char* value),
                                   int status) {
  // Written after the run, by the caller: a reader that has gone loses the
  // warnings, and the shell lives.
  vesk::BrokenPipeScope pipeScope(false);
  for (int i = 0; i < run->change_count; ++i) {
    vesk_change& c = run->changes[i];
    int why = refusal(c.name, c.value);
    if (why == 0) continue;
    vesk::WriteAll(2, "vesk: warning: \"" + std::string(c.name) + "\" " +
                          std::string(vesk::kRefusalReasons[why]) + ": not applied\n");
    c.name = nullptr;
    status = VESK_REFUSED_CODE;
  }
  return status;
}

extern "C" void vesk_terminal_restore(void) { vesk::PutTerminalBack(); }
