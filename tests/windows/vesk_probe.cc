// A helper of the batch tests (tests/windows/direct_test.sh), run from
// batch files under wine:
//
//   vesk_probe run COMMAND LINE   runs the command line as its child and
//                                 ends with the child's exit code: a parent
//                                 of vesk.exe that is no cmd.exe
//   vesk_probe memory             prints the private bytes of the process
//                                 that started it (the cmd.exe of the
//                                 batch file), in KiB
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <string>

namespace {

using QueryProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

QueryProcess NtQuery() {
  return reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
}

// What follows the first `words` words of the command line.
std::wstring TailAfter(int words) {
  std::wstring line = ::GetCommandLineW();
  size_t i = 0;
  for (int w = 0; w < words; ++w) {
    while (i < line.size() && line[i] == L' ') ++i;
    bool quoted = false;
    while (i < line.size() && (quoted || line[i] != L' ')) {
      if (line[i] == L'"') quoted = !quoted;
      ++i;
    }
  }
  while (i < line.size() && line[i] == L' ') ++i;
  return line.substr(i);
}

int Run() {
  std::wstring command = TailAfter(2);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &si, &pi)) {
    std::fprintf(stderr, "vesk_probe: cannot run the command\n");
    return 254;
  }
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 254;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
  return static_cast<int>(code);
}

int Memory() {
  QueryProcess query = NtQuery();
  PROCESS_BASIC_INFORMATION info;
  ULONG n;
  if (query(::GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, &n) != 0)
    return 1;
  HANDLE parent = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                static_cast<DWORD>(info.InheritedFromUniqueProcessId));
  VM_COUNTERS counters;
  constexpr ULONG kProcessVmCounters = 3;
  if (parent == nullptr ||
      query(parent, kProcessVmCounters, &counters, sizeof counters, &n) != 0)
    return 1;
  std::printf("%llu\n", static_cast<unsigned long long>(counters.PagefileUsage / 1024));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "run") return Run();
  if (mode == "memory") return Memory();
  std::fprintf(stderr, "usage: vesk_probe run COMMAND LINE | vesk_probe memory\n");
  return 2;
}
