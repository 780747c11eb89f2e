// Phenomena against an independent ephemeris built on a numerical integration (the Swiss
// Ephemeris with its JPL-based files), in TT. Where the oracle has its own search (the
// Sun's crossings of a longitude, the Moon's crossings of the ecliptic) it is used; for the
// others the same definitions are applied to the oracle's positions with a plain search of
// this file (dense sampling, bisection, golden section), independent of the engine's.
//
// The tolerances follow from the agreement of the positions (tests/engine_positions: the
// Sun 0.05", the Moon 1.5", Mercury to Saturn 0.06" to 0.34", Uranus 1.2", Neptune 2",
// Pluto 18" by 2100) divided by the rate of the quantity at the event.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>

#include "engine/search.h"
#include "phenomena_support.h"

namespace orbitane {
namespace {

using testing::JulianDay;
using testing::JulianDayOfYear;
using testing::Query;

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;
// Radians per arcsecond: elongation differences are divided by it to read in arcseconds, and the
// separation tolerance of the conjunctions is two of it.
constexpr double kArcsec = kDeg / 3600;
// swe_calc gives distances in astronomical units, so OraclePlace multiplies by this to compare
// them with the engine's metres.
constexpr double kSwissAu = 149597870700.0;  // the oracle's astronomical unit, metres

// Each test builds one before any oracle call so that the ephemeris path is set first, and the
// destructor closes the oracle's files when the test ends.
struct Oracle {
  Oracle() { swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR)); }
  ~Oracle() { swe_close(); }
};

// Longitude (or right ascension), latitude (or declination), radians, and distance, metres.
struct Place {
  // lon and lat are the first two values swe_calc returns, ecliptic or equatorial as the flags
  // ask, turned from degrees into radians.
  double lon, lat, distance;
};
// Only the first three of the six values are used; the speeds are ignored.
Place OraclePlace(int body, double jd, int flags) {
  double xx[6];
  char error[256] = {};
  const int got = swe_calc(jd, body, SEFLG_SWIEPH | flags, xx, error);
  // swe_calc returns the flags it actually used; without SEFLG_SWIEPH among them the place did not
  // come from the ephemeris files. The failure is recorded and the values are still returned, so
  // the test goes on.
  if (got < 0 || (got & SEFLG_SWIEPH) == 0) ADD_FAILURE() << "oracle: " << error;
  return {xx[0] * kDeg, xx[1] * kDeg, xx[2] * kSwissAu};
}
// Apparent, without light deflection (the engine has none).
Place Apparent(int body, double jd, bool equatorial = false) {
  // SEFLG_EQUATORIAL turns lon and lat into right ascension and declination, which the declination
  // extrema and the right-ascension conjunctions need.
  return OraclePlace(body, jd, SEFLG_NOGDEFL | (equatorial ? SEFLG_EQUATORIAL : 0));
}
double GeometricDistance(int body, double jd, bool heliocentric) {
  // SEFLG_TRUEPOS drops the light time and SEFLG_NOABERR the aberration, so this is the geometric
  // distance at jd; SEFLG_HELCTR measures it from the Sun instead of the Earth.
  return OraclePlace(body, jd, SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL | (heliocentric ? SEFLG_HELCTR : 0))
      .distance;
}
// The angle comes from atan2 of its sine and cosine, which stays precise for small separations
// where an arccosine of c alone would lose digits: two places on the ecliptic 1" apart give c of
// about 1 - 1.2e-11 and s of about 4.85e-6.
double Separation(const Place& a, const Place& b) {
  const double c = std::sin(a.lat) * std::sin(b.lat) + std::cos(a.lat) * std::cos(b.lat) * std::cos(a.lon - b.lon);
  const double s = std::hypot(std::cos(b.lat) * std::sin(a.lon - b.lon),
                              std::cos(a.lat) * std::sin(b.lat) - std::sin(a.lat) * std::cos(b.lat) * std::cos(a.lon - b.lon));
  return std::atan2(s, c);
}

