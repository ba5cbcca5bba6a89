// DOS's packed time stamp of a directory entry, the one place that packs
// and unpacks it.  Date: bits 9-15 years from 1980, 5-8 month, 0-4 day.
// Time: bits 11-15 hour, 5-10 minute, 0-4 seconds / 2.
#ifndef VESK_PLATFORM_DOS_STAMP_H_
#define VESK_PLATFORM_DOS_STAMP_H_

#include <cstdint>

namespace vesk {

// A moment in local time, as the calendar shows it.
struct LocalTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct DosStamp {
  uint16_t date = 0;
  uint16_t time = 0;
};

// Packs a moment: seconds go down to even; a moment before 1980 packs as
// the first moment of 1980, one after 2107 as the last of 2107.
DosStamp PackDosStamp(const LocalTime& t);
LocalTime UnpackDosStamp(DosStamp stamp);

}  // namespace vesk

#endif  // VESK_PLATFORM_DOS_STAMP_H_
