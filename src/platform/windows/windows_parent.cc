// The parent cmd.exe's variables, set by threads in it (windows_parent.h).
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include "platform/windows/windows_parent.h"

#include <cstring>

namespace vesk {

namespace {

// Long enough for a thread that sets one variable, also in a cmd.exe that
// the system is slow to schedule; a thread still running after it keeps
// its memory (freeing it under a running thread would bring cmd down).
constexpr DWORD kThreadWait = 10000;

wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

bool SameText(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The last component of a path.
std::wstring_view BaseName(std::wstring_view path) {
  size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// The base name without its extension.
std::wstring_view Stem(std::wstring_view path) {
  std::wstring_view base = BaseName(path);
  size_t dot = base.find_last_of(L'.');
  return dot == std::wstring_view::npos || dot == 0 ? base : base.substr(0, dot);
}

std::string Ascii(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) out.push_back(c > 32 && c < 127 ? static_cast<char>(c) : '?');
  return out;
}

using QueryProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

QueryProcess NtQuery() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll == nullptr ? nullptr
                          : reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
                                ::GetProcAddress(ntdll, "NtQueryInformationProcess")));
}

// The id of the process that created this one, 0 when it cannot be told.
DWORD ParentId(QueryProcess query) {
  PROCESS_BASIC_INFORMATION info;
  ULONG n = 0;
  if (query == nullptr || query(::GetCurrentProcess(), ProcessBasicInformation, &info,
                                sizeof info, &n) != 0)
    return 0;
  return static_cast<DWORD>(info.InheritedFromUniqueProcessId);
}

std::wstring ImagePath(HANDLE process) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = static_cast<DWORD>(path.size());
    if (::QueryFullProcessImageNameW(process, 0, path.data(), &n)) {
      path.resize(n);
      return path;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() > 32768) return {};
    path.resize(path.size() * 2);
  }
}

// The processor an executable file is built for (IMAGE_FILE_MACHINE_...),
// 0 when it cannot be read.
WORD FileMachine(const std::wstring& path) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  unsigned char head[1024];
  DWORD n = 0;
  bool read = ::ReadFile(h, head, sizeof head, &n, nullptr);
  ::CloseHandle(h);
  if (!read || n < sizeof(IMAGE_DOS_HEADER)) return 0;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, head, sizeof dos);
  DWORD at = static_cast<DWORD>(dos.e_lfanew);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || at > n - 4 - sizeof(IMAGE_FILE_HEADER)) return 0;
  DWORD signature;
  std::memcpy(&signature, head + at, 4);
  if (signature != IMAGE_NT_SIGNATURE) return 0;
  IMAGE_FILE_HEADER file;
  std::memcpy(&file, head + at + 4, sizeof file);
  return file.Machine;
}

// The processor this program is built for, from its own image in memory.
WORD OwnMachine() {
  const auto* base = reinterpret_cast<const unsigned char*>(::GetModuleHandleW(nullptr));
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, base, sizeof dos);
  IMAGE_FILE_HEADER file;
  std::memcpy(&file, base + dos.e_lfanew + 4, sizeof file);
  return file.Machine;
}

// The creation time of a process, 0 when it cannot be told.
uint64_t CreationTime(HANDLE process) {
  FILETIME created, ended, kernel, user;
  if (!::GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0;
  return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The command line of another process: from the system where it tells
// (Windows 8.1 and later), else read from the process's parameters.
std::wstring CommandLineOf(HANDLE process, QueryProcess query) {
  constexpr ULONG kProcessCommandLineInformation = 60;
  std::vector<unsigned char> buffer(4096);
  ULONG n = 0;
  LONG status = query(process, kProcessCommandLineInformation, buffer.data(),
                      static_cast<ULONG>(buffer.size()), &n);
  if (status != 0 && n > buffer.size()) {
    buffer.resize(n);
    status = query(process, kProcessCommandLineInformation, buffer.data(), n, &n);
  }
  if (status == 0) {
    UNICODE_STRING line;
    std::memcpy(&line, buffer.data(), sizeof line);
    return std::wstring(line.Buffer, line.Length / sizeof(wchar_t));
  }
  PROCESS_BASIC_INFORMATION info;
  if (query(process, ProcessBasicInformation, &info, sizeof info, &n) != 0) return {};
  PEB peb;
  RTL_USER_PROCESS_PARAMETERS parameters;
  if (!::ReadProcessMemory(process, info.PebBaseAddress, &peb, sizeof peb, nullptr) ||
      !::ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters,
                           nullptr))
    return {};
  std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
  if (!::ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(),
                           parameters.CommandLine.Length, nullptr))
    return {};
  return line;
}

