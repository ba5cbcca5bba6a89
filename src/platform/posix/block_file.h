// The master environment block on a POSIX host: a file whose bytes are the
// block and whose length is the block size.
//
// A DOS program rewrites the interpreter's environment in memory; here the
// memory is a file, and several runs may rewrite it at the same time.  Every
// change therefore goes to a fresh file beside the block that is renamed
// over it, under an exclusive lock that lasts from the read to the rename:
// a concurrent run sees the old block or the new one, never a mix, and no
// run overwrites another run's change with a stale copy.
#ifndef VESK_PLATFORM_POSIX_BLOCK_FILE_H_
#define VESK_PLATFORM_POSIX_BLOCK_FILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vesk {

class BlockFile {
 public:
  // How long a run waits for the lock of a block that other runs hold or
  // keep replacing, in milliseconds, before it gives up: "Block busy".
  static constexpr int kBusyLimitMs = 60000;

  explicit BlockFile(std::string path, int busyLimitMs = kBusyLimitMs);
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

  // Takes the exclusive lock for a read-modify-write.  Waits for other runs
  // as long as they keep the block locked or keep replacing it, up to the
  // busy limit; false when the file is no block, or when the limit passed
  // (then Busy answers true).  Locking twice is harmless.
  bool Lock();
  // Whether the last Lock (or Write's own lock) gave up at the busy limit.
  bool Busy() const { return busy_; }
  void Unlock();

  // Replaces the start of the block with `bytes`, keeping the rest, by
  // writing the new block to a temporary file in the same directory and
  // renaming it over the old one.  All or nothing: false (the block
  // read-only for its owner, a directory that does not take new files, a
  // full disk, `bytes` longer than the block, the file replaced behind our
  // back, the file size limit) leaves the block as it was.  Takes the lock
  // for itself when the caller holds none.  The temporary file has a name
  // of its own for each block file; a file left under that name by a run
  // killed while writing is removed, and nothing else ever is.  When
  // anything else has that name (someone who may write the directory put
  // it there), the write takes a fresh unpredictable name instead.
  bool Write(std::string_view bytes);

 private:
  // Opens and checks the file; -1 when it is no block.
  int OpenChecked(struct stat* st) const;
  bool WriteLocked(std::string_view bytes);

  std::string path_;
  int busyLimitMs_;
  bool busy_ = false;
  int lockedFd_ = -1;  // the open block while the lock is held
  dev_t lockedDevice_ = 0;
  ino_t lockedInode_ = 0;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_POSIX_BLOCK_FILE_H_
