// The master environment of a run started by the shell integration
// (shell/vesk.sh, VESK_SHELL_FD): the program's own environment as
// received, less the VESK_ settings, held as a block in memory.  The
// statements change it as they would change a block file; at the end the
// changes go back to the shell as shell commands, which the shell applies,
// or, under the batch integration of Windows (vesk.cmd), as lines that the
// batch file gives to `set`.
#ifndef VESK_PLATFORM_SHELL_ENVIRONMENT_H_
#define VESK_PLATFORM_SHELL_ENVIRONMENT_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env_block.h"

namespace vesk {

// A list of entries "NAME=value", viewed.
using Entries = std::span<const std::string_view>;

// The last line of the commands.  The shell applies them only when its
// capture of them ends with this line, so a run killed while writing them
// changes nothing.  That check is sound because no line feed ever stands
// inside a command (see ShellChanges): every line of the output is one
// whole command, only the marker line begins with "#", and so no cut of
// the output, wherever it falls and whatever the values hold, ends with
// the marker line unless every command came before it.
inline constexpr std::string_view kShellDoneMarker = "# vesk: done\n";

// How a line feed inside a value is written: the value's quote is closed,
// the shell variable _vesk_nl, which the shell function sets to a line feed
// before it applies the commands, is put in, and the quote is opened again.
inline constexpr std::string_view kShellLineFeed = "'\"$_vesk_nl\"'";

// One variable that a run changed: set to `value`, or removed.
struct VariableChange {
  std::string_view name;
  std::string_view value;  // empty when removed
  bool removed = false;
};

class ShellEnvironment {
 public:
  // Makes the block from the environment's entries, without the VESK_
  // settings and empty entries.  The block is `givenSize` bytes when that
  // is not 0, else room for the entries plus 4096 free bytes (or the
  // longest entry plus 512, when that is more: a change needs free room
  // for every variable), at most 65535.  False, with the message line
  // that says why nothing runs in *problem, when the entries do not fit.
  // The block views the entries' texts, which must outlive it.
  bool Start(const std::vector<std::string_view>& environment, uint32_t givenSize,
             std::string* problem);
  // The same, of a C environment array (closed by a null pointer).
  bool Start(char* const* environment, uint32_t givenSize, std::string* problem);
  // The same in two steps, for a host that reads its settings in the same
  // walk over the array: Take keeps the entries, adding to *noticed (when
  // given) each one that begins with "L" or "V" (the locale variables and
  // the VESK_ settings are among them); Size then makes the block, or
  // fails, as Start does.
  void Take(char* const* environment, std::vector<const char*>* noticed);
  bool Size(uint32_t givenSize, std::string* problem);

  // The block's size, and its bytes: the entries, then zeros.
  uint32_t size() const { return size_; }
  std::string block() const;
  // The block as entries, to be changed in place (see EntryList); it
  // starts as a view of original().
  EntryList& entries() { return list_; }
  // Replaces the start of the block with `bytes`; false when they are
  // longer than the block.
  bool Write(std::string_view bytes);

  // The commands that carry the changes into the shell, closed by
  // kShellDoneMarker.  Names that are not shell names are skipped, each
  // with a warning line added to *warnings.
  std::string Commands(std::string* warnings) const;
  // The changes as data (see VariableChanges) from the variables as
  // received to the block, or to another block's bytes (one about to be
  // written); the views hold while both stand unchanged.
  std::vector<VariableChange> Changes() const;
  std::vector<VariableChange> Changes(std::string_view block) const;

  // The variables as the run received them ("NAME=value"), in order.
  Entries original() const { return {original_, originalCount_}; }

 private:
  // Room for `count` entries in original_, none of them kept yet.
  void Reserve(size_t count);
  void Keep(std::string_view entry);

