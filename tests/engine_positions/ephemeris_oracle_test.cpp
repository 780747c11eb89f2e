// Apparent places against an independent ephemeris library built on a numerical
// integration: geocentric right ascension and declination, compared in TT.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/time_scales.h"
#include "engine_test_support.h"

namespace orbitane {
namespace {

using testing::kArcsec;
using testing::kDeg;

struct Oracle {
  Oracle() { swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR)); }
  ~Oracle() { swe_close(); }
  // Geocentric (or topocentric) right ascension and declination, or ecliptic longitude and
  // latitude (radians), and distance (au); apparent unless the flags say otherwise.
  bool Place(double jdTt, int body, int extraFlags, double& ra, double& dec, double& au, bool equatorial = true) {
    double xx[6];
    char error[256] = {};
    const int flags = SEFLG_SWIEPH | (equatorial ? SEFLG_EQUATORIAL : 0) | extraFlags;
    const int got = swe_calc(jdTt, body, flags, xx, error);
    if (got < 0 || (got & SEFLG_SWIEPH) == 0) {
      ADD_FAILURE() << "oracle: " << error;
      return false;
    }
    ra = xx[0] * kDeg;
    dec = xx[1] * kDeg;
    au = xx[2];
    return true;
  }
};

struct Body {
  const char* name;
  int32_t kind, id;
  int oracleId;
  double tolerance;          // arcseconds
  double distanceTolerance;  // relative
};

// Twelve epochs between 1900 and 2100 (TT), spread over the phases of every orbit.
double Epoch(int k) { return 2415030.5 + 6637.29 * k + 0.37 * k; }

TEST(EphemerisOracle, ApparentGeocentricPlaces) {
  Oracle oracle;
  // The tolerances are those of the theories against a modern integration, not of the
  // reductions (the Sun and the inner planets agree to 0.06"): the planetary theory was
  // fitted to an older ephemeris whose Uranus and Neptune drift by up to 1.2" and 2.1"
  // by 2100 in heliocentric place, and the Pluto theory reproduces an ephemeris whose
  // Pluto departs from modern ones by up to 18" in 2100 (2" before 2000).
  const Body bodies[] = {
      {"Soleil", 1, kBodySun, SE_SUN, 1.0, 3e-6},          {"Lune", 1, kBodyMoon, SE_MOON, 5.0, 1e-6},
      {"Mercure", 1, kBodyMercury, SE_MERCURY, 1.0, 1e-6}, {"Vénus", 1, kBodyVenus, SE_VENUS, 1.0, 1e-6},
      {"Mars", 1, kBodyMars, SE_MARS, 1.0, 1e-6},          {"Jupiter", 1, kBodyJupiter, SE_JUPITER, 1.0, 1e-6},
      {"Saturne", 1, kBodySaturn, SE_SATURN, 1.0, 1e-6},   {"Uranus", 1, kBodyUranus, SE_URANUS, 1.5, 5e-6},
      {"Neptune", 1, kBodyNeptune, SE_NEPTUNE, 2.5, 5e-6}, {"Pluton", 2, kBodyPluto, SE_PLUTO, 20.0, 5e-5},
  };
  PositionEngine& engine = testing::SharedEngine();
  for (const Body& b : bodies) {
    double worst = 0, worstDistance = 0;
    for (int k = 0; k < 12; ++k) {
      const double jd = Epoch(k);
      PositionRequest r = testing::MakeRequest(b.kind, b.id, testing::CenturiesFromJulianDate(jd));
      engine.SetRequest(&r, testing::DataDirectory());
      SphericalCoordinates s;
      ASSERT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok) << b.name;
      double ra = 0, dec = 0, au = 0;
      // The engine has no light deflection: compare without it.
      ASSERT_TRUE(oracle.Place(jd, b.oracleId, SEFLG_NOGDEFL, ra, dec, au));
      const double sep = testing::Separation(FromSpherical(s.longitude, s.latitude, 1), FromSpherical(ra, dec, 1));
      EXPECT_LT(sep / kArcsec, b.tolerance) << b.name << " JD " << jd;
      if (b.id == kBodyMoon && b.kind == 1) {
        // The Moon's light time is taken inside its geocentric theory, so its apparent
        // distance is the geometric one at the retarded epoch, within 0.2 km of the
        // geometric distance at the epoch; the oracle's apparent distance also carries
        // the Earth's own motion during the light time (about 38 km).
        double unusedRa = 0, unusedDec = 0;
        ASSERT_TRUE(oracle.Place(jd, b.oracleId, SEFLG_TRUEPOS, unusedRa, unusedDec, au));
      }
      const double relative = std::fabs(s.distance / (au * 149597870691.0) - 1);
      EXPECT_LT(relative, b.distanceTolerance) << b.name << " JD " << jd;
      worst = std::max(worst, sep / kArcsec);
      worstDistance = std::max(worstDistance, relative);
    }
    std::printf("%-8s worst %.3f\" distance %.1e\n", b.name, worst, worstDistance);
  }
}