struct Event {
  double jd;
  int direction;  // crossings: +1 upwards; extrema: +1 maximum, -1 minimum
};

// Roots of g by sampling and bisection; an angular g jumping by more than pi is no root.
std::vector<Event> OracleRoots(const std::function<double(double)>& g, double jd0, double jd1, double step) {
  std::vector<Event> roots;
  double a = jd0, fa = g(a);
  while (a < jd1) {
    const double b = std::min(a + step, jd1), fb = g(b);
    // A sign change only counts when the two samples differ by less than pi; an angle wrapping
    // from about +3.1 to about -3.1 differs by 6.2 and is skipped. Two roots inside one step leave
    // no sign change and are missed, so the step must be shorter than the spacing of the events.
    if ((fa < 0) != (fb < 0) && std::fabs(fa - fb) < kPi) {
      double lo = a, hi = b, flo = fa;
      // From a 0.5-day step the bracket reaches 1e-9 day (about 86 microseconds) after 29
      // halvings, well within the 60 allowed.
      for (int i = 0; i < 60 && hi - lo > 1e-9; ++i) {
        const double m = (lo + hi) / 2, fm = g(m);
        // flo keeps g at lo, so the half kept is always the one whose ends still have opposite
        // signs.
        if ((fm < 0) == (flo < 0)) {
          lo = m;
          flo = fm;
        } else {
          hi = m;
        }
      }
      // The direction is read from the two samples around the root: rising means +1.
      roots.push_back({(lo + hi) / 2, fb > fa ? 1 : -1});
    }
    a = b;
    fa = fb;
  }
  return roots;
}

// Extrema of g (angles taken relative to the middle sample) by sampling and golden section.
std::vector<Event> OracleExtrema(const std::function<double(double)>& g, double jd0, double jd1, double step,
                                 bool angular) {
  std::vector<Event> extrema;
  const auto rel = [&](double v, double ref) { return angular ? WrapAngle(v - ref) : v - ref; };
  double t0 = jd0, t1 = jd0 + step;
  double f0 = g(t0), f1 = g(t1);
  // Three consecutive samples t0, t1, t2 are compared around the middle one. t2 runs one step past
  // jd1 so that an extremum in the last step is still bracketed; one found past jd1 is dropped
  // below.
  for (double t2 = t1 + step; t2 <= jd1 + step; t2 += step) {
    const double f2 = g(t2);
    // Differences are taken from f1, wrapped when angular, so a longitude passing the ±pi seam
    // still compares correctly with its neighbours.
    const double d0 = rel(f0, f1), d2 = rel(f2, f1);
    if ((d0 < 0 && d2 < 0) || (d0 > 0 && d2 > 0)) {
      const double sign = d0 < 0 ? 1 : -1;  // maximum: look for the largest sign * value
      double lo = t0, hi = t2;
      // r is about 0.618: each step shrinks the bracket by r and reuses one interior point, so g
      // is evaluated once per step.
      const double r = (std::sqrt(5.0) - 1) / 2;
      double x1 = hi - r * (hi - lo), x2 = lo + r * (hi - lo);
      double v1 = sign * rel(g(x1), f1), v2 = sign * rel(g(x2), f1);
      // From a 1-day bracket (two 0.5-day steps) 1e-8 day, about 0.9 ms, takes about 38 steps.
      while (hi - lo > 1e-8) {
        // The larger signed value at x1 puts the extremum in [lo, x2], and x1 becomes the new x2.
        if (v1 > v2) {
          hi = x2;
          x2 = x1;
          v2 = v1;
          x1 = hi - r * (hi - lo);
          v1 = sign * rel(g(x1), f1);
        } else {
          lo = x1;
          x1 = x2;
          v1 = v2;
          x2 = lo + r * (hi - lo);
          v2 = sign * rel(g(x2), f1);
        }
      }
      const double jd = (lo + hi) / 2;
      if (jd >= jd0 && jd <= jd1) extrema.push_back({jd, sign > 0 ? 1 : -1});
    }
    t0 = t1;
    f0 = f1;
    t1 = t2;
    f1 = f2;
  }
  return extrema;
}

