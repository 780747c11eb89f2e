/*
 * Checks the epoch series of the calculation: the Julian day of each epoch, the copy of a
 * parameter record into an engine request, and the header row chosen by coordinate type, body and
 * computed values. It also checks the rows RunEpochSeries writes through the fixture's shared
 * engine, its status on bad input with what it leaves in the table, and the timing line. Expected
 * cells use a decimal comma and fixed-width "YYYY/MM/DD hh:mm:ss" dates.
 */
#include "calculation/calculation_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculation/formatters.h"
#include "common/date_time.h"
#include "engine/observer.h"
#include "run_fixture.h"

namespace orbitane {
namespace {

using testing::EngineDataFolder;
using testing::FixedParam;
using testing::SharedEngine;

// Expected Julian days go through the same calendar class as the code under test, with
// milliseconds 0.
double JulianDay(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  CxtDateTime d;
  d.SetComponents(year, month, day, hour, minute, second, 0);
  return d.GetJulianDate();
}

// Table cells use a decimal comma. It becomes a point so std::stod can read the number under the
// default C locale, e.g. "0,500" gives 0.5.
double ParseComma(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return std::stod(text);
}

// Every series uses the one engine and data folder of the fixture.
EngineStatus RunSeries(const COrbitaneDocParam& p, ResultsTable& table) {
  return RunEpochSeries(p, table, SharedEngine(), EngineDataFolder());
}

TEST(EpochSeries, JulianDaysOfTheSeries) {
  COrbitaneDocParam p = FixedParam();
  // The fixture's epoch: index 0 of any series falls on this instant.
  const double jd0 = JulianDay(2008, 10, 20, 23, 3, 12);
  p.iteration = IterationRecord{3, 2, kIterationHour, 1};
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 0), jd0);
  // Index i adds i times the step of 2 units. With hours that is 2/24 day at index 1 and 4 hours
  // at index 2.
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 1), jd0 + 2 / 24.0);
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 2), jd0 + 4 / 24.0);
  p.iteration.unit = kIterationSecond;
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 2), jd0 + 4 / 86400.0);
  p.iteration.unit = kIterationMinute;
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 2), jd0 + 4 / 1440.0);
  p.iteration.unit = kIterationDay;
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 2), jd0 + 4);
  // A unit outside the known ones gives Julian day 0, as does an epoch that is not set, below.
  p.iteration.unit = 9;
  EXPECT_EQ(EpochJulianDay(p, 0), 0);
  // The step is multiplied in 32 bits and read unsigned: -1 steps forward by 2^32 - 1.
  p.iteration = IterationRecord{2, -1, kIterationSecond, 1};
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 1), jd0 + 4294967295.0 / 86400.0);
  p.epoch.isSet = 0;
  EXPECT_EQ(EpochJulianDay(p, 0), 0);
}

TEST(EpochSeries, YearStepFrom29February) {
  COrbitaneDocParam p = FixedParam();
  p.epoch = EpochRecord{2000, 2, 29, 6, 0, 0, 0, 1};
  p.iteration = IterationRecord{5, 1, kIterationYear, 1};
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 0), JulianDay(2000, 2, 29, 6));
  // No 29 February in 2001: the calendar arithmetic carries it to 1 March.
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 1), JulianDay(2001, 3, 1, 6));
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 4), JulianDay(2004, 2, 29, 6));
  // Three yearly steps from year -1 land on year 2, so the arithmetic passes through a year 0. The
  // expected date goes through the same calendar, so whatever that calendar does with 29 February
  // in year 2 is matched.
  p.epoch.year = -1;
  EXPECT_DOUBLE_EQ(EpochJulianDay(p, 3), JulianDay(2, 2, 29, 6));
}

