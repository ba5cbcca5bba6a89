// The shell integration's in-memory block and the commands that carry its
// changes back (and the lines that carry them into cmd.exe).  The commands
// are evaluated by the shell, so they name only valid shell names and carry
// every value in single quotes, where no byte but the quote itself means
// anything.  The shell also needs to tell a complete output from a cut one:
// hence no line feed inside a command, so that the closing marker line
// cannot be forged by a value.
#include "platform/shell_environment.h"

#include <algorithm>
#include <cstring>

#include "platform/env_block.h"
#include "platform/platform.h"
#include "platform/visible_bytes.h"

namespace vesk {

namespace {

constexpr uint32_t kDefaultFree = 4096;
// Room kept beyond the longest variable: a block refuses every change
// while its free room is smaller than one of its variables.
constexpr uint32_t kRoomBeyondLongest = 512;

// A value in single quotes, where no byte but the quote itself means
// anything to the shell.  A quote is written as '\'' and a line feed as
// kShellLineFeed, so that the command stays on one line.
std::string SingleQuoted(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'') out += "'\\''";
    else if (c == '\n') out += kShellLineFeed;
    else out += c;
  }
  out += '\'';
  return out;
}

// The entries with a name, as name, value and place, sorted by name; of
// several entries of one name the first comes first.  (An environment
// rarely has two entries of a name, so the place decides seldom.)
struct Named {
  std::string_view name;
  std::string_view value;
  size_t index;
};

std::vector<Named> SortedByName(const std::vector<std::string_view>& entries) {
  std::vector<Named> named;
  named.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string_view e = entries[i];
    size_t eq = e.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    named.push_back({e.substr(0, eq), e.substr(eq + 1), i});
  }
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return a.name < b.name || (a.name == b.name && a.index < b.index);
  });
  return named;
}

}  // namespace

bool IsShellName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name)
    if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
          (c >= '0' && c <= '9')))
      return false;
  return true;
}

std::string NotAShellNameWarning(std::string_view name) {
  return "vesk: warning: \"" + VisibleBytes(name) +
         "\" is not a valid shell name: not applied\n";
}

std::vector<VariableChange> VariableChanges(const std::vector<std::string_view>& before,
                                            const std::vector<std::string_view>& after) {
  // One walk over both sorted lists marks the entries that make a change:
  // in `after` the first entry of each name that is new or has another
  // value, in `before` the first entry of each name that is gone.
  std::vector<Named> old = SortedByName(before);
  std::vector<Named> now = SortedByName(after);
  std::vector<char> set(after.size(), 0);
  std::vector<char> removed(before.size(), 0);
  size_t i = 0, j = 0;
  while (i < old.size() || j < now.size()) {
    if (j == now.size() || (i < old.size() && old[i].name < now[j].name)) {
      removed[old[i].index] = 1;
    } else if (i == old.size() || now[j].name < old[i].name) {
      set[now[j].index] = 1;
    } else if (old[i].value != now[j].value) {
      set[now[j].index] = 1;
    }
    // Past every entry of the name just looked at, in both lists.
    std::string_view name = j < now.size() && (i == old.size() || now[j].name <= old[i].name)
                                ? now[j].name
                                : old[i].name;
    while (i < old.size() && old[i].name == name) ++i;
    while (j < now.size() && now[j].name == name) ++j;
  }
  std::vector<VariableChange> changes;
  for (size_t k = 0; k < after.size(); ++k) {
    if (!set[k]) continue;
    std::string_view e = after[k];
    size_t eq = e.find('=');
    changes.push_back({e.substr(0, eq), e.substr(eq + 1), false});
  }
  for (size_t k = 0; k < before.size(); ++k) {
    if (removed[k]) changes.push_back({before[k].substr(0, before[k].find('=')), {}, true});
  }
  return changes;
}

