/*
 * Parses the instants and step durations written on the command line and wraps the system's time
 * zone database. ParseWhen and ParseDuration both trim the value and cap its length. They then
 * walk it forward with Scanner, which never backtracks, and either fill the result or set a
 * message through Fail. Julian days are converted to and from the date library's seconds through
 * the Julian day of the Unix epoch. TimeZone holds a date::time_zone as an untyped pointer that
 * Zone casts back, and calendar checks set CxtDateTime fields and read them back.
 */
#include "shell/cli/cli_when.h"

#include <date/tz.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calculation/param_choices.h"
#include "calculation/text_fill.h"

namespace orbitane::cli {
namespace {

// Julian day of 1970-01-01 00:00 UTC: subtracting it and multiplying by 86400 gives Unix seconds.
constexpr double kUnixEpochJulianDay = 2440587.5;

// Always returns false, so a caller can refuse with one return Fail(...); a null error drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// A linear reader over the text: no backtracking, every step bounded.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  // From min to max decimal digits.
  bool Digits(size_t min, size_t max, int64_t* value, size_t* count = nullptr) {
    // Stops after max digits even when more follow, leaving them for the next step; with at most
    // 12 digits the value cannot overflow. The value and count are set even when fewer than min
    // digits were read.
    size_t n = 0;
    int64_t v = 0;
    while (n < max && !AtEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
      v = v * 10 + (text_[at_] - '0');
      ++at_;
      ++n;
    }
    if (count) *count = n;
    *value = v;
    return n >= min;
  }
  std::string_view Rest() const { return text_.substr(std::min(at_, text_.size())); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameLetters(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

const date::time_zone* Zone(const void* zone) { return static_cast<const date::time_zone*>(zone); }

// Rounds to the nearest second: Julian day 2440588.0 gives 43200 s, noon of 1 January 1970.
date::sys_seconds SysSeconds(double julianDay) {
  return date::sys_seconds{std::chrono::seconds{
      std::llround((julianDay - kUnixEpochJulianDay) * 86400.0)}};
}

double JulianDayOf(date::sys_seconds s) {
  return kUnixEpochJulianDay + static_cast<double>(s.time_since_epoch().count()) / 86400.0;
}

}  // namespace

double FieldsJulianDay(const CalendarFields& f) {
  CxtDateTime value;
  value.SetComponents(f);
  return value.GetJulianDate();
}

int32_t JulianDayYear(double julianDay) {
  // Magnitudes of 1e9 or more, and NaN (the negated test is true for it), return an extreme year
  // instead of converting; NaN gives INT32_MAX because NaN < 0 is false.
  if (!(std::fabs(julianDay) < 1e9)) return julianDay < 0 ? INT32_MIN : INT32_MAX;
  CxtDateTime value;
  // The Julian day is floored to whole milliseconds, then multiplied by 1000 for SetCount's count.
  value.SetCount(static_cast<int64_t>(std::floor(julianDay * 86400000.0)) * 1000);
  CalendarFields f;
  // A failed conversion gives year 0.
  return value.GetComponents(f) ? f.year : 0;
}

bool ParseWhen(std::string_view option, std::string_view raw, When* when, std::string* error) {
  const std::string name = "--" + std::string(option);
  const std::string shown = ShownValue(raw);
  const std::string_view text = Trimmed(raw);
  auto unreadable = [&] { return Fail(error, FillString(19010, {name, shown})); };
  // The length cap bounds every later step before any parsing.
  if (text.size() > 64) return unreadable();
  *when = When{};
  if (SameLetters(text, "now") || SameLetters(text, "maintenant")) {
    when->kind = When::Kind::Now;
    return true;
  }
  // "JD" in either case, then a number. The character whitelist refuses forms strtod would read,
  // such as "inf", "nan" and hex, and the end test refuses trailing text.
  if (text.size() > 2 && (text[0] == 'J' || text[0] == 'j') && (text[1] == 'D' || text[1] == 'd')) {
    const std::string number(text.substr(2));
    char* end = nullptr;
    const double jd = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || number.empty() || !std::isfinite(jd) ||
        number.find_first_not_of("0123456789.+-eE") != std::string::npos)
      return unreadable();
    when->kind = When::Kind::JulianDay;
    when->julianDay = jd;
    return true;
  }

  Scanner s(text);
  // At most one sign; the year takes 4 to 9 digits, so "-4712-01-01" reads as year -4712.
  const bool negative = s.Take('-');
  if (!negative) s.Take('+');
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  size_t fractionDigits = 0;
  if (!s.Digits(4, 9, &year) || !s.Take('-') || !s.Digits(2, 2, &month) || !s.Take('-') ||
      !s.Digits(2, 2, &day))
    return unreadable();
  // Time after T, t or a space; seconds are optional after minutes, and a fraction (after . or ,)
  // only after seconds.
  if (s.Take('T') || s.Take('t') || s.Take(' ')) {
    if (!s.Digits(2, 2, &hour) || !s.Take(':') || !s.Digits(2, 2, &minute)) return unreadable();
    if (s.Take(':')) {
      if (!s.Digits(2, 2, &second)) return unreadable();
      if (s.Take('.') || s.Take(',')) {
        if (!s.Digits(1, 9, &fraction, &fractionDigits)) return unreadable();
      }
    }
  }
  if (s.Take('Z') || s.Take('z')) {
    when->hasOffset = true;
  } else if (s.Peek() == '+' || s.Peek() == '-') {
    // The comma operator consumes the '+' and yields 1.
    const int sign = s.Take('-') ? -1 : (s.Take('+'), 1);
    int64_t oh = 0, om = 0;
    if (!s.Digits(2, 2, &oh)) return unreadable();
    if (s.Take(':')) {
      if (!s.Digits(2, 2, &om)) return unreadable();
    } else {
      // Minutes without a colon are optional: "+0130" is 1 h 30 min, and "+01" is 1 h.
      s.Digits(0, 2, &om);
    }
    if (oh > 18 || om > 59) return unreadable();
    when->hasOffset = true;
    when->offsetSeconds = sign * static_cast<int>(oh * 3600 + om * 60);
  }
  if (!s.AtEnd()) return unreadable();
  // The fraction becomes milliseconds by truncating or padding: ".123456" gives 123, and ".5"
  // gives 500.
  while (fractionDigits > 3) {  // milliseconds are what the epoch record holds
    fraction /= 10;
    --fractionDigits;
  }
  while (fractionDigits > 0 && fractionDigits < 3) {
    fraction *= 10;
    ++fractionDigits;
  }
  if (negative) year = -year;
  // The year range is checked after the sign is applied, and before the field ranges.
  if (year < kFirstYear || year > kLastYear)
    return Fail(error, FillString(19012, {name, shown}));
  // Day 31 passes here for any month; the round trip below catches impossible days.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return Fail(error, FillString(19011, {name, shown}));
  CalendarFields f;
  f.year = static_cast<int32_t>(year);
  f.month = static_cast<uint8_t>(month);
  f.day = static_cast<uint8_t>(day);
  f.hour = static_cast<uint8_t>(hour);
  f.minute = static_cast<uint8_t>(minute);
  f.second = static_cast<uint8_t>(second);
  f.millisecond = static_cast<uint16_t>(fraction);
  // A date that does not exist (30 February, the days dropped in October 1582) comes back
  // as another one from the calendar arithmetic.
  CxtDateTime value;
  value.SetComponents(f);
  CalendarFields back;
  // A conversion that fails counts as a date that does not exist.
  if (!value.GetComponents(back) || back.year != f.year || back.month != f.month ||
      back.day != f.day)
    return Fail(error, FillString(19011, {name, shown}));
  when->kind = When::Kind::Fields;
  when->fields = f;
  return true;
}

bool ParseDuration(std::string_view raw, Duration* duration, std::string* error) {
  const std::string shown = ShownValue(raw);
  const std::string_view text = Trimmed(raw);
  auto unreadable = [&] { return Fail(error, FillString(19013, {shown})); };
  if (text.size() > 32) return unreadable();
  Scanner s(text);
  if (s.Take('-')) return Fail(error, FillString(19014, {shown}));
  s.Take('+');
  int64_t whole = 0, fraction = 0;
  size_t digits = 0, fractionDigits = 0;
  // Up to 12 whole digits, then an optional fraction of up to 6 digits.
  if (!s.Digits(1, 12, &whole, &digits)) return unreadable();
  if (s.Take('.') || s.Take(',')) {
    if (!s.Digits(1, 6, &fraction, &fractionDigits)) return unreadable();
  }
  // Zero is refused before the unit is read, so "0" with any text gives this message.
  if (whole == 0 && fraction == 0) return Fail(error, FillString(19014, {shown}));
  const std::string unit = FoldName(Trimmed(s.Rest()));
  struct Unit {
    const char* names;
    int32_t unit;
    int64_t seconds;  // 0 for calendar units
  };
  // Weeks share the day unit id with 7 days of seconds; seconds 0 marks a calendar unit stepped by
  // count alone.
  static constexpr Unit kUnits[] = {
      {"s|sec|second|seconds|seconde|secondes", 1, 1},
      {"min|mn|minute|minutes", 2, 60},
      {"h|hour|hours|heure|heures", 3, 3600},
      {"d|j|day|days|jour|jours", 4, 86400},
      {"w|week|weeks|semaine|semaines", 4, 7 * 86400},
      {"mo|month|months|mois", kStepMonth, 0},
      {"y|a|year|years|an|ans|annee|annees", 5, 0},
  };
  const Unit* found = nullptr;
  for (const Unit& u : kUnits) {
    std::string_view names = u.names;
    // The names are split on '|' and compared exactly; once found is set the inner loop stops, so
    // the first match is kept.
    while (!names.empty() && found == nullptr) {
      const size_t bar = names.find('|');
      if (names.substr(0, bar) == unit) found = &u;
      names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
  }
  if (found == nullptr) return unreadable();
  int64_t scale = 1;
  for (size_t i = 0; i < fractionDigits; ++i) scale *= 10;
  if (found->seconds == 0) {
    // A zero fraction is allowed: "2.0mo" is 2 months, while "1.5mo" is refused.
    if (fractionDigits > 0 && fraction != 0) return unreadable();  // 1.5mo: no such step
    duration->count = whole;
    duration->unit = found->unit;
  } else {
    // In the largest unit that holds it whole: 1.5h is 90 minutes.
    const int64_t numerator = (whole * scale + fraction) * found->seconds;
    // Fractions of a second are refused: for 1.5s, 15 % 10 is not 0.
    if (numerator % scale != 0) return unreadable();
    int64_t seconds = numerator / scale;
    duration->unit = 1;
    duration->count = seconds;
    // Tried from the largest unit down, so 1w becomes 7 days and 120s becomes 2 minutes; 90s stays
    // 90 seconds with unit 1.
    for (const auto& [unitSeconds, unitId] : {std::pair<int64_t, int32_t>{86400, 4}, {3600, 3}, {60, 2}}) {
      if (seconds % unitSeconds == 0) {
        duration->count = seconds / unitSeconds;
        duration->unit = unitId;
        break;
      }
    }
  }
  if (duration->count == 0) return Fail(error, FillString(19014, {shown}));
  // The record's count must fit in int32.
  if (duration->count > INT32_MAX) return Fail(error, FillString(19015, {shown}));
  return true;
}

bool TimeZone::Find(std::string_view name, TimeZone* zone, std::string* error) {
  const std::string shown = ShownValue(name);
  try {
    // locate_zone throws on an unknown name, and the catch lets the code go on to suggestions.
    // Empty names and names over 64 characters skip the lookup.
    if (name.size() <= 64 && !name.empty()) {
      zone->zone_ = date::locate_zone(name);
      return true;
    }
  } catch (const std::exception&) {
  }
  std::vector<std::string> names = ZoneNames();
  // Compare with the city part too: "paris" is near "Europe/Paris".
  const std::vector<std::string> nearest = [&] {
    // Near full names come first. Only when there are none are the names compared by the part
    // after the last '/'. Each near city then maps back to every full name equal to it or ending
    // in "/city".
    std::vector<std::string> near = NearestNames(name, names);
    if (!near.empty()) return near;
    std::vector<std::string> cities;
    // For a name without '/', rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    for (const std::string& n : names) cities.push_back(n.substr(n.rfind('/') + 1));
    for (const std::string& city : NearestNames(name, cities))
      for (const std::string& n : names)
        if (n.size() >= city.size() && n.compare(n.size() - city.size(), city.size(), city) == 0 &&
            (n.size() == city.size() || n[n.size() - city.size() - 1] == '/'))
          near.push_back(n);
    return near;
  }();
  std::string list;
  // At most five suggestions, separated by commas.
  for (size_t i = 0; i < nearest.size() && i < 5; ++i) list += (i ? ", " : "") + nearest[i];
  return Fail(error, list.empty() ? FillString(19017, {shown}) : FillString(19016, {shown, list}));
}

std::string TimeZone::Name() const { return zone_ ? std::string(Zone(zone_)->name()) : std::string(); }

int TimeZone::OffsetAt(double utcJulianDay) const {
  // An unset zone has offset 0, that is UTC.
  if (!zone_) return 0;
  return static_cast<int>(Zone(zone_)->get_info(SysSeconds(utcJulianDay)).offset.count());
}

bool TimeZone::LocalToUtc(double localJulianDay, double* utcJulianDay) const {
  const date::local_seconds local{std::chrono::seconds{
      std::llround((localJulianDay - kUnixEpochJulianDay) * 86400.0)}};
  // Called through zone_ without the null test that OffsetAt makes, so the zone must be set.
  const date::local_info info = Zone(zone_)->get_info(local);
  if (info.result == date::local_info::nonexistent) return false;
  *utcJulianDay = localJulianDay - static_cast<double>(info.first.offset.count()) / 86400.0;
  return true;
}

void TimeZone::CivilDay(double utcJulianDay, double* start, double* end) const {
  const double local = utcJulianDay + OffsetAt(utcJulianDay) / 86400.0;
  // Julian days begin at noon, so this is the local midnight at or before: local 2460000.3 gives
  // floor(2459999.8) + 0.5 = 2459999.5.
  const double midnight = std::floor(local - 0.5) + 0.5;
  auto toUtc = [&](double localMidnight) {
    const date::local_seconds at{std::chrono::seconds{
        std::llround((localMidnight - kUnixEpochJulianDay) * 86400.0)}};
    const date::local_info info = Zone(zone_)->get_info(at);
    // A midnight skipped by a change begins the day at the change itself.
    if (info.result == date::local_info::nonexistent) return JulianDayOf(info.first.end);
    return localMidnight - static_cast<double>(info.first.offset.count()) / 86400.0;
  };
  *start = toUtc(midnight);
  *end = toUtc(midnight + 1.0);
}

std::vector<std::string> ZoneNames() {
  std::vector<std::string> names;
  try {
    const date::tzdb& db = date::get_tzdb();
    // A database that cannot be loaded leaves the list empty.
    for (const date::time_zone& z : db.zones) names.emplace_back(z.name());
    // With the system's database, links (Asia/Calcutta…) are zones of their own here.
  } catch (const std::exception&) {
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string OffsetText(int offsetSeconds) {
  const int a = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  char text[16];
  // Whole minutes only, with seconds dropped: -12600 gives "-03:30".
  std::snprintf(text, sizeof text, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', a / 3600, a / 60 % 60);
  return text;
}

}  // namespace orbitane::cli
