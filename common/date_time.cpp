/*
 * Converts between calendar fields and the microsecond count with day-number arithmetic.
 * CountFromCalendar turns a date into a day number and adds the time of day; GetComponents runs
 * the inverse on whole days and splits off the remainder. Both switch calendars at the same reform
 * boundary, and both truncate floating products the same way.
 */
#include "common/date_time.h"

#include <ctime>

namespace orbitane {
namespace {

// Count 0 falls at noon, so a civil day that starts at midnight begins half a day off a multiple
// of whole days.
constexpr int64_t kHalfDay = 43200000000;
constexpr int64_t kMicrosecondsPerHour = 3600000000;
// 532 Julian years: the Julian calendar repeats exactly over this cycle.
constexpr int64_t kJulianCycle = 16788643200000000;

// Integer part of a product done in floating point, truncated toward zero.
int64_t TruncatedProduct(double factor, int64_t value) {
  return static_cast<int64_t>(factor * static_cast<double>(value));
}

int64_t CountFromCalendar(int64_t year, int64_t month, int64_t day, int64_t hour,
                          int64_t minute, int64_t second, int64_t millisecond,
                          int64_t microsecond) {
  int64_t y = year;
  int64_t m = month;
  // January and February count as months 13 and 14 of the year before, which puts any leap day at
  // the end of the counted year.
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  int64_t a = TruncatedProduct(365.25, y);
  // Truncation rounds a negative product up, so one is taken off unless the product was exact.
  if (y < 0 && y % 4 != 0) a -= 1;  // floor of 365.25 y
  const int64_t b = TruncatedProduct(30.6001, m + 1);
  int64_t n = a + b + day + 1720994;
  // Dates after the reform are Gregorian; 1582-10-05 to 1582-10-14 stay Julian.
  if (year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day > 14)))) {
    const int64_t g = y / 100;
    n = n + 2 - g + g / 4;
  }
  // The extra 12 hours make up for n being one less than the Julian day number: 2000-01-01 00:00
  // gives n = 2451544 and s = 43200, a count of 2451544.5 days.
  const int64_t s = ((hour + 12) * 60 + minute) * 60 + second;
  // Unsigned so that absurd fields wrap instead of overflowing.
  const uint64_t count =
      ((static_cast<uint64_t>(n) * 86400u + static_cast<uint64_t>(s)) * 1000u +
       static_cast<uint64_t>(millisecond)) * 1000u + static_cast<uint64_t>(microsecond);
  return static_cast<int64_t>(count);
}

}  // namespace

void CxtDateTime::SetComponents(int32_t year, int month, int day, int hour, int minute,
                                int second, int millisecond) {
  count_ = CountFromCalendar(year, month, day, hour, minute, second, millisecond, 0);
}

void CxtDateTime::SetComponents(const CalendarFields& f) {
  count_ = CountFromCalendar(f.year, f.month, f.day, f.hour, f.minute, f.second,
                             f.millisecond, f.microsecond);
}

bool CxtDateTime::GetComponents(CalendarFields& f) const {
  if (count_ == kUnset) return false;
  const int64_t N = count_;
  int64_t Z, M, h0, k = 1;
  if (N >= kHalfDay) {
    Z = (N / kMicrosecondsPerHour + 12) / 24;
    M = N;
    h0 = 12;
  } else {
    M = N + kHalfDay;
    h0 = 0;
    // Truncating division makes q zero or negative, so M gains 1 - q cycles and becomes positive,
    // and the year later loses 532 * (1 - q). For example, M = -1 gives q = 0: one cycle is added
    // and 532 years are taken off.
    if (M <= 0) {  // before Julian date 0: fold into the first cycle of 532 years
      const int64_t q = M / kJulianCycle;
      M -= (q - 1) * kJulianCycle;
      k = q;
    }
    Z = M / kMicrosecondsPerDay;
  }
  int64_t A = Z;
  // Day numbers from the reform on are converted back from the Gregorian calendar; earlier ones
  // are already Julian.
  if (Z >= 2299161) {
    const int64_t alpha = (100 * Z - 186721625) / 3652425;
    A = Z + 1 + alpha - alpha / 4;
  }
  const int64_t B = A + 1524;
  const int64_t G = (100 * B - 12210) / 36525;
  const int64_t D = TruncatedProduct(365.25, G);
  const int64_t E = static_cast<int64_t>(static_cast<double>(B - D) / 30.6001);
  const int64_t day = B - D - TruncatedProduct(30.6001, E);
  // An E of 14 or 15 means January or February, which were counted in the year before, hence the
  // different year offset.
  const int64_t month = E <= 13 ? E - 1 : E - 13;
  int64_t year = month > 2 ? G - 4716 : G - 4715;
  year += 532 * (k - 1);
  // In the first branch M counts from noon, so 12 hours are added to get the time since midnight.
  const int64_t s = (M / 1000000 + 3600 * h0) % 86400;

  f.year = static_cast<int32_t>(year);
  f.month = static_cast<uint8_t>(month);
  f.day = static_cast<uint8_t>(day);
  f.hour = static_cast<uint8_t>(s / 3600);
  f.minute = static_cast<uint8_t>((s / 60) % 60);
  f.second = static_cast<uint8_t>(s % 60);
  f.millisecond = static_cast<uint16_t>((M / 1000) % 1000);
  f.microsecond = static_cast<uint16_t>(M % 1000);
  return true;
}

bool CxtDateTime::GetComponents(int32_t& year, uint8_t& month, uint8_t& day, uint8_t& hour,
                                uint8_t& minute, uint8_t& second, uint16_t& millisecond,
                                uint16_t& microsecond) const {
  CalendarFields f;
  if (!GetComponents(f)) return false;
  year = f.year;
  month = f.month;
  day = f.day;
  hour = f.hour;
  minute = f.minute;
  second = f.second;
  millisecond = f.millisecond;
  microsecond = f.microsecond;
  return true;
}

double CxtDateTime::GetJulianDate() const {
  if (count_ == kUnset) return kUnsetJulianDate;
  return static_cast<double>(count_) / 8.64e10;
}

void CxtDateTime::SetNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  SetComponents(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                utc.tm_sec, static_cast<int>(now.tv_nsec / 1000000));
}

}  // namespace orbitane
