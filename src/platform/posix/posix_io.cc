#include "platform/posix/posix_io.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace vesk {

namespace {

int (*gInterruptCheck)() = nullptr;
bool gBrokenPipeEnds = false;
bool gTimeZoneStale = false;  // TZ may have changed since the C library read it

}  // namespace

void SetInterruptCheck(int (*check)()) { gInterruptCheck = check; }

void SetBrokenPipeEnds(bool ends) { gBrokenPipeEnds = ends; }

void ReadTimeZoneAgain() { gTimeZoneStale = true; }

bool ToLocalTime(time_t seconds, struct tm* local) {
  if (gTimeZoneStale) {
    // tzset reads TZ (a walk over the environment); localtime_r does not.
    ::tzset();
    gTimeZoneStale = false;
  }
  return ::localtime_r(&seconds, local) != nullptr;
}

void AfterInterrupt() {
  if (gInterruptCheck == nullptr) return;
  if (int code = gInterruptCheck(); code != 0) throw RunEnded{code, false};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) {
        AfterInterrupt();
        continue;
      }
      // SIGPIPE is 13, so the code is 141, as shells report that death.
      if (errno == EPIPE && gBrokenPipeEnds) throw RunEnded{128 + SIGPIPE, false};
      // errno still holds the write's error, which FlushShellEnvironment prints.
      return false;
    }
    // After 4 of 10 bytes, the loop writes the remaining 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

FdSource::~FdSource() {
  if (owned_) ::close(fd_);
}

ssize_t FdSource::Read(char* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n < 0 && errno == EINTR) {
      AfterInterrupt();
      continue;
    }
    // Zero means end of input; -1 leaves errno set.
    return n;
  }
}

}  // namespace vesk
