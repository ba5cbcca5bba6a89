// The DOS file services over a tree of host directories.
//
// DriveTree answers the DOS questions (current directory, directory
// search, attributes, open tests, disk space, text files by DOS path) once,
// for every host: a subclass supplies only the host's own primitives
// (metadata of a path, the names in a directory, an open test, the space
// of a file system, a reader).  The POSIX platform's subclass asks the
// real file system; the fake platform's keeps its tree in memory.
//
// How a DOS path becomes a host path: the drive ("X:", else the current
// drive) gives the root; a path that does not start with "\" or "/" starts
// at that drive's current directory; "." and ".." inside the path are
// applied as text and never climb above the root.  Each component is then
// looked up in the host directory reached so far: the exact name first,
// from its metadata alone, and only when that does not exist the first
// name in name (byte) order that equals it without regard to case.
// Symbolic links are followed; a dangling one, or a loop, is not found.
// Components holding control bytes (codes 0-31) name nothing.  A last
// component "." or ".." is the entry of that name in the directory before
// it, which every directory but a root has.
//
// Directories are listed only when a name is not there exactly or a
// pattern has wildcards, and a listing is kept for the run and used again
// for as long as the directory's entries stay as they were (its metadata
// tells); nothing is sorted but the few names that match.  A directory of
// a hundred thousand entries is thus listed once, not on every question,
// and not at all for a name of few letters: its other spellings are
// asked for one by one.
//
// Every operation answers a DOS error code: 0 success, 2 file not found,
// 3 path not found, 5 access denied, 15 invalid drive.
#ifndef VESK_PLATFORM_DRIVE_TREE_H_
#define VESK_PLATFORM_DRIVE_TREE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_stamp.h"
#include "platform/drive_map.h"
#include "platform/platform.h"

namespace vesk {

// What the host knows of one path (after symbolic links).
struct HostNode {
  enum class Kind { kFile, kDirectory, kFifo, kDevice, kSocket };
  Kind kind = Kind::kFile;
  uint64_t size = 0;
  bool ownerWrite = true;  // the owner's write bit
  LocalTime modified;      // modification time, local
  // A directory's: differs whenever it is another directory or its entries
  // have changed (a name added, removed or renamed).  0 when the host
  // cannot tell, or not yet: a listing is then not kept.
  uint64_t version = 0;
};

class DriveTree {
 public:
  virtual ~DriveTree() = default;

  DriveMap& drives() { return drives_; }
  const DriveMap& drives() const { return drives_; }
  // Volume labels by drive number - 1, at most 11 characters; "" none.
  std::array<std::string, 26>& labels() { return labels_; }
  // The code page of names: what one character is to the wildcard "?".
  CodePage& codePage() { return codePage_; }

  // --- the DOS services (see platform.h) ------------------------------------
  virtual int CurrentDrive() = 0;
  virtual int CurrentDirectory(int drive, std::string* directory) = 0;
  int FreeSpace(int drive, DiskSpace* space);
  int FindFirst(std::string_view pattern, uint8_t attributes, DirEntry* entry);
  int GetAttributes(std::string_view path, uint8_t* attributes);
  int TryOpen(std::string_view path, bool readWrite);
  // A regular file by DOS path, opened for reading; the empty name is
  // standard input.  Null when it cannot be opened or is not a regular file.
  std::unique_ptr<TextReader> OpenTextFile(std::string_view dosPath);

  // The name a volume label has as a directory entry: up to 8 characters,
  // then "." and the rest ("MY_DISK1.23" for "MY_DISK123").
  static std::string LabelEntryName(std::string_view label);

 protected:
  // --- the host primitives --------------------------------------------------
  // Metadata of a host path, following symbolic links: 0, 2 when it does
  // not exist (also a dangling link, a loop, a name too long), 5 when a
  // directory on the way may not be searched.
  virtual int Stat(const std::string& path, HostNode* node) = 0;
  // The names in a host directory, without "." and "..", in any order.
  virtual int List(const std::string& directory, std::vector<std::string>* names) = 0;
  // Opens a regular file for reading (or reading and writing) and closes
  // it again, changing nothing: 0, or 5 when permission is refused.
  virtual int OpenTest(const std::string& path, bool readWrite) = 0;
  // Free and total bytes of the file system holding a directory.
  virtual int Space(const std::string& directory, DiskSpace* space) = 0;
  // A reader of a regular file; the empty path is standard input.
  virtual std::unique_ptr<TextReader> OpenReader(const std::string& path) = 0;

 private:
  struct Resolved;
  // A listing kept for the run, with the version of the directory it was
  // made from.
  struct Listing {
    uint64_t version = 0;
    std::vector<std::string> names;
  };

  int Resolve(std::string_view dosPath, Resolved* r);
  int LookUp(const std::string& directory, std::string_view name,
             std::string* hostName, HostNode* node);
  // Whether trying every other spelling of a name (in case) costs less
  // than listing a directory of that size, and trying them in name order.
  static bool FewVariants(std::string_view name, uint64_t directorySize);
  int LookUpVariants(const std::string& directory, std::string_view name,
                     std::string* hostName, HostNode* node);
  // The listing kept of a directory at `version`, else null.
  const std::vector<std::string>* KeptListing(const std::string& directory,
                                              uint64_t version);
  // The names in a host directory at `version`, from the kept listing, else
  // listed afresh (and kept unless the version is 0).  *names stays valid
  // until the next call.
  int Names(const std::string& directory, uint64_t version,
            const std::vector<std::string>** names);
  int Search(const Resolved& r, std::string_view pattern, uint8_t attributes,
             DirEntry* entry);
  bool LabelEntry(int drive, std::string_view pattern, const std::string& root,
                  DirEntry* entry);

  DriveMap drives_;
  std::array<std::string, 26> labels_;
  CodePage codePage_ = CodePage::k437;
  std::unordered_map<std::string, Listing> listings_;  // by host directory
  size_t listedNames_ = 0;                             // names kept in all
  std::vector<std::string> unsettled_;  // the last listing that is not kept
};

// Joins a host directory and a name with one "/".
std::string JoinHostPath(const std::string& directory, std::string_view name);

}  // namespace vesk

#endif  // VESK_PLATFORM_DRIVE_TREE_H_
