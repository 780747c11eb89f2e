/*
 * Describes the machine-readable columns of a run and fills each row's values in the same order.
 * ResultColumns and RowColumnValues walk the same chosen computed values in the same sequence, so
 * a change to one must be mirrored in the other to keep each value under its column. Angles come
 * in radians and are converted to hours or degrees, and the apparent diameter to arcseconds.
 * IsoDateText and ExactNumberText format the dates and numbers these outputs print.
 */
#include "calculation/result_columns.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/date_time.h"
#include "engine/rise_set.h"

namespace orbitane {
namespace {

// Example: π/2 rad → 90 deg or 6 h.
constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;
constexpr double kHoursPerRadian = 12.0 / 3.141592653589793;

// True only for a solar-system body with this id.
bool IsSolarBody(const COrbitaneDocParam& p, int32_t body) {
  return p.bodyKind == kBodyKindSolarSystem && p.bodyId == body;
}

// These strings become the event columns' names; any other kind is named "event".
const char* EventName(int kind) {
  switch (kind) {
    case kEventAstronomicalDawn: return "astronomicalDawn";
    case kEventNauticalDawn: return "nauticalDawn";
    case kEventCivilDawn: return "civilDawn";
    case kEventRise: return "rise";
    case kEventTransit: return "transit";
    case kEventSet: return "set";
    case kEventCivilDusk: return "civilDusk";
    case kEventNauticalDusk: return "nauticalDusk";
    case kEventAstronomicalDusk: return "astronomicalDusk";
    default: return "event";
  }
}

// Angles of the two spherical coordinates: names and whether each is in hours.
struct AnglePair {
  const char* first;
  bool firstInHours;
  const char* second;
};

// False for a type other than spherical, hour or horizontal, and for a spherical plane that is
// neither ecliptic nor equatorial. Both callers then add no coordinate entries at all, so columns
// and values stay aligned.
bool SphericalNames(const COrbitaneDocParam& p, AnglePair* names) {
  switch (p.coordinateType) {
    case kCoordSpherical:
      if (p.referencePlane == kPlaneEcliptic) *names = {"longitude", false, "latitude"};
      else if (p.referencePlane == kPlaneEquatorial) *names = {"rightAscension", true, "declination"};
      else return false;
      return true;
    case kCoordHour: *names = {"hourAngle", true, "declination"}; return true;
    case kCoordHorizontal: *names = {"azimuth", false, "altitude"}; return true;
    default: return false;
  }
}

}  // namespace

// An unknown unit gives an empty keyword, and the distance columns then carry no unit.
std::string DistanceUnitKeyword(int32_t unit) {
  switch (unit) {
    case kDistanceMetre: return "m";
    case kDistanceKilometre: return "km";
    case kDistanceEarthRadius: return "earthRadius";
    case kDistanceLunarDistance: return "lunarDistance";
    case kDistanceAstronomicalUnit: return "au";
    case kDistanceLightYear: return "ly";
    case kDistanceParsec: return "pc";
    default: return {};
  }
}

// Each flag of the computed values adds its group of columns in a fixed order.
std::vector<ResultColumn> ResultColumns(const COrbitaneDocParam& p) {
  // The epoch always comes first: without the coordinates the table has no date column,
  // but a script still needs to know which epoch a row is.
  std::vector<ResultColumn> columns = {{"date", "", ColumnKind::Date}, {"jd", "d", ColumnKind::Number}};
  const std::string distance = DistanceUnitKeyword(p.units.distance);
  const ComputedValues& v = p.computedValues;
  if (v.coordinates) {
    AnglePair names{};
    // Rectangular coordinates add the distance after x, y and z, as four columns.
    if (p.coordinateType == kCoordRectangular) {
      columns.insert(columns.end(), {{"x", distance, ColumnKind::Number},
                                     {"y", distance, ColumnKind::Number},
                                     {"z", distance, ColumnKind::Number},
                                     {"distance", distance, ColumnKind::Number}});
    } else if (SphericalNames(p, &names)) {
      columns.insert(columns.end(),
                     {{names.first, names.firstInHours ? "h" : "deg", ColumnKind::Number},
                      {names.second, "deg", ColumnKind::Number},
                      {"distance", distance, ColumnKind::Number}});
    }
  }
  if (v.elongationPhaseFraction) {
    columns.push_back({"elongation", "deg", ColumnKind::Number});
    columns.push_back({"phaseAngle", "deg", ColumnKind::Number});
    columns.push_back({"illuminatedFraction", "", ColumnKind::Number});
  }
  if (v.diameterMagnitude) {
    columns.push_back({"apparentDiameter", "arcsec", ColumnKind::Number});
    columns.push_back({"magnitude", "mag", ColumnKind::Number});
  }
  // Rise, transit and set are left out only for the Earth, and twilights appear only for the Sun.
  // The Sun with both flags gets 3 + 6 event columns.
  if (v.riseTransitSet && !IsSolarBody(p, kBodyEarth))
    for (int kind : {kEventRise, kEventTransit, kEventSet})
      columns.push_back({EventName(kind), "", ColumnKind::Event});
  if (v.twilights && IsSolarBody(p, kBodySun))
    for (int kind : {kEventAstronomicalDawn, kEventNauticalDawn, kEventCivilDawn, kEventCivilDusk,
                     kEventNauticalDusk, kEventAstronomicalDusk})
      columns.push_back({EventName(kind), "", ColumnKind::Event});
  return columns;
}

void RowColumnValues(const COrbitaneDocParam& p, const EpochValues& e,
                     std::vector<ColumnValue>& out) {
  out.clear();
  const ComputedValues& v = p.computedValues;
  auto add = [&](bool present, double x) { out.push_back({present, x}); };
  // The epoch fills both the date and the jd column; the date column is written as text from this
  // Julian day.
  add(true, e.julianDay);
  add(true, e.julianDay);
  if (v.coordinates) {
    AnglePair names{};
    if (p.coordinateType == kCoordRectangular) {
      add(e.hasCoordinates, e.x);
      add(e.hasCoordinates, e.y);
      add(e.hasCoordinates, e.z);
      add(e.hasCoordinates, e.distance);
    } else if (SphericalNames(p, &names)) {
      // e.first is in radians: a right ascension of 1.0 rad → about 3.82 h.
      add(e.hasCoordinates, e.first * (names.firstInHours ? kHoursPerRadian : kDegreesPerRadian));
      add(e.hasCoordinates, e.second * kDegreesPerRadian);
      add(e.hasCoordinates, e.distance);
    }
  }
  if (v.elongationPhaseFraction) {
    add(e.physicalComputed, e.elongation * kDegreesPerRadian);
    add(e.physicalComputed, e.phaseAngle * kDegreesPerRadian);
    add(e.physicalComputed, e.fraction);
  }
  if (v.diameterMagnitude) {
    // Radians to arcseconds is a factor of about 206264.8: 1e-5 rad → about 2.06 arcsec.
    add(e.physicalComputed, e.apparentDiameter * kDegreesPerRadian * 3600.0);
    add(e.physicalComputed, e.magnitude);
  }
  // Event values are taken as the run stored them, so their number and order must match the event
  // columns that ResultColumns chose.
  for (uint32_t i = 0; i < e.eventCount; ++i) add(e.events[i].found, e.events[i].julianDay);
}

std::string IsoDateText(double julianDay, bool withOffset, int offsetSeconds) {
  // The offset is in seconds: 3600 adds 1/24 day.
  const double shifted = julianDay + (withOffset ? offsetSeconds / 86400.0 : 0.0);
  // Rounded to the millisecond first, so that 59.9996 s becomes the next minute.
  const double ms = std::round(shifted * 86400000.0);
  // The limit keeps ms × 1000 inside int64_t (about 9.2e18). A NaN fails the comparison and gives
  // empty text.
  if (!(std::fabs(ms) < 9.2e15)) return {};
  CxtDateTime value;
  value.SetCount(static_cast<int64_t>(ms) * 1000);
  CalendarFields f;
  if (!value.GetComponents(f)) return {};
  char text[64];
  const int year = f.year;
  // A negative year is written with a minus sign and at least four digits: −44 → "-0044-…".
  std::snprintf(text, sizeof text, year < 0 ? "-%04d-%02u-%02uT%02u:%02u:%02u.%03u"
                                            : "%04d-%02u-%02uT%02u:%02u:%02u.%03u",
                year < 0 ? -year : year, unsigned{f.month}, unsigned{f.day}, unsigned{f.hour},
                unsigned{f.minute}, unsigned{f.second}, unsigned{f.millisecond});
  std::string out = text;
  if (withOffset) {
    if (offsetSeconds == 0) return out + "Z";
    // Written as ±HH:MM, dropping leftover seconds: −19800 s → "-05:30".
    const int a = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', a / 3600,
                  a / 60 % 60);
    out += text;
  }
  return out;
}

// std::to_chars without a precision writes the shortest text that reads back exactly, independent
// of locale (0.1 → "0.1"). On failure the result is empty.
std::string ExactNumberText(double x) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, x);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace orbitane
