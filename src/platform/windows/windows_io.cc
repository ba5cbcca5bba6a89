/*
 * Moves bytes and console text through Win32 handles in bounded pieces, looping until the input is
 * used up or a call fails. The reading side turns Win32 results into a count, 0 for the end or -1
 * for an error. A caller that must not block calls Wait first, then Read.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/windows/windows_io.h"

#include <algorithm>

namespace vesk {

bool WriteAllBytes(void* handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so a larger size would be cut by the cast; 3 GiB takes at least
    // three rounds.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool WriteConsoleText(void* handle, std::wstring_view text) {
  while (!text.empty()) {
    // Consoles take moderate pieces best.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size(), 8192));
    DWORD written = 0;
    if (!::WriteConsoleW(handle, text.data(), chunk, &written, nullptr) || written == 0)
      return false;
    text.remove_prefix(written);
  }
  return true;
}

HandleSource::~HandleSource() {
  if (owned_) ::CloseHandle(handle_);
}

ssize_t HandleSource::Read(char* buffer, size_t size) {
  // A missing handle reads as empty input, not as an error.
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return 0;
  DWORD n = 0;
  DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (::ReadFile(handle_, buffer, want, &n, nullptr)) return static_cast<ssize_t>(n);
  DWORD error = ::GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -1;
}

// A pipe is always signalled, so its bytes are looked for until the time
// is up; a file or a device is ready at once.
bool HandleSource::Wait(int milliseconds) {
  if (::GetFileType(handle_) != FILE_TYPE_PIPE) return true;
  ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(std::max(milliseconds, 0));
  for (;;) {
    DWORD available = 0;
    // A failed peek counts as ready, so that the following Read reports the end or error instead
    // of the wait running out.
    if (!::PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr)) return true;
    if (available > 0) return true;
    // Tested after the peek, so a zero or negative wait still looks once.
    if (::GetTickCount64() >= until) return false;
    ::Sleep(5);
  }
}

}  // namespace vesk
