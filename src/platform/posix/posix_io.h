// Small POSIX descriptor helpers of the host platform.
#ifndef VESK_PLATFORM_POSIX_POSIX_IO_H_
#define VESK_PLATFORM_POSIX_POSIX_IO_H_

#include <sys/types.h>
#include <time.h>

#include <string_view>

#include "platform/line_reader.h"

namespace vesk {

// How a run inside another program's process ends (hosts/posix_embedded.cc,
// the bash builtin): thrown where the program would end the process, and
// caught where the run began.
struct RunEnded {
  int code;        // the exit code, 0..255
  bool completed;  // the run came to its end: its changes are to be applied
};

// Called where a system call was interrupted by a signal, before it is
// tried again.  Inside another program's process, that program may want
// the run ended at once (an interrupt of its own): then RunEnded is thrown.
void AfterInterrupt();
// The question AfterInterrupt asks: the exit code that ends the run now, or
// 0 to go on.  Null, the program's own case, always goes on.
void SetInterruptCheck(int (*check)());

// Whether a write that finds its reader gone (EPIPE) ends the run with the
// code of SIGPIPE (RunEnded), as the signal ends the program: set for a
// run inside another program's process, which ignores the signal meanwhile.
void SetBrokenPipeEnds(bool ends);

// The local time of a moment, in the time zone that TZ names now.  The C
// library reads TZ once, at its first conversion; inside another program's
// process, which may have changed TZ since, the first conversion of each
// run after ReadTimeZoneAgain reads it afresh.  A run that asks no clock
// and no file's date does not read it at all.  False when the moment
// cannot be converted.
bool ToLocalTime(time_t seconds, struct tm* local);
void ReadTimeZoneAgain();

// Writes all of the bytes, retrying after interruptions and short writes.
// False when the descriptor reports an error.
bool WriteAll(int fd, std::string_view bytes);

// The bytes of a descriptor, read with retries after interruptions; an
// owned descriptor is closed with the source.
class FdSource : public ByteSource {
 public:
  FdSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSource() override;
  ssize_t Read(char* buffer, size_t size) override;

 private:
  int fd_;
  bool owned_;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_POSIX_POSIX_IO_H_