namespace {

// Entries compared at a time while two lists agree: a long compare runs
// many bytes a step, and short ones find the first difference within it.
constexpr size_t kCompareSteps[] = {4096, 256, 16};
// Past this many changed names, the general comparison is as cheap.
constexpr size_t kFewNames = 32;

// Length of the common start of a and b.
size_t CommonStart(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (size_t step : kCompareSteps)
    while (i + step <= n && std::memcmp(a.data() + i, b.data() + i, step) == 0) i += step;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The entry of `list` at `at`, and in *next where the one after it begins.
std::string_view EntryAt(std::string_view list, size_t at, size_t* next) {
  size_t zero = list.find('\0', at);
  if (zero == std::string_view::npos) zero = list.size();
  *next = zero + 1;
  return list.substr(at, zero - at);
}

// The variable an entry names; empty for an entry without a name.
std::string_view NameOf(std::string_view entry) {
  size_t eq = entry.find('=');
  return eq == std::string_view::npos ? std::string_view() : entry.substr(0, eq);
}

bool Names(std::string_view entry, std::string_view name) {
  return entry.size() > name.size() && entry[name.size()] == '=' &&
         entry.compare(0, name.size(), name) == 0;
}

}  // namespace

std::vector<VariableChange> ListChanges(std::string_view before, std::string_view after) {
  auto general = [&] { return VariableChanges(BlockEntries(before), BlockEntries(after)); };
  // Pairs the entries that stand unchanged in both lists, in order: while
  // the lists agree, whole entries pair off; an entry of `before` that
  // differs is passed over.  What `after` holds beyond the last pair is
  // its tail.  Every change is of a name of an unpaired entry.
  std::vector<size_t> unpaired;     // entries of `before`, by offset
  std::vector<std::string_view> names;  // of the unpaired entries, each once
  auto note = [&](std::string_view entry) {
    std::string_view name = NameOf(entry);
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  };
  size_t i = 0, j = 0, next = 0;
  while (i < before.size() && j < after.size()) {
    size_t same = CommonStart(before.substr(i), after.substr(j));
    size_t zero = before.substr(i, same).rfind('\0');
    if (zero != std::string_view::npos) {
      i += zero + 1;
      j += zero + 1;
      continue;
    }
    unpaired.push_back(i);
    note(EntryAt(before, i, &next));
    i = next;
    if (names.size() > kFewNames) return general();
  }
  for (; i < before.size(); i = next) {
    unpaired.push_back(i);
    note(EntryAt(before, i, &next));
  }
  size_t tail = j;
  for (; j < after.size(); j = next) note(EntryAt(after, j, &next));
  if (names.empty()) return {};
  if (names.size() > kFewNames) return general();

  // A changed name that a paired entry names too has several entries, and
  // which one comes first decides: the general comparison knows.  Else
  // every entry of such a name is unpaired in `before` or in the tail.
  std::vector<std::string_view> first(names.size());  // of `before`, per name
  size_t u = 0;
  for (i = 0; i < before.size(); i = next) {
    std::string_view entry = EntryAt(before, i, &next);
    bool isUnpaired = u < unpaired.size() && unpaired[u] == i;
    if (isUnpaired) ++u;
    for (size_t n = 0; n < names.size(); ++n) {
      if (!Names(entry, names[n])) continue;
      if (!isUnpaired) return general();
      if (first[n].empty()) first[n] = entry;
    }
  }
  std::vector<VariableChange> changes;
  std::vector<char> inAfter(names.size(), 0);
  for (j = tail; j < after.size(); j = next) {
    std::string_view entry = EntryAt(after, j, &next);
    std::string_view name = NameOf(entry);
    if (name.empty()) continue;
    size_t n = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    if (inAfter[n]) continue;
    inAfter[n] = 1;
    std::string_view value = entry.substr(name.size() + 1);
    if (first[n].empty() || first[n].substr(name.size() + 1) != value)
      changes.push_back({name, value, false});
  }
  for (size_t p : unpaired) {
    std::string_view name = NameOf(EntryAt(before, p, &next));
    if (name.empty()) continue;
    size_t n = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    if (inAfter[n] || first[n].data() != before.data() + p) continue;
    changes.push_back({name, {}, true});
  }
  return changes;
}

std::string ShellChanges(const std::vector<std::string_view>& before,
                         const std::vector<std::string_view>& after,
                         std::string* warnings) {
  return ShellCommands(VariableChanges(before, after), warnings);
}

std::string ShellCommands(const std::vector<VariableChange>& changes, std::string* warnings) {
  std::string commands;
  for (const VariableChange& c : changes) {
    if (!IsShellName(c.name)) {
      *warnings += NotAShellNameWarning(c.name);
    } else if (c.removed) {
      commands += "\\unset -v " + std::string(c.name) + "\n";
    } else {
      commands += "\\export " + std::string(c.name) + "=" + SingleQuoted(c.value) + "\n";
    }
  }
  return commands;
}

bool BatchCanHold(std::string_view value, bool delayed) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
         !(delayed && value.find('!') != std::string_view::npos);
}