// The engine's search on the shared engine, which must finish with status Ok; the events come in
// the engine's order.
std::vector<Phenomenon> Ours(const PhenomenaQuery& q) {
  std::vector<Phenomenon> found;
  const PhenomenaOutcome o = FindPhenomena(testing::SharedEngine(), testing::DataDirectory(), q, found);
  EXPECT_EQ(o.status, EngineStatus::Ok);
  return found;
}

// The default body has id 0 and keeps events of every body; passing kEarth keeps only the Earth's
// apsides.
std::vector<Phenomenon> OfKind(const std::vector<Phenomenon>& all, PhenomenonKind kind, BodyRef body = {0, 0}) {
  std::vector<Phenomenon> out;
  for (const Phenomenon& p : all)
    if (p.kind == kind && (body.id == 0 || p.body == body)) out.push_back(p);
  return out;
}

// Same count; each of ours within tolerance seconds of the oracle's event in the same order.
// Returns the largest difference, seconds.
double Compare(const char* what, const std::vector<Phenomenon>& ours, const std::vector<double>& oracle,
               double toleranceSeconds) {
  // Events are paired by index, so a missing or extra event shifts every later pair; the count
  // check reports the cause.
  EXPECT_EQ(ours.size(), oracle.size()) << what;
  double worst = 0;
  for (size_t i = 0; i < std::min(ours.size(), oracle.size()); ++i) {
    // JulianDay converts our time to a Julian day, and 86400 turns days into seconds.
    const double dt = std::fabs(JulianDay(ours[i].t) - oracle[i]) * 86400;
    EXPECT_LT(dt, toleranceSeconds) << what << " at JD " << oracle[i];
    worst = std::max(worst, dt);
  }
  std::printf("%-40s %5zu events, worst %8.2f s\n", what, ours.size(), worst);
  return worst;
}

// A direction of 0 keeps every event; +1 or -1 keeps only maxima (upward crossings) or minima
// (downward crossings).
std::vector<double> Times(const std::vector<Event>& events, int direction = 0) {
  std::vector<double> out;
  for (const Event& e : events)
    if (direction == 0 || e.direction == direction) out.push_back(e.jd);
  return out;
}

double MoonMinusSun(double jd) { return WrapAngle(Apparent(SE_MOON, jd).lon - Apparent(SE_SUN, jd).lon); }

// Oracle phases, by quarter: 0 new moon ... 3 last quarter.
std::map<int, std::vector<double>> OraclePhases(double jd0, double jd1) {
  std::map<int, std::vector<double>> byQuarter;
  // Four times the elongation is zero at each quarter, so one root search finds all four phases at
  // once; at the wrap between quarters four times the elongation jumps by about 2 pi, which the
  // jump test rejects. Quarters are about 7.4 days apart, far more than the 0.5-day step.
  for (const Event& e : OracleRoots([](double jd) { return WrapAngle(4 * MoonMinusSun(jd)); }, jd0, jd1, 0.5)) {
    const double d = MoonMinusSun(e.jd);
    // The elongation is brought into [0, 2 pi), divided by pi/2 and rounded; % 4 sends a new moon
    // just below 2 pi back to 0. For d = -0.001: 2 pi - 0.001 divided by pi/2 is 3.9994, rounding
    // gives 4, and 4 % 4 is 0.
    byQuarter[static_cast<int>(std::lround((d < 0 ? d + 2 * kPi : d) / (kPi / 2))) % 4].push_back(e.jd);
  }
  return byQuarter;
}

constexpr PhenomenonKind kPhaseKinds[] = {PhenomenonKind::NewMoon, PhenomenonKind::FirstQuarter,
                                          PhenomenonKind::FullMoon, PhenomenonKind::LastQuarter};

