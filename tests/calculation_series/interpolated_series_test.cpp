// Series on the interpolated theories and on several threads against the direct, one-thread
// run: the same tables as the user sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/formatters.h"
#include "engine/chebyshev_cache.h"

namespace orbitane {
namespace {

std::string EngineDataFolder() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

struct SeriesRun {
  EngineStatus status = EngineStatus::Ok;
  ResultsTable table;
  std::vector<EpochValues> values;
};

SeriesRun RunWith(const COrbitaneDocParam& p, bool direct, unsigned threads, uint32_t stopAfter = UINT32_MAX) {
  SeriesRun run;
  EpochSeriesOptions options;
  options.direct = direct;
  options.threads = threads;
  // A fresh engine per run: nothing kept from another run.
  PositionEngine engine;
  run.status = RunEpochSeries(
      p, run.table, engine, EngineDataFolder(),
      [&](uint32_t index, uint32_t, const EpochValues& v) {
        run.values.push_back(v);
        return index < stopAfter;
      },
      options);
  return run;
}

// Paris, 2°21' E 48°51' N, 35 m.
COrbitaneDocParam Series(int32_t kind, int32_t body, int32_t unit, uint32_t count) {
  COrbitaneDocParam p;
  p.epoch = EpochRecord{2025, 3, 1, 0, 0, 0, 0, 1};
  p.bodyKind = kind;
  if (kind == kBodyKindDwarfPlanet) {
    p.dwarfPlanetId = body;
  } else {
    p.bodyId = body;
  }
  p.site = SiteRecord{-1, 2, 21, 8, 0, 1, 48, 51, 24, 0, 35, 1};
  p.centre = kCentreTopocentric;
  p.coordinateType = kCoordSpherical;
  p.referencePlane = kPlaneEquatorial;
  p.coordinateSystem = kSystemApparent;
  p.timeScale = kScaleUtc;
  p.iteration = IterationRecord{count, 1, unit, 1};
  p.computedValues = ComputedValues{1, 1, 1, 1, static_cast<uint8_t>(body == kBodySun ? 1 : 0)};
  return p;
}

// The texts a cell may show for a value within `bound` of the direct one: those of the value
// moved by the bound either way. A cell of the interpolated run that differs from the direct
// run's must be one of them: the complete value then lies within the bound of a rounding
// boundary of the displayed digits.
std::vector<std::string> TextsNear(const COrbitaneDocParam& p, const EpochValues& v, size_t column) {
  constexpr double kAngle = 5e-11;      // radians; the interpolated places are within 1e-11
  constexpr double kRelative = 5e-11;   // of a distance, a diameter, a fraction, a flux
  constexpr double kEventDays = 1e-8;   // 1 ms: an event moves by 1e-7 s for 1e-11 rad
  DistanceUnitInfo unit{};
  GetDistanceUnitInfo(p.units.distance, &unit);
  const DisplayUnits& u = p.units;
  std::vector<std::string> texts;
  auto around = [&](double value, double step, auto format) {
    texts.push_back(format(value - step));
    texts.push_back(format(value + step));
  };
  auto date = [&](double jd) { return FormatTableDate(p, (jd - kJ2000) / kDaysPerCentury); };
  switch (column) {
    case 1: around(v.first, kAngle, [&](double x) { return FormatAngle(u.rightAscension, x); }); break;
    case 2: around(v.second, kAngle, [&](double x) { return FormatAngle(u.equatorialDeclination, x); }); break;
    case 3:
      around(v.distance * unit.metres, std::fabs(v.distance * unit.metres) * kRelative,
             [&](double x) { return FormatDistance(x, 1.0 / unit.metres, unit.decimals); });
      break;
    case 4: around(v.elongation, kAngle, [&](double x) { return FormatAngle(u.elongationPhase, x); }); break;
    case 5: around(v.phaseAngle, kAngle, [&](double x) { return FormatAngle(u.elongationPhase, x); }); break;
    case 6: around(v.fraction * 100.0, kRelative * 100.0, [&](double x) { return FormatFixed(2, x); }); break;
    case 7:
      around(v.apparentDiameter, v.apparentDiameter * kRelative,
             [&](double x) { return FormatDiameter(u.apparentDiameter, x); });
      break;
    case 8: around(v.magnitude, 1e-9, [&](double x) { return FormatFixed(2, x); }); break;
    default: {
      const size_t event = column - 9;
      if (event < v.eventCount && v.events[event].found) around(v.events[event].julianDay, kEventDays, date);
      break;
    }
  }
  return texts;
}

// The value a cell shows, in its own units: digit groups read as sexagesimal (h:m:s or
// ° ' "), a decimal comma, a leading minus. Only for comparing cells of one column.
double ShownValue(const std::string& text) {
  std::vector<std::string> groups(1);
  bool negative = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      groups.back() += c;
    } else if (c == ',') {
      groups.back() += '.';
    } else if (c == '-' && groups.size() == 1 && groups.back().empty()) {
      negative = true;
    } else if (!groups.back().empty()) {
      groups.emplace_back();
    }
  }
  if (groups.back().empty()) groups.pop_back();
  double value = 0, scale = 1;
  for (const std::string& g : groups) {
    value += std::stod(g) * scale;
    scale /= 60.0;
  }
  return negative ? -value : value;
}

