// The observer's models: positions asked in UTC under the time model "IERS", rise and set by
// the standard convention against the oracle library, the 2018 magnitudes, and refraction.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physical.h"
#include "engine/refraction.h"
#include "engine/rise_set.h"
#include "engine/time_scales.h"
#include "engine_test_support.h"

namespace orbitane {
namespace {

using testing::kArcsec;
using testing::kDeg;

constexpr double kSecondInCenturies = 1.0 / 86400.0 / 36525.0;

ModelSet Modern() {
  ModelSet m{8, 6, 1, kTimeModelIers, 2};
  m.magnitude = kMagnitude2018;
  m.riseSet = kRiseSetUpperLimb;
  return m;
}

SphericalCoordinates Place(PositionRequest r) {
  PositionEngine& engine = testing::SharedEngine();
  engine.SetRequest(&r, testing::DataDirectory());
  SphericalCoordinates s;
  EXPECT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok);
  return s;
}

TEST(IersPositions, UtcRunsAreTtRunsShiftedByTheExactOffset) {
  double worst = 0, worstStandard = 0;
  for (int32_t body : {kBodySun, kBodyMoon}) {
    for (double jd = 2458849.5; jd < 2462502.5; jd += 61.37) {  // 2020 to 2030
      const double utc = testing::CenturiesFromJulianDate(jd);
      PositionRequest inUtc = testing::MakeRequest(1, body, utc);
      inUtc.timeScale = kScaleUtc;
      inUtc.models = Modern();
      // 32.184 s + 37 leap seconds through the whole decade.
      PositionRequest inTt = testing::MakeRequest(1, body, utc + 69.184 * kSecondInCenturies);
      inTt.models = Modern();
      const SphericalCoordinates a = Place(inUtc), b = Place(inTt);
      const double separation = testing::Separation(FromSpherical(a.longitude, a.latitude, 1),
                                                    FromSpherical(b.longitude, b.latitude, 1));
      EXPECT_LT(separation, 1e-6 * kArcsec) << body << " JD " << jd;
      worst = std::max(worst, separation);
      // The same instant through "Standard 1" is 6 s later: seconds of arc for the Moon.
      inUtc.models.deltaT = kTimeModelStandard1;
      const SphericalCoordinates c = Place(inUtc);
      worstStandard = std::max(worstStandard, testing::Separation(FromSpherical(c.longitude, c.latitude, 1),
                                                                  FromSpherical(b.longitude, b.latitude, 1)));
    }
  }
  EXPECT_GT(worstStandard, 2 * kArcsec);
  std::printf("UTC against TT + 69.184 s: worst %.3g\" (Standard 1: %.2f\")\n", worst / kArcsec,
              worstStandard / kArcsec);
}

TEST(IersPositions, ObservedDeltaTFollowsAnIndependentSeries) {
  // The oracle library's ΔT comes from the later analysis of Stephenson, Morrison and
  // Hohenkerk (2016): the two series of observed values agree within a few seconds from 1860
  // on (the 1880s differ most), and within a second or so of each other in the 20th century.
  double worst = 0;
  for (double year = 1860; year < 1961; year += 0.5) {
    const double jd = swe_julday(static_cast<int>(year), year == std::floor(year) ? 1 : 7, 1, 0, SE_GREG_CAL);
    const double theirs = swe_deltat_ex(jd, SEFLG_SWIEPH, nullptr) * 86400.0;
    const double ours = IersTtMinusUtc(testing::CenturiesFromJulianDate(jd));
    EXPECT_NEAR(ours, theirs, year < 1900 ? 3.0 : 1.5) << year;
    worst = std::max(worst, std::fabs(ours - theirs));
  }
  std::printf("Observed ΔT 1860-1960 against the oracle: worst %.2f s\n", worst);
  swe_close();
}

// --- Rise and set by the standard convention --------------------------------------------

struct Site {
  const char* name;
  double lonEast, lat, height;
};

class StandardRiseSet : public ::testing::Test {
 protected:
  void SetUp() override { swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR)); }
  void TearDown() override {
    swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
    swe_close();
  }

  // The oracle's next rise or set after jdUtc: upper limb at -34' of geometric altitude,
  // which is what the standard altitudes stand for, with the same TT - UTC.
  static bool Oracle(const Site& site, int body, int flag, double jdUtc, double& when) {
    swe_set_delta_t_userdef(IersTtMinusUtc(testing::CenturiesFromJulianDate(jdUtc)) / 86400.0);
    double geopos[3] = {site.lonEast, site.lat, site.height};
    char error[256] = {};
    return swe_rise_trans_true_hor(jdUtc, body, nullptr, SEFLG_SWIEPH, flag | SE_BIT_NO_REFRACTION, geopos, 0, 0,
                                   -34.0 / 60.0, &when, error) == 0;
  }
};

