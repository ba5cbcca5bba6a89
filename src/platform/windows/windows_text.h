// Texts across the Win32 boundary: Windows speaks UTF-16, the program's
// texts are bytes in the run's code page (437, or UTF-8).  Every text that
// comes in from Windows (command line, environment, file names, keys) or
// goes out to it (paths, the console) passes through here.
#ifndef VESK_PLATFORM_WINDOWS_WINDOWS_TEXT_H_
#define VESK_PLATFORM_WINDOWS_WINDOWS_TEXT_H_

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace vesk {

// Bytes in the code page as UTF-16.  Under UTF-8 a stray byte becomes
// U+FFFD; under 437 every byte has its character.
std::wstring Widen(std::string_view bytes, CodePage cp);

// UTF-16 as bytes in the code page.  A character that code page 437 lacks
// becomes "?" and *lossless (when given) turns false.
std::string Narrow(std::wstring_view wide, CodePage cp, bool* lossless = nullptr);

// UTF-16 as bytes in a Windows code page (437, 850, 1252, 65001, ...),
// with the same rule for missing characters.
std::string NarrowTo(std::wstring_view wide, unsigned windowsCodePage, bool* lossless = nullptr);

// The Windows code page number of a code page (437 or 65001).
unsigned WindowsCodePage(CodePage cp);

}  // namespace vesk

#endif  // VESK_PLATFORM_WINDOWS_WINDOWS_TEXT_H_
