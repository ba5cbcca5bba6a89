/*
 * Converts between calendar time and the two 16-bit words of a DOS stamp.
 */
#include "platform/dos_stamp.h"

namespace vesk {

DosStamp PackDosStamp(const LocalTime& t) {
  LocalTime c = t;
  // Seven bits of year reach 1980 + 127 = 2107.
  if (c.year < 1980) c = LocalTime{1980, 1, 1, 0, 0, 0};
  if (c.year > 2107) c = LocalTime{2107, 12, 31, 23, 59, 59};
  DosStamp s;
  s.date = static_cast<uint16_t>(((c.year - 1980) << 9) | ((c.month & 15) << 5) | (c.day & 31));
  s.time = static_cast<uint16_t>(((c.hour & 31) << 11) | ((c.minute & 63) << 5) |
                                 ((c.second / 2) & 31));
  return s;
}

// Does no range checks: a zero date gives month 0, day 0. Second 59 comes back as 58.
LocalTime UnpackDosStamp(DosStamp stamp) {
  LocalTime t;
  t.year = 1980 + (stamp.date >> 9);
  t.month = (stamp.date >> 5) & 15;
  t.day = stamp.date & 31;
  t.hour = stamp.time >> 11;
  t.minute = (stamp.time >> 5) & 63;
  t.second = (stamp.time & 31) * 2;
  return t;
}

}  // namespace vesk
