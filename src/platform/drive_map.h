// Which host directory is the root of which drive letter.
//
// A drive's root is an absolute host path without symbolic links and
// without a trailing "/" (the root directory stays "/").  A host path
// belongs to the mapped drive whose root is its longest prefix, component
// by component; two letters with the same root give the earlier letter.
#ifndef VESK_PLATFORM_DRIVE_MAP_H_
#define VESK_PLATFORM_DRIVE_MAP_H_

#include <array>
#include <string>
#include <string_view>

namespace vesk {

class DriveMap {
 public:
  // Maps drive 1..26 to the host directory `directory`, resolved to its
  // absolute form without symbolic links.  False, leaving the drive
  // unmapped, when the text is not an absolute path of a directory.  A
  // POSIX matter (posix_drive_map.cc): Windows has drive letters of its own.
  bool MapHostDirectory(int drive, std::string_view directory);
  // Sets a root as it stands, without asking the host (the fake platform's
  // drive tree has roots of its own).
  void SetRoot(int drive, std::string_view root);
  void Unmap(int drive);

  // The root of drive 1..26; "" for an unmapped drive or another number.
  const std::string& Root(int drive) const;
  bool IsMapped(int drive) const { return !Root(drive).empty(); }

  // The drive holding the absolute host path `path` (symbolic links already
  // resolved), 0 when no mapped root is a prefix of it.  The rest of the
  // path goes to *below in DOS form, "\" separated, host case, without a
  // leading "\" ("WORK\SUB", "" at the root).
  int Locate(std::string_view path, std::string* below) const;
  // The host path in DOS form on its drive ("C:\usr\bin"); false when it
  // lies under no mapped drive.
  bool ToDosPath(std::string_view path, std::string* dos) const;

 private:
  std::array<std::string, 26> roots_;
};

}  // namespace vesk

#endif  // VESK_PLATFORM_DRIVE_MAP_H_