TEST(PhenomenaOracle, MoonPhasesOfSampleYearsWithin5s) {
  Oracle oracle;
  for (int year : {1900, 1937, 1974, 2011, 2048, 2085, 2099}) {
    const double jd0 = JulianDayOfYear(year), jd1 = JulianDayOfYear(year + 1);
    const auto ours = Ours(Query(jd0, jd1, kGroupPhases));
    const auto theirs = OraclePhases(jd0, jd1);
    for (int k = 0; k < 4; ++k) {
      const std::string what = "phase " + std::to_string(k) + " of " + std::to_string(year);
      // A quarter the oracle never found compares against an empty list, so the count check
      // reports it instead of at() throwing.
      Compare(what.c_str(), OfKind(ours, kPhaseKinds[k]), theirs.count(k) ? theirs.at(k) : std::vector<double>{},
              5.0);
    }
    // The illuminated fraction: 0 at new moon, 1 at full moon, a half at the quarters
    // (within the Moon's latitude and the Sun's parallax).
    for (const Phenomenon& p : ours) {
      // Every other phase kind, the two quarters, expects a half.
      const double expected = p.kind == PhenomenonKind::NewMoon ? 0 : p.kind == PhenomenonKind::FullMoon ? 1 : 0.5;
      EXPECT_NEAR(p.value, expected, 0.01);
    }
  }
}

TEST(PhenomenaOracle, EquinoxesAndSolsticesFrom1900To2100Within2s) {
  Oracle oracle;
  const double jd0 = JulianDayOfYear(1900), jd1 = JulianDayOfYear(2100);
  const auto ours = Ours(Query(jd0, jd1, kGroupSeasons));
  const PhenomenonKind kinds[] = {PhenomenonKind::MarchEquinox, PhenomenonKind::JuneSolstice,
                                  PhenomenonKind::SeptemberEquinox, PhenomenonKind::DecemberSolstice};
  for (int k = 0; k < 4; ++k) {
    std::vector<double> theirs;
    char error[256] = {};
    for (double jd = jd0;;) {
      // swe_solcross returns the next instant after jd at which the Sun reaches 90k degrees; a
      // negative value signals an error.
      jd = swe_solcross(90.0 * k, jd, SEFLG_SWIEPH, error);
      ASSERT_GT(jd, 0) << error;
      if (jd > jd1) break;
      theirs.push_back(jd);
      // Moving one day past the crossing found makes the next call return the following year's.
      jd += 1;
    }
    Compare(("season " + std::to_string(k)).c_str(), OfKind(ours, kinds[k]), theirs, 2.0);
  }
}

