// The keyboard and the screen of the interactive functions on a Windows
// host: the console through CONIN$ and CONOUT$.  While a function reads
// keys the console's input is raw (no line editing, no echo); Ctrl-C and
// Ctrl-Break stay the console's control events, which end the run as they
// end any console program (cmd then asks whether to end the batch job).
// The input mode is put back at the end of the function, on every way out
// through Exit, by the destructor, and from a console control handler when
// Ctrl-C or Ctrl-Break ends the run or the console is closed.
// Keys come as console records, whose virtual keys carry the scan codes of
// the PC keyboard.  When standard input is no console (redirected), keys
// are its bytes, decoded as on POSIX.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/windows/windows_io.h"
#include "platform/windows/windows_platform.h"
#include "platform/windows/windows_text.h"

namespace vesk {

namespace {

// The console input handle and the mode to put back, for the control
// handler, which runs on a thread of its own.
std::atomic<HANDLE> restoreHandle{nullptr};
std::atomic<DWORD> restoreMode{0};

BOOL WINAPI RestoreOnControl(DWORD) {
  HANDLE h = restoreHandle.load();
  if (h != nullptr) ::SetConsoleMode(h, restoreMode.load());
  return FALSE;  // the default handling follows: the process ends
}

HANDLE OpenConsole(const wchar_t* name) {
  HANDLE h = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

bool IsModifierOnly(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL: case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL:
    case VK_LMENU: case VK_RMENU:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<int> ConsoleKeyCodes(const ConsoleKeyPress& key, CodePage cp) {
  if (IsModifierOnly(key.virtualKey)) return {};
  if (key.virtualKey == VK_TAB && key.shift) return {0, 15};
  // AltGr is Ctrl+Alt and types characters.
  if (key.character == 0 || (key.alt && !key.ctrl)) {
    switch (key.virtualKey) {
      case VK_F11: return {0, 133};
      case VK_F12: return {0, 134};
      default: break;
    }
    if (key.scanCode == 0) return {};
    return {0, key.scanCode};
  }
  std::wstring character;
  if (key.character > 0xFFFF) {
    char32_t u = key.character - 0x10000;
    character.push_back(static_cast<wchar_t>(0xD800 + (u >> 10)));
    character.push_back(static_cast<wchar_t>(0xDC00 + (u & 0x3FF)));
  } else {
    character.push_back(static_cast<wchar_t>(key.character));
  }
  bool lossless;
  std::string bytes = Narrow(character, cp, &lossless);
  if (!lossless) return {};
  std::vector<int> codes;
  for (char b : bytes) codes.push_back(static_cast<unsigned char>(b));
  return codes;
}

void* WindowsPlatform::ConsoleInput() {
  if (!conin_) {
    HANDLE h = OpenConsole(L"CONIN$");
    DWORD mode;
    if (h != nullptr && !::GetConsoleMode(h, &mode)) {
      ::CloseHandle(h);
      h = nullptr;
    }
    conin_ = h;
  }
  return *conin_;
}

void* WindowsPlatform::ConsoleOutput() {
  if (!conout_) {
    HANDLE h = OpenConsole(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (h != nullptr && !::GetConsoleScreenBufferInfo(h, &info)) {
      ::CloseHandle(h);
      h = nullptr;
    }
    conout_ = h;
  }
  return *conout_;
}

bool WindowsPlatform::KeysFromConsole() {
  DWORD mode;
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) && ConsoleInput() != nullptr;
}

void WindowsPlatform::BeginKeyInput() {
  if (inputModeSaved_ || !KeysFromConsole()) return;
  HANDLE in = ConsoleInput();
  DWORD mode;
  if (!::GetConsoleMode(in, &mode)) return;
  savedInputMode_ = mode;
  inputModeSaved_ = true;
  restoreMode.store(mode);
  restoreHandle.store(in);
  static bool handlerSet = false;
  if (!handlerSet) handlerSet = ::SetConsoleCtrlHandler(RestoreOnControl, TRUE);
  // Processed input stays on: Ctrl-C is then no key but the control event.
  ::SetConsoleMode(in, (mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) | ENABLE_PROCESSED_INPUT);
}

void WindowsPlatform::EndKeyInput() { RestoreConsole(); }

void WindowsPlatform::RestoreConsole() {
  if (!inputModeSaved_) return;
  inputModeSaved_ = false;
  restoreHandle.store(nullptr);
  ::SetConsoleMode(ConsoleInput(), savedInputMode_);
}

int WindowsPlatform::ReadKey() {
  if (!pendingKeys_.empty()) {
    int key = pendingKeys_.front();
    pendingKeys_.pop_front();
    return key;
  }
  if (KeysFromConsole()) return ConsoleKey();
  if (!stdinKeys_) stdinKeys_ = std::make_unique<KeyDecoder>(StandardInput());
  return stdinKeys_->Next();
}

// Releases, mouse and window events are passed over, and so are the key
// presses that give no codes; a surrogate pair comes in two records.
int WindowsPlatform::ConsoleKey() {
  HANDLE in = ConsoleInput();
  wchar_t highSurrogate = 0;
  for (;;) {
    INPUT_RECORD record;
    DWORD n = 0;
    if (!::ReadConsoleInputW(in, &record, 1, &n) || n == 0) return -1;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    ConsoleKeyPress press;
    press.virtualKey = key.wVirtualKeyCode;
    press.scanCode = key.wVirtualScanCode;
    press.shift = key.dwControlKeyState & SHIFT_PRESSED;
    press.ctrl = key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
    press.alt = key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
    wchar_t c = key.uChar.UnicodeChar;
    if (c >= 0xD800 && c < 0xDC00) {
      highSurrogate = c;
      continue;
    }
    if (c >= 0xDC00 && c < 0xE000) {
      if (highSurrogate == 0) continue;
      press.character = 0x10000 + ((static_cast<char32_t>(highSurrogate) - 0xD800) << 10) +
                        (c - 0xDC00);
    } else {
      press.character = c;
    }
    highSurrogate = 0;
    std::vector<int> codes = ConsoleKeyCodes(press, settings_.codePage);
    if (codes.empty()) continue;
    for (WORD i = 0; i < std::max<WORD>(key.wRepeatCount, 1); ++i)
      pendingKeys_.insert(pendingKeys_.end(), codes.begin(), codes.end());
    int first = pendingKeys_.front();
    pendingKeys_.pop_front();
    return first;
  }
}

bool WindowsPlatform::GetCursor(int* row, int* column) {
  HANDLE out = ConsoleOutput();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (out == nullptr || !::GetConsoleScreenBufferInfo(out, &info)) {
    *row = *column = 1;
    return true;
  }
  *row = info.dwCursorPosition.Y - info.srWindow.Top + 1;
  *column = info.dwCursorPosition.X - info.srWindow.Left + 1;
  return true;
}

void WindowsPlatform::SetCursor(int row, int column) {
  HANDLE out = ConsoleOutput();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (out == nullptr || !::GetConsoleScreenBufferInfo(out, &info)) return;
  int y = row == 0 ? info.dwCursorPosition.Y : info.srWindow.Top + row - 1;
  int x = info.srWindow.Left + column - 1;
  if (y < 0) y = 0;
  if (x < 0) x = 0;
  if (y >= info.dwSize.Y) y = info.dwSize.Y - 1;
  if (x >= info.dwSize.X) x = info.dwSize.X - 1;
  ::SetConsoleCursorPosition(out, COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)});
}

void WindowsPlatform::DrawText(std::string_view text) {
  HANDLE out = ConsoleOutput();
  if (out != nullptr) WriteConsoleText(out, Widen(text, settings_.codePage));
}

bool WindowsPlatform::ScreenSize(int* rows, int* columns) {
  HANDLE out = ConsoleOutput();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (out == nullptr || !::GetConsoleScreenBufferInfo(out, &info)) return false;
  *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  *columns = info.srWindow.Right - info.srWindow.Left + 1;
  return true;
}

}  // namespace vesk
