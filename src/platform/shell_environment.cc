// The shell integration's in-memory block and the commands that carry its
// changes back (and the lines that carry them into cmd.exe).  The commands
// are evaluated by the shell, so they name only valid shell names and carry
// every value in single quotes, where no byte but the quote itself means
// anything.  The shell also needs to tell a complete output from a cut one:
// hence no line feed inside a command, so that the closing marker line
// cannot be forged by a value.
#include "platform/shell_environment.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "platform/env_block.h"
#include "platform/platform.h"
#include "platform/text_lengths.h"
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

std::vector<Named> SortedByName(Entries entries) {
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

std::vector<VariableChange> VariableChanges(Entries before, Entries after) {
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

// Past this many changed names, the general comparison is as cheap.
constexpr size_t kFewNames = 32;

// The variable an entry names; empty for an entry without a name.
std::string_view NameOf(std::string_view entry) {
  size_t eq = entry.find('=');
  return eq == std::string_view::npos ? std::string_view() : entry.substr(0, eq);
}

bool Names(std::string_view entry, std::string_view name) {
  return entry.size() > name.size() && entry[name.size()] == '=' &&
         entry.compare(0, name.size(), name) == 0;
}

bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         (a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// How many entries at the start of both lists are the same views: an
// entry a run left alone is the very view it was, so long runs of them
// compare as the bytes of the two arrays, many entries a step.
size_t SameViews(const std::string_view* a, const std::string_view* b, size_t n) {
  static_assert(sizeof(std::string_view) == sizeof(const char*) + sizeof(size_t));
  constexpr size_t kStep = 64;
  size_t i = 0;
  while (i + kStep <= n && std::memcmp(a + i, b + i, kStep * sizeof *a) == 0) i += kStep;
  while (i < n && a[i].data() == b[i].data() && a[i].size() == b[i].size()) ++i;
  return i;
}

// The changes from `before` to a list whose first `common` entries are
// the first of `before`, the very views, and whose other entries are
// `rest`; `general` makes them by the general comparison.  `beforeFirsts`
// is the first byte of each entry of `before`, or null.
template <typename General>
std::vector<VariableChange> ChangesPast(Entries before, const char* beforeFirsts, size_t common,
                                        Entries rest, General general) {
  const size_t afterSize = common + rest.size();
  auto after = [&](size_t j) { return rest[j - common]; };
  // Pairs the entries that stand unchanged in both lists, in order: while
  // the lists agree, entries pair off; an entry of `before` that differs
  // is passed over.  What `after` holds beyond the last pair is its tail.
  // Every change is of a name of an unpaired entry.
  std::vector<size_t> unpaired;         // entries of `before`
  std::vector<std::string_view> names;  // of the unpaired entries, each once
  auto note = [&](std::string_view entry) {
    std::string_view name = NameOf(entry);
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  };
  size_t i = common, j = common;
  while (i < before.size() && j < afterSize) {
    size_t run = SameViews(before.data() + i, rest.data() + (j - common),
                           std::min(before.size() - i, afterSize - j));
    i += run;
    j += run;
    if (i == before.size() || j == afterSize) break;
    if (Same(before[i], after(j))) {
      ++i;
      ++j;
      continue;
    }
    unpaired.push_back(i);
    note(before[i++]);
    if (names.size() > kFewNames) return general();
  }
  for (; i < before.size(); ++i) {
    unpaired.push_back(i);
    note(before[i]);
  }
  size_t tail = j;
  for (; j < afterSize; ++j) note(after(j));
  if (names.empty()) return {};
  if (names.size() > kFewNames) return general();

  // A changed name that a paired entry names too has several entries, and
  // which one comes first decides: the general comparison knows.  Else
  // every entry of such a name is unpaired in `before` or in the tail.
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<size_t> first(names.size(), kNone);  // of `before`, per name
  for (size_t n = 0; n < names.size(); ++n) {
    std::string_view name = names[n];
    // Where the first bytes of `before` are known, only the entries that
    // begin as the name does are looked at.
    for (i = 0; i < before.size(); ++i) {
      if (beforeFirsts != nullptr) {
        const void* at = std::memchr(beforeFirsts + i, name[0], before.size() - i);
        if (at == nullptr) break;
        i = static_cast<size_t>(static_cast<const char*>(at) - beforeFirsts);
      }
      if (!Names(before[i], name)) continue;
      if (!std::binary_search(unpaired.begin(), unpaired.end(), i)) return general();
      if (first[n] == kNone) first[n] = i;
    }
  }
  std::vector<VariableChange> changes;
  std::vector<char> inAfter(names.size(), 0);
  for (j = tail; j < afterSize; ++j) {
    std::string_view name = NameOf(after(j));
    if (name.empty()) continue;
    size_t n = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    if (inAfter[n]) continue;
    inAfter[n] = 1;
    std::string_view value = after(j).substr(name.size() + 1);
    if (first[n] == kNone || before[first[n]].substr(name.size() + 1) != value)
      changes.push_back({name, value, false});
  }
  for (size_t p : unpaired) {
    std::string_view name = NameOf(before[p]);
    if (name.empty()) continue;
    size_t n = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    if (inAfter[n] || first[n] != p) continue;
    changes.push_back({name, {}, true});
  }
  return changes;
}

}  // namespace

std::vector<VariableChange> ListChanges(Entries before, Entries after) {
  return ChangesPast(before, nullptr, 0, after, [&] { return VariableChanges(before, after); });
}

std::vector<VariableChange> ListChanges(Entries before, const char* beforeFirsts,
                                        const EntryList& after) {
  auto general = [&] { return VariableChanges(before, after.entries()); };
  Entries head = after.head();
  if (head.empty() || (head.data() == before.data() && head.size() <= before.size()))
    return ChangesPast(before, beforeFirsts, head.size(), after.tail(), general);
  std::vector<std::string_view> entries = after.entries();
  return ChangesPast(before, beforeFirsts, 0, entries, general);
}

std::string ShellChanges(Entries before, Entries after, std::string* warnings) {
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

std::string BatchChanges(Entries before, Entries after, bool delayed, std::string* warnings) {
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

namespace {

// Whether the environment's entry stays out of the block: an empty one, or
// a VESK_ setting.  Only the first bytes are looked at.
bool PassedOver(std::string_view start) { return start.empty() || start.starts_with("VESK_"); }
bool PassedOver(const char* e) {
  size_t n = 0;
  while (n < 5 && e[n] != '\0') ++n;
  return PassedOver(std::string_view(e, n));
}

// The first bytes that need a second look in Take: an empty entry, and
// those of the host's settings and the locale variables.
constexpr std::array<bool, 256> kNoticed = [] {
  std::array<bool, 256> noticed{};
  noticed[0] = noticed['L'] = noticed['V'] = true;
  return noticed;
}();

}  // namespace

void ShellEnvironment::Reserve(size_t count) {
  storage_.reset(::operator new(count * (sizeof(std::string_view) + 1)));
  original_ = static_cast<std::string_view*>(storage_.get());
  firsts_ = reinterpret_cast<char*>(original_ + count);
  originalCount_ = 0;
  used_ = 1;
  longestAt_ = 0;
}

void ShellEnvironment::Keep(std::string_view e) {
  if (originalCount_ == 0 || e.size() > original_[longestAt_].size()) longestAt_ = originalCount_;
  firsts_[originalCount_] = e[0];
  std::construct_at(&original_[originalCount_++], e);
  used_ += e.size() + 1;
}

bool ShellEnvironment::Start(const std::vector<std::string_view>& environment,
                             uint32_t givenSize, std::string* problem) {
  Reserve(environment.size());
  for (std::string_view e : environment)
    if (!PassedOver(e)) Keep(e);
  return Size(givenSize, problem);
}

bool ShellEnvironment::Start(char* const* environment, uint32_t givenSize,
                             std::string* problem) {
  Take(environment, nullptr);
  return Size(givenSize, problem);
}

void ShellEnvironment::Take(char* const* environment, std::vector<const char*>* noticed) {
  // A first walk looks at the first bytes alone: it counts the entries and
  // finds those to pass over.
  size_t count = 0;
  bool passOver = false;
  for (; environment != nullptr && environment[count] != nullptr; ++count) {
    const char* e = environment[count];
    if (!kNoticed[static_cast<unsigned char>(e[0])]) continue;
    if (e[0] != '\0' && noticed != nullptr) noticed->push_back(e);
    passOver = passOver || PassedOver(e);
  }
  Reserve(count);
  // The second measures the others, run by run between those passed over:
  // once a call, the only walk that reads every entry whole.
  for (size_t from = 0; from < count;) {
    size_t to = passOver ? from : count;
    while (to < count && !PassedOver(environment[to])) ++to;
    TextsMeasured run = MeasureTexts(environment + from, to - from, original_ + originalCount_,
                                     firsts_ + originalCount_);
    if (originalCount_ == 0 || run.longest > original_[longestAt_].size())
      longestAt_ = originalCount_ + run.longestAt;
    originalCount_ += to - from;
    used_ += run.bytes + (to - from);
    from = to + 1;
  }
}

bool ShellEnvironment::Size(uint32_t givenSize, std::string* problem) {
  uint64_t used = used_;
  size_t longestAt = longestAt_;
  size_t longest = originalCount_ == 0 ? 0 : original_[longestAt].size();
  uint64_t size = givenSize;
  if (size == 0) {
    uint64_t free = std::max<uint64_t>(kDefaultFree, longest + kRoomBeyondLongest);
    size = std::min<uint64_t>(kMaxBlockSize, used + free);
  }
  if (used > size) {
    *problem = "vesk: the exported variables take " + std::to_string(used) +
               " bytes, more than " +
               (givenSize != 0 ? "the environment size of " + std::to_string(size) +
                                     " bytes set by VESK_ENVSIZE"
                               : "an environment block can hold (" +
                                     std::to_string(kMaxBlockSize) + " bytes)") +
               ": nothing was run\n";
    return false;
  }
  size_ = static_cast<uint32_t>(size);
  list_ = EntryList(original(), firsts_, used - 1, longestAt);
  written_.clear();
  return true;
}

std::string ShellEnvironment::block() const {
  std::string bytes = list_.Bytes();
  // A list that is full lacks the zero that closes it.
  bytes.resize(size_, '\0');
  return bytes;
}

bool ShellEnvironment::Write(std::string_view bytes) {
  if (bytes.size() > size_) return false;
  std::string block = this->block();
  block.replace(0, bytes.size(), bytes);
  written_ = std::move(block);
  list_ = EntryList(std::string_view(written_));
  return true;
}

std::vector<VariableChange> ShellEnvironment::Changes() const {
  return ListChanges(original(), firsts_, list_);
}

std::vector<VariableChange> ShellEnvironment::Changes(std::string_view block) const {
  return ListChanges(original(), BlockEntries(block));
}

std::string ShellEnvironment::Commands(std::string* warnings) const {
  std::string commands = ShellCommands(Changes(), warnings);
  commands += kShellDoneMarker;
  return commands;
}

}  // namespace vesk
