// The block file: checks, lock and atomic replacement.
//
// A change never touches the block file's bytes.  The new block is written
// to a temporary file in the same directory and renamed over the block, so
// a run that is killed leaves either the old file or the new one.  It is
// not synced to disk: the block stands for memory, which must be whole
// after a killed run but need not outlive a power cut.
// The lock is an flock() on the block file itself.  Because the rename
// puts a new inode under the name, a run that waited for the lock may wake
// holding the lock of a file that is no longer the block: after locking it
// compares the inode under the name with the one it locked and starts
// again when they differ.  The writer locks the new file before renaming
// it into place and keeps that lock, so nobody slips in between.  A run
// waits as long as other runs keep the block locked or keep replacing it,
// up to a generous limit on the whole wait: however many writers meet, one
// of them never gives up while the others make progress.  The wait asks
// for the lock again and again with short pauses, so that it can end at
// that limit (a blocking flock() could only be cut short by a signal).
#include "platform/posix/block_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/posix/posix_io.h"

namespace vesk {

namespace {

int OpenNoFollow(const std::string& path) {
  // O_NONBLOCK keeps a FIFO put in the block's place from hanging the run.
  return ::open(path.c_str(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// Whether the file may serve as a block.  Permissions are read from the
// mode bits rather than asked of the system, because the system lets the
// superuser past every check.
bool IsBlock(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & S_IRUSR) != 0 && st.st_size >= 1 &&
         st.st_size <= static_cast<off_t>(kMaxBlockSize);
}

bool InOurGroups(gid_t gid) {
  if (gid == ::getegid()) return true;
  gid_t groups[256];
  int n = ::getgroups(256, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] == gid) return true;
  return false;
}

// Whether the write bit of our class (owner, group or others) is set.
bool WriteBitSet(const struct stat& st) {
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  if (InOurGroups(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary file of a write is ".NAME.vesk-INODE" beside the block
// NAME (a very long NAME cut to keep within the system's limit on a name),
// where INODE is the inode number of the block file that the writer has
// locked.  Only the holder of that lock ever uses the name, so writers of
// different blocks never meet, even when the names of the blocks agree in
// their first 200 bytes: two files in one directory that are both open
// (every writer holds its block open) have different inode numbers.  And a
// run killed while writing leaves its file under the one name that the
// next writer of the unchanged block uses again: that writer finds it and
// removes it, with no search, so leftovers never pile up and no file under
// any other name is ever removed.  Someone who may write the directory can
// put a file of theirs under the name (the inode number is no secret):
// CreateTemporary then takes a name with a random suffix.
std::string TemporaryName(const std::string& path, ino_t inode) {
  size_t slash = path.rfind('/');
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (base.size() > 200) base.resize(200);
  return "." + base + ".vesk-" + std::to_string(inode);
}

// Whether a file found under the temporary name can be what a killed
// writer of a block of `blockSize` bytes left behind: a regular file of
// ours, with no other name, no larger than the block.
bool IsLeftover(const struct stat& st, off_t blockSize) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
         st.st_size <= blockSize;
}

// Read and write: the new block stays open, as the locked block, for the
// reads and writes that follow under the same lock.
constexpr int kTemporaryFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// A suffix that nobody can guess: 16 hexadecimal digits.
std::string RandomSuffix() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    bits ^= static_cast<uint64_t>(ts.tv_nsec) * 0x9E3779B97F4A7C15ull ^
            static_cast<uint64_t>(ts.tv_sec) ^ (static_cast<uint64_t>(::getpid()) << 32);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string text(16, '0');
  for (char& c : text) {
    c = kHex[bits & 15];
    bits >>= 4;
  }
  return text;
}

// Creates the temporary file `*path`, first removing a leftover under its
// name.  When anything else holds the name, it is left alone (never
// removed, never followed) and the file gets a fresh name with a random
// suffix, `*path` then naming it; -1 when that fails too.
int CreateTemporary(std::string* path, off_t blockSize) {
  int fd = ::open(path->c_str(), kTemporaryFlags, 0600);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat st;
  if (::lstat(path->c_str(), &st) == 0 && IsLeftover(st, blockSize) &&
      ::unlink(path->c_str()) == 0) {
    fd = ::open(path->c_str(), kTemporaryFlags, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  std::string taken = *path;
  for (int attempt = 0; attempt < 8; ++attempt) {
    *path = taken + "-" + RandomSuffix();
    fd = ::open(path->c_str(), kTemporaryFlags, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool SameFile(const struct stat& a, dev_t device, ino_t inode) {
  return a.st_dev == device && a.st_ino == inode;
}

// Reads exactly `size` bytes from the start of the file.
bool ReadExactly(int fd, size_t size, std::string* bytes) {
  bytes->assign(size, '\0');
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, bytes->data() + done, size - done,
                        static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or the file shrank under us
    done += static_cast<size_t>(n);
  }
  return true;
}

bool LockExclusive(int fd, int extraFlags) {
  for (;;) {
    if (::flock(fd, LOCK_EX | extraFlags) == 0) return true;
    if (errno != EINTR) return false;
  }
}

long long NowMs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Pause(long microseconds) {
  struct timespec ts = {0, microseconds * 1000};
  if (::nanosleep(&ts, nullptr) != 0 && errno == EINTR) AfterInterrupt();
}

}  // namespace

BlockFile::BlockFile(std::string path, int busyLimitMs)
    : path_(std::move(path)), busyLimitMs_(busyLimitMs) {}

BlockFile::~BlockFile() { Unlock(); }

int BlockFile::OpenChecked(struct stat* st) const {
  if (path_.empty()) return -1;
  int fd = OpenNoFollow(path_);
  if (fd < 0) return -1;
  if (::fstat(fd, st) != 0 || !IsBlock(*st)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

uint32_t BlockFile::Size() {
  struct stat st;
  if (lockedFd_ >= 0)
    return ::fstat(lockedFd_, &st) == 0 && IsBlock(st)
               ? static_cast<uint32_t>(st.st_size) : 0;
  int fd = OpenChecked(&st);
  if (fd < 0) return 0;
  ::close(fd);
  return static_cast<uint32_t>(st.st_size);
}

bool BlockFile::Read(std::string* bytes) {
  struct stat st;
  int fd = lockedFd_;
  if (fd >= 0) {
    if (::fstat(fd, &st) != 0 || !IsBlock(st)) return false;
  } else {
    fd = OpenChecked(&st);
    if (fd < 0) return false;
  }
  bool ok = ReadExactly(fd, static_cast<size_t>(st.st_size), bytes);
  if (fd != lockedFd_) ::close(fd);
  return ok;
}

bool BlockFile::Lock() {
  busy_ = false;
  if (lockedFd_ >= 0) return true;
  long long deadline = NowMs() + busyLimitMs_;
  long pause = 50;  // microseconds, doubled up to 10 ms while the wait lasts
  for (;;) {
    struct stat st;
    int fd = OpenChecked(&st);
    if (fd < 0) return false;
    // Waits for the lock of this file until it is ours or the file is no
    // longer the block.
    struct stat now;
    bool locked = false;
    for (;;) {
      if (LockExclusive(fd, LOCK_NB)) {
        locked = true;
        break;
      }
      if (errno != EWOULDBLOCK) {
        ::close(fd);
        return false;
      }
      if (NowMs() >= deadline) {
        ::close(fd);
        busy_ = true;
        return false;
      }
      if (::lstat(path_.c_str(), &now) != 0 || !SameFile(now, st.st_dev, st.st_ino)) break;
      Pause(pause);
      pause = std::min(pause * 2, 10000L);
    }
    // While we waited, another run may have renamed a new block over this
    // one, or someone may have put something else under the name.
    if (locked && ::lstat(path_.c_str(), &now) == 0 && SameFile(now, st.st_dev, st.st_ino)) {
      if (::fstat(fd, &st) != 0 || !IsBlock(st)) {
        ::close(fd);
        return false;
      }
      lockedFd_ = fd;
      lockedDevice_ = st.st_dev;
      lockedInode_ = st.st_ino;
      return true;
    }
    ::close(fd);
    if (::lstat(path_.c_str(), &now) != 0 || S_ISLNK(now.st_mode)) return false;
  }
}

void BlockFile::Unlock() {
  if (lockedFd_ < 0) return;
  ::close(lockedFd_);  // closing releases the lock
  lockedFd_ = -1;
}

bool BlockFile::Write(std::string_view bytes) {
  bool ownLock = lockedFd_ < 0;
  if (ownLock && !Lock()) return false;
  bool ok = WriteLocked(bytes);
  if (ownLock) Unlock();
  return ok;
}

bool BlockFile::WriteLocked(std::string_view bytes) {
  struct stat st;
  if (::fstat(lockedFd_, &st) != 0 || !IsBlock(st)) return false;
  // A block that its owner may not write is read-only, also for the
  // superuser.
  if ((st.st_mode & S_IWUSR) == 0) return false;
  std::string block;
  if (!Read(&block) || bytes.size() > block.size()) return false;
  block.replace(0, bytes.size(), bytes);

  std::string directory = DirectoryOf(path_);
  struct stat dst;
  if (::stat(directory.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode) ||
      !WriteBitSet(dst))
    return false;
  std::string temporary = directory + "/" + TemporaryName(path_, lockedInode_);
  int fd = CreateTemporary(&temporary, st.st_size);
  if (fd < 0) return false;
  // A write beyond the file size limit (ulimit -f) raises SIGXFSZ, which
  // would end the run without a word; ignored, it fails the write like a
  // full disk.
  ::signal(SIGXFSZ, SIG_IGN);
  struct stat now;
  bool ok = ::fchmod(fd, st.st_mode & 0777) == 0 && WriteAll(fd, block) &&
            LockExclusive(fd, LOCK_NB) &&
            ::lstat(path_.c_str(), &now) == 0 &&
            SameFile(now, lockedDevice_, lockedInode_) &&
            ::rename(temporary.c_str(), path_.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return false;
  }
  // The new block is in place and already locked by us: keep that lock and
  // let the runs waiting on the old file find out that it was replaced.
  ::fstat(fd, &st);
  ::close(lockedFd_);
  lockedFd_ = fd;
  lockedDevice_ = st.st_dev;
  lockedInode_ = st.st_ino;
  return true;
}

}  // namespace vesk
