// The drive mapping's one question to a POSIX host: which directory a
// VESK_DRIVE_x setting names.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/drive_map.h"

namespace vesk {

bool DriveMap::MapHostDirectory(int drive, std::string_view directory) {
  Unmap(drive);
  if (drive < 1 || drive > 26 || directory.empty() || directory[0] != '/') return false;
  std::string text(directory);
  if (text.find('\0') != std::string::npos) return false;
  char resolved[PATH_MAX];
  struct stat st;
  if (::realpath(text.c_str(), resolved) == nullptr || ::stat(resolved, &st) != 0 ||
      !S_ISDIR(st.st_mode))
    return false;
  SetRoot(drive, resolved);
  return true;
}

}  // namespace vesk
