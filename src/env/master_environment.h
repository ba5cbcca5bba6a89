// The master environment: the environment block of the primary command
// interpreter, found through the process chain and rewritten in place.
// Entries are "NAME=value" texts each closed by a 0 byte, one more 0 byte
// after the last.
#ifndef VESK_ENV_MASTER_ENVIRONMENT_H_
#define VESK_ENV_MASTER_ENVIRONMENT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace vesk {

class Platform;

// Results of SetMasterVariable.
enum SetStatus : int {
  kSetDone = 0,
  kSetSyntaxError = 1,  // not a valid "NAME=value"
  kSetNoRoom = 2,       // no room, or no master environment found
  // A host's addition: the block stayed locked by other runs for longer
  // than a run waits (a block file shared between processes).
  kSetBusy = 3,
};

// PSP segment of the primary command interpreter (the first process up the
// chain, at most 8 levels above the program, that is its own parent).
std::optional<uint16_t> FindShellProcess(Platform& platform);

// Size of the master environment block in bytes, 0 when it cannot be
// found; *segment (when given) receives its location.
uint32_t MasterEnvironmentSize(Platform& platform, uint16_t* segment = nullptr);

// Bytes in use including both closing zeros; 0 when there is no block.
uint32_t MasterEnvironmentUsed(Platform& platform);

// (name upper-cased, value) of "NAME=value"; both empty unless the text
// holds exactly one "=" and it is not the first character, and no 0 byte
// (which would end the entry early).  Names match case-insensitively
// through this upper-casing, in the code page's rules.
struct Assignment {
  std::string name;
  std::string value;
};
Assignment SplitAssignment(std::string_view text, CodePage cp);

// Sets ("NAME=value") or removes ("NAME=") a variable; all or nothing.
// An entry of the block names the variable before its first "=", so one
// whose value holds "=" is matched, replaced and removed like any other.
SetStatus SetMasterVariable(Platform& platform, std::string_view text);

// Removes the variable `name` and, when `value` is not empty, sets it
// again, so that it ends up as the last entry: the statuses of
// SetMasterVariable(name + "=") and then, when that was done,
// SetMasterVariable(name + "=" + value), but made as one change of the
// block, which no other run sees half done.  When the removal is done and
// the set refused, the removal stands.
SetStatus ReplaceMasterVariable(Platform& platform, std::string_view name,
                                std::string_view value);

}  // namespace vesk

#endif  // VESK_ENV_MASTER_ENVIRONMENT_H_
