// The layout of an environment block, in one place: the master environment
// reads and rewrites it, the host keeps it in a file or in memory.
//
// A block holds a list of entries, each the bytes of a "NAME=value" text
// closed by a 0 byte; one more 0 byte after the last entry closes the list
// (an empty list is a single 0 byte).  The bytes behind the closing zero
// are unused and may hold anything, stale entries included.  Nothing
// guards the contents: an entry may lack its "=" (a malformed entry names
// no variable and is kept as it is), and a block may lack its closing zero
// (it is then full).
#ifndef VESK_PLATFORM_ENV_BLOCK_H_
#define VESK_PLATFORM_ENV_BLOCK_H_

#include <cstdint>
#include <forward_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// Bytes in use, both closing zeros included: up to the first pair of zero
// bytes, the block's size + 2 when it holds no such pair (a full block).
uint32_t BlockBytesInUse(std::string_view block);

// The entries: the zero-closed texts from the start of the block up to the
// first empty one, the closing zero (or the end of the block, where an
// unterminated last text counts as an entry).
std::vector<std::string_view> BlockEntries(std::string_view block);

// A block's list of entries held as views, with the bytes the block has in
// use: the form in which the master environment changes a block entry by
// entry.  A host that keeps its block in this form (the shell
// integration's, in memory) lends it out, so that a change costs no copy
// of the block; a block read as bytes is split into one and joined again.
// The texts a change adds are kept by the list; the others are viewed
// where they stand, and must outlive it.
//
// A list may start as a view of entries held elsewhere (its base), which
// it never changes: the list is then the first entries of the base (its
// head, all of them at first) followed by entries of its own (its tail).
// A change at an entry of the head moves the head's entries from there on
// into the tail, so a change near the end of a long list copies little,
// and a comparison with the base knows the head to be the same without
// looking at it.  None of the entries is empty or holds a 0 byte.
class EntryList {
 public:
  EntryList() = default;
  // The entries of a block (see BlockEntries), and the bytes it has in use
  // (see BlockBytesInUse), viewing the block's bytes.
  explicit EntryList(std::string_view block);
  // The same, the entries going into *base and their first bytes into
  // *firsts, which the list then views as its base (for a host that lends
  // such a list, as the shell integration's does).
  EntryList(std::string_view block, std::vector<std::string_view>* base, std::string* firsts);
  // A list of these entries; `listBytes` is the bytes they take, each with
  // its zero.
  EntryList(std::vector<std::string_view> entries, uint64_t listBytes);
  // A list that views `base`, whose entries begin with the bytes at
  // `firsts` in turn; `longestAt` is the place of a longest entry of it
  // (any, when it is empty).
  EntryList(std::span<const std::string_view> base, const char* firsts, uint64_t listBytes,
            size_t longestAt);
  EntryList(EntryList&&) = default;
  EntryList& operator=(EntryList&&) = default;

  size_t size() const { return head_.size() + tail_.size(); }
  std::string_view operator[](size_t i) const {
    return i < head_.size() ? head_[i] : tail_[i - head_.size()];
  }
  // The entries, head then tail: together the list.
  std::span<const std::string_view> head() const { return head_; }
  std::span<const std::string_view> tail() const { return tail_; }
  // The entries as one vector (a copy).
  std::vector<std::string_view> entries() const;
  // Adds the places of the entries that begin with one of `bytes` (one or
  // two) to *places, in order: among the head's entries found by a search
  // of their first bytes, without a look at the entries themselves.
  void FindStartingWith(std::string_view bytes, std::vector<size_t>* places) const;
  // The place of a longest entry, known without a walk unless that entry
  // was changed or removed since the last ask; 0 for an empty list.
  size_t LongestAt() const;

  // As BlockBytesInUse of the block: after a change, the list's bytes and
  // the zero that closes it, at least 2.
  uint32_t used() const { return used_; }
  // A change rewrites the list: its bytes in use are then those of its
  // entries, whatever stood behind the first zero of the block before.
  void Remove(size_t index);
  void Replace(size_t index, std::string_view text);
  void Append(std::string_view text);
  // The rewrite of a change that changed no entry.
  void Rewritten() { Changed(); }

  // The new start of the block: each entry closed by a 0 byte, then the
  // zero that closes the list (two zeros for an empty list).
  std::string Bytes() const;

 private:
  static constexpr size_t kUnknown = static_cast<size_t>(-1);

  void Parse(std::string_view block, std::vector<std::string_view>* into);
  std::string_view Keep(std::string_view text);
  // Moves the head's entries from `index` on to the front of the tail.
  void OwnFrom(size_t index);
  void Changed();

  std::span<const std::string_view> head_;
  const char* headFirsts_ = nullptr;  // the head's first bytes, when known
  std::vector<std::string_view> tail_;
  uint64_t listBytes_ = 0;  // the entries and their zeros
  uint32_t used_ = 2;
  mutable size_t longestAt_ = kUnknown;
  std::forward_list<std::string> kept_;  // nodes stay put: views hold
};

}  // namespace vesk

#endif  // VESK_PLATFORM_ENV_BLOCK_H_
