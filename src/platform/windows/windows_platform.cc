#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// The platform interface has a member of this name.
#undef WriteConsole

#include "platform/windows/windows_platform.h"

#include <cstdlib>
#include <optional>

#include "platform/dos_settings.h"
#include "platform/env_block.h"
#include "platform/windows/windows_io.h"
#include "platform/windows/windows_text.h"

namespace vesk {

namespace {

// The value of a setting as it stands, or nothing when the text is not
// NAME=... (the name in upper case; the text's in any case).
std::optional<std::wstring> WideSettingValue(std::wstring_view entry, std::wstring_view name) {
  if (entry.size() <= name.size() || entry[name.size()] != L'=') return std::nullopt;
  for (size_t i = 0; i < name.size(); ++i) {
    wchar_t c = entry[i];
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    if (c != name[i]) return std::nullopt;
  }
  return std::wstring(entry.substr(name.size() + 1));
}

// The value of an ASCII setting, "" when the text is not NAME=... or holds
// more than ASCII.
std::string SettingValue(std::wstring_view entry, std::wstring_view name) {
  std::optional<std::wstring> wide = WideSettingValue(entry, name);
  if (!wide) return std::string();
  std::string value;
  for (wchar_t c : *wide) {
    if (c > 127) return std::string("\x7f");  // usable by no setting
    value.push_back(static_cast<char>(c));
  }
  return value;
}

}  // namespace

WindowsSettings WindowsSettings::Read(const std::vector<std::wstring>& environment,
                                      unsigned consoleCodePage) {
  WindowsSettings s;
  s.codePage = consoleCodePage == CP_UTF8 ? CodePage::kUtf8 : CodePage::k437;
  for (const std::wstring& entry : environment) {
    if (entry.size() < 6 || (entry[0] != L'V' && entry[0] != L'v')) continue;
    if (std::string v = SettingValue(entry, L"VESK_BOOTDRIVE"); !v.empty()) {
      s.bootDrive = BootDriveSetting(v);
      if (s.bootDrive == 0) {
        s.bootDrive = 3;
        s.notes.emplace_back(kBootDriveNote);
      }
    } else if (std::string v = SettingValue(entry, L"VESK_DOSVER"); !v.empty()) {
      if (!DosVersionSetting(v, &s.version)) s.notes.emplace_back(kDosVersionNote);
    } else if (std::string v = SettingValue(entry, L"VESK_CODEPAGE"); !v.empty()) {
      if (v == "437") {
        s.codePage = CodePage::k437;
      } else if (NamesUtf8(v)) {
        s.codePage = CodePage::kUtf8;
      } else {
        s.notes.push_back(std::string("VESK_CODEPAGE is not 437 or UTF-8: the console's ") +
                          (s.codePage == CodePage::kUtf8 ? "UTF-8" : "437") + " is used");
      }
    } else if (std::string v = SettingValue(entry, L"VESK_ENVSIZE"); !v.empty()) {
      s.envSize = BlockSizeSetting(v);
      if (s.envSize == 0)
        s.notes.emplace_back(kEnvSizeNote);
    } else if (auto file = WideSettingValue(entry, L"VESK_BATCH_FILE")) {
      s.batchFile = *file;
    } else if (auto args = WideSettingValue(entry, L"VESK_BATCH_ARGS")) {
      s.batchArgs = *args;
    } else if (auto delayed = WideSettingValue(entry, L"VESK_BATCH_DELAYED")) {
      s.batchDelayed = *delayed == L"1";
    }
  }
  return s;
}

std::vector<std::wstring> EnvironmentTexts() {
  std::vector<std::wstring> texts;
  wchar_t* block = ::GetEnvironmentStringsW();
  if (block == nullptr) return texts;
  for (const wchar_t* p = block; *p != L'\0';) {
    std::wstring_view entry(p);
    if (entry[0] != L'=') texts.emplace_back(entry);
    p += entry.size() + 1;
  }
  ::FreeEnvironmentStringsW(block);
  return texts;
}

std::wstring_view CommandLineTail(std::wstring_view line) {
  size_t i = 0;
  if (!line.empty() && line[0] == L'"') {
    size_t close = line.find(L'"', 1);
    i = close == std::wstring_view::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && line[i] != L' ' && line[i] != L'\t') ++i;
  }
  while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
  // cmd leaves the blanks that stood before a "|", "&" or ">" of the batch
  // line at the end of the program's command line: they are no part of
  // the statement.
  size_t end = line.size();
  while (end > i && (line[end - 1] == L' ' || line[end - 1] == L'\t')) --end;
  return line.substr(i, end - i);
}