  // The entries as received, each viewed, and the first byte of each: one
  // allocation a start, in which the views are made one by one (a vector
  // would set each to zero first, or check its room at each).
  struct Release {
    void operator()(void* memory) const { ::operator delete(memory); }
  };
  std::unique_ptr<void, Release> storage_;
  std::string_view* original_ = nullptr;
  size_t originalCount_ = 0;
  char* firsts_ = nullptr;
  uint64_t used_ = 1;               // the bytes they take, the closing zero included
  size_t longestAt_ = 0;            // the place of the longest
  EntryList list_;
  uint32_t size_ = 0;
  std::string written_;  // the bytes of the last Write, which the list views
};

// What turns the variables of `before` into those of `after` (entries
// "NAME=value"; a name is the text before the first "=", and the first
// entry of a name counts, as for getenv): each variable set or changed, in
// the order of `after`, then each one removed, in the order of `before`;
// every name once.  Entries without a name are no variables.
std::vector<VariableChange> VariableChanges(Entries before, Entries after);

// The same as VariableChanges, at little more than the cost of comparing
// the lists when few variables changed, whatever the number of those that
// did not: entries that stand unchanged in both lists are passed over (an
// entry that is the same view on both sides at the cost of comparing two
// pointers), and only the names of the others are looked at one by one.
std::vector<VariableChange> ListChanges(Entries before, Entries after);
// The same, of a list of entries; where the list's head is a view of the
// first entries of `before` (see EntryList), those are passed over without
// a look.  `beforeFirsts`, when not null, is the first byte of each entry
// of `before`, by which its entries of a changed name are found.
std::vector<VariableChange> ListChanges(Entries before, const char* beforeFirsts,
                                        const EntryList& after);

// The changes as shell commands, one a line (see ShellChanges).
std::string ShellCommands(const std::vector<VariableChange>& changes, std::string* warnings);

// The same changes as shell commands, one a line: "\export NAME='value'"
// for a variable set or changed, "\unset -v NAME" for one removed.  Values
// are single-quoted, a quote inside written as '\'' and a line feed as
// kShellLineFeed, so that no line feed stands inside a command.  The
// backslashes keep aliases out.  Names that are not shell names are
// skipped, each with a warning line added to *warnings.
std::string ShellChanges(Entries before, Entries after, std::string* warnings);

// Whether a name can be a shell variable: letters, digits and "_", not
// starting with a digit.
bool IsShellName(std::string_view name);
// The warning line for a change whose name is no shell name.
std::string NotAShellNameWarning(std::string_view name);

// --- cmd.exe (vesk.cmd) --------------------------------------------------
//
// The batch integration reads the changes from a file, one "NAME=value"
// line each (CR LF), and applies every line with `set "LINE"` through
// `for /f`: cmd never parses a line as a command, so a value is data
// whatever it holds.  The last line is kBatchDoneMarker, which `set`
// refuses.  It is the only line that begins with "=" (a name never does),
// and no value holds a CR or LF (BatchCanHold), so every line is one change
// and no cut of the file ends with the marker unless every change came
// before it.
inline constexpr std::string_view kBatchDoneMarker = "=vesk: done\r\n";

// Whether cmd can hold `value` as a variable's value: no CR, LF or zero
// byte; when the caller has delayed expansion on (`delayed`), no "!"
// either, since `set` would expand or drop it and no escape survives in
// every cmd.
bool BatchCanHold(std::string_view value, bool delayed);

// Whether `set "NAME=value"` sets the variable NAME: not empty, no control
// character and no "%" (lost on the way) and, when the caller has delayed
// expansion on, no "!".
bool IsBatchName(std::string_view name, bool delayed);

// The changes that turn `before` into `after` (see VariableChanges) as
// lines for vesk.cmd: "NAME=value" CR LF for a variable set or changed,
// "NAME=" CR LF for one removed.  A name that is no batch name, or a value
// that cmd cannot hold, is skipped, each with a warning line added to
// *warnings.  The marker is not added.
std::string BatchChanges(Entries before, Entries after, bool delayed, std::string* warnings);

}  // namespace vesk

#endif  // VESK_PLATFORM_SHELL_ENVIRONMENT_H_