TEST(EpochSeries, FillRequestCopiesTheParameters) {
  COrbitaneDocParam p = FixedParam();
  p.bodyKind = kBodyKindDwarfPlanet;
  p.dwarfPlanetId = kBodyPluto;
  p.centre = 3;
  p.coordinateSystem = 6;
  p.siderealTimeModel = 1;
  p.lunarTheory = kLunarElpMpp02Llr;
  p.magnitudeModel = 1;
  p.riseSetConvention = 1;
  p.refractionModel = 1;
  p.pressure = 9985;
  p.temperature = -52;
  p.ut1MinusUtc = -123400;
  PositionRequest r;
  // These flags and the longitude are set beforehand. The flags must come back false and the
  // longitude must survive, so FillRequest resets the flags and leaves the longitude as it was.
  r.tdbResolved = r.utcKept = r.siderealDone = true;
  r.observer.longitude = 0.25;
  // 0.125 must come back unchanged as the request's epoch.
  FillRequest(p, 0.125, r);
  EXPECT_EQ(r.bodyKind, 2);
  EXPECT_EQ(r.bodyId, 1);
  EXPECT_EQ(r.requestKind, 2);
  EXPECT_EQ(r.centre, 3);
  EXPECT_EQ(r.frame, 2);
  EXPECT_EQ(r.plane, 2);
  EXPECT_EQ(r.coordinateType, 2);
  EXPECT_EQ(r.system, 6);
  EXPECT_EQ(r.timeScale, 2);
  EXPECT_EQ(r.epoch, 0.125);
  EXPECT_FALSE(r.tdbResolved || r.utcKept || r.siderealDone);
  // Model values not set in this test come from the fixture.
  EXPECT_EQ(r.models.precession, 8);
  EXPECT_EQ(r.models.nutation, 6);
  EXPECT_EQ(r.models.tdbMinusTt, 1);
  EXPECT_EQ(r.models.deltaT, 2);
  EXPECT_EQ(r.models.lunarTheory, 3);
  EXPECT_EQ(r.models.sidereal, 1);
  EXPECT_EQ(r.models.magnitude, 1);
  EXPECT_EQ(r.models.riseSet, 1);
  EXPECT_EQ(r.models.refraction, 1);
  // Stored values are scaled: pressure 9985 in tenths gives 998.5, temperature -52 in tenths gives
  // -5.2, and UT1-UTC -123400 in millionths gives -0.1234.
  EXPECT_DOUBLE_EQ(r.models.pressure, 998.5);
  EXPECT_DOUBLE_EQ(r.models.temperature, -5.2);
  EXPECT_DOUBLE_EQ(r.models.ut1MinusUtc, -0.1234);
  EXPECT_EQ(r.observer.longitude, 0.25);
}

TEST(HeaderRow, ColumnsByTypeAndValues) {
  COrbitaneDocParam p = FixedParam();
  ResultsTable table;
  ASSERT_TRUE(BuildHeaderRow(table, p));
  // The fixture's rectangular coordinates in km: date, three axes, then distance.
  EXPECT_EQ(table[0], (ResultsRow{"Date", "X (km)", "Y (km)", "Z (km)", "Distance (km)"}));

  p.coordinateType = kCoordSpherical;
  p.units.distance = kDistanceAstronomicalUnit;
  table.clear();
  ASSERT_TRUE(BuildHeaderRow(table, p));
  EXPECT_EQ(table[0], (ResultsRow{"Date", "Asc. droite (h m s)", "Déclinaison (° ' \")",
                                  "Distance (UA)"}));
  p.referencePlane = kPlaneEcliptic;
  p.units.eclipticSpherical = kAngleRadians;
  table.clear();
  ASSERT_TRUE(BuildHeaderRow(table, p));
  EXPECT_EQ(table[0], (ResultsRow{"Date", "Longitude (rad)", "Latitude (rad)", "Distance (UA)"}));

  // Horizontal coordinates with all five computed values switched on give 12 columns: date, three
  // coordinates, five computed columns, then rise, transit and set.
  p.coordinateType = kCoordHorizontal;
  p.computedValues = ComputedValues{1, 1, 1, 1, 1};
  table.clear();
  ASSERT_TRUE(BuildHeaderRow(table, p));
  EXPECT_EQ(table[0], (ResultsRow{"Date", "Azimuth (° ' \")", "Hauteur (° ' \")",
                                  "Distance (UA)", "Élongation (° ' \")", "Phase (° ' \")",
                                  "% illuminé", "Ø apparent (\")", "Magnitude", "Lever",
                                  "Méridien", "Coucher"}));
  // The Sun adds the twilights; the Earth drops rise, transit and set.
  p.bodyId = kBodySun;
  table.clear();
  ASSERT_TRUE(BuildHeaderRow(table, p));
  // Six twilight columns on top of the twelve make 18; the last is astronomical dusk.
  EXPECT_EQ(table[0].size(), 18u);
  EXPECT_EQ(table[0].back(), "Crépuscule astro.");
  p.bodyId = kBodyEarth;
  p.coordinateType = kCoordHour;
  table.clear();
  ASSERT_TRUE(BuildHeaderRow(table, p));
  EXPECT_EQ(table[0], (ResultsRow{"Date", "Angle horaire (h m s)", "Déclinaison (° ' \")",
                                  "Distance (UA)", "Élongation (° ' \")", "Phase (° ' \")",
                                  "% illuminé", "Ø apparent (\")", "Magnitude"}));
  p.coordinateType = 1;
  table.clear();
  // A coordinate type the header does not know gives false and adds no row.
  EXPECT_FALSE(BuildHeaderRow(table, p));
  EXPECT_TRUE(table.empty());
}