WindowsPlatform::WindowsPlatform()
    : settings_(WindowsSettings::Read(EnvironmentTexts(), ::GetConsoleOutputCP())) {
  if (!settings_.batchFile.empty()) StartBatchEnvironment();
}

WindowsPlatform::~WindowsPlatform() { RestoreConsole(); }

std::string WindowsPlatform::CommandTail() {
  // Whole: the driver refuses a statement too long to hold.  Under vesk.cmd
  // the statement comes in VESK_BATCH_ARGS: cmd would parse it once more
  // on a command line of the batch file.
  if (!settings_.batchFile.empty() && settings_.batchArgs) {
    std::wstring_view args = *settings_.batchArgs;
    while (!args.empty() && (args[0] == L' ' || args[0] == L'\t')) args.remove_prefix(1);
    while (!args.empty() && (args.back() == L' ' || args.back() == L'\t')) args.remove_suffix(1);
    return Narrow(args, settings_.codePage);
  }
  return Narrow(CommandLineTail(::GetCommandLineW()), settings_.codePage);
}

std::string WindowsPlatform::OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  if (path.starts_with(L"\\\\?\\")) path.erase(0, 4);
  bool lossless;
  std::string text = Narrow(path, settings_.codePage, &lossless);
  if (lossless) return text;
  // A name code page 437 cannot show: its short form, as DOS saw it.
  wchar_t shortPath[MAX_PATH];
  DWORD n = ::GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return Narrow(std::wstring_view(shortPath, n), settings_.codePage);
  return text;
}

