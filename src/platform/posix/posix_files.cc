// The drives and files on a POSIX host: the host primitives under the DOS
// file services of DriveTree, and the platform's file methods.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/line_reader.h"
#include "platform/posix/posix_drive_tree.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/posix_platform.h"

namespace vesk {

PosixDriveTree::PosixDriveTree(const DriveMap& drives,
                               const std::array<std::string, 26>& labels,
                               CodePage codePage) {
  this->drives() = drives;
  this->labels() = labels;
  this->codePage() = codePage;
}

int PosixDriveTree::CurrentDrive() {
  std::string below;
  return WorkingDirectory(&below);
}

// The current drive's directory is the working directory below its root
// (physical, as the host reports it; the roots are free of links too).
// Every other drive stands at its root.
int PosixDriveTree::CurrentDirectory(int drive, std::string* directory) {
  std::string below;
  int current = WorkingDirectory(&below);
  if (drive == 0) drive = current;
  if (!drives().IsMapped(drive)) return kDosInvalidDrive;
  *directory = drive == current ? below : std::string();
  return kDosOk;
}

namespace {

// Adding, removing or renaming an entry sets a directory's change time,
// which no user can set back; device and inode tell a directory replaced
// under the same path.  File times tick coarsely (a few milliseconds), so
// a change made within the last second could be followed by another that
// leaves the time as it is: such a directory answers 0, and what is listed
// of it now is not kept.
uint64_t DirectoryVersion(const struct stat& st) {
  struct timespec now;
  if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 || st.st_ctim.tv_sec >= now.tv_sec - 1)
    return 0;
  uint64_t version = static_cast<uint64_t>(st.st_dev);
  for (uint64_t part :
       {static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_ctim.tv_sec),
        static_cast<uint64_t>(st.st_ctim.tv_nsec)})
    version = (version ^ part) * 0x100000001B3u + (version >> 29);
  return version == 0 ? 1 : version;
}

}  // namespace

int PosixDriveTree::Stat(const std::string& path, HostNode* node) {
  struct stat st;
  if (path.find('\0') != std::string::npos) return kDosFileNotFound;
  if (::stat(path.c_str(), &st) != 0)
    return errno == EACCES ? kDosAccessDenied : kDosFileNotFound;
  if (S_ISREG(st.st_mode)) {
    node->kind = HostNode::Kind::kFile;
  } else if (S_ISDIR(st.st_mode)) {
    node->kind = HostNode::Kind::kDirectory;
  } else if (S_ISFIFO(st.st_mode)) {
    node->kind = HostNode::Kind::kFifo;
  } else if (S_ISSOCK(st.st_mode)) {
    node->kind = HostNode::Kind::kSocket;
  } else {
    node->kind = HostNode::Kind::kDevice;
  }
  node->size = static_cast<uint64_t>(st.st_size);
  node->ownerWrite = (st.st_mode & S_IWUSR) != 0;
  node->version = S_ISDIR(st.st_mode) ? DirectoryVersion(st) : 0;
  struct tm local;
  time_t seconds = st.st_mtime;
  if (!ToLocalTime(seconds, &local)) {
    node->modified = LocalTime{};
  } else {
    node->modified = LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour, local.tm_min, local.tm_sec};
  }
  return kDosOk;
}

int PosixDriveTree::List(const std::string& directory, std::vector<std::string>* names) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return errno == EACCES ? kDosAccessDenied : kDosPathNotFound;
  names->clear();
  while (struct dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    if (name != "." && name != "..") names->emplace_back(name);
  }
  ::closedir(dir);
  return kDosOk;
}

// O_NONBLOCK: should the file have turned into a FIFO since it was looked
// at, the open still returns at once.
int PosixDriveTree::OpenTest(const std::string& path, bool readWrite) {
  int fd = ::open(path.c_str(),
                  (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? kDosFileNotFound : kDosAccessDenied;
  ::close(fd);
  return kDosOk;
}

int PosixDriveTree::Space(const std::string& directory, DiskSpace* space) {
  struct statvfs st;
  if (::statvfs(directory.c_str(), &st) != 0) return kDosInvalidDrive;
  space->free = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  space->total = static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
  return kDosOk;
}

std::unique_ptr<TextReader> PosixDriveTree::OpenReader(const std::string& path) {
  if (path.empty())
    return std::make_unique<LineReader>(std::make_unique<FdSource>(0, false));
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LineReader>(std::make_unique<FdSource>(fd, true));
}

int PosixDriveTree::WorkingDirectory(std::string* below) {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return 0;
  return drives().Locate(buffer, below);
}

int PosixPlatform::CurrentDrive() { return files_.CurrentDrive(); }
int PosixPlatform::CurrentDirectory(int drive, std::string* directory) {
  return files_.CurrentDirectory(drive, directory);
}
int PosixPlatform::FreeSpace(int drive, DiskSpace* space) {
  return files_.FreeSpace(drive, space);
}
int PosixPlatform::FindFirst(std::string_view pattern, uint8_t attributes,
                             DirEntry* entry) {
  return files_.FindFirst(pattern, attributes, entry);
}
int PosixPlatform::GetAttributes(std::string_view path, uint8_t* attributes) {
  return files_.GetAttributes(path, attributes);
}
int PosixPlatform::TryOpen(std::string_view path, bool readWrite) {
  return files_.TryOpen(path, readWrite);
}
std::unique_ptr<TextReader> PosixPlatform::OpenTextFile(std::string_view dosPath) {
  // Standard input is one stream for the run (posix_keyboard.cc).
  if (dosPath.empty()) return std::make_unique<LineReader>(StandardInput());
  return files_.OpenTextFile(dosPath);
}

// The host's PATH separates host directories with ":"; each one becomes a
// DOS path on its drive.  A relative element stays relative (the DOS
// current directory is the host's working directory).
std::vector<std::string> PosixPlatform::SearchPath() {
  std::vector<std::string> path;
  std::string_view value;
  for (std::string_view entry : OwnEnvironment())
    if (entry.compare(0, 5, "PATH=") == 0) {
      value = entry.substr(5);
      break;
    }
  while (!value.empty()) {
    size_t colon = value.find(':');
    std::string element(value.substr(0, colon));
    value = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    if (element.empty()) continue;
    std::string dos;
    if (element[0] == '/') {
      if (!settings_.drives.ToDosPath(element, &dos)) continue;
    } else {
      dos = element;
      for (char& c : dos)
        if (c == '/') c = '\\';
    }
    path.push_back(dos);
  }
  return path;
}

}  // namespace vesk