// The module of this process that holds `address`: its base, size and path.
bool OwnModuleAt(const void* address, uint64_t* base, uint64_t* size, std::wstring* path) {
  HMODULE module;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
    return false;
  wchar_t name[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(module, name, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(module);
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes, sizeof dos);
  IMAGE_NT_HEADERS nt;
  std::memcpy(&nt, bytes + dos.e_lfanew, sizeof nt);
  *base = reinterpret_cast<uint64_t>(module);
  *size = nt.OptionalHeader.SizeOfImage;
  path->assign(name, n);
  return true;
}

// The base of the module `path` of `size` bytes in another process, 0 when
// it has none.
uint64_t ModuleBaseIn(DWORD pid, const std::wstring& path, uint64_t size) {
  HANDLE snapshot = INVALID_HANDLE_VALUE;
  // A snapshot fails now and then while the process loads a module.
  for (int attempt = 0; attempt < 5 && snapshot == INVALID_HANDLE_VALUE; ++attempt) {
    snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snapshot == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_BAD_LENGTH) break;
  }
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  uint64_t base = 0;
  MODULEENTRY32W module;
  module.dwSize = sizeof module;
  for (bool more = ::Module32FirstW(snapshot, &module); more;
       more = ::Module32NextW(snapshot, &module)) {
    if (SameText(module.szExePath, path) && module.modBaseSize == size) {
      base = reinterpret_cast<uint64_t>(module.modBaseAddr);
      break;
    }
  }
  ::CloseHandle(snapshot);
  return base;
}

// Whether the parent has this process's module at `base`, as the system
// maps its own modules at one address in every process of a session: the
// module's headers there are those of ours, byte for byte.
bool SameModuleAt(HANDLE process, uint64_t base) {
  const auto* own = reinterpret_cast<const unsigned char*>(base);
  unsigned char theirs[1024];
  SIZE_T n = 0;
  return ::ReadProcessMemory(process, reinterpret_cast<const void*>(base), theirs,
                             sizeof theirs, &n) &&
         n == sizeof theirs && std::memcmp(own, theirs, sizeof theirs) == 0;
}

// One thread in the process at `start`; its exit code, or nothing when it
// could not run or did not end in time (*ended false then: its memory
// must stay).
std::optional<DWORD> RunThread(HANDLE process, uint64_t start, bool* ended) {
  *ended = true;
  HANDLE thread = ::CreateRemoteThread(
      process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(start), nullptr, 0, nullptr);
  if (thread == nullptr) return std::nullopt;
  std::optional<DWORD> code;
  DWORD exitCode;
  if (::WaitForSingleObject(thread, kThreadWait) != WAIT_OBJECT_0) {
    *ended = false;
  } else if (::GetExitCodeThread(thread, &exitCode)) {
    code = exitCode;
  }
  ::CloseHandle(thread);
  return code;
}

}  // namespace

bool CmdEndsWithProgram(std::wstring_view line, std::wstring_view program) {
  // cmd's own path, quoted or not, then its switches: the first /C, /R or
  // /K decides, and the command follows it.
  size_t i = 0;
  if (!line.empty() && line[0] == L'"') {
    size_t close = line.find(L'"', 1);
    i = close == std::wstring_view::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && line[i] != L' ' && line[i] != L'\t' && line[i] != L'/') ++i;
  }
  size_t command = std::wstring_view::npos;
  for (; i + 1 < line.size(); ++i) {
    if (line[i] != L'/') continue;
    wchar_t letter = Lower(line[i + 1]);
    if (letter == L'k') return false;
    if (letter == L'c' || letter == L'r') {
      command = i + 2;
      break;
    }
  }
  if (command == std::wstring_view::npos) return false;
  std::wstring_view rest = line.substr(command);
  // The command's first word: after blanks and cmd's other separators, an
  // opening quote of the whole command (cmd takes it off) and "@".
  size_t k = 0;
  auto skip = [&](std::wstring_view chars) {
    while (k < rest.size() && chars.find(rest[k]) != std::wstring_view::npos) ++k;
  };
  skip(L" \t;,=");
  if (k < rest.size() && rest[k] == L'"') {
    ++k;
    skip(L" \t;,=");
  }
  skip(L"@ \t");
  std::wstring_view word;
  if (k < rest.size() && rest[k] == L'"') {
    size_t close = rest.find(L'"', k + 1);
    word = rest.substr(k + 1, close == std::wstring_view::npos ? close : close - k - 1);
  } else {
    size_t end = rest.find_first_of(L" \t\"&|<>();,=", k);
    word = rest.substr(k, end == std::wstring_view::npos ? end : end - k);
  }
  return !word.empty() && SameText(Stem(word), program);
}

