// Small Win32 handle helpers of the Windows platform.  Handles are void*,
// so that windows.h stays out of the headers.
#ifndef VESK_PLATFORM_WINDOWS_WINDOWS_IO_H_
#define VESK_PLATFORM_WINDOWS_WINDOWS_IO_H_

#include <string>
#include <string_view>

#include "platform/line_reader.h"

namespace vesk {

// Writes all of the bytes; false when the handle reports an error.
bool WriteAllBytes(void* handle, std::string_view bytes);

// Writes characters to a console handle.
bool WriteConsoleText(void* handle, std::wstring_view text);

// The bytes of a handle; an owned handle is closed with the source.  A
// broken pipe is the end of the input.  Wait knows pipes (the other sources
// never make a reader wait).
class HandleSource : public ByteSource {
 public:
  HandleSource(void* handle, bool owned) : handle_(handle), owned_(owned) {}
  ~HandleSource() override;
  ssize_t Read(char* buffer, size_t size) override;
  bool Wait(int milliseconds) override;

 private:
  void* handle_;
  bool owned_;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_WINDOWS_WINDOWS_IO_H_