// One century, every kind of the Moon: the counts of the oracle's dense scan, instants and
// distances.
TEST(PhenomenaOracle, MoonOverACentury) {
  Oracle oracle;
  const double jd0 = JulianDayOfYear(1950), jd1 = JulianDayOfYear(2050);
  const auto ours = Ours(Query(jd0, jd1, kGroupPhases | kGroupApsides | kGroupMoon));
  const auto phases = OraclePhases(jd0, jd1);
  for (int k = 0; k < 4; ++k) Compare(("phase " + std::to_string(k)).c_str(), OfKind(ours, kPhaseKinds[k]), phases.at(k), 5.0);

  // Perigee and apogee: flat extrema; the instant within 30 min, the distance within 1 km.
  const auto distance = [](double jd) { return GeometricDistance(SE_MOON, jd, false); };
  // A 0.5-day step keeps each perigee and apogee, about two weeks apart, in its own bracket.
  const auto apsides = OracleExtrema(distance, jd0, jd1, 0.5, false);
  for (int maximum : {-1, 1}) {
    const auto kind = maximum > 0 ? PhenomenonKind::Apogee : PhenomenonKind::Perigee;
    const auto mine = OfKind(ours, kind);
    const auto theirs = Times(apsides, maximum);
    Compare(maximum > 0 ? "apogee" : "perigee", mine, theirs, 1800);
    double worst = 0;
    for (size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i) {
      // Because the extremum is flat, the distance at the oracle's instant hardly depends on the
      // difference in instant, so our value is compared with it directly.
      const double dd = std::fabs(mine[i].value - distance(theirs[i]));
      EXPECT_LT(dd, 1000.0) << "JD " << theirs[i];
      worst = std::max(worst, dd);
    }
    std::printf("%-40s worst distance %.3f km\n", maximum > 0 ? "apogee" : "perigee", worst / 1000);
  }

  // Nodes: the oracle's own search of the Moon crossing the ecliptic.
  std::vector<double> ascending, descending;
  char error[256] = {};
  for (double jd = jd0;;) {
    double lon = 0, lat = 0;
    // swe_mooncross_node returns the Moon's next crossing of the ecliptic after jd, with its place
    // in lon and lat.
    jd = swe_mooncross_node(jd, SEFLG_SWIEPH | SEFLG_NOGDEFL, &lon, &lat, error);
    ASSERT_GT(jd, 0) << error;
    if (jd > jd1) break;
    (Apparent(SE_MOON, jd + 0.1).lat > 0 ? ascending : descending).push_back(jd);
    jd += 1;
  }
  Compare("ascending node", OfKind(ours, PhenomenonKind::AscendingNode), ascending, 120);
  Compare("descending node", OfKind(ours, PhenomenonKind::DescendingNode), descending, 120);

  // Greatest declinations.
  const auto declinations =
      OracleExtrema([](double jd) { return Apparent(SE_MOON, jd, true).lat; }, jd0, jd1, 0.5, false);
  Compare("greatest northern declination", OfKind(ours, PhenomenonKind::GreatestNorthernDeclination),
          Times(declinations, 1), 300);
  Compare("greatest southern declination", OfKind(ours, PhenomenonKind::GreatestSouthernDeclination),
          Times(declinations, -1), 300);

  // The Earth's perihelion and aphelion (of the Earth itself, not of the barycentre).
  const auto earth = OracleExtrema([](double jd) { return GeometricDistance(SE_EARTH, jd, true); }, jd0, jd1, 2, false);
  Compare("perihelion of the Earth", OfKind(ours, PhenomenonKind::Perihelion, kEarth), Times(earth, -1), 1800);
  Compare("aphelion of the Earth", OfKind(ours, PhenomenonKind::Aphelion, kEarth), Times(earth, 1), 1800);
}

struct PlanetCase {
  const char* name;
  BodyRef body;
  // The oracle's body number for the same planet.
  int oracle;
  double aspectSeconds;   // conjunctions, oppositions, quadratures
  double stationSeconds;  // stations: flat, the longitude's rate is zero there
  double apsisDays;       // perihelion and aphelion: very flat for the nearly circular orbits
};

