// The master environment block on a POSIX host: a file whose bytes are the
// block and whose length is the block size.
//
// A DOS program rewrites the interpreter's environment in memory; here the
// memory is a file, and several runs may rewrite it at the same time.  Every
// change therefore goes to a fresh file beside the block that is renamed
// over it, under an exclusive lock that lasts from the read to the rename:
// a concurrent run sees the old block or the new one, never a mix, and no
// run overwrites another run's change with a stale copy.
#ifndef VESK_PLATFORM_BLOCK_FILE_H_
#define VESK_PLATFORM_BLOCK_FILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace vesk {

class BlockFile {
 public:
  explicit BlockFile(std::string path);
  ~BlockFile();
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;

  const std::string& path() const { return path_; }

  // The block size, measured afresh; 0 when the file is no block: missing,
  // not a regular file, a symbolic link, owned by another user, without
  // the owner's read permission, empty or longer than kMaxBlockSize.
  uint32_t Size();

  // The whole block, read afresh (from the locked file during an update).
  // False when the file is no block or cannot be read completely.
  bool Read(std::string* bytes);

  // Takes the exclusive lock for a read-modify-write.  Waits for other runs;
  // false when the file is no block.  Locking twice is harmless.
  bool Lock();
  void Unlock();

  // Replaces the start of the block with `bytes`, keeping the rest, by
  // writing the new block to a temporary file in the same directory and
  // renaming it over the old one.  All or nothing: false (the block
  // read-only for its owner, a directory that does not take new files, a
  // full disk, `bytes` longer than the block, the file replaced behind our
  // back) leaves the block as it was.  Takes the lock for itself when the
  // caller holds none.
  bool Write(std::string_view bytes);

 private:
  // Opens and checks the file; -1 when it is no block.
  int OpenChecked(struct stat* st) const;
  bool WriteLocked(std::string_view bytes);

  std::string path_;
  int lockedFd_ = -1;  // the open block while the lock is held
  dev_t lockedDevice_ = 0;
  ino_t lockedInode_ = 0;
};

// The entries of a block: the zero-terminated texts from its start up to
// the first empty one (or the end of the block; an unterminated last text
// counts as an entry).
std::vector<std::string> BlockEntries(std::string_view block);

// A block of `size` bytes holding the entries, each closed by a 0 byte,
// then one more 0 byte and zeros up to the size.  False when they do not
// fit, when an entry is empty or holds a 0 byte, or when the size is
// outside 1..kMaxBlockSize.
bool BuildBlock(const std::vector<std::string>& entries, uint32_t size,
                std::string* block);

// Bytes the entries take in a block, both closing zeros included.
uint32_t BlockBytesUsed(const std::vector<std::string>& entries);

// Reads a whole regular file that is not a symbolic link, at most
// `limit` bytes.  False when it cannot be read or is longer.
bool ReadSmallFile(const std::string& path, size_t limit, std::string* bytes);

// Makes a new directory "vesk.XXXXXX" with mode 0700 in `parent` ("" for
// /tmp) and gives its path.
bool MakePrivateDirectory(const std::string& parent, std::string* path);

// Removes a directory made by MakePrivateDirectory with the files in it.
// Refuses (false) a directory whose name does not start with "vesk.", that
// is not ours or not private, or that holds a subdirectory.
bool RemovePrivateDirectory(const std::string& path);

// Creates a new file with mode 0600 (failing when it exists) and writes the
// bytes to it.
bool CreateFileWith(const std::string& path, std::string_view bytes);

}  // namespace vesk

#endif  // VESK_PLATFORM_BLOCK_FILE_H_
