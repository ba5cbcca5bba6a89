// The drives and files on a Windows host.  A DOS path is a Win32 path as
// it stands ("C:X.TXT" starts at drive C's current directory, "\" and "/"
// both separate, names match without case), so each service asks Windows
// directly, with the real attribute bits and time stamps.  The DOS rules
// that Windows does not share are kept here: the wildcard rules of DOS
// (a pattern without "." matches only names without an extension), "."
// and ".." listed first, the attributes a search must ask for, the device
// names in every directory, and error codes as DOS gave them.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/dos_stamp.h"
#include "platform/drive_tree.h"
#include "platform/line_reader.h"
#include "platform/windows/windows_io.h"
#include "platform/windows/windows_platform.h"
#include "platform/windows/windows_text.h"

namespace vesk {

namespace {

constexpr int kDosNotReady = 21;

// The attribute bits DOS knows; Windows' others (compressed, reparse
// point, not indexed...) are left out.
constexpr DWORD kDosAttributeMask = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                    FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                    FILE_ATTRIBUTE_ARCHIVE;

// Win32 error codes descend from DOS's; the ones DOS had not are told as
// the nearest DOS code.
int DosError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return kDosFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
      return kDosPathNotFound;
    case ERROR_INVALID_DRIVE: return kDosInvalidDrive;
    case ERROR_NOT_READY: return kDosNotReady;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kDosAccessDenied;
    default: return kDosFileNotFound;  // an invalid name, a name too long
  }
}

bool HasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// Characters no Windows name holds that FindFirstFileW would take for
// wildcards of its own.
bool HasWindowsOnlyWildcards(std::string_view text) {
  return text.find_first_of("<>\"|") != std::string_view::npos;
}

// The device namespaces "\\.\" and "\\?\": opening there acts on devices.
bool IsDeviceNamespace(std::string_view path) {
  return path.size() >= 4 && IsDosSeparator(path[0]) && IsDosSeparator(path[1]) &&
         (path[2] == '.' || path[2] == '?') && IsDosSeparator(path[3]);
}

// DOS find-first returns entries with the hidden, system or directory bit
// only when the search asks for that bit; the others always qualify.
bool Qualifies(uint8_t entryAttributes, uint8_t searchAttributes) {
  constexpr uint8_t kSelective = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (entryAttributes & kSelective & ~searchAttributes) == 0;
}