TEST(EpochSeries, CountZeroGivesTheHeaderOnly) {
  COrbitaneDocParam p = FixedParam();
  p.iteration.count = 0;
  // The stale row is replaced, not kept: only the header remains.
  ResultsTable table{{"old"}};
  EXPECT_EQ(RunSeries(p, table), EngineStatus::Ok);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0][0], "Date");
}

TEST(EpochSeries, MoonRowsMatchTheEngine) {
  COrbitaneDocParam p = FixedParam();
  p.iteration = IterationRecord{3, 2, kIterationHour, 1};
  ResultsTable table;
  ASSERT_EQ(RunSeries(p, table), EngineStatus::Ok);
  ASSERT_EQ(table.size(), 4u);
  // Three epochs two hours apart, starting at the fixture's epoch.
  EXPECT_EQ(table[1][0], "2008/10/20 23:03:12");
  EXPECT_EQ(table[2][0], "2008/10/21 01:03:12");
  EXPECT_EQ(table[3][0], "2008/10/21 03:03:12");
  for (size_t i = 1; i < table.size(); ++i) {
    ASSERT_EQ(table[i].size(), 5u);
    const double x = ParseComma(table[i][1]), y = ParseComma(table[i][2]),
                 z = ParseComma(table[i][3]), d = ParseComma(table[i][4]);
    // The distance must equal the norm of the three coordinates to a thousandth of a km and lie
    // within the Moon's range of distances.
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), d, 1e-3);
    EXPECT_GT(d, 356000.0);
    EXPECT_LT(d, 407000.0);
    // The comma and four digits make 5 characters from the comma to the end of the cell.
    EXPECT_EQ(table[i][4].size() - table[i][4].find(','), 5u);  // four decimals in km
  }
  // The same request made directly gives the same numbers.
  PositionRequest r;
  // The engine takes time in Julian centuries from J2000 (Julian day 2451545.0, 36525 days a
  // century). Epoch index 1 is table row 2, since row 0 is the header.
  FillRequest(p, (EpochJulianDay(p, 1) - 2451545.0) / 36525, r);
  PositionEngine& engine = SharedEngine();
  engine.SetRequest(&r, EngineDataFolder());
  Vector3 v;
  double distance = 0;
  ASSERT_EQ(engine.ComputeRectangular(v, distance), EngineStatus::Ok);
  // The engine's values are divided by 1000 to match the km cells.
  EXPECT_EQ(table[2][1], FormatFixed(4, v.x / 1000));
  EXPECT_EQ(table[2][4], FormatFixed(4, distance / 1000));
}

TEST(EpochSeries, EarthAndMoonDropTheColumnsThatDoNotApply) {
  COrbitaneDocParam p = FixedParam();
  p.bodyId = kBodyEarth;
  p.centre = kCentreHeliocentric;
  p.computedValues = ComputedValues{1, 1, 0, 0, 1};
  ResultsTable table;
  ASSERT_EQ(RunSeries(p, table), EngineStatus::Ok);
  // Even with computed values switched on, the Earth gets only date, three coordinates and
  // distance: 5 columns.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].size(), 5u);
  EXPECT_EQ(table[1].size(), 5u);

  p.bodyId = kBodyMoon;
  p.centre = kCentreTopocentric;
  p.coordinateSystem = kSystemApparent;
  p.coordinateType = kCoordHorizontal;
  // The table from the run above is replaced, not extended: it holds 2 rows again.
  ASSERT_EQ(RunSeries(p, table), EngineStatus::Ok);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].size(), 7u);  // rise, transit and set, no twilights
  EXPECT_EQ(table[1].size(), 7u);
}

TEST(EpochSeries, SunEventsFallInTheDayOfTheEpoch) {
  COrbitaneDocParam p = FixedParam();
  // The original models: the magnitude below is that of the original formulas.
  p.SelectOriginalObserverModels();
  p.taiUtcModel = 1;
  p.bodyId = kBodySun;
  p.centre = kCentreTopocentric;
  p.coordinateSystem = kSystemApparent;
  p.coordinateType = kCoordHorizontal;
  p.computedValues = ComputedValues{1, 1, 1, 1, 1};
  ResultsTable table;
  ASSERT_EQ(RunSeries(p, table), EngineStatus::Ok);
  ASSERT_EQ(table.size(), 2u);
  ASSERT_EQ(table[1].size(), 18u);
  // Dawns, rise, transit, set and dusks of 20 October 2008 in northern France, in order.
  for (size_t c = 9; c < 18; ++c) EXPECT_EQ(table[1][c].substr(0, 11), "2008/10/20 ") << c;
  // The cells hold fixed-width "YYYY/MM/DD hh:mm:ss" dates, so comparing strings compares times.
  // Column 12 is astronomical dawn and column 17 astronomical dusk.
  EXPECT_LT(table[1][12], table[1][9]);   // astronomical dawn before the rise
  EXPECT_LT(table[1][9], table[1][10]);   // rise before transit
  EXPECT_LT(table[1][10], table[1][11]);  // transit before set
  EXPECT_LT(table[1][11], table[1][17]);  // set before astronomical dusk
  // Equation of time +15 min, longitude 2.65 deg East: transit near 11:34 UT, 11:35 TT.
  EXPECT_EQ(table[1][10].substr(11, 4), "11:3");
  // The Sun: fraction 100 %, diameter about 32', magnitude -26,70.
  EXPECT_EQ(table[1][6], "100,00");
  EXPECT_EQ(table[1][8], "-26,70");
  const double diameter = ParseComma(table[1][7].substr(0, table[1][7].size() - 1));
  // The diameter cell ends with a seconds mark, stripped before parsing: 1929 arcseconds is about
  // 32.15 arcminutes.
  EXPECT_NEAR(diameter, 1929, 15);
}

