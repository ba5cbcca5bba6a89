// The DOS file services on a POSIX host: DriveTree over the real file
// system.  The working directory (as getcwd reports it, symbolic links
// resolved) gives the current drive and its directory; the other drives
// stand at their roots.  Every answer asks the host; only the listings of
// directories are kept, while the directories' change times stay as they
// were.
#ifndef VESK_PLATFORM_POSIX_POSIX_DRIVE_TREE_H_
#define VESK_PLATFORM_POSIX_POSIX_DRIVE_TREE_H_

#include <array>
#include <string>

#include "platform/drive_tree.h"

namespace vesk {

class PosixDriveTree : public DriveTree {
 public:
  PosixDriveTree(const DriveMap& drives, const std::array<std::string, 26>& labels,
                 CodePage codePage);

  int CurrentDrive() override;
  int CurrentDirectory(int drive, std::string* directory) override;

 protected:
  int Stat(const std::string& path, HostNode* node) override;
  int List(const std::string& directory, std::vector<std::string>* names) override;
  int OpenTest(const std::string& path, bool readWrite) override;
  int Space(const std::string& directory, DiskSpace* space) override;
  std::unique_ptr<TextReader> OpenReader(const std::string& path) override;

 private:
  // The drive of the working directory, the rest below its root into
  // *below; 0 when the directory is gone or under no mapped drive.
  int WorkingDirectory(std::string* below);
};

}  // namespace vesk

#endif  // VESK_PLATFORM_POSIX_POSIX_DRIVE_TREE_H_
