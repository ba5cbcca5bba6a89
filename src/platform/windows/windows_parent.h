// The cmd.exe that started the program, as its master environment: run
// straight from a batch line (`vesk X = 1`), the program sets its changes
// in that cmd.exe, as VESK on DOS rewrote COMMAND.COM's environment.
//
// A process cannot reach another's environment through any interface
// meant for it, and cmd.exe keeps its variables in its own process
// environment.  So each change is made by a thread that the program starts
// in the parent and that calls the parent's own SetEnvironmentVariableW:
// cmd is waiting for the program to end and touches nothing meanwhile, and
// its variables change exactly as its own `set` changes them.  Nothing is
// ever written into the parent's environment block or its PEB (cmd keeps
// pointers into them and fails on its next `set`).
//
// The parent is taken only when it is the cmd.exe it appears to be: its
// image is cmd.exe, it was created before this process (a process id is
// reused once its process has ended), it has this program's processor and
// bitness, and it goes on after the program (not a `cmd /c vesk ...`).  It
// is opened with the rights this needs and no others.
#ifndef VESK_PLATFORM_WINDOWS_WINDOWS_PARENT_H_
#define VESK_PLATFORM_WINDOWS_WINDOWS_PARENT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// One change to set in the parent: a value, or none to remove the name.
struct ParentChange {
  std::wstring name;
  std::optional<std::wstring> value;
};

class ParentShell {
 public:
  ParentShell() = default;
  ParentShell(const ParentShell&) = delete;
  ParentShell& operator=(const ParentShell&) = delete;
  ~ParentShell();

  // Finds the cmd.exe that started the program and checks that its
  // variables can be set.  "" when they can; otherwise why not, as words
  // that follow "the variables cannot be set in cmd.exe: ".
  std::string Find();

  // Sets the changes in order, after Find succeeded.  All or nothing: when
  // one cannot be made, those made before it are undone (to the values the
  // program received).  "" when done, else why not.
  std::string Apply(const std::vector<ParentChange>& changes);

 private:
  void* process_ = nullptr;        // the parent, opened for the changes
  uint64_t setVariable_ = 0;       // its SetEnvironmentVariableW
};

// Whether a cmd.exe started with `commandLine` runs `program` (the base
// name of an executable, without its extension) as the one command of
// "/c" (or "/r"), and so ends with it: then nothing that the program sets
// in it would outlive the program.  A cmd with "/k", with no command (the
// prompt) or running another command (a batch file) goes on.
bool CmdEndsWithProgram(std::wstring_view commandLine, std::wstring_view program);

// The machine code of a thread start routine that calls
// `function`(name, value) (a stdcall or x64 function of two pointers) and
// returns what it returns, for the processor the program is built for;
// empty on one that has none here.
std::vector<unsigned char> CallStub(uint64_t function, uint64_t name, uint64_t value);

}  // namespace vesk

#endif  // VESK_PLATFORM_WINDOWS_WINDOWS_PARENT_H_
