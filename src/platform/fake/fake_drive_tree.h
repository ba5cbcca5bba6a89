// An in-memory tree of drives for tests: directories, files with their
// bytes, symbolic links, special files, permissions, time stamps, labels,
// free space and a current directory per drive.  The DOS file services of
// DriveTree run on it unchanged.
//
// Host paths in the tree are "/" + drive letter + the components
// ("/C/WORK/LETTER.TXT"); drive C is mapped to "/C" from the start.
#ifndef VESK_PLATFORM_FAKE_FAKE_DRIVE_TREE_H_
#define VESK_PLATFORM_FAKE_FAKE_DRIVE_TREE_H_

#include <map>
#include <string>
#include <string_view>

#include "platform/drive_tree.h"
#include "platform/line_reader.h"

namespace vesk {

// The bytes of a string as a source; with `failAtEnd`, a device error
// follows the text.
class StringSource : public ByteSource {
 public:
  StringSource(std::string data, bool failAtEnd)
      : data_(std::move(data)), failAtEnd_(failAtEnd) {}
  ssize_t Read(char* buffer, size_t size) override;

 private:
  std::string data_;
  bool failAtEnd_;
  size_t position_ = 0;
};

class FakeDriveTree : public DriveTree {
 public:
  struct Node {
    HostNode info;
    std::string bytes;       // a file's contents
    std::string linkTarget;  // a symbolic link's target (a tree path)
    bool readable = true;    // opens for reading; a directory lists
    bool writable = true;    // opens for writing
    bool searchable = true;  // a directory: its entries can be reached
  };

  FakeDriveTree();

  // --- what tests set -------------------------------------------------------
  std::map<std::string, Node> nodes;  // by tree path
  int currentDrive = 3;               // 0: cannot be told
  std::map<int, std::string> currentDirectories;  // by drive: "WORK\SUB"
  std::map<int, DiskSpace> diskSpace;              // by drive; absent: 0 and 0

  // Maps the letter to "/X" and makes its root directory.
  void MapDrive(char letter);
  // The tree path of "C:\WORK\X" (or "C:/WORK/X"), case kept.
  static std::string TreePath(std::string_view drivePath);
  // Add an entry (and any missing parent directories) at a drive path;
  // the time stamp is 06/21/1994 14:07:58 unless a test changes it.
  Node& AddDirectory(std::string_view drivePath);
  Node& AddFile(std::string_view drivePath, std::string bytes = {});
  Node& AddSpecial(std::string_view drivePath, HostNode::Kind kind);
  // A symbolic link to a drive path, which need not exist.
  Node& AddLink(std::string_view drivePath, std::string_view targetDrivePath);

  // --- what tests read ------------------------------------------------------
  int listCalls = 0;  // directory listings made

  // --- DriveTree ------------------------------------------------------------
  int CurrentDrive() override { return currentDrive; }
  int CurrentDirectory(int drive, std::string* directory) override;

 protected:
  int Stat(const std::string& path, HostNode* node) override;
  int List(const std::string& directory, std::vector<std::string>* names) override;
  int OpenTest(const std::string& path, bool readWrite) override;
  int Space(const std::string& directory, DiskSpace* space) override;
  std::unique_ptr<TextReader> OpenReader(const std::string& path) override;

 private:
  Node& Add(const std::string& path, HostNode::Kind kind);
  uint64_t changes_ = 0;  // the last version given
  // The tree path with every symbolic link resolved; 2 when it leads
  // nowhere, 5 when a directory on the way may not be searched.
  int Canonical(const std::string& path, std::string* out, int depth = 0);
};

}  // namespace vesk

#endif  // VESK_PLATFORM_FAKE_FAKE_DRIVE_TREE_H_
