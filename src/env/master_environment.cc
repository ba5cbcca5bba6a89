// Finding and rewriting the master environment.
//
// The primary command interpreter is found by walking up the process chain
// from the program until a process names itself as its parent.  Its
// environment block is the one its PSP names, except under DOS 3.20 to 3.29
// (and when the PSP names none), where it is the memory block right after
// the interpreter's own; either way the block must belong to the
// interpreter.  A change is computed in full, checked for room and written
// in one piece, inside an update bracket that keeps other runs out between
// reading the block and writing it back; an assignment's removal and set
// share one bracket and one write.
#include "env/master_environment.h"

#include <initializer_list>
#include <vector>

#include "platform/env_block.h"
#include "platform/platform.h"
#include "values/text.h"

namespace vesk {

namespace {

// The interpreter may sit at most this many levels above the program.
constexpr int kMaxParentSteps = 8;

// Paragraphs a memory block of this many bytes occupies.
uint32_t Paragraphs(uint32_t bytes) { return (bytes + 15) / 16; }

// The room check: a change must leave room for `extra` bytes of a name and
// a value, beyond the bytes in use and four more.
bool Fits(uint32_t used, size_t extra, uint32_t size) {
  return static_cast<uint64_t>(used) + extra + 4 <= size;
}

}  // namespace

std::optional<uint16_t> FindShellProcess(Platform& platform) {
  uint16_t psp = platform.OwnPsp();
  for (int step = 0; step < kMaxParentSteps; ++step) {
    uint16_t parent = platform.ParentOf(psp);
    if (parent == psp) break;
    psp = parent;
  }
  // Segment 0 holds the interrupt vectors, never a process: a chain that
  // leads there is broken.
  if (psp == 0 || platform.ParentOf(psp) != psp) return std::nullopt;
  return psp;
}

uint32_t MasterEnvironmentSize(Platform& platform, uint16_t* segment) {
  std::optional<uint16_t> shell = FindShellProcess(platform);
  if (!shell) return 0;
  uint32_t env = platform.EnvironmentOf(*shell);
  DosVersion v = platform.Version();
  int version = v.major * 100 + v.minor;
  if (env == 0 || (version >= 320 && version <= 329)) {
    // These versions keep the interpreter's environment in the block right
    // after its own, whatever its PSP says.
    MemoryBlock own;
    if (!platform.BlockAt(*shell, &own)) return 0;
    env = *shell + Paragraphs(own.sizeBytes) + 1;
    if (env > 0xFFFF) return 0;
  }
  MemoryBlock block;
  if (!platform.BlockAt(static_cast<uint16_t>(env), &block) || block.owner != *shell) return 0;
  if (segment != nullptr) *segment = static_cast<uint16_t>(env);
  return block.sizeBytes > kMaxBlockSize ? kMaxBlockSize : block.sizeBytes;
}

uint32_t MasterEnvironmentUsed(Platform& platform) {
  uint16_t segment = 0;
  uint32_t size = MasterEnvironmentSize(platform, &segment);
  if (size == 0) return 0;
  std::string block;
  if (!platform.ReadBlock(segment, &block)) return 0;
  if (block.size() > size) block.resize(size);
  return BlockBytesInUse(block);
}

Assignment SplitAssignment(std::string_view text, CodePage cp) {
  size_t equals = text.find('=');
  // An entry ends at its first 0 byte, so a text holding one cannot be
  // stored whole: it would leave its tail in the block as a stray entry.
  if (equals == 0 || equals == std::string_view::npos ||
      text.find('=', equals + 1) != std::string_view::npos ||
      text.find('\0') != std::string_view::npos) {
    return Assignment{};
  }
  return Assignment{UpperCase(text.substr(0, equals), cp),
                    std::string(text.substr(equals + 1))};
}

namespace {

// An entry already in the block names the variable before its first "="
// (values such as LS_COLORS hold more); one without a name is malformed
// and names none.  Its name and value take the entry's bytes less the
// "=", since a change of case keeps the length.
size_t NameAndValueBytes(std::string_view entry) {
  size_t equals = entry.find('=');
  return equals == 0 || equals == std::string_view::npos ? 0 : entry.size() - 1;
}

// Whether the entry names the variable `name` (in upper case), without
// regard to case.  Only a name of the same length is compared.
bool EntryNames(std::string_view entry, std::string_view name, CodePage cp) {
  if (name.empty() || entry.size() <= name.size() || entry[name.size()] != '=' ||
      entry.substr(0, name.size()).find('=') != std::string_view::npos)
    return false;
  return UpperCase(entry.substr(0, name.size()), cp) == name;
}

void AppendEntry(std::string* block, const Assignment& a) {
  *block += a.name;
  *block += '=';
  *block += a.value;
  *block += '\0';
}

// The block with `wanted` set (or removed when its value is empty), or
// nullopt when the change does not fit.  Every room check is made before
// anything is built, so a refused change leaves no trace.
std::optional<std::string> Rewrite(std::string_view block, const Assignment& wanted,
                                   CodePage cp) {
  uint32_t size = static_cast<uint32_t>(block.size());
  uint32_t used = BlockBytesInUse(block);
  if (!Fits(used, wanted.name.size() + wanted.value.size(), size)) return std::nullopt;
  std::vector<std::string_view> entries = BlockEntries(block);
  for (std::string_view entry : entries) {
    if (!Fits(used, NameAndValueBytes(entry), size)) return std::nullopt;
  }
  std::string result;
  result.reserve(used + wanted.name.size() + wanted.value.size() + 2);
  bool replaced = false;
  for (std::string_view entry : entries) {
    if (EntryNames(entry, wanted.name, cp)) {
      replaced = true;
      if (!wanted.value.empty()) AppendEntry(&result, wanted);
    } else {
      result += entry;
      result += '\0';
    }
  }
  if (!replaced && !wanted.value.empty()) AppendEntry(&result, wanted);
  // The closing 0 byte; an empty block still has two.
  result += '\0';
  if (result.size() == 1) result += '\0';
  return result;
}

// Applies the texts one after the other, as that many SetMasterVariable
// calls would, stopping at the first that fails; but the block is read and
// written once, inside one update bracket, so that no other run sees the
// block between the steps.  The status is the first failure's; the steps
// before it stand.
SetStatus UpdateMasterVariables(Platform& platform, std::initializer_list<std::string_view> texts) {
  uint16_t segment = 0;
  uint32_t size = MasterEnvironmentSize(platform, &segment);
  if (size == 0) return kSetNoRoom;
  CodePage cp = platform.SystemCodePage();
  if (SplitAssignment(*texts.begin(), cp).name.empty()) return kSetSyntaxError;
  if (!platform.BeginBlockUpdate(segment))
    return platform.BlockBusy(segment) ? kSetBusy : kSetNoRoom;
  // Read inside the bracket: another run may have changed the block since.
  std::string block;
  if (!platform.ReadBlock(segment, &block)) {
    platform.EndBlockUpdate(segment);
    return kSetNoRoom;
  }
  if (block.size() > size) block.resize(size);
  SetStatus status = kSetDone;
  std::optional<std::string> contents;  // the new start of the block
  for (std::string_view text : texts) {
    Assignment wanted = SplitAssignment(text, cp);
    if (wanted.name.empty()) {
      status = kSetSyntaxError;
      break;
    }
    std::optional<std::string> rewritten = Rewrite(block, wanted, cp);
    if (!rewritten) {
      status = kSetNoRoom;
      break;
    }
    // The next step sees the block as this one leaves it: the new contents,
    // then the old bytes behind them.
    block.replace(0, rewritten->size(), *rewritten);
    contents = std::move(rewritten);
  }
  if (contents && !platform.WriteBlock(segment, *contents)) status = kSetNoRoom;
  platform.EndBlockUpdate(segment);
  return status;
}

}  // namespace

SetStatus SetMasterVariable(Platform& platform, std::string_view text) {
  return UpdateMasterVariables(platform, {text});
}

SetStatus ReplaceMasterVariable(Platform& platform, std::string_view name,
                                std::string_view value) {
  std::string removal(name);
  removal += '=';
  std::string setting = removal;
  setting.append(value);
  return UpdateMasterVariables(platform, {removal, setting});
}

}  // namespace vesk
