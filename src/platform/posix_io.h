// Small POSIX descriptor helpers of the host platform.
#ifndef VESK_PLATFORM_POSIX_IO_H_
#define VESK_PLATFORM_POSIX_IO_H_

#include <sys/types.h>

#include <string_view>

#include "platform/line_reader.h"

namespace vesk {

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

#endif  // VESK_PLATFORM_POSIX_IO_H_