TEST(EphemerisOracle, OtherSystemsAndPlanes) {
  Oracle oracle;
  PositionEngine& engine = testing::SharedEngine();
  const int geometric = SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL;
  const struct {
    const char* name;
    int32_t system, plane;
    int oracleFlags;
  } cases[] = {
      {"astrometric J2000 equatorial", kSystemAstrometricJ2000, kPlaneEquatorial,
       SEFLG_J2000 | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT},
      {"mean of date equatorial", kSystemMeanOfDate, kPlaneEquatorial, geometric | SEFLG_NONUT},
      {"mean of date ecliptic", kSystemMeanOfDate, kPlaneEcliptic, geometric | SEFLG_NONUT},
      {"true of date ecliptic", kSystemTrueOfDate, kPlaneEcliptic, geometric},
      {"apparent ecliptic", kSystemApparent, kPlaneEcliptic, SEFLG_NOGDEFL},
  };
  for (const auto& c : cases) {
    double worst = 0;
    for (int k = 0; k < 6; ++k) {
      const double jd = Epoch(2 * k);
      PositionRequest r = testing::MakeRequest(1, kBodyMars, testing::CenturiesFromJulianDate(jd));
      r.system = c.system;
      r.plane = c.plane;
      engine.SetRequest(&r, testing::DataDirectory());
      SphericalCoordinates s;
      ASSERT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok);
      double lon = 0, lat = 0, au = 0;
      ASSERT_TRUE(oracle.Place(jd, SE_MARS, c.oracleFlags, lon, lat, au, c.plane == kPlaneEquatorial));
      const double sep = testing::Separation(FromSpherical(s.longitude, s.latitude, 1), FromSpherical(lon, lat, 1));
      EXPECT_LT(sep / kArcsec, 0.5) << c.name << " JD " << jd;
      worst = std::max(worst, sep / kArcsec);
    }
    std::printf("Mars %-29s worst %.3f\"\n", c.name, worst);
  }
}

// Astrometric J2000 geocentric places: light time, no aberration. Every body, the Sun among
// them: the Sun's astrometric place is its geometric direction (it once carried the whole
// annual aberration, 20", from being taken at the retarded epoch as seen from the Earth of
// that epoch).
TEST(EphemerisOracle, AstrometricJ2000GeocentricPlacesOfEveryBody) {
  Oracle oracle;
  PositionEngine& engine = testing::SharedEngine();
  const int astrometric = SEFLG_J2000 | SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_NONUT;
  const Body bodies[] = {
      // The Sun within 0.05" (0.2" allowed), the Moon within 1.5" (its theory; 3" allowed).
      {"Soleil", 1, kBodySun, SE_SUN, 0.2, 3e-6},          {"Lune", 1, kBodyMoon, SE_MOON, 3.0, 1e-6},
      {"Vénus", 1, kBodyVenus, SE_VENUS, 1.0, 1e-6},       {"Mars", 1, kBodyMars, SE_MARS, 1.0, 1e-6},
      {"Jupiter", 1, kBodyJupiter, SE_JUPITER, 1.0, 1e-6},
  };
  for (const Body& b : bodies) {
    double worst = 0;
    for (int k = 0; k < 12; ++k) {
      const double jd = Epoch(k);
      PositionRequest r = testing::MakeRequest(b.kind, b.id, testing::CenturiesFromJulianDate(jd));
      r.system = kSystemAstrometricJ2000;
      engine.SetRequest(&r, testing::DataDirectory());
      SphericalCoordinates s;
      ASSERT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok) << b.name;
      double ra = 0, dec = 0, au = 0;
      ASSERT_TRUE(oracle.Place(jd, b.oracleId, astrometric, ra, dec, au));
      const double sep = testing::Separation(FromSpherical(s.longitude, s.latitude, 1), FromSpherical(ra, dec, 1));
      EXPECT_LT(sep / kArcsec, b.tolerance) << b.name << " JD " << jd;
      worst = std::max(worst, sep / kArcsec);
    }
    std::printf("astrometric J2000 %-8s worst %.3f\"\n", b.name, worst);
  }
}

TEST(EphemerisOracle, TopocentricMoon) {
  Oracle oracle;
  PositionEngine& engine = testing::SharedEngine();
  const double lonEast = 151.21, lat = -33.87, height = 58;
  swe_set_topo(lonEast, lat, height);
  double worst = 0;
  for (int k = 0; k < 8; ++k) {
    const double jd = 2433282.5 + 3301.7 * k;  // 1950 to 2013, where delta T is well known
    const double T = testing::CenturiesFromJulianDate(jd);
    // The same Earth rotation on both sides.
    swe_set_delta_t_userdef(DeltaT(T) / 86400.0);
    PositionRequest r = testing::MakeRequest(1, kBodyMoon, T);
    r.centre = kCentreTopocentric;
    r.observer = InitObserver(-lonEast * kDeg, lat * kDeg, height);
    engine.SetRequest(&r, testing::DataDirectory());
    SphericalCoordinates s;
    ASSERT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok);
    double ra = 0, dec = 0, au = 0;
    ASSERT_TRUE(oracle.Place(jd, SE_MOON, SEFLG_NOGDEFL | SEFLG_TOPOCTR, ra, dec, au));
    const double sep = testing::Separation(FromSpherical(s.longitude, s.latitude, 1), FromSpherical(ra, dec, 1));
    EXPECT_LT(sep / kArcsec, 5.0) << "JD " << jd;
    worst = std::max(worst, sep / kArcsec);
  }
  swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
  std::printf("topocentric Moon worst %.3f\"\n", worst);
}

}  // namespace
}  // namespace orbitane
