// Small POSIX descriptor helpers shared by the host platform and its tools.
#ifndef VESK_PLATFORM_POSIX_IO_H_
#define VESK_PLATFORM_POSIX_IO_H_

#include <string_view>

namespace vesk {

// Writes all of the bytes, retrying after interruptions and short writes.
// False when the descriptor reports an error.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace vesk

#endif  // VESK_PLATFORM_POSIX_IO_H_