// Every cell equal, or (interpolated against direct) one whose shown value lies between
// those of the direct value moved by the bound either way: the complete value then lies
// within the bound of a rounding boundary (or, for the distances shown to 1e-13 of their
// size, the digits are finer than the bound).
void ExpectSameTexts(const COrbitaneDocParam& p, const SeriesRun& got, const SeriesRun& direct, bool roundingAllowed,
                     int* differing) {
  ASSERT_EQ(got.status, direct.status);
  ASSERT_EQ(got.table.size(), direct.table.size());
  ASSERT_EQ(got.values.size(), direct.values.size());
  for (size_t r = 0; r < got.table.size(); ++r) {
    ASSERT_EQ(got.table[r].size(), direct.table[r].size()) << "row " << r;
    for (size_t c = 0; c < got.table[r].size(); ++c) {
      if (got.table[r][c] == direct.table[r][c]) continue;
      if (c != 3) ++*differing;
      ASSERT_TRUE(roundingAllowed) << "row " << r << " column " << c << ": " << got.table[r][c] << " / "
                                   << direct.table[r][c];
      ASSERT_GE(r, 1u);
      const std::vector<std::string> near = TextsNear(p, direct.values[r - 1], c);
      ASSERT_EQ(near.size(), 2u) << "row " << r << " column " << c;
      const double shown = ShownValue(got.table[r][c]);
      const double low = ShownValue(near[0]), high = ShownValue(near[1]);
      EXPECT_TRUE(std::find(near.begin(), near.end(), got.table[r][c]) != near.end() ||
                  (shown >= std::min(low, high) && shown <= std::max(low, high)))
          << "row " << r << " column " << c << ": interpolated " << got.table[r][c] << ", direct "
          << direct.table[r][c] << " not at a rounding boundary";
    }
  }
}

struct Case {
  const char* name;
  int32_t kind, body;
  int32_t lunarTheory;
};

const Case kCases[] = {
    {"Sun", kBodyKindSolarSystem, kBodySun, 0},
    {"Moon ELP/MPP02", kBodyKindSolarSystem, kBodyMoon, kLunarElpMpp02De405},
    {"Moon ELP2000-82B", kBodyKindSolarSystem, kBodyMoon, kLunarElp2000},
    {"Mercury", kBodyKindSolarSystem, kBodyMercury, 0},
    {"Venus", kBodyKindSolarSystem, kBodyVenus, 0},
    {"Mars", kBodyKindSolarSystem, kBodyMars, 0},
    {"Jupiter", kBodyKindSolarSystem, kBodyJupiter, 0},
    {"Saturn", kBodyKindSolarSystem, kBodySaturn, 0},
    {"Uranus", kBodyKindSolarSystem, kBodyUranus, 0},
    {"Neptune", kBodyKindSolarSystem, kBodyNeptune, 0},
    {"Pluto", kBodyKindDwarfPlanet, kBodyPluto, 0},
};