TEST(PhenomenaOracle, PlanetsOverACentury) {
  Oracle oracle;
  const double jd0 = JulianDayOfYear(1950), jd1 = JulianDayOfYear(2050);
  const PlanetCase cases[] = {
      {"Mercure", {1, kBodyMercury}, SE_MERCURY, 60, 3600, 0.1},
      {"Vénus", {1, kBodyVenus}, SE_VENUS, 60, 3600, 0.5},
      {"Mars", {1, kBodyMars}, SE_MARS, 60, 3600, 0.5},
      {"Jupiter", {1, kBodyJupiter}, SE_JUPITER, 60, 3600, 5},
      {"Saturne", {1, kBodySaturn}, SE_SATURN, 60, 3600, 10},
      {"Uranus", {1, kBodyUranus}, SE_URANUS, 60, 4 * 3600, 30},
      {"Neptune", {1, kBodyNeptune}, SE_NEPTUNE, 60, 8 * 3600, 60},
      {"Pluton", kPluto, SE_PLUTO, 900, 24 * 3600, 60},
  };
  for (const PlanetCase& c : cases) {
    PhenomenaQuery q = Query(jd0, jd1, kGroupPlanets);
    q.planets = {c.body};
    const auto ours = Ours(q);
    const int planet = c.oracle;
    const auto lonDifference = [planet](double jd) {
      return WrapAngle(Apparent(planet, jd).lon - Apparent(SE_SUN, jd).lon);
    };
    const std::string name = c.name;
    // Mercury and Venus never reach opposition or quadrature, so their conjunctions are split by
    // distance and their greatest elongations are searched instead.
    if (c.body.id == kBodyMercury || c.body.id == kBodyVenus) {
      std::vector<double> inferior, superior, east, west;
      for (const Event& e : OracleRoots(lonDifference, jd0, jd1, 1)) {
        (Apparent(planet, e.jd).distance < Apparent(SE_SUN, e.jd).distance ? inferior : superior).push_back(e.jd);
      }
      Compare((name + " inferior conjunction").c_str(), OfKind(ours, PhenomenonKind::InferiorConjunction), inferior,
              c.aspectSeconds);
      Compare((name + " superior conjunction").c_str(), OfKind(ours, PhenomenonKind::SuperiorConjunction), superior,
              c.aspectSeconds);
      const auto elongation = [planet](double jd) { return Separation(Apparent(planet, jd), Apparent(SE_SUN, jd)); };
      // Maxima of the separation from the Sun are the greatest elongations; a positive longitude
      // difference puts the planet east of the Sun.
      for (const Event& e : OracleExtrema(elongation, jd0, jd1, 0.5, false))
        if (e.direction > 0) (lonDifference(e.jd) > 0 ? east : west).push_back(e.jd);
      for (bool eastern : {true, false}) {
        const auto mine = OfKind(ours, eastern ? PhenomenonKind::GreatestEasternElongation
                                               : PhenomenonKind::GreatestWesternElongation);
        const auto& theirs = eastern ? east : west;
        Compare((name + (eastern ? " greatest elongation E" : " greatest elongation W")).c_str(), mine, theirs, 600);
        double worst = 0;
        for (size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i) {
          // The elongation value is compared in arcseconds at the oracle's instant, within 1".
          const double d = std::fabs(mine[i].value - elongation(theirs[i])) / kArcsec;
          EXPECT_LT(d, 1.0) << name << " JD " << theirs[i];
          worst = std::max(worst, d);
        }
        std::printf("%-40s worst elongation %.3f\"\n", (name + " greatest elongation").c_str(), worst);
      }
    } else {
      std::map<int, std::vector<double>> byQuarter;
      // The same quarter search as the phases with a 2-day step, since the outer planets'
      // elongations change far more slowly than the Moon's.
      for (const Event& e : OracleRoots([&](double jd) { return WrapAngle(4 * lonDifference(jd)); }, jd0, jd1, 2)) {
        const double d = lonDifference(e.jd);
        // Quarter 1 is the planet 90 degrees east of the Sun (eastern quadrature) and 3 is 90
        // degrees west, matching kinds below.
        byQuarter[static_cast<int>(std::lround((d < 0 ? d + 2 * kPi : d) / (kPi / 2))) % 4].push_back(e.jd);
      }
      const PhenomenonKind kinds[] = {PhenomenonKind::Conjunction, PhenomenonKind::EasternQuadrature,
                                      PhenomenonKind::Opposition, PhenomenonKind::WesternQuadrature};
      const char* names[] = {" conjunction", " eastern quadrature", " opposition", " western quadrature"};
      // operator[] yields an empty list for a quarter with no root, so the count check reports it.
      for (int k = 0; k < 4; ++k) Compare((name + names[k]).c_str(), OfKind(ours, kinds[k]), byQuarter[k], c.aspectSeconds);
    }
    const auto stations =
        OracleExtrema([planet](double jd) { return Apparent(planet, jd).lon; }, jd0, jd1, 1, true);
    Compare((name + " retrograde station").c_str(), OfKind(ours, PhenomenonKind::RetrogradeStation), Times(stations, 1),
            c.stationSeconds);
    Compare((name + " direct station").c_str(), OfKind(ours, PhenomenonKind::DirectStation), Times(stations, -1),
            c.stationSeconds);
    const auto apsides = OracleExtrema([planet](double jd) { return GeometricDistance(planet, jd, true); }, jd0, jd1,
                                       c.body.id == kBodyMercury ? 1 : 5, false);
    Compare((name + " perihelion").c_str(), OfKind(ours, PhenomenonKind::Perihelion), Times(apsides, -1),
            c.apsisDays * 86400);
    Compare((name + " aphelion").c_str(), OfKind(ours, PhenomenonKind::Aphelion), Times(apsides, 1),
            c.apsisDays * 86400);
  }
}

