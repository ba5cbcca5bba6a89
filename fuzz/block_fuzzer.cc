// The master environment block: SetMasterVariable on the fake platform,
// once on a block of bytes and once on the same block lent as a list of
// entries, as the shell integration lends its block; both must agree.
//
// Input: the block's bytes up to the first byte 0x1E, one byte of extra
// room (x 4), then "NAME=value" texts separated by line feeds, applied in
// turn.  After every call: the block keeps its size; a refused call leaves
// it byte for byte as it was; a done set leaves the entry "NAME=value" and
// no other value of NAME; a done removal leaves no entry of NAME.  Entries
// with a second "=" and texts holding a 0 byte (in the value or the name)
// are left out of the last two checks: those rules are the block format's
// own and change with it.
#include "env/master_environment.h"
#include "fuzz/fuzz_support.h"
#include "platform/env_block.h"
#include "values/text.h"

using namespace vesk;

namespace {

// The entries of the block in front of its first double zero, as the
// block's readers take them (a leading lone zero is an empty entry).
std::vector<std::string_view> EntriesOf(std::string_view block) {
  std::vector<std::string_view> entries;
  size_t end = block.find(std::string_view("\0\0", 2));
  if (end == std::string_view::npos) return entries;
  std::string_view rest = block.substr(0, end + 1);
  while (!rest.empty()) entries.push_back(fuzz::TakeUntil(&rest, '\0'));
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  std::string_view initial = fuzz::TakeUntil(&rest, '\x1e');
  uint32_t room = 0;
  if (!rest.empty()) {
    room = static_cast<uint8_t>(rest[0]) * 4u;
    rest.remove_prefix(1);
  }
  FakePlatform p;
  p.SetMasterEnvironment(initial, static_cast<uint32_t>(initial.size()) + room);
  const size_t blockSize = p.MasterBytes().size();
  FakePlatform listed;
  listed.listBlocks = true;
  listed.SetMasterEnvironment(initial, static_cast<uint32_t>(initial.size()) + room);

  int steps = 0;
  while (!rest.empty() && steps++ < 64) {
    std::string_view text = fuzz::TakeUntil(&rest, '\n');
    std::string before = p.MasterBytes();
    SetStatus status = SetMasterVariable(p, text);
    std::string after = p.MasterBytes();
    fuzz::Expect(SetMasterVariable(listed, text) == status, "a lent list gets the same status");
    fuzz::Expect(MasterEnvironmentUsed(listed) == MasterEnvironmentUsed(p),
                 "a lent list has the same bytes in use");
    fuzz::Expect(BlockEntries(listed.MasterBytes()) == BlockEntries(after),
                 "a lent list holds the same entries");
    fuzz::Expect(status == kSetDone || status == kSetSyntaxError || status == kSetNoRoom,
                 "a known status");
    fuzz::Expect(after.size() == blockSize, "the block keeps its size");
    fuzz::Expect(p.openLocks == 0, "every update is ended");
    // An unclosed block counts as two bytes over its size: full.
    uint32_t used = MasterEnvironmentUsed(p);
    fuzz::Expect(used <= blockSize || used == blockSize + 2, "the used part lies in the block");
    if (used > blockSize) fuzz::Expect(status != kSetDone, "an unclosed block takes nothing");
    if (status != kSetDone) {
      fuzz::Expect(after == before, "a refused change leaves no trace");
      continue;
    }
    Assignment wanted = SplitAssignment(text, p.SystemCodePage());
    fuzz::Expect(!wanted.name.empty(), "only a valid text is done");
    if (text.find('\0') != std::string_view::npos) continue;
    bool found = false;
    for (std::string_view entry : EntriesOf(after)) {
      size_t equals = entry.find('=');
      if (equals == std::string_view::npos || entry.find('=', equals + 1) != std::string_view::npos)
        continue;
      if (UpperCase(entry.substr(0, equals), p.SystemCodePage()) != wanted.name) continue;
      fuzz::Expect(!wanted.value.empty(), "a removed variable is gone");
      fuzz::Expect(entry.substr(equals + 1) == wanted.value, "a set variable has its value only");
      found = true;
    }
    if (!wanted.value.empty()) fuzz::Expect(found, "a set variable is there");
  }
  return 0;
}