// Each body: 120 days with its coordinates, physical quantities, rise, transit and set (and
// the Sun's twilights), 200 hours, and 120 days without events (whose nutation is
// interpolated too), interpolated on 3 threads against direct on one.
TEST(InterpolatedSeries, TablesShowTheDirectTextsButAtRoundingBoundaries) {
  struct Run {
    int32_t unit;
    uint32_t count;
    bool events;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (auto [unit, count, events] : {Run{kIterationDay, 120u, true}, Run{kIterationHour, 200u, true},
                                       Run{kIterationDay, 120u, false}}) {
      SCOPED_TRACE(events ? "with events" : "without events");
      COrbitaneDocParam p = Series(c.kind, c.body, unit, count);
      if (c.lunarTheory) p.lunarTheory = c.lunarTheory;
      if (!events) p.computedValues.riseTransitSet = p.computedValues.twilights = 0;
      const SeriesRun direct = RunWith(p, true, 1);
      ASSERT_EQ(direct.status, EngineStatus::Ok);
      ASSERT_EQ(direct.table.size(), count + 1);
      const SeriesRun interpolated = RunWith(p, false, 3);
      int differing = 0;
      ExpectSameTexts(p, interpolated, direct, true, &differing);
      // Angles, events and the physical quantities: rounding neighbours are rare, a few
      // cells in a thousand at most.
      EXPECT_LT(differing * 200, static_cast<int>(count * direct.table[0].size())) << differing;
    }
  }
}

TEST(InterpolatedSeries, ThreadsChangeNothing) {
  // Every value of every row, to the last bit, on 1, 2 and 5 threads; and with the
  // interpolation fits already made by an earlier run (the session's cache).
  COrbitaneDocParam p = Series(kBodyKindSolarSystem, kBodyMoon, kIterationDay, 400);
  ChebyshevCache::Shared().Clear();
  const SeriesRun one = RunWith(p, false, 1);
  ASSERT_EQ(one.status, EngineStatus::Ok);
  for (unsigned threads : {2u, 5u, 1u}) {
    SCOPED_TRACE(threads);
    const SeriesRun many = RunWith(p, false, threads);
    int differing = 0;
    ExpectSameTexts(p, many, one, false, &differing);
    ASSERT_EQ(many.values.size(), one.values.size());
    for (size_t i = 0; i < one.values.size(); ++i) {
      const EpochValues &a = one.values[i], &b = many.values[i];
      EXPECT_EQ(a.julianDay, b.julianDay);
      EXPECT_EQ(a.first, b.first);
      EXPECT_EQ(a.second, b.second);
      EXPECT_EQ(a.distance, b.distance);
      EXPECT_EQ(a.magnitude, b.magnitude);
      EXPECT_EQ(a.riseJulianDay, b.riseJulianDay);
      EXPECT_EQ(a.setJulianDay, b.setJulianDay);
    }
  }
}

TEST(InterpolatedSeries, StopAndFailureKeepTheRowsOfAOneThreadRun) {
  // Stopped by the callback after row 150: the same 151 rows.
  COrbitaneDocParam p = Series(kBodyKindSolarSystem, kBodyMars, kIterationHour, 3000);
  const SeriesRun one = RunWith(p, false, 1, 150);
  const SeriesRun many = RunWith(p, false, 4, 150);
  EXPECT_EQ(one.table.size(), 152u);
  int differing = 0;
  ExpectSameTexts(p, many, one, false, &differing);
  // Pluto's theory ends in 2099: a daily series across its end fails at the first epoch
  // beyond it, with the rows before it, however many threads computed ahead.
  COrbitaneDocParam pluto = Series(kBodyKindDwarfPlanet, kBodyPluto, kIterationDay, 400);
  pluto.epoch = EpochRecord{2099, 6, 1, 0, 0, 0, 0, 1};
  const SeriesRun plutoOne = RunWith(pluto, false, 1);
  const SeriesRun plutoMany = RunWith(pluto, false, 4);
  EXPECT_EQ(plutoOne.status, EngineStatus::DateOutOfRange);
  EXPECT_GT(plutoOne.table.size(), 100u);
  EXPECT_LT(plutoOne.table.size(), 401u);
  ExpectSameTexts(pluto, plutoMany, plutoOne, false, &differing);
  const SeriesRun plutoDirect = RunWith(pluto, true, 1);
  ExpectSameTexts(pluto, plutoMany, plutoDirect, true, &differing);
}

}  // namespace
}  // namespace orbitane
