// Instants and durations as people write them on a command line: ISO 8601 dates with or
// without an offset, "now", Julian dates, durations such as 30s, 10min, 1h, 1d, 1mo, 1y,
// and IANA time zones from the system's time zone database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/date_time.h"

namespace orbitane::cli {

// Years the command line accepts, so that every epoch has a four-digit ISO form and a
// Julian day of at least 0.
constexpr int32_t kFirstYear = -4712;
constexpr int32_t kLastYear = 9999;

struct When {
  enum class Kind { Fields, JulianDay, Now };
  Kind kind = Kind::Fields;
  CalendarFields fields;   // Kind::Fields: the calendar date and time as written
  bool hasOffset = false;  // "Z" or "±hh:mm" was given: the fields are that far ahead of UTC
  int offsetSeconds = 0;
  double julianDay = 0;    // Kind::JulianDay
};

// Reads a WHEN value; option names the option in the message of a refusal.
bool ParseWhen(std::string_view option, std::string_view text, When* when, std::string* error);

// A step: a count of units. Units are the record's iteration units, and months.
constexpr int32_t kStepMonth = 6;  // not an iteration unit: the command line steps months itself
struct Duration {
  int64_t count = 0;
  int32_t unit = 0;  // IterationUnit, or kStepMonth
};
bool ParseDuration(std::string_view text, Duration* duration, std::string* error);

// Julian day of calendar fields, in the engine's calendar.
double FieldsJulianDay(const CalendarFields& fields);
// Year of a Julian day, in the engine's calendar.
int32_t JulianDayYear(double julianDay);

// A zone of the system's time zone database.
class TimeZone {
 public:
  // False with a message naming the nearest zones when the name is unknown.
  static bool Find(std::string_view name, TimeZone* zone, std::string* error);
  bool IsSet() const { return zone_ != nullptr; }
  std::string Name() const;
  // Seconds the zone's civil time is ahead of UTC at the instant.
  int OffsetAt(double utcJulianDay) const;
  // UTC Julian day of a local date and time; an ambiguous time (autumn change) is the
  // earlier instant; false for a time that does not exist (spring change).
  bool LocalToUtc(double localJulianDay, double* utcJulianDay) const;
  // Start and end (UTC Julian days) of the local civil day holding the instant.
  void CivilDay(double utcJulianDay, double* start, double* end) const;

 private:
  const void* zone_ = nullptr;
};

// An offset from UTC as dates show it: "+01:00", "-03:30".
std::string OffsetText(int offsetSeconds);

// Every zone name of the database, sorted.
std::vector<std::string> ZoneNames();

}  // namespace orbitane::cli
