#include "calculation/epoch_range.h"

#include "common/string_table.h"

namespace orbitane {

int DaysInMonth(int32_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month != 2) return kDays[month - 1];
  // The Gregorian rule holds from 1582 on; February 1582 was still Julian, and so is the
  // leap rule of every earlier year.
  const int64_t y = year;
  const bool julianLeap = y % 4 == 0;  // also right for negative years
  const bool leap = year > 1582 ? (julianLeap && (y % 100 != 0 || y % 400 == 0)) : julianLeap;
  return leap ? 29 : 28;
}

bool IsValidEpoch(const EpochRecord& e) {
  if (e.year < kFirstEpochYear || e.year > kLastEpochYear) return false;
  if (e.month < 1 || e.month > 12) return false;
  if (e.day < 1 || e.day > DaysInMonth(e.year, e.month)) return false;
  if (e.year == 1582 && e.month == 10 && e.day > 4 && e.day < 15) return false;
  return e.hour <= 23 && e.minute <= 59 && e.second <= 59 && e.millisecond <= 999;
}

std::string EpochRangeMessage() { return LoadString(kEpochRangeWarning); }

}  // namespace orbitane
