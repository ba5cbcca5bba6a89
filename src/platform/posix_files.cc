#include "platform/posix_platform.h"

namespace vesk {

// Directory search, attributes and open tests come with the file functions.
int PosixPlatform::FindFirst(std::string_view /*pattern*/, uint8_t /*attributes*/,
                             DirEntry* /*entry*/) {
  return kDosFileNotFound;
}
int PosixPlatform::GetAttributes(std::string_view /*path*/, uint8_t* /*attributes*/) {
  return kDosFileNotFound;
}
int PosixPlatform::TryOpen(std::string_view /*path*/, bool /*readWrite*/) {
  return kDosFileNotFound;
}

// The keyboard and cursor come with the interactive functions.
int PosixPlatform::ReadKey() { return -1; }
bool PosixPlatform::GetCursor(int* /*row*/, int* /*column*/) { return false; }
void PosixPlatform::SetCursor(int /*row*/, int /*column*/) {}

}  // namespace vesk
