#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/windows/windows_text.h"

namespace vesk {

unsigned WindowsCodePage(CodePage cp) { return cp == CodePage::kUtf8 ? CP_UTF8 : 437; }

std::wstring Widen(std::string_view bytes, CodePage cp) {
  if (bytes.empty()) return std::wstring();
  int size = static_cast<int>(bytes.size());
  int n = ::MultiByteToWideChar(WindowsCodePage(cp), 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(WindowsCodePage(cp), 0, bytes.data(), size, wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view wide, CodePage cp, bool* lossless) {
  return NarrowTo(wide, WindowsCodePage(cp), lossless);
}

std::string NarrowTo(std::wstring_view wide, unsigned page, bool* lossless) {
  if (lossless != nullptr) *lossless = true;
  if (wide.empty()) return std::string();
  int size = static_cast<int>(wide.size());
  // UTF-8 holds every character (a lone surrogate becomes U+FFFD); for
  // the other code pages no "best fit" stands in for a missing character:
  // "?" does, and the caller learns of it.
  bool utf8 = page == CP_UTF8;
  DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* used = utf8 ? nullptr : &usedDefault;
  int n = ::WideCharToMultiByte(page, flags, wide.data(), size, nullptr, 0, nullptr, used);
  if (n <= 0) {
    if (lossless != nullptr) *lossless = false;
    return std::string();
  }
  std::string bytes(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(page, flags, wide.data(), size, bytes.data(), n, nullptr, used);
  if (lossless != nullptr && usedDefault) *lossless = false;
  return bytes;
}

}  // namespace vesk
