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
  if (const EntryList* list = platform.ListedBlock(segment)) return list->used();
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

// What one walk over a block's entries finds for a change of one variable.
// An entry names the variable before its first "=" (values such as
// LS_COLORS hold more); one without a name is malformed, names none, and
// needs no room of its own.
struct Walk {
  uint32_t used = 0;           // bytes in use
  size_t longest = 0;          // name and value bytes of the longest variable
  size_t kept = 0;             // the same, of the variables other than the changed one
  std::vector<size_t> named;   // entries of the variable
};

// Every entry looked at: the general walk.
Walk WalkEveryEntry(const EntryList& list, std::string_view name, CodePage cp) {
  Walk w;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string_view entry = list[i];
    bool ofName = EntryNames(entry, name, cp);
    if (ofName) w.named.push_back(i);
    // Only an entry longer than the longest so far can be the longest.
    if (entry.size() - 1 > w.kept || (ofName && entry.size() - 1 > w.longest)) {
      size_t equals = entry.find('=');
      if (equals != 0 && equals != std::string_view::npos) {
        w.longest = std::max(w.longest, entry.size() - 1);
        if (!ofName) w.kept = entry.size() - 1;
      }
    }
  }
  w.used = list.used();
  return w;
}

// The walk at the cost of a search of the entries' first bytes, where the
// list knows its longest entry and that entry is a variable other than
// the changed one: then it is the longest both with and without the
// changed variable.  An entry can name the variable only when its first
// byte upper-cases to the name's first byte.
Walk WalkEntries(const EntryList& list, std::string_view name, CodePage cp) {
  if (list.size() == 0 || name.empty()) return WalkEveryEntry(list, name, cp);
  std::string_view longest = list[list.LongestAt()];
  size_t equals = longest.find('=');
  if (equals == 0 || equals == std::string_view::npos || EntryNames(longest, name, cp))
    return WalkEveryEntry(list, name, cp);
  Walk w;
  char firsts[2];
  int n = BytesUpperCasingTo(name[0], cp, firsts);
  list.FindStartingWith(std::string_view(firsts, static_cast<size_t>(n)), &w.named);
  std::erase_if(w.named, [&](size_t i) { return !EntryNames(list[i], name, cp); });
  w.longest = w.kept = longest.size() - 1;
  w.used = list.used();
  return w;
}

// The room checks of a change: its name and value, and every variable the
// block will hold, must each fit the free room.  Made before anything
// changes, so that a refused change leaves no trace.
// The check counts the variable once; when it is set in several entries,
// the block must hold them all as well.
bool ChangeFits(const EntryList& list, const Walk& w, const Assignment& wanted, uint32_t size) {
  if (!Fits(w.used, wanted.name.size() + wanted.value.size(), size) ||
      (w.longest > 0 && !Fits(w.used, w.longest, size)))
    return false;
  if (wanted.value.empty() || w.named.size() < 2) return true;
  uint64_t used = w.used;
  for (size_t i : w.named)
    used = used - list[i].size() + wanted.name.size() + 1 + wanted.value.size();
  return used <= size;
}

// Sets `wanted` in every entry of its variable, or after the last entry
// when none names it; removes them all when its value is empty.
void Change(EntryList* list, const Walk& w, const Assignment& wanted) {
  if (wanted.value.empty()) {
    for (size_t k = w.named.size(); k-- > 0;) list->Remove(w.named[k]);
    list->Rewritten();
    return;
  }
  std::string entry = wanted.name + "=" + wanted.value;
  for (size_t i : w.named) list->Replace(i, entry);
  if (w.named.empty()) list->Append(entry);
}

// The walk of a list right after the removal of the variable of `before`:
// no entry names it any more.
Walk WalkAfterRemoval(const EntryList& list, const Walk& before) {
  Walk w;
  w.used = list.used();
  w.longest = w.kept = before.kept;
  return w;
}

// Applies the texts one after the other, as that many SetMasterVariable
// calls would, stopping at the first that fails; but the block is read and
// written once, inside one update bracket, so that no other run sees the
// block between the steps.  The status is the first failure's; the steps
// before it stand.  A block the host keeps as entries is changed in place.
SetStatus UpdateMasterVariables(Platform& platform, std::initializer_list<std::string_view> texts) {
  uint16_t segment = 0;
  uint32_t size = MasterEnvironmentSize(platform, &segment);
  if (size == 0) return kSetNoRoom;
  CodePage cp = platform.SystemCodePage();
  if (SplitAssignment(*texts.begin(), cp).name.empty()) return kSetSyntaxError;
  if (!platform.BeginBlockUpdate(segment))
    return platform.BlockBusy(segment) ? kSetBusy : kSetNoRoom;
  // Read inside the bracket: another run may have changed the block since.
  EntryList* list = platform.ListedBlock(segment);
  std::string block;
  EntryList read;
  if (list == nullptr) {
    if (!platform.ReadBlock(segment, &block)) {
      platform.EndBlockUpdate(segment);
      return kSetNoRoom;
    }
    if (block.size() > size) block.resize(size);
    read = EntryList(block);
    list = &read;
  }
  SetStatus status = kSetDone;
  bool changed = false;
  std::string removedName;  // the variable the last step removed
  Walk walk;
  for (std::string_view text : texts) {
    Assignment wanted = SplitAssignment(text, cp);
    if (wanted.name.empty()) {
      status = kSetSyntaxError;
      break;
    }
    // A set after the removal of its own variable (a replacement) knows
    // the list from that removal.
    if (changed && wanted.name == removedName)
      walk = WalkAfterRemoval(*list, walk);
    else
      walk = WalkEntries(*list, wanted.name, cp);
    if (!ChangeFits(*list, walk, wanted, size)) {
      status = kSetNoRoom;
      break;
    }
    Change(list, walk, wanted);
    changed = true;
    removedName = wanted.value.empty() ? wanted.name : std::string();
  }
  if (changed && list == &read && !platform.WriteBlock(segment, read.Bytes()))
    status = kSetNoRoom;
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