bool IsBatchName(std::string_view name, bool delayed) {
  if (name.empty()) return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '%' || c == '=' || (delayed && c == '!')) return false;
  }
  return true;
}

std::string BatchChanges(const std::vector<std::string_view>& before,
                         const std::vector<std::string_view>& after, bool delayed,
                         std::string* warnings) {
  std::string lines;
  for (const VariableChange& c : VariableChanges(before, after)) {
    if (!IsBatchName(c.name, delayed)) {
      *warnings += "vesk: warning: \"" + VisibleBytes(c.name) +
                   "\" is not a name cmd can set: not applied\n";
    } else if (!BatchCanHold(c.value, delayed)) {
      *warnings += "vesk: warning: the value of \"" + VisibleBytes(c.name) +
                   "\" cannot be held by cmd: not applied\n";
    } else {
      lines += std::string(c.name) + "=" + std::string(c.value) + "\r\n";
    }
  }
  return lines;
}

bool ShellEnvironment::Start(const std::vector<std::string_view>& environment,
                             uint32_t givenSize, std::string* problem) {
  std::vector<std::string_view> kept;
  kept.reserve(environment.size());
  size_t longest = 0;
  for (std::string_view e : environment) {
    if (e.empty() || e.compare(0, 5, "VESK_") == 0) continue;
    kept.push_back(e);
    longest = std::max(longest, e.size());
  }
  uint32_t used = EntriesBytes(kept);
  uint32_t size = givenSize;
  if (size == 0) {
    uint64_t free = std::max<uint64_t>(kDefaultFree, longest + kRoomBeyondLongest);
    size = static_cast<uint32_t>(std::min<uint64_t>(kMaxBlockSize, used + free));
  }
  if (!BuildBlock(kept, size, &block_)) {
    *problem = "vesk: the exported variables take " + std::to_string(used) +
               " bytes, more than " +
               (givenSize != 0 ? "the environment size of " + std::to_string(size) +
                                     " bytes set by VESK_ENVSIZE"
                               : "an environment block can hold (" +
                                     std::to_string(kMaxBlockSize) + " bytes)") +
               ": nothing was run\n";
    return false;
  }
  original_.clear();
  written_ = false;
  startLength_ = used - 1;  // less the zero that closes the list
  return true;
}

std::string_view ShellEnvironment::Original() const {
  return written_ ? std::string_view(original_)
                  : std::string_view(block_).substr(0, startLength_);
}

std::vector<std::string_view> ShellEnvironment::original() const {
  return BlockEntries(Original());
}

bool ShellEnvironment::Write(std::string_view bytes) {
  if (bytes.size() > block_.size()) return false;
  if (!written_) {
    original_.assign(block_, 0, startLength_);
    written_ = true;
  }
  block_.replace(0, bytes.size(), bytes);
  return true;
}

std::vector<VariableChange> ShellEnvironment::Changes(std::string_view block) const {
  return ListChanges(Original(), BlockListBytes(block));
}

std::string ShellEnvironment::Commands(std::string* warnings) const {
  std::string commands = ShellCommands(Changes(), warnings);
  commands += kShellDoneMarker;
  return commands;
}

}  // namespace vesk
