// The system's date-time value: a signed count of microseconds since Julian date 0.0
// (noon of 1 January -4712, proleptic Julian calendar). Dates up to 1582-10-14 are read in
// the Julian calendar, later ones in the Gregorian calendar.
#pragma once

#include <cstdint>
#include <limits>

namespace orbitane {

// Broken-down civil date; year in astronomical numbering (year 0 exists).
struct CalendarFields {
  int32_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  uint16_t microsecond = 0;
};

class CxtDateTime {
 public:
  static constexpr int64_t kUnset = std::numeric_limits<int64_t>::max();
  static constexpr int64_t kMicrosecondsPerDay = 86400000000;
  // Julian date reported for an unset value.
  static constexpr double kUnsetJulianDate = 2147483647.0;

  CxtDateTime() = default;
  virtual ~CxtDateTime() = default;

  // From a calendar date, microsecond 0. Fields are not validated: out-of-range values fold
  // through the arithmetic.
  void SetComponents(int32_t year, int month, int day, int hour, int minute, int second,
                     int millisecond);
  // Same, with the microsecond.
  void SetComponents(const CalendarFields& fields);
  // False (outputs untouched) when unset.
  bool GetComponents(int32_t& year, uint8_t& month, uint8_t& day, uint8_t& hour,
                     uint8_t& minute, uint8_t& second, uint16_t& millisecond,
                     uint16_t& microsecond) const;
  bool GetComponents(CalendarFields& fields) const;
  // count / 8.64e10, or kUnsetJulianDate.
  double GetJulianDate() const;
  // The system clock in UTC, to the millisecond.
  void SetNow();

  int64_t count() const { return count_; }
  void SetCount(int64_t count) { count_ = count; }
  bool IsSet() const { return count_ != kUnset; }
  void Clear() { count_ = kUnset; }

  bool operator==(const CxtDateTime& other) const { return count_ == other.count_; }

 private:
  int64_t count_ = kUnset;
};

}  // namespace orbitane