DosStamp StampOf(const FILETIME& written) {
  FILETIME local;
  SYSTEMTIME t;
  if (!::FileTimeToLocalFileTime(&written, &local) || !::FileTimeToSystemTime(&local, &t))
    return DosStamp{};
  return PackDosStamp(LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
}

DosStamp StampNow() {
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  return PackDosStamp(LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
}

// The last component of a path, after its last separator or drive.
std::string_view LastComponent(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The part of a path before its last component ("C:\WORK\", "C:", "").
std::string_view DirectoryPart(std::string_view path) {
  return path.substr(0, path.size() - LastComponent(path).size());
}

}  // namespace

bool IsDeviceName(std::string_view path) {
  std::string_view name = LastComponent(path);
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" ||
      upper == "CLOCK$")
    return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

std::wstring WindowsPlatform::HostPath(std::string_view dosPath) const {
  return Widen(dosPath, settings_.codePage);
}

int WindowsPlatform::CurrentDrive() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD n = ::GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  if (n < 2 || n > MAX_PATH || buffer[1] != L':') return 0;  // none, or a network path
  wchar_t c = buffer[0];
  if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  return c >= L'A' && c <= L'Z' ? c - L'A' + 1 : 0;
}

int WindowsPlatform::DriveOf(std::string_view dosPath) {
  int drive = DrivePrefix(dosPath);
  if (drive == 0) drive = CurrentDrive();
  if (drive == 0) return 0;
  return (::GetLogicalDrives() >> (drive - 1)) & 1 ? drive : 0;
}

// Each drive's current directory is Windows' own (cmd.exe keeps them for
// its child processes).
int WindowsPlatform::CurrentDirectory(int drive, std::string* directory) {
  if (drive == 0) drive = CurrentDrive();
  if (drive < 1 || drive > 26 || !((::GetLogicalDrives() >> (drive - 1)) & 1))
    return kDosInvalidDrive;
  wchar_t bare[3] = {static_cast<wchar_t>(L'A' + drive - 1), L':', L'\0'};
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = ::GetFullPathNameW(bare, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n > full.size()) {
    full.resize(n);
    n = ::GetFullPathNameW(bare, static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (n < 3 || n > full.size() || full[1] != L':' || full[2] != L'\\') return kDosPathNotFound;
  full.resize(n);
  std::wstring below = full.substr(3);
  while (!below.empty() && below.back() == L'\\') below.pop_back();
  bool lossless;
  *directory = Narrow(below, settings_.codePage, &lossless);
  if (!lossless) {
    // A name code page 437 cannot show: the short form, as DOS saw it.
    wchar_t shortPath[MAX_PATH];
    DWORD s = ::GetShortPathNameW(full.c_str(), shortPath, MAX_PATH);
    if (s > 3 && s < MAX_PATH)
      *directory = Narrow(std::wstring_view(shortPath + 3, s - 3), settings_.codePage);
  }
  return kDosOk;
}

int WindowsPlatform::FreeSpace(int drive, DiskSpace* space) {
  if (drive == 0) drive = CurrentDrive();
  if (drive < 1 || drive > 26 || !((::GetLogicalDrives() >> (drive - 1)) & 1))
    return kDosInvalidDrive;
  wchar_t root[4] = {static_cast<wchar_t>(L'A' + drive - 1), L':', L'\\', L'\0'};
  ULARGE_INTEGER available, total, totalFree;
  UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  BOOL ok = ::GetDiskFreeSpaceExW(root, &available, &total, &totalFree);
  DWORD error = ::GetLastError();
  ::SetErrorMode(oldMode);
  if (!ok) return DosError(error);
  space->free = available.QuadPart;
  space->total = total.QuadPart;
  return kDosOk;
}

namespace {

// A found entry as DOS gives it.  A long name that code page 437 cannot
// show is given in its short form.
DirEntry MakeEntry(const WIN32_FIND_DATAW& data, CodePage cp) {
  DirEntry e;
  e.attributes = static_cast<uint8_t>(data.dwFileAttributes & kDosAttributeMask);
  DosStamp stamp = StampOf(data.ftLastWriteTime);
  e.date = stamp.date;
  e.time = stamp.time;
  e.size = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
               ? 0
               : (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  bool lossless;
  e.name = Narrow(data.cFileName, cp, &lossless);
  if (!lossless && data.cAlternateFileName[0] != L'\0')
    e.name = Narrow(data.cAlternateFileName, cp);
  return e;
}

// The entry of one path without wildcards.
int FindOne(const std::wstring& path, WIN32_FIND_DATAW* data) {
  HANDLE h = ::FindFirstFileExW(path.c_str(), FindExInfoStandard, data,
                                FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return DosError(::GetLastError());
  ::FindClose(h);
  return kDosOk;
}

// Whether a host path (with its drive) is the root of its drive.
bool IsRoot(const std::wstring& path) {
  wchar_t full[MAX_PATH + 1];
  DWORD n = ::GetFullPathNameW(path.empty() ? L"." : path.c_str(), MAX_PATH + 1, full,
                               nullptr);
  return n == 3 && full[1] == L':' && full[2] == L'\\';
}

// Whether the directory part of a path exists ("" is the current one).
bool DirectoryExists(const std::wstring& directory) {
  if (directory.empty()) return true;
  DWORD a = ::GetFileAttributesW(directory.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int WindowsPlatform::FindFirst(std::string_view pattern, uint8_t attributes,
                               DirEntry* entry) {
  if (HasControlBytes(pattern) || HasWindowsOnlyWildcards(pattern)) return kDosFileNotFound;
  int drive = DriveOf(pattern);
  if (drive == 0) return kDosInvalidDrive;
  std::string_view directory = DirectoryPart(pattern);
  std::string_view name = LastComponent(pattern);
  if (HasWildcards(directory)) return kDosPathNotFound;
  std::wstring hostDirectory = HostPath(directory);
  UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  struct ModeBack {
    UINT mode;
    ~ModeBack() { ::SetErrorMode(mode); }
  } modeBack{oldMode};

  // The path names a directory itself: "X\." gives that directory's entry,
  // a root has none, and a path ending in "\" names no entry.
  if (name.empty() || name == "." || name == "..") {
    if (name.empty() && !directory.empty() && IsDosSeparator(directory.back()))
      return kDosFileNotFound;
    std::wstring path = HostPath(pattern.empty() ? "." : pattern);
    if (!DirectoryExists(hostDirectory)) return kDosPathNotFound;
    if (IsRoot(path)) return kDosFileNotFound;
    wchar_t full[MAX_PATH + 1];
    DWORD n = ::GetFullPathNameW(path.c_str(), MAX_PATH + 1, full, nullptr);
    if (n == 0 || n > MAX_PATH) return kDosPathNotFound;
    WIN32_FIND_DATAW data;
    int code = FindOne(full, &data);
    if (code != kDosOk) return code;
    DirEntry e = MakeEntry(data, settings_.codePage);
    if (!Qualifies(e.attributes, attributes)) return kDosFileNotFound;
    *entry = std::move(e);
    return kDosOk;
  }

  bool atRoot = IsRoot(hostDirectory);
  if ((attributes & kAttrVolumeLabel) && atRoot) {
    wchar_t root[4] = {static_cast<wchar_t>(L'A' + drive - 1), L':', L'\\', L'\0'};
    wchar_t label[MAX_PATH + 1];
    if (::GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                nullptr, 0)) {
      std::string text = Narrow(label, settings_.codePage);
      std::string labelName = DriveTree::LabelEntryName(text);
      bool matches = HasWildcards(name)
                         ? MatchesDosPattern(name, labelName, settings_.codePage)
                         : SameNameIgnoringCase(name, labelName);
      if (!text.empty() && matches) {
        *entry = DirEntry{};
        entry->attributes = kAttrVolumeLabel;
        entry->name = labelName;
        WIN32_FILE_ATTRIBUTE_DATA rootData;
        if (::GetFileAttributesExW(root, GetFileExInfoStandard, &rootData)) {
          DosStamp stamp = StampOf(rootData.ftLastWriteTime);
          entry->date = stamp.date;
          entry->time = stamp.time;
        }
        return kDosOk;
      }
    } else if (::GetLastError() == ERROR_NOT_READY) {
      return kDosNotReady;
    }
  }
  if (attributes == kAttrVolumeLabel) return kDosFileNotFound;  // the label alone

  if (!HasWildcards(name)) {
    if (IsDeviceName(name)) {
      if (!DirectoryExists(hostDirectory)) return kDosPathNotFound;
      // DOS's devices are found in every directory, stamped with the clock.
      *entry = DirEntry{};
      std::string_view base = name.substr(0, name.find('.'));
      entry->name = std::string(base);
      for (char& c : entry->name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      DosStamp stamp = StampNow();
      entry->date = stamp.date;
      entry->time = stamp.time;
      return kDosOk;
    }
    WIN32_FIND_DATAW data;
    int code = FindOne(HostPath(pattern), &data);
    if (code == kDosFileNotFound && !DirectoryExists(hostDirectory)) return kDosPathNotFound;
    if (code != kDosOk) return code;
    DirEntry e = MakeEntry(data, settings_.codePage);
    if (!Qualifies(e.attributes, attributes)) return kDosFileNotFound;
    *entry = std::move(e);
    return kDosOk;
  }

  // Every name of the directory, matched by DOS's rules: "." and ".."
  // first, the others in name order.
  std::wstring all = hostDirectory + L"*";
  WIN32_FIND_DATAW data;
  HANDLE h = ::FindFirstFileExW(all.c_str(), FindExInfoStandard, &data,
                                FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES
               ? kDosFileNotFound
               : DosError(error);
  }
  std::vector<DirEntry> dots;
  std::vector<DirEntry> found;
  do {
    std::wstring_view host(data.cFileName);
    DirEntry e = MakeEntry(data, settings_.codePage);
    if (HasControlBytes(e.name) || !Qualifies(e.attributes, attributes)) continue;
    if (host == L"." || host == L"..") {
      if (!atRoot) dots.push_back(std::move(e));
    } else {
      found.push_back(std::move(e));
    }
  } while (::FindNextFileW(h, &data));
  ::FindClose(h);
  std::sort(dots.begin(), dots.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name.size() < b.name.size(); });
  std::sort(found.begin(), found.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  for (auto* list : {&dots, &found}) {
    for (DirEntry& e : *list) {
      if (!MatchesDosPattern(name, e.name, settings_.codePage)) continue;
      *entry = std::move(e);
      return kDosOk;
    }
  }
  return kDosFileNotFound;
}

int WindowsPlatform::GetAttributes(std::string_view path, uint8_t* attributes) {
  if (HasControlBytes(path) || HasWindowsOnlyWildcards(path)) return kDosFileNotFound;
  if (DriveOf(path) == 0) return kDosInvalidDrive;
  std::string_view name = LastComponent(path);
  if (HasWildcards(DirectoryPart(path))) return kDosPathNotFound;
  if (HasWildcards(name)) return kDosFileNotFound;
  std::wstring hostDirectory = HostPath(DirectoryPart(path));
  UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  int code = kDosOk;
  if (!name.empty() && IsDeviceName(name)) {
    if (DirectoryExists(hostDirectory)) {
      *attributes = 0;
    } else {
      code = kDosPathNotFound;
    }
  } else {
    DWORD a = ::GetFileAttributesW(HostPath(path.empty() ? "." : path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
      code = DosError(::GetLastError());
      if (code == kDosFileNotFound && !DirectoryExists(hostDirectory)) code = kDosPathNotFound;
    } else {
      *attributes = static_cast<uint8_t>(a & kDosAttributeMask);
    }
  }
  ::SetErrorMode(oldMode);
  return code;
}

// An open test: the file is opened with every kind of sharing allowed to
// the others, and closed at once.  Nothing is created, truncated or
// written; a device, or a path in the device namespace, is never opened.
int WindowsPlatform::TryOpen(std::string_view path, bool readWrite) {
  if (HasControlBytes(path) || HasWindowsOnlyWildcards(path)) return kDosFileNotFound;
  if (DriveOf(path) == 0) return kDosInvalidDrive;
  std::string_view name = LastComponent(path);
  if (HasWildcards(DirectoryPart(path))) return kDosPathNotFound;
  if (name.empty() || name == "." || name == "..") return kDosAccessDenied;  // a directory
  if (HasWildcards(name)) return kDosFileNotFound;
  std::wstring hostPath = HostPath(path);
  std::wstring hostDirectory = HostPath(DirectoryPart(path));
  UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  struct ModeBack {
    UINT mode;
    ~ModeBack() { ::SetErrorMode(mode); }
  } modeBack{oldMode};
  if (IsDeviceName(name)) return DirectoryExists(hostDirectory) ? kDosOk : kDosPathNotFound;
  DWORD a = ::GetFileAttributesW(hostPath.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    int code = DosError(::GetLastError());
    if (code == kDosFileNotFound && !DirectoryExists(hostDirectory)) code = kDosPathNotFound;
    return code;
  }
  if (a & FILE_ATTRIBUTE_DIRECTORY) return kDosAccessDenied;
  // DOS refuses to open a read-only file for writing, and so does Windows
  // (even for an administrator); said here, it holds where the attribute is
  // emulated too (wine run by root).
  if (readWrite && (a & FILE_ATTRIBUTE_READONLY)) return kDosAccessDenied;
  if (IsDeviceNamespace(path)) return kDosOk;
  HANDLE h = ::CreateFileW(hostPath.c_str(), GENERIC_READ | (readWrite ? GENERIC_WRITE : 0),
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    int code = DosError(::GetLastError());
    return code == kDosFileNotFound || code == kDosPathNotFound ? code : kDosAccessDenied;
  }
  ::CloseHandle(h);
  return kDosOk;
}

std::unique_ptr<TextReader> WindowsPlatform::OpenTextFile(std::string_view dosPath) {
  if (dosPath.empty()) return std::make_unique<LineReader>(StandardInput());
  if (HasControlBytes(dosPath) || HasWildcards(dosPath) || IsDeviceName(dosPath) ||
      IsDeviceNamespace(dosPath))
    return nullptr;
  std::wstring path = HostPath(dosPath);
  UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ::SetErrorMode(oldMode);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(h);
    return nullptr;
  }
  return std::make_unique<LineReader>(std::make_unique<HandleSource>(h, true));
}

// PATH separates directories with ";", and a directory may stand in
// quotes; network paths lie under no drive.
std::vector<std::string> WindowsPlatform::SearchPath() {
  std::vector<std::string> path;
  std::string_view value;
  for (std::string_view entry : OwnEnvironment())
    if (entry.compare(0, 5, "PATH=") == 0) {
      value = entry.substr(5);
      break;
    }
  while (!value.empty()) {
    size_t semicolon = value.find(';');
    std::string element;
    for (char c : value.substr(0, semicolon))
      if (c != '"') element.push_back(c);
    value = semicolon == std::string_view::npos ? std::string_view()
                                                : value.substr(semicolon + 1);
    if (element.empty()) continue;
    if (element.size() >= 2 && IsDosSeparator(element[0]) && IsDosSeparator(element[1]))
      continue;
    path.push_back(element);
  }
  return path;
}

}  // namespace vesk