std::vector<unsigned char> CallStub(uint64_t function, uint64_t name, uint64_t value) {
  unsigned char code[64];
  size_t n = 0;
  auto put = [&](std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes) code[n++] = b;
  };
  auto word = [&](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) code[n++] = static_cast<unsigned char>(v >> (8 * i));
  };
#if defined(__x86_64__) || defined(_M_X64)
  // Entered as a function: the stack 8 off 16-byte alignment.  32 bytes of
  // home space for the callee and 8 to align it.
  put({0x48, 0x83, 0xEC, 0x28});  // sub rsp, 40
  put({0x48, 0xB9});              // mov rcx, name
  word(name, 8);
  put({0x48, 0xBA});  // mov rdx, value
  word(value, 8);
  put({0x48, 0xB8});  // mov rax, function
  word(function, 8);
  put({0xFF, 0xD0});              // call rax
  put({0x48, 0x83, 0xC4, 0x28});  // add rsp, 40
  put({0xC3});                    // ret (the BOOL in eax)
#elif defined(__i386__) || defined(_M_IX86)
  put({0x68});  // push value
  word(value, 4);
  put({0x68});  // push name
  word(name, 4);
  put({0xB8});  // mov eax, function
  word(function, 4);
  put({0xFF, 0xD0});        // call eax (stdcall: it takes its arguments off)
  put({0xC2, 0x04, 0x00});  // ret 4 (the thread's parameter)
#else
  (void)put;
  (void)word;
  (void)function;
  (void)name;
  (void)value;
#endif
  return std::vector<unsigned char>(code, code + n);
}

ParentShell::~ParentShell() {
  if (process_ != nullptr) ::CloseHandle(process_);
}

std::string ParentShell::Find() {
  QueryProcess query = NtQuery();
  DWORD pid = ParentId(query);
  if (pid == 0) return "the process that started the program cannot be told";
  // Looked at first with the right to ask about it alone; held open, so
  // that its id names no other process while the program opens it again.
  HANDLE look = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (look == nullptr) {
    return ::GetLastError() == ERROR_ACCESS_DENIED
               ? "the system refuses access to the process that started the program"
               : "the process that started the program has ended";
  }
  std::string why;
  std::wstring image = ImagePath(look);
  BOOL ownWow = FALSE, parentWow = FALSE;
  uint64_t created = CreationTime(look);
  if (created == 0 || created > CreationTime(::GetCurrentProcess())) {
    why = "the process that started the program has ended";
  } else if (!SameText(BaseName(image), L"cmd.exe")) {
    why = "the program was not started by cmd.exe" +
          (image.empty() ? std::string() : " but by " + Ascii(BaseName(image)));
  } else if (!::IsWow64Process(::GetCurrentProcess(), &ownWow) ||
             !::IsWow64Process(look, &parentWow) || ownWow != parentWow ||
             FileMachine(image) != OwnMachine()) {
    why = "this cmd.exe is built for another processor or bitness than the program";
  } else if (CallStub(0, 0, 0).empty()) {
    why = "the program cannot call into cmd.exe on this processor";
  }
  // Where SetEnvironmentVariableW lies in the parent: at the same offset in
  // the same module (kernel32.dll, or the module it forwards to) as here.
  // The module is the same file: the same path, the same size, and (when
  // found at the same address) the same headers.
  uint64_t ownBase = 0, size = 0;
  std::wstring module;
  const void* own = reinterpret_cast<const void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetEnvironmentVariableW"));
  if (why.empty() && (own == nullptr || !OwnModuleAt(own, &ownBase, &size, &module)))
    why = "the program cannot find SetEnvironmentVariableW";
  if (why.empty()) {
    process_ = ::OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                 PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ,
                             FALSE, pid);
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Where the system keeps to that, a look at the headers finds it; else
    // (a snapshot of the parent's modules costs tens of milliseconds) the
    // snapshot.
    uint64_t base = process_ == nullptr                ? 0
                    : SameModuleAt(process_, ownBase) ? ownBase
                                                      : ModuleBaseIn(pid, module, size);
    if (base == 0) {
      why = "access to cmd.exe is refused (by the system or by security software)";
    } else if (CmdEndsWithProgram(CommandLineOf(process_, query),
                                  Stem(std::wstring_view(path, n)))) {
      why = "cmd /c ends with the program, and its variables with it";
    } else {
      setVariable_ = base + (reinterpret_cast<uint64_t>(own) - ownBase);
    }
  }
  ::CloseHandle(look);
  if (!why.empty() && process_ != nullptr) {
    ::CloseHandle(process_);
    process_ = nullptr;
  }
  return why;
}

