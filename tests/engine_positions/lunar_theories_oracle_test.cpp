// The lunar theories against an independent ephemeris library built on a numerical
// integration (its compressed lunar file reproduces the integration to about a
// milliarcsecond): apparent geocentric right ascension and declination at 200 epochs, in TT,
// and geometric distances. The reductions (precession, nutation, light time) are the same for
// both theories, so the differences between the two are those of the theories.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine_test_support.h"

namespace orbitane {
namespace {

using testing::kArcsec;
using testing::kDeg;

constexpr double kMetresPerAu = 149597870700.0;

struct Figures {
  double p95 = 0, largest = 0;            // arcseconds
  double distanceP95 = 0, distanceLargest = 0;  // metres
};

double Percentile95(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(values.size()))) - 1];
}

// 200 epochs spread evenly over [firstJd, firstJd + days), at times of day that wander.
Figures Compare(int32_t lunarTheory, double firstJd, double days) {
  swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR));
  PositionEngine& engine = testing::SharedEngine();
  std::vector<double> separations, distances;
  for (int k = 0; k < 200; ++k) {
    const double jd = firstJd + days * k / 200.0 + std::fmod(0.618034 * k, 1.0);
    const double T = testing::CenturiesFromJulianDate(jd);
    PositionRequest r = testing::MakeRequest(kBodyKindSolarSystem, kBodyMoon, T);
    r.models.lunarTheory = lunarTheory;
    engine.SetRequest(&r, testing::DataDirectory());
    SphericalCoordinates s;
    EXPECT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok);
    double xx[6];
    char error[256] = {};
    // The engine has no light deflection (for the Moon it is below a milliarcsecond).
    const int flags = SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_NOGDEFL;
    if (swe_calc(jd, SE_MOON, flags, xx, error) < 0) ADD_FAILURE() << error;
    separations.push_back(testing::Separation(FromSpherical(s.longitude, s.latitude, 1),
                                              FromSpherical(xx[0] * kDeg, xx[1] * kDeg, 1)) /
                          kArcsec);

    // Distance: the geometric one at the epoch on both sides.
    PositionRequest g = r;
    g.system = kSystemMeanJ2000;
    g.ClearCache();
    engine.SetRequest(&g, testing::DataDirectory());
    EXPECT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok);
    const int geometric = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT;
    if (swe_calc(jd, SE_MOON, geometric, xx, error) < 0) ADD_FAILURE() << error;
    distances.push_back(std::fabs(s.distance - xx[2] * kMetresPerAu));
  }
  swe_close();
  Figures f;
  f.p95 = Percentile95(separations);
  f.largest = *std::max_element(separations.begin(), separations.end());
  f.distanceP95 = Percentile95(distances);
  f.distanceLargest = *std::max_element(distances.begin(), distances.end());
  return f;
}

void Print(const char* what, const Figures& f) {
  std::printf("%-34s p95 %.4f\"  largest %.4f\"  distance p95 %.1f m, largest %.1f m\n", what, f.p95, f.largest,
              f.distanceP95, f.distanceLargest);
}

constexpr double kJd1950 = 2433282.5, kJd1900 = 2415020.5;
constexpr double kCentury = 36525.0;

TEST(LunarTheoriesOracle, ElpMpp02De405FollowsTheIntegrationToAFewHundredthsOfAnArcsecond) {
  const Figures modern = Compare(kLunarElpMpp02De405, kJd1950, kCentury);
  Print("ELP/MPP02 (DE405) 1950-2050", modern);
  EXPECT_LE(modern.p95, 0.05);
  EXPECT_LE(modern.largest, 0.1);
  EXPECT_LE(modern.distanceP95, 20.0);
  const Figures wide = Compare(kLunarElpMpp02De405, kJd1900, 2 * kCentury);
  Print("ELP/MPP02 (DE405) 1900-2100", wide);
  EXPECT_LE(wide.p95, 0.1);
  EXPECT_LE(wide.distanceP95, 20.0);
}

TEST(LunarTheoriesOracle, TheOtherTheoriesStayWithinTheirOwnAccuracy) {
  // The fit to lunar laser ranging shares the DE405 fit's series; ELP2000-82B (fitted to an
  // older integration) is good to about an arcsecond over these two centuries.
  const Figures llr = Compare(kLunarElpMpp02Llr, kJd1950, kCentury);
  Print("ELP/MPP02 (LLR) 1950-2050", llr);
  EXPECT_LE(llr.p95, 0.1);
  const Figures elp = Compare(kLunarElp2000, kJd1900, 2 * kCentury);
  Print("ELP2000-82B 1900-2100", elp);
  EXPECT_LE(elp.p95, 2.0);
}

}  // namespace
}  // namespace orbitane