TEST(PhenomenaOracle, ConjunctionsOfTwoBodies) {
  Oracle oracle;
  struct PairCase {
    const char* name;
    BodyRef a, b;
    int oa, ob;
    double jd0, jd1;
    bool rightAscension;
    double toleranceSeconds;
  } cases[] = {
      // 1940-41: a triple conjunction, two of its meetings 2 months apart.
      {"Jupiter-Saturne", {1, kBodyJupiter}, {1, kBodySaturn}, SE_JUPITER, SE_SATURN, JulianDayOfYear(1900),
       JulianDayOfYear(2100), false, 600},
      {"Mars-Jupiter", {1, kBodyMars}, {1, kBodyJupiter}, SE_MARS, SE_JUPITER, JulianDayOfYear(1950),
       JulianDayOfYear(2050), false, 120},
      {"Mercure-Vénus", {1, kBodyMercury}, {1, kBodyVenus}, SE_MERCURY, SE_VENUS, JulianDayOfYear(1990),
       JulianDayOfYear(2030), false, 60},
      {"Lune-Vénus", kMoon, {1, kBodyVenus}, SE_MOON, SE_VENUS, JulianDayOfYear(2000), JulianDayOfYear(2010), false,
       10},
      {"Lune-Mars (AD)", kMoon, {1, kBodyMars}, SE_MOON, SE_MARS, JulianDayOfYear(2000), JulianDayOfYear(2010), true,
       10},
  };
  for (const PairCase& c : cases) {
    PhenomenaQuery q = Query(c.jd0, c.jd1, kGroupConjunctions);
    q.pairs = {{c.a, c.b}};
    q.pairsInRightAscension = c.rightAscension;
    const auto ours = Ours(q);
    const int oa = c.oa, ob = c.ob;
    const bool ra = c.rightAscension;
    // The longitudes, or the right ascensions when the pair is searched in right ascension,
    // subtracted and wrapped; zero at a conjunction. At the opposition the difference jumps by
    // about 2 pi and OracleRoots skips it.
    const auto difference = [oa, ob, ra](double jd) {
      return WrapAngle(Apparent(oa, jd, ra).lon - Apparent(ob, jd, ra).lon);
    };
    // The Moon moves far faster than the planets, so its pairs are sampled every 0.25 day.
    const auto theirs = OracleRoots(difference, c.jd0, c.jd1, oa == SE_MOON ? 0.25 : 1);
    // Times without a direction keeps the crossings of both senses, since the planets can meet in
    // either.
    Compare(c.name, OfKind(ours, PhenomenonKind::BodiesConjunction), Times(theirs), c.toleranceSeconds);
    for (const Phenomenon& p : ours) {
      const double jd = JulianDay(p.t);
      // The separation is measured between the ecliptic places in every case, including the
      // right-ascension pair, and must match our value within 2".
      EXPECT_NEAR(p.value, Separation(Apparent(oa, jd), Apparent(ob, jd)), 2 * kArcsec) << c.name;
    }
  }
}

}  // namespace
}  // namespace orbitane