TEST(EpochSeries, HourCoordinatesNeedATopocentricCentre) {
  COrbitaneDocParam p = FixedParam();
  p.coordinateType = kCoordHour;
  ResultsTable table;
  EXPECT_EQ(RunSeries(p, table), EngineStatus::NeedsTopocentric);
  // Only the header is left when hour coordinates are asked for without a topocentric centre.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(EngineStatusMessage(EngineStatus::NeedsTopocentric),
            "Cette éphéméride requiert des coordonnées topocentriques");
}

TEST(EpochSeries, HeliocentricSunPrintsZeros) {
  COrbitaneDocParam p = FixedParam();
  p.bodyId = kBodySun;
  p.centre = kCentreHeliocentric;
  p.units.distance = kDistanceAstronomicalUnit;
  ResultsTable table;
  ASSERT_EQ(RunSeries(p, table), EngineStatus::Ok);
  ASSERT_EQ(table.size(), 2u);
  // At the Sun's own centre all four cells are zero, printed with twelve decimals in AU.
  for (size_t c = 1; c < 5; ++c) EXPECT_EQ(table[1][c], "0,000000000000");
}

TEST(EpochSeries, FailuresAndWhatTheTableHolds) {
  ResultsTable table;
  const ResultsTable previous{{"a"}, {"b"}};

  COrbitaneDocParam p = FixedParam();
  p.units.distance = 8;
  table = previous;
  EXPECT_EQ(RunSeries(p, table), EngineStatus::BadContext);
  // The distance unit is rejected before the table is touched.
  EXPECT_EQ(table, previous);  // unchanged

  p = FixedParam();
  p.coordinateType = 7;
  table = previous;
  EXPECT_EQ(RunSeries(p, table), EngineStatus::BadContext);
  // Here the table is cleared before the failure shows, so it ends empty.
  EXPECT_TRUE(table.empty());

  p = FixedParam();
  p.iteration.enabled = 0;
  table = previous;
  EXPECT_EQ(RunSeries(p, table), EngineStatus::BadContext);
  EXPECT_TRUE(table.empty());

  p = FixedParam();
  p.coordinateType = kCoordSpherical;
  p.referencePlane = 3;
  // The table comes in empty from the case above, and the run leaves one empty row in it.
  EXPECT_EQ(RunSeries(p, table), EngineStatus::BadContext);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_TRUE(table[0].empty());

  // Pluto's theory ends in 2100: the third yearly epoch fails, the first two stay.
  p = FixedParam();
  p.bodyKind = kBodyKindDwarfPlanet;
  p.dwarfPlanetId = kBodyPluto;
  p.epoch = EpochRecord{2099, 1, 1, 0, 0, 0, 0, 1};
  p.iteration = IterationRecord{3, 1, kIterationYear, 1};
  // The epochs are 2099, 2100 and 2101. The third fails, leaving the header and two rows, 3 in
  // all.
  EXPECT_EQ(RunSeries(p, table), EngineStatus::DateOutOfRange);
  EXPECT_EQ(table.size(), 3u);
}

TEST(EpochSeries, TimingLine) {
  // Total time gets three decimals, rounded (12.3456 becomes 12,346), and so does the engine time
  // (0.5 becomes 0,500), both with a decimal comma.
  EXPECT_EQ(TimingLine(12.3456, 0.5),
            "Temps d'opération : 12,346 ms dont temps de calcul d'éphéméride : 0,500 ms");
  const Stopwatch watch;
  // A fresh stopwatch never reads negative.
  EXPECT_GE(watch.ElapsedMs(), 0.0);
}

}  // namespace
}  // namespace orbitane
