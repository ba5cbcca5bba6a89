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

#include <algorithm>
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

// What one walk over a block's entries finds for a change of one variable.
// An entry names the variable before its first "=" (values such as
// LS_COLORS hold more); one without a name is malformed, names none, and
// needs no room of its own.
struct Walk {
  uint32_t used = 0;     // bytes in use
  size_t longest = 0;    // name and value bytes of the longest variable
  size_t kept = 0;       // the same, of the variables other than the changed one
  size_t end = 0;        // where the entries end: the list's closing zero
  bool closed = true;    // the last entry has its zero byte
  std::vector<std::pair<size_t, size_t>> named;  // entries of the variable, zeros included
};

Walk WalkEntries(std::string_view block, std::string_view name, CodePage cp) {
  Walk w;
  size_t size = block.size();
  size_t i = 0;
  while (i < size && block[i] != '\0') {
    size_t zero = block.find('\0', i);
    if (zero == std::string_view::npos) {
      zero = size;
      w.closed = false;
    }
    std::string_view entry = block.substr(i, zero - i);
    bool ofName = EntryNames(entry, name, cp);
    if (ofName) w.named.push_back({i, std::min(zero + 1, size)});
    // Only an entry longer than the longest so far can be the longest.
    if (entry.size() - 1 > w.kept || (ofName && entry.size() - 1 > w.longest)) {
      size_t equals = entry.find('=');
      if (equals != 0 && equals != std::string_view::npos) {
        w.longest = std::max(w.longest, entry.size() - 1);
        if (!ofName) w.kept = entry.size() - 1;
      }
    }
    i = zero + 1;
  }
  w.end = std::min(i, size);
  // The walk stops at the zero after the last entry's, the pair that ends
  // the list; a block that starts with a zero may hold a pair further on.
  w.used = i == 0 ? BlockBytesInUse(block)
                  : i < size ? static_cast<uint32_t>(i + 1) : static_cast<uint32_t>(size + 2);
  return w;
}

// The block with `wanted` set (or removed when its value is empty), or
// nullopt when the change does not fit.  Every room check is made before
// anything is built, so a refused change leaves no trace.  The new block
// is copied from the old one in spans around the variable's entries.
std::optional<std::string> Rewrite(std::string_view block, const Walk& w,
                                   const Assignment& wanted) {
  uint32_t size = static_cast<uint32_t>(block.size());
  if (!Fits(w.used, wanted.name.size() + wanted.value.size(), size) ||
      (w.longest > 0 && !Fits(w.used, w.longest, size)))
    return std::nullopt;
  std::string result;
  result.reserve(w.used + wanted.name.size() + wanted.value.size() + 2);
  size_t from = 0;
  for (auto [begin, end] : w.named) {
    result.append(block.substr(from, begin - from));
    if (!wanted.value.empty()) AppendEntry(&result, wanted);
    from = end;
  }
  result.append(block.substr(from, w.end - from));
  if (!w.closed && from < w.end) result += '\0';
  if (w.named.empty() && !wanted.value.empty()) AppendEntry(&result, wanted);
  // The closing 0 byte; an empty block still has two.
  result += '\0';
  if (result.size() == 1) result += '\0';
  return result;
}

// The walk of a block whose start is `removed`, the rewrite that removed
// the variable of `before`: no entry names it any more.
Walk WalkAfterRemoval(const std::string& removed, const Walk& before) {
  Walk w;
  w.used = static_cast<uint32_t>(removed.size());
  w.longest = w.kept = before.kept;
  w.end = removed.size() == 2 ? 0 : removed.size() - 1;
  return w;
}

// Rewrite's result for a set right after the removal of its variable:
// the entries of `contents`, the removal's result, and the new one, built
// in place.  False, leaving `contents` alone, when it does not fit.
bool AppendAfterRemoval(std::string* contents, const Walk& w, uint32_t size,
                        const Assignment& wanted) {
  if (!Fits(w.used, wanted.name.size() + wanted.value.size(), size) ||
      (w.longest > 0 && !Fits(w.used, w.longest, size)))
    return false;
  if (wanted.value.empty()) return true;
  contents->resize(w.end);
  AppendEntry(contents, wanted);
  *contents += '\0';
  return true;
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
  std::string removedName;              // the variable the last step removed
  Walk walk;
  for (std::string_view text : texts) {
    Assignment wanted = SplitAssignment(text, cp);
    if (wanted.name.empty()) {
      status = kSetSyntaxError;
      break;
    }
    // A set after the removal of its own variable (a replacement) knows
    // the block from that removal, and adds to its result.
    if (contents && wanted.name == removedName) {
      if (!AppendAfterRemoval(&*contents, walk, static_cast<uint32_t>(block.size()), wanted)) {
        status = kSetNoRoom;
        break;
      }
    } else {
      // This step sees the block as the last one left it: the new
      // contents, then the old bytes behind them.
      if (contents) block.replace(0, contents->size(), *contents);
      walk = WalkEntries(block, wanted.name, cp);
      std::optional<std::string> rewritten = Rewrite(block, walk, wanted);
      if (!rewritten) {
        status = kSetNoRoom;
        break;
      }
      contents = std::move(rewritten);
    }
    if (wanted.value.empty()) walk = WalkAfterRemoval(*contents, walk);
    removedName = wanted.value.empty() ? wanted.name : std::string();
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
