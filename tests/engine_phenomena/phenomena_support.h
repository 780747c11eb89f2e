// An engine shared by the phenomena tests, and the time conversions they need.
#pragma once

#include <string>

#include "engine/phenomena.h"

namespace orbitane::testing {

inline std::string DataDirectory() { return std::string(ORBITANE_BIN_DIR) + "data/"; }
inline double Centuries(double jd) { return (jd - 2451545.0) / 36525.0; }
inline double JulianDay(double t) { return t * 36525.0 + 2451545.0; }
inline double JulianDayOfYear(int year) {  // 1 January 0h of a Gregorian year
  const int y = year - 1;
  return 1721425.5 + 365.0 * y + y / 4 - y / 100 + y / 400;
}

inline PositionEngine& SharedEngine() {
  static PositionEngine engine;
  return engine;
}

// A query in TT with the models of a new document.
inline PhenomenaQuery Query(double jd0, double jd1, uint32_t groups) {
  PhenomenaQuery q;
  q.begin = Centuries(jd0);
  q.end = Centuries(jd1);
  q.timeScale = kScaleTt;
  q.models = {8, 6, 1, 1, 2};
  q.groups = groups;
  return q;
}

}  // namespace orbitane::testing
