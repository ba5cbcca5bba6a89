/*
 * Turns the text of settings into values, strictly: a text that does not fit as a whole yields 0
 * or false, which leaves the choice of a default to the caller. Letters are folded by ASCII
 * arithmetic, so the locale has no influence.
 */
#include "platform/dos_settings.h"

#include <cstdlib>
#include <string>

namespace vesk {

bool NamesUtf8(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  bool dashed = name.size() == 5 && name[3] == '-';
  if (name.size() != 4 && !dashed) return false;
  return lower(name[0]) == 'u' && lower(name[1]) == 't' && lower(name[2]) == 'f' &&
         name.back() == '8';
}

int BootDriveSetting(std::string_view value) {
  // The '\0' for a text of the wrong shape lies outside both letter ranges and so ends as 0. "d:"
  // becomes 'D', then 4.
  char c = value.size() == 1 || (value.size() == 2 && value[1] == ':') ? value[0] : '\0';
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0;
}

uint32_t BlockSizeSetting(std::string_view value) {
  // At most five digits get through, so the sum below stays within 99999 and cannot overflow.
  if (value.empty() || value.size() > 5 ||
      value.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  uint32_t n = 0;
  for (char c : value) n = n * 10 + static_cast<uint32_t>(c - '0');
  return n >= 1 && n <= kMaxBlockSize ? n : 0;
}

bool DosVersionSetting(std::string_view value, DosVersion* version) {
  size_t dot = value.find('.');
  // The npos test must come first, as dot + 1 would wrap to 0.
  bool ok = dot != std::string_view::npos && dot > 0 && dot + 1 < value.size() &&
            dot <= 3 && value.size() - dot - 1 <= 3 &&
            value.find_first_not_of("0123456789.") == std::string_view::npos &&
            value.find('.', dot + 1) == std::string_view::npos;
  if (!ok) return false;
  int major = std::atoi(std::string(value.substr(0, dot)).c_str());
  int minor = std::atoi(std::string(value.substr(dot + 1)).c_str());
  if (major > 255 || minor > 255) return false;
  version->major = major;
  version->minor = minor;
  return true;
}

}  // namespace vesk