// The reference is generated from the manual page with the program: in
// PREFIX\share\doc\vesk of an installation, beside the program in the
// build tree.
std::string WindowsPlatform::ReferencePath() {
  wchar_t own[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(nullptr, own, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  std::wstring dir(own, n);
  dir.erase(dir.find_last_of(L'\\') + 1);
  for (const wchar_t* place : {L"..\\share\\doc\\vesk\\vesk.html", L"vesk.html"}) {
    std::wstring path = dir + place;
    wchar_t full[MAX_PATH];
    DWORD m = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (m == 0 || m >= MAX_PATH) continue;
    DWORD attributes = ::GetFileAttributesW(full);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return Narrow(std::wstring_view(full, m), settings_.codePage);
  }
  return {};
}

// Names are upper-cased (ASCII letters), as cmd.exe compares them without
// case and DOS's interpreter wrote them in capitals: "Path" is found as
// PATH.
const std::vector<std::string_view>& WindowsPlatform::OwnEnvironment() {
  if (!environment_) {
    environment_.emplace();
    for (const std::wstring& entry : EnvironmentTexts()) {
      std::string text = Narrow(entry, settings_.codePage);
      size_t eq = text.find('=');
      for (size_t i = 0; i < eq && i < text.size(); ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 32);
      environment_->push_back(std::move(text));
    }
    environmentViews_.assign(environment_->begin(), environment_->end());
  }
  return environmentViews_;
}

DateTime WindowsPlatform::Now() {
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  DateTime t;
  t.year = local.wYear;
  t.month = local.wMonth;
  t.day = local.wDay;
  t.weekday = local.wDayOfWeek;
  t.hour = local.wHour;
  t.minute = local.wMinute;
  t.second = local.wSecond;
  t.hundredths = local.wMilliseconds / 10;
  return t;
}

uint32_t WindowsPlatform::TimerTicks() {
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  uint64_t millis =
      (static_cast<uint64_t>(local.wHour) * 3600 + local.wMinute * 60 + local.wSecond) * 1000u +
      local.wMilliseconds;
  return TicksAtMicrosecond(millis * 1000u);
}

std::unique_ptr<TextReader> WindowsPlatform::OpenStatementFile(std::string_view hostName) {
  if (hostName.empty()) return std::make_unique<LineReader>(StandardInput());
  std::wstring path = Widen(hostName, settings_.codePage);
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(h) == FILE_TYPE_DISK &&
      (!::GetFileInformationByHandle(h, &info) ||
       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
    ::CloseHandle(h);
    return nullptr;
  }
  return std::make_unique<LineReader>(std::make_unique<HandleSource>(h, true));
}

ByteStream& WindowsPlatform::StandardInput() {
  if (!stdin_) {
    stdin_ = std::make_unique<ByteStream>(
        std::make_unique<HandleSource>(::GetStdHandle(STD_INPUT_HANDLE), false));
  }
  return *stdin_;
}

// A character device that is no console is taken for NUL: the other
// character devices (COM ports, printers) are not found as standard handles
// in practice, and Windows tells NUL apart only through its native API.
bool WindowsPlatform::DeviceInformation(int handle, uint16_t* info) {
  if (handle != 0 && handle != 1) return false;
  HANDLE h = ::GetStdHandle(handle == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  DWORD type = ::GetFileType(h);
  if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return false;
  DWORD mode;
  if (::GetConsoleMode(h, &mode)) {
    *info = kDevCharacter | (handle == 0 ? kDevConsoleInput : kDevConsoleOutput);
    return true;
  }
  *info = type == FILE_TYPE_CHAR ? kDevCharacter | kDevNull : 0;  // else a file or a pipe
  return true;
}

// DOS wrote CR LF: every LF not already after a CR gets one.  A console is
// given the characters of the code page; a file or a pipe the bytes.
void WindowsPlatform::WriteHandle(void* handle, std::string_view text, bool* lastWasCr) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return;
  std::string lines;
  lines.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n' && !*lastWasCr) lines.push_back('\r');
    lines.push_back(c);
    *lastWasCr = c == '\r';
  }
  DWORD mode;
  if (::GetConsoleMode(handle, &mode)) {
    WriteConsoleText(handle, Widen(lines, settings_.codePage));
    return;
  }
  WriteAllBytes(handle, lines);
}

void WindowsPlatform::WriteConsole(std::string_view text) {
  WriteHandle(::GetStdHandle(STD_ERROR_HANDLE), text, &consoleLastCr_);
}

void WindowsPlatform::WriteOutput(std::string_view text) {
  WriteHandle(::GetStdHandle(STD_OUTPUT_HANDLE), text, &outputLastCr_);
}

void WindowsPlatform::WriteScreen(std::string_view text) {
  void* screen = ConsoleOutput();
  WriteHandle(screen != nullptr ? screen : ::GetStdHandle(STD_ERROR_HANDLE), text,
              &screenLastCr_);
}

MemoryFigures WindowsPlatform::FreeMemory() {
  MemoryFigures m;
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (::GlobalMemoryStatusEx(&status)) m.totalFree = m.largestBlock = status.ullAvailPhys;
  return m;
}

// Every way out passes here: the console is put back, and bytes read ahead
// from a standard input file go back to it for the next program.
void WindowsPlatform::Exit(int code) {
  RestoreConsole();
  if (stdin_ && stdin_->Buffered() > 0) {
    HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (::GetFileType(in) == FILE_TYPE_DISK) {
      LARGE_INTEGER back;
      back.QuadPart = -static_cast<LONGLONG>(stdin_->Buffered());
      ::SetFilePointerEx(in, back, nullptr, FILE_CURRENT);
    }
  }
  if (master_ && !settings_.batchFile.empty()) code = FlushBatchEnvironment(code);
  else if (master_ && parent_) code = ApplyToParent(code);
  std::exit(code & 0xFF);
}

}  // namespace vesk