TEST_F(StandardRiseSet, SunAndMoonOverAYearAgreeWithTheOracle) {
  const Site sites[] = {{"Paris", 2.35, 48.85, 35}, {"Sydney", 151.21, -33.87, 58}};
  struct Case {
    int32_t body;
    int oracleBody;
    int kind;
    int oracleFlag;
  };
  const Case cases[] = {{kBodySun, SE_SUN, kEventRise, SE_CALC_RISE},
                        {kBodySun, SE_SUN, kEventSet, SE_CALC_SET},
                        {kBodyMoon, SE_MOON, kEventRise, SE_CALC_RISE},
                        {kBodyMoon, SE_MOON, kEventSet, SE_CALC_SET}};
  int compared = 0;
  double worstSun = 0, worstMoon = 0;
  for (const Site& site : sites) {
    for (double jd0 = 2461041.5; jd0 < 2461406.5; jd0 += 4) {  // every fourth day of 2026
      for (const Case& c : cases) {
        PositionRequest run = testing::MakeRequest(1, c.body, testing::CenturiesFromJulianDate(jd0 + 0.5));
        run.timeScale = kScaleUtc;
        run.models = Modern();
        run.observer = InitObserver(-site.lonEast * kDeg, site.lat * kDeg, site.height);
        RiseSetContext context =
            InitRiseSet(testing::SharedEngine(), run, run.models, testing::DataDirectory(), kScaleUtc);
        double event = 0;
        const bool found = FindEvent(context, 1, c.body, c.kind, run.epoch, event);
        double when = 0;
        // Only events well inside the day: the search answers for the day of the epoch.
        if (!Oracle(site, c.oracleBody, c.oracleFlag, jd0, when) || when < jd0 + 0.02 || when > jd0 + 0.98) continue;
        ASSERT_TRUE(found) << site.name << " JD " << jd0 << " body " << c.body << " event " << c.kind;
        const double seconds = (event * 36525.0 + 2451545.0 - when) * 86400.0;
        EXPECT_LT(std::fabs(seconds), 10.0) << site.name << " JD " << jd0 << " body " << c.body << " event " << c.kind;
        double& worst = c.body == kBodySun ? worstSun : worstMoon;
        worst = std::max(worst, std::fabs(seconds));
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 600);
  std::printf("Standard rise and set: %d compared, worst Sun %.1f s, Moon %.1f s\n", compared, worstSun, worstMoon);
}

TEST_F(StandardRiseSet, TheStandardSunriseIsEarlierThanTheCentreOne) {
  // Paris, 2026-12-15: the upper limb with refraction comes about two minutes before the
  // centre at -0.61 degrees.
  PositionRequest run = testing::MakeRequest(1, kBodySun, testing::CenturiesFromJulianDate(2461389.5));
  run.timeScale = kScaleUtc;
  run.models = Modern();
  run.observer = InitObserver(-2.35 * kDeg, 48.85 * kDeg, 35);
  double standard = 0, centre = 0;
  RiseSetContext a = InitRiseSet(testing::SharedEngine(), run, run.models, testing::DataDirectory(), kScaleUtc);
  ASSERT_TRUE(FindEvent(a, 1, kBodySun, kEventRise, run.epoch, standard));
  run.models.riseSet = kRiseSetCentre;
  RiseSetContext b = InitRiseSet(testing::SharedEngine(), run, run.models, testing::DataDirectory(), kScaleUtc);
  ASSERT_TRUE(FindEvent(b, 1, kBodySun, kEventRise, run.epoch, centre));
  const double seconds = (centre - standard) * 36525.0 * 86400.0;
  EXPECT_GT(seconds, 90.0);
  EXPECT_LT(seconds, 140.0);
}

// --- Magnitudes --------------------------------------------------------------------------

struct Planet {
  int32_t kind, id;
  int oracle;
};
const Planet kPlanets[] = {{1, kBodyMercury, SE_MERCURY}, {1, kBodyVenus, SE_VENUS},   {1, kBodyMars, SE_MARS},
                           {1, kBodyJupiter, SE_JUPITER}, {1, kBodySaturn, SE_SATURN}, {1, kBodyUranus, SE_URANUS},
                           {1, kBodyNeptune, SE_NEPTUNE}, {2, kBodyPluto, SE_PLUTO}};

float Magnitude(const Planet& p, double jdTt, int32_t model) {
  PositionRequest r = testing::MakeRequest(p.kind, p.id, testing::CenturiesFromJulianDate(jdTt));
  r.models.magnitude = model;
  PositionEngine& engine = testing::SharedEngine();
  engine.SetRequest(&r, testing::DataDirectory());
  PhysicalQuantities q;
  EXPECT_TRUE(ComputePhysical(engine, q));
  return q.magnitude;
}

// The 2018 formulas written out again from the paper, from the engine's phase angle and
// distances: a check of the coding of each curve over the dates' geometry.
TEST(Magnitudes2018, EveryPlanetFollowsThePaperAndTheOracle) {
  double worst = 0;
  for (double jd : {2451545.0, 2455197.5, 2458849.5, 2460310.5, 2461389.5, 2462502.5, 2457000.5, 2459500.5}) {
    for (const Planet& p : kPlanets) {
      const float ours = Magnitude(p, jd, kMagnitude2018);
      double attr[20] = {};
      char error[256] = {};
      ASSERT_GE(swe_pheno(jd, p.oracle, SEFLG_SWIEPH, attr, error), 0) << error;
      // The oracle leaves out Mars' corrections for its face and season (together within
      // 0.15 magnitude); they are checked against the paper's own rows in mars_brightness_test.
      const double bound = p.id == kBodyMars ? 0.05 + 0.15 : 0.05;
      EXPECT_NEAR(ours, attr[4], bound) << "body " << p.id << " JD " << jd;
      worst = std::max(worst, std::fabs(ours - attr[4]));
    }
  }
  std::printf("2018 magnitudes against the oracle: worst %.3f mag\n", worst);
  swe_close();
}

TEST(Magnitudes2018, FormulasAtChosenGeometries) {
  // Each curve at a phase angle of its own range, distances 1 au: the paper's V(1, alpha).
  struct Case {
    int32_t kind, id;
    double phase;  // degrees
    double expected;
  };
  const Case cases[] = {
      {1, kBodyMercury, 50, -0.613 + 6.328e-2 * 50 - 1.6336e-3 * 2500 + 3.3644e-5 * 125000 - 3.4265e-7 * 6.25e6 +
                                1.6893e-9 * 3.125e8 - 3.0334e-12 * 1.5625e10},
      {1, kBodyVenus, 100, -4.384 - 1.044e-3 * 100 + 3.687e-4 * 1e4 - 2.814e-6 * 1e6 + 8.938e-9 * 1e8},
      {1, kBodyVenus, 170, 236.05828 - 2.81914 * 170 + 8.39034e-3 * 28900},
      {1, kBodyMars, 40, -1.601 + 2.267e-2 * 40 - 1.302e-4 * 1600},
      {1, kBodyMars, 60, -0.367 - 2.573e-2 * 60 + 3.445e-4 * 3600},
      {1, kBodyJupiter, 10, -9.395 - 3.7e-4 * 10 + 6.16e-4 * 100},
      {1, kBodyJupiter, 90, -9.428 - 2.5 * std::log10(1 - 1.507 * 0.5 - 0.363 * 0.25 - 0.062 * 0.125 +
                                                     2.809 * 0.0625 - 1.876 * 0.03125)},
      {1, kBodyNeptune, 1, -7.00},
      {2, kBodyPluto, 1, -1.01},
  };
  MagnitudeGeometry g;
  g.year = 2026;
  for (const Case& c : cases) {
    float m = 0;
    ASSERT_TRUE(VisualMagnitude2018(c.kind, c.id, c.phase * kDeg, 1, 1, g, m));
    EXPECT_NEAR(m, c.expected, 1e-4) << c.id << " at " << c.phase;
  }
  // Saturn: the rings open by 20 degrees brighten it by 1.825 sin(20) + 0.378 sin(20) exp(-2.25 a).
  g.ringTilt = std::sin(20 * kDeg);
  float saturn = 0;
  ASSERT_TRUE(VisualMagnitude2018(1, kBodySaturn, 2 * kDeg, 1, 1, g, saturn));
  EXPECT_NEAR(saturn, -8.914 - 1.825 * g.ringTilt + 0.052 - 0.378 * g.ringTilt * std::exp(-4.5), 1e-4);
  // Uranus: the latitude term, 8.4e-4 magnitude per degree.
  g.uranusLatitude = 40;
  float uranus = 0;
  ASSERT_TRUE(VisualMagnitude2018(1, kBodyUranus, 2 * kDeg, 1, 1, g, uranus));
  EXPECT_NEAR(uranus, -7.110 - 8.4e-4 * 40, 1e-4);
  float earth = 1;
  EXPECT_FALSE(VisualMagnitude2018(1, kBodyEarth, 0, 1, 1, g, earth));
  EXPECT_EQ(earth, 0.0f);
}

TEST(Magnitudes2018, DifferFromTheClassicFormulasAsObserved) {
  // 2026-12-15: the classic formulas make Jupiter, Venus and Pluto too faint, by about
  // 0.43, 0.47 and 0.86 magnitude.
  const double jd = 2461389.5;
  struct Case {
    Planet planet;
    double fainter;
  };
  const Case cases[] = {{kPlanets[3], 0.43}, {kPlanets[1], 0.47}, {kPlanets[7], 0.86}};
  for (const Case& c : cases) {
    const float classic = Magnitude(c.planet, jd, kMagnitudeClassic);
    const float modern = Magnitude(c.planet, jd, kMagnitude2018);
    EXPECT_NEAR(classic - modern, c.fainter, 0.08) << c.planet.id;
  }
  EXPECT_EQ(Magnitude(kPlanets[3], jd, 0), Magnitude(kPlanets[3], jd, kMagnitudeClassic));
}

// --- Refraction --------------------------------------------------------------------------

TEST(Refraction, FormulasAgreeWithEachOtherAndTheReference) {
  // Saemundsson's refraction of a true altitude and Bennett's of the apparent one agree, and
  // match the reference library's refraction constants within a few arcseconds above 15 deg.
  for (double h = -0.5; h <= 89.5; h += 0.5) {
    const double r = RefractionOfTrueAltitude(h * kDeg, 1010, 10);
    const double back = RefractionOfApparentAltitude(h * kDeg + r, 1010, 10);
    EXPECT_NEAR(back, r, 4.5 * kArcsec) << h;
  }
  EXPECT_NEAR(RefractionOfTrueAltitude(0, 1010, 10) / kDeg * 60, 29.0, 0.5);
  EXPECT_NEAR(RefractionOfApparentAltitude(0, 1010, 10) / kDeg * 60, 34.5, 0.2);
  EXPECT_EQ(RefractionOfTrueAltitude(-1.5 * kDeg, 1010, 10), 0.0);
  EXPECT_EQ(RefractionOfTrueAltitude(90 * kDeg, 1010, 10), 0.0);
  // Proportional to the pressure, inversely to the absolute temperature.
  EXPECT_NEAR(RefractionOfTrueAltitude(10 * kDeg, 505, 10), RefractionOfTrueAltitude(10 * kDeg, 1010, 10) / 2, 1e-12);
  EXPECT_NEAR(RefractionOfTrueAltitude(10 * kDeg, 1010, -10) / RefractionOfTrueAltitude(10 * kDeg, 1010, 10),
              283.0 / 263.0, 1e-12);
}

TEST(Refraction, RaisesHorizontalAltitudesOnlyWhenAsked) {
  PositionRequest r = testing::MakeRequest(1, kBodySun, testing::CenturiesFromJulianDate(2461389.95));  // 10:48 TT, Sun up
  r.centre = kCentreTopocentric;
  r.coordinateType = kCoordHorizontal;
  r.observer = InitObserver(-2.35 * kDeg, 48.85 * kDeg, 35);
  const SphericalCoordinates geometric = Place(r);
  r.models.refraction = kRefractionSaemundsson;
  const SphericalCoordinates refracted = Place(r);
  EXPECT_NEAR(refracted.longitude, geometric.longitude, 1e-12);
  EXPECT_NEAR(refracted.latitude - geometric.latitude,
              RefractionOfTrueAltitude(geometric.latitude, r.models.pressure, r.models.temperature), 1e-12);
  EXPECT_GT(refracted.latitude, geometric.latitude);
  // Against the reference library's own refraction at the same altitude (standard weather).
  const double theirs = swe_refrac(geometric.latitude / kDeg, 1010, 10, SE_TRUE_TO_APP) - geometric.latitude / kDeg;
  EXPECT_NEAR((refracted.latitude - geometric.latitude) / kDeg, theirs, 1.0 / 60.0);
  // Equatorial places never change.
  PositionRequest e = testing::MakeRequest(1, kBodySun, r.epoch);
  const SphericalCoordinates a = Place(e);
  e.models.refraction = kRefractionSaemundsson;
  const SphericalCoordinates b = Place(e);
  EXPECT_EQ(a.latitude, b.latitude);
}

}  // namespace
}  // namespace orbitane
