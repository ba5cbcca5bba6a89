// The pieces of the parent-environment writer that need no parent: which
// cmd command lines end with the program, and the call stub, run here in a
// thread of this process as it runs in cmd.exe.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/windows/windows_parent.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(WindowsParentTest, CmdEndsWithTheProgramOnlyWhenItIsTheCommandOfC) {
  struct Case {
    const wchar_t* line;
    bool ends;
  } cases[] = {
      {L"cmd /c vesk X = 1", true},
      {L"C:\\windows\\system32\\cmd.exe /C VESK.EXE X = 1", true},
      {L"\"C:\\windows\\system32\\cmd.exe\" /q/c \"vesk X = 1\"", true},
      {L"cmd /d /c \"\"C:\\Program Files\\vesk\\vesk.exe\" X = 1\"", true},
      {L"cmd /c @vesk X = 1 & echo", true},
      {L"cmd /r vesk X=1", true},
      {L"cmd /c vesk.cmd X = 1", true},  // vesk.cmd is the batch mode's affair
      // cmd goes on after the program: a batch file, /k, the prompt.
      {L"\"C:\\windows\\system32\\cmd.exe\" /c t6.cmd", false},
      {L"cmd /c call build.cmd", false},
      {L"cmd /c veskrun X = 1", false},
      {L"cmd /k vesk X = 1", false},
      {L"cmd.exe", false},
      {L"cmd /q", false},
      {L"cmd /c", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CmdEndsWithProgram(c.line, L"vesk"), c.ends) << std::wstring(c.line).size();
}

std::wstring recordedName;
std::wstring recordedValue = L"unset";

BOOL WINAPI Record(const wchar_t* name, const wchar_t* value) {
  recordedName = name;
  recordedValue = value == nullptr ? L"(none)" : value;
  return name[0] == L'Y' ? 7 : 0;
}

// Runs the stub in a thread of this process; its exit code.
DWORD RunStub(uint64_t function, const wchar_t* name, const wchar_t* value) {
  std::vector<unsigned char> stub =
      CallStub(function, reinterpret_cast<uint64_t>(name), reinterpret_cast<uint64_t>(value));
  EXPECT_FALSE(stub.empty());
  void* code = ::VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  std::memcpy(code, stub.data(), stub.size());
  DWORD old;
  ::VirtualProtect(code, 4096, PAGE_EXECUTE_READ, &old);
  ::FlushInstructionCache(::GetCurrentProcess(), code, 4096);
  HANDLE thread = ::CreateThread(nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(code),
                                 nullptr, 0, nullptr);
  ::WaitForSingleObject(thread, INFINITE);
  DWORD exitCode = 0;
  ::GetExitCodeThread(thread, &exitCode);
  ::CloseHandle(thread);
  ::VirtualFree(code, 0, MEM_RELEASE);
  return exitCode;
}

TEST(WindowsParentTest, TheStubCallsTheFunctionWithBothTextsAndEndsWithItsResult) {
  auto record = reinterpret_cast<uint64_t>(&Record);
  EXPECT_EQ(RunStub(record, L"YES", L"a value"), 7u);
  EXPECT_EQ(recordedName, L"YES");
  EXPECT_EQ(recordedValue, L"a value");
  EXPECT_EQ(RunStub(record, L"NO", nullptr), 0u);
  EXPECT_EQ(recordedValue, L"(none)");

  // The function it calls in cmd.exe, here in this process.
  auto set = reinterpret_cast<uint64_t>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetEnvironmentVariableW")));
  EXPECT_NE(RunStub(set, L"VESK_STUB_TEST", L"\u00e4 & \"x\""), 0u);
  wchar_t value[64];
  DWORD n = ::GetEnvironmentVariableW(L"VESK_STUB_TEST", value, 64);
  EXPECT_EQ(std::wstring(value, n), L"\u00e4 & \"x\"");
  EXPECT_NE(RunStub(set, L"VESK_STUB_TEST", nullptr), 0u);
  EXPECT_EQ(::GetEnvironmentVariableW(L"VESK_STUB_TEST", value, 64), 0u);
}

}  // namespace
}  // namespace vesk