std::string ParentShell::Apply(const std::vector<ParentChange>& changes) {
  if (changes.empty()) return {};
  if (process_ == nullptr) return "cmd.exe was not found";
  // One block in the parent: a page (or more) of call stubs, two for each
  // change (the change, and its undo to the value this program received),
  // then the texts.  Stubs and texts never share a page: the stubs' pages
  // become execute-read, the texts' stay read-write.
  SYSTEM_INFO system;
  ::GetSystemInfo(&system);
  const size_t page = system.dwPageSize;
  constexpr size_t kStubBytes = 64;
  const size_t stubPages = (changes.size() * 2 * kStubBytes + page - 1) / page * page;
  std::vector<std::optional<std::wstring>> before;
  size_t textBytes = 0;
  for (const ParentChange& c : changes) {
    std::optional<std::wstring> old;
    DWORD n = ::GetEnvironmentVariableW(c.name.c_str(), nullptr, 0);
    if (n > 0) {
      std::wstring value(n, L'\0');
      n = ::GetEnvironmentVariableW(c.name.c_str(), value.data(), n);
      value.resize(n);
      old = std::move(value);
    }
    textBytes += (c.name.size() + 1 + (c.value ? c.value->size() + 1 : 0) +
                  (old ? old->size() + 1 : 0)) * sizeof(wchar_t);
    before.push_back(std::move(old));
  }
  const size_t total = stubPages + textBytes;
  auto* remote = static_cast<unsigned char*>(
      ::VirtualAllocEx(process_, nullptr, total, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (remote == nullptr) return "memory in cmd.exe cannot be had";
  const uint64_t at = reinterpret_cast<uint64_t>(remote);

  std::vector<unsigned char> local(total, 0);
  size_t text = stubPages;
  auto putText = [&](const std::wstring& s) {
    uint64_t address = at + text;
    std::memcpy(local.data() + text, s.c_str(), (s.size() + 1) * sizeof(wchar_t));
    text += (s.size() + 1) * sizeof(wchar_t);
    return address;
  };
  auto putStub = [&](size_t slot, uint64_t name, uint64_t value) {
    std::vector<unsigned char> stub = CallStub(setVariable_, name, value);
    std::memcpy(local.data() + slot * kStubBytes, stub.data(), stub.size());
    return at + slot * kStubBytes;
  };
  std::vector<uint64_t> doStubs, undoStubs;
  for (size_t i = 0; i < changes.size(); ++i) {
    uint64_t name = putText(changes[i].name);
    uint64_t value = changes[i].value ? putText(*changes[i].value) : 0;
    uint64_t old = before[i] ? putText(*before[i]) : 0;
    doStubs.push_back(putStub(2 * i, name, value));
    undoStubs.push_back(putStub(2 * i + 1, name, old));
  }
  DWORD oldProtection;
  bool ready = ::WriteProcessMemory(process_, remote, local.data(), total, nullptr) &&
               ::VirtualProtectEx(process_, remote, stubPages, PAGE_EXECUTE_READ,
                                  &oldProtection) &&
               ::FlushInstructionCache(process_, remote, stubPages);
  std::string why;
  bool ended = true;
  if (!ready) {
    why = "cmd.exe's memory cannot be written";
  } else {
    for (size_t i = 0; i < changes.size() && why.empty(); ++i) {
      std::optional<DWORD> done = RunThread(process_, doStubs[i], &ended);
      if (done && *done != 0) continue;
      why = !ended  ? "cmd.exe does not answer"
            : done  ? "cmd.exe refuses the variable " + Ascii(changes[i].name)
                    : "a thread cannot be started in cmd.exe (by the system or security software)";
      // Back to the values the program received, latest first.
      for (size_t k = i; ended && k-- > 0;) RunThread(process_, undoStubs[k], &ended);
    }
  }
  // A thread still running needs its code and texts: they stay.
  if (ended) ::VirtualFreeEx(process_, remote, 0, MEM_RELEASE);
  return why;
}

}  // namespace vesk
