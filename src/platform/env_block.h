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

// The bytes of those entries: each closed by its zero byte, but for an
// unterminated last one; the zero that closes the list is not included.
std::string_view BlockListBytes(std::string_view block);

// Bytes the entries take in a block, the closing zero included (an empty
// list takes 1).
uint32_t EntriesBytes(const std::vector<std::string_view>& entries);

// A block of `size` bytes holding the entries, each closed by a 0 byte,
// then one more 0 byte and zeros up to the size.  False when they do not
// fit, when an entry is empty or holds a 0 byte, or when the size is
// outside 1..kMaxBlockSize.
bool BuildBlock(const std::vector<std::string_view>& entries, uint32_t size,
                std::string* block);

}  // namespace vesk

#endif  // VESK_PLATFORM_ENV_BLOCK_H_
