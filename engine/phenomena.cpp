#include "engine/phenomena.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physical.h"
#include "engine/search.h"

namespace orbitane {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kDay = 1.0 / 36525.0;  // in Julian centuries
// Refined instants are within a millisecond of the root.
constexpr double kTolerance = 1e-3 / 86400.0 * kDay;
// Half-width of the central differences: short enough that the difference is the
// derivative to far better than the tolerance (the error is h^2 f'''/6), long enough that
// the rounding of the positions does not show.
constexpr double kDerivativeStep = 0.01 * kDay;

bool IsPlanetOrPluto(const BodyRef& b) {
  if (b == kPluto) return true;
  if (b.kind != kBodyKindSolarSystem) return false;
  switch (b.id) {
    case kBodyMercury: case kBodyVenus: case kBodyMars: case kBodyJupiter: case kBodySaturn:
    case kBodyUranus: case kBodyNeptune:
      return true;
    default:
      return false;
  }
}

bool IsInner(const BodyRef& b) { return b.kind == kBodyKindSolarSystem && (b.id == kBodyMercury || b.id == kBodyVenus); }

// Fastest apparent geocentric motion in longitude (degrees per day) and largest change of
// that motion (degrees per day squared), with a margin. Measured every 6 hours over
// 1900-2100 on the test oracle's ephemeris: rates the Sun 1.02, the Moon 15.40, Mercury
// 2.20, Venus 1.26, Mars 0.79, Jupiter 0.24, Saturn 0.13, Uranus 0.065, Neptune 0.042,
// Pluto 0.041; changes of rate the Sun 0.0007, the Moon 0.51, Mercury 0.20, Venus 0.042,
// Mars 0.016. Beyond Mars the change of rate follows from the retrograde loop (about 0.4
// deg/day lost and regained in 100 to 200 days): under 0.006 for Jupiter, less further out.
struct Motion {
  double rate;          // deg/day
  double acceleration;  // deg/day^2
};
Motion MotionOf(const BodyRef& b) {
  if (b == kPluto) return {0.05, 0.002};
  switch (b.id) {
    case kBodySun: return {1.1, 0.002};
    case kBodyMoon: return {17.0, 1.2};
    case kBodyMercury: return {2.5, 0.5};
    case kBodyVenus: return {1.4, 0.1};
    case kBodyMars: return {0.9, 0.05};
    case kBodyJupiter: return {0.3, 0.01};
    case kBodySaturn: return {0.15, 0.005};
    case kBodyUranus: return {0.08, 0.003};
    default: return {0.05, 0.002};  // Neptune
  }
}

// Shortest retrograde arc of each planet, in days (a station is followed by the next one
// no sooner): Mercury 20, Venus 40, Mars 60, the others more than 110.
double StationStep(const BodyRef& b) {
  if (b.kind == kBodyKindSolarSystem && b.id == kBodyMercury) return 4;
  if (b.kind == kBodyKindSolarSystem && b.id == kBodyVenus) return 8;
  if (b.kind == kBodyKindSolarSystem && b.id == kBodyMars) return 12;
  return 20;
}

// Sampling step of the heliocentric distance, in days: a quarter of the shortest time
// between a perihelion and an aphelion (Mercury 44 days, Venus 112, Mars 343). Beyond
// Mars the Sun's own motion about the barycentre (Jupiter's 11.9-year period) shows in
// the heliocentric distance and can add close pairs of extrema near perihelion and
// aphelion for the slow, nearly circular orbits; 30 days still separates them.
double ApsisStep(const BodyRef& b) {
  if (b.kind == kBodyKindSolarSystem && b.id == kBodyMercury) return 8;
  if (b.kind == kBodyKindSolarSystem && b.id == kBodyVenus) return 20;
  return 30;
}

class Evaluator {
 public:
  Evaluator(PositionEngine& engine, const std::string& directory, const PhenomenaQuery& query)
      : engine_(engine), directory_(directory), query_(query) {}

  PositionRequest Request(const BodyRef& b, double t, int32_t centre, int32_t plane, int32_t type,
                          int32_t system) const {
    PositionRequest r;
    r.bodyKind = b.kind;
    r.bodyId = b.id;
    r.requestKind = kRequestKindPosition;
    r.centre = centre;
    r.frame = query_.frame;
    r.plane = plane;
    r.coordinateType = type;
    r.system = system;
    r.timeScale = query_.timeScale;
    r.models = query_.models;
    r.epoch = t;
    return r;
  }

  // Apparent geocentric place in the ecliptic or the equator of date.
  EngineStatus Apparent(const BodyRef& b, int32_t plane, double t, SphericalCoordinates& s) {
    PositionRequest r = Request(b, t, kCentreGeocentric, plane, kCoordSpherical, kSystemApparent);
    engine_.SetRequest(&r, directory_);
    return engine_.ComputeSpherical(s);
  }

  // Geometric distance from the centre (the theory's own distance).
  EngineStatus Distance(const BodyRef& b, int32_t centre, double t, double& d) {
    PositionRequest r = Request(b, t, centre, kPlaneEcliptic, kCoordDistance, kSystemMeanJ2000);
    engine_.SetRequest(&r, directory_);
    return engine_.ComputeDistance(d);
  }

  // Apparent longitude of a minus that of b, in (-pi, pi].
  EngineStatus LongitudeDifference(const BodyRef& a, const BodyRef& b, int32_t plane, double t, double& v) {
    SphericalCoordinates sa, sb;
    if (EngineStatus s = Apparent(a, plane, t, sa); s != EngineStatus::Ok) return s;
    if (EngineStatus s = Apparent(b, plane, t, sb); s != EngineStatus::Ok) return s;
    v = WrapAngle(sa.longitude - sb.longitude);
    return EngineStatus::Ok;
  }

  // Angle between the apparent directions of two bodies.
  EngineStatus Separation(const BodyRef& a, const BodyRef& b, double t, double& angle) {
    SphericalCoordinates sa, sb;
    if (EngineStatus s = Apparent(a, kPlaneEcliptic, t, sa); s != EngineStatus::Ok) return s;
    if (EngineStatus s = Apparent(b, kPlaneEcliptic, t, sb); s != EngineStatus::Ok) return s;
    const Vector3 u = FromSpherical(sa.longitude, sa.latitude, 1), v = FromSpherical(sb.longitude, sb.latitude, 1);
    const Vector3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    angle = std::atan2(Length(c), Dot(u, v));
    return EngineStatus::Ok;
  }

  EngineStatus IlluminatedFraction(double t, double& fraction) {
    PositionRequest r = Request(kMoon, t, kCentreGeocentric, kPlaneEcliptic, kCoordSpherical, kSystemApparent);
    engine_.SetRequest(&r, directory_);
    PhysicalQuantities q;
    if (!ComputePhysical(engine_, q)) return EngineStatus::ComputationFailed;
    fraction = q.illuminatedFraction;
    return EngineStatus::Ok;
  }

 private:
  PositionEngine& engine_;
  const std::string& directory_;
  const PhenomenaQuery& query_;
};

// Index 0 to 3 of the quarter an angle lies nearest to (0, 90, 180, 270 degrees).
int Quarter(double angle) {
  const double a = std::fmod(std::fmod(angle, 2 * kPi) + 2 * kPi, 2 * kPi);
  return static_cast<int>(std::lround(a / (kPi / 2))) % 4;
}

class Finder {
 public:
  Finder(PositionEngine& engine, const std::string& directory, const PhenomenaQuery& query,
         std::vector<Phenomenon>& out, const PhenomenaProgress& progress, int tasks)
      : eval_(engine, directory, query), q_(query), out_(out), progress_(progress), tasks_(tasks) {}

  bool Failed() const { return outcome_.status != EngineStatus::Ok || outcome_.stopped; }
  const PhenomenaOutcome& Outcome() const { return outcome_; }

  // Moon phases: four times the elongation in longitude of the Moon from the Sun crosses
  // zero at every quarter. That elongation always grows, by 10 to 16 degrees a day, so four
  // times it moves by at most 128 degrees in 2 days: less than the half turn that tells a
  // crossing from the wrap at 180 degrees, and no two quarters (5.8 days apart at least)
  // fall between two samples.
  void Phases() {
    const auto f = [this](double t, double& v) {
      double d = 0;
      EngineStatus s = eval_.LongitudeDifference(kMoon, kSun, kPlaneEcliptic, t, d);
      v = WrapAngle(4 * d);
      return s;
    };
    Crossings(f, 2, true, 0, [this](double t, int) {
      double d = 0, fraction = 0;
      if (!Check(eval_.LongitudeDifference(kMoon, kSun, kPlaneEcliptic, t, d))) return;
      if (!Check(eval_.IlluminatedFraction(t, fraction))) return;
      static constexpr PhenomenonKind kinds[] = {PhenomenonKind::NewMoon, PhenomenonKind::FirstQuarter,
                                                 PhenomenonKind::FullMoon, PhenomenonKind::LastQuarter};
      Add(kinds[Quarter(d)], t, kMoon, fraction);
    });
  }

  // Equinoxes and solstices: four times the Sun's apparent longitude, which grows by less
  // than 1.02 degrees a day: at most 82 degrees in 20 days, the quarters 89 days apart.
  void Seasons() {
    const auto f = [this](double t, double& v) {
      SphericalCoordinates s;
      EngineStatus st = eval_.Apparent(kSun, kPlaneEcliptic, t, s);
      v = WrapAngle(4 * s.longitude);
      return st;
    };
    Crossings(f, 20, true, 0, [this](double t, int) {
      SphericalCoordinates s;
      if (!Check(eval_.Apparent(kSun, kPlaneEcliptic, t, s))) return;
      static constexpr PhenomenonKind kinds[] = {PhenomenonKind::MarchEquinox, PhenomenonKind::JuneSolstice,
                                                 PhenomenonKind::SeptemberEquinox, PhenomenonKind::DecemberSolstice};
      Add(kinds[Quarter(s.longitude)], t, kSun, std::nan(""));
    });
  }

  // Perihelion and aphelion (the Earth or a planet), perigee and apogee (the Moon): the
  // extrema of the distance.
  void Apsides(const BodyRef& body, double stepDays) {
    const bool moon = body == kMoon;
    const int32_t centre = moon ? kCentreGeocentric : kCentreHeliocentric;
    const auto f = [this, body, centre](double t, double& v) { return eval_.Distance(body, centre, t, v); };
    Extrema(f, stepDays, false, [&](double t, bool maximum) {
      double d = 0;
      if (!Check(eval_.Distance(body, centre, t, d))) return;
      const PhenomenonKind kind = moon ? (maximum ? PhenomenonKind::Apogee : PhenomenonKind::Perigee)
                                       : (maximum ? PhenomenonKind::Aphelion : PhenomenonKind::Perihelion);
      Add(kind, t, body, d);
    });
  }

  // The Moon's nodes: its apparent ecliptic latitude (at most 5.3 degrees, changing by at
  // most 1.3 degrees a day) crosses zero every 13.6 days; 2 days sees each crossing alone.
  // Its greatest declinations: the extrema of its apparent declination, 13.6 days apart.
  void MoonNodesAndDeclinations() {
    const auto latitude = [this](double t, double& v) {
      SphericalCoordinates s;
      EngineStatus st = eval_.Apparent(kMoon, kPlaneEcliptic, t, s);
      v = s.latitude;
      return st;
    };
    Crossings(latitude, 2, false, 0, [this](double t, int direction) {
      SphericalCoordinates s;
      if (!Check(eval_.Apparent(kMoon, kPlaneEcliptic, t, s))) return;
      Add(direction > 0 ? PhenomenonKind::AscendingNode : PhenomenonKind::DescendingNode, t, kMoon, s.longitude);
    });
    if (Failed()) return;
    const auto declination = [this](double t, double& v) {
      SphericalCoordinates s;
      EngineStatus st = eval_.Apparent(kMoon, kPlaneEquatorial, t, s);
      v = s.latitude;
      return st;
    };
    Extrema(declination, 2, false, [this](double t, bool maximum) {
      SphericalCoordinates s;
      if (!Check(eval_.Apparent(kMoon, kPlaneEquatorial, t, s))) return;
      Add(maximum ? PhenomenonKind::GreatestNorthernDeclination : PhenomenonKind::GreatestSouthernDeclination, t,
          kMoon, s.latitude);
    });
  }

  void Planet(const BodyRef& planet) {
    SunAspects(planet);
    if (Failed()) return;
    if (IsInner(planet)) {
      Elongations(planet);
      if (Failed()) return;
    }
    Stations(planet);
    if (Failed()) return;
    Apsides(planet, ApsisStep(planet));
  }

  // Conjunctions with the Sun, oppositions and quadratures: the planet's apparent longitude
  // minus the Sun's. For an outer planet it always decreases (the Sun moves faster than any
  // outer planet's direct motion), by at most 1.5 degrees a day: four times it, sampled every
  // 10 days, moves by at most 60 degrees. For Mercury and Venus it swings within 28 and 47
  // degrees of zero, crossing zero at the conjunctions, which come at least 5 weeks apart.
  void SunAspects(const BodyRef& planet) {
    const bool inner = IsInner(planet);
    const auto f = [this, planet, inner](double t, double& v) {
      double d = 0;
      EngineStatus s = eval_.LongitudeDifference(planet, kSun, kPlaneEcliptic, t, d);
      v = inner ? d : WrapAngle(4 * d);
      return s;
    };
    Crossings(f, inner ? 5 : 10, true, 0, [this, planet, inner](double t, int) {
      double d = 0, elongation = 0;
      if (!Check(eval_.LongitudeDifference(planet, kSun, kPlaneEcliptic, t, d))) return;
      if (!Check(eval_.Separation(planet, kSun, t, elongation))) return;
      PhenomenonKind kind;
      if (inner) {
        double planetDistance = 0, sunDistance = 0;
        SphericalCoordinates sp, ss;
        if (!Check(eval_.Apparent(planet, kPlaneEcliptic, t, sp))) return;
        if (!Check(eval_.Apparent(kSun, kPlaneEcliptic, t, ss))) return;
        planetDistance = sp.distance;
        sunDistance = ss.distance;
        kind = planetDistance < sunDistance ? PhenomenonKind::InferiorConjunction : PhenomenonKind::SuperiorConjunction;
      } else {
        static constexpr PhenomenonKind kinds[] = {PhenomenonKind::Conjunction, PhenomenonKind::EasternQuadrature,
                                                   PhenomenonKind::Opposition, PhenomenonKind::WesternQuadrature};
        kind = kinds[Quarter(d)];
      }
      Add(kind, t, planet, elongation);
    });
  }

  // Greatest elongations: the maxima of the angle between Mercury or Venus and the Sun.
  // Between a greatest elongation and the next conjunction at least 2.5 weeks pass
  // (Mercury), so 2 days (Mercury) and 5 days (Venus) see each maximum alone.
  void Elongations(const BodyRef& planet) {
    const bool mercury = planet.id == kBodyMercury;
    const auto f = [this, planet](double t, double& v) { return eval_.Separation(planet, kSun, t, v); };
    Extrema(f, mercury ? 2 : 5, false, [this, planet](double t, bool maximum) {
      if (!maximum) return;
      double d = 0, elongation = 0;
      if (!Check(eval_.LongitudeDifference(planet, kSun, kPlaneEcliptic, t, d))) return;
      if (!Check(eval_.Separation(planet, kSun, t, elongation))) return;
      Add(d > 0 ? PhenomenonKind::GreatestEasternElongation : PhenomenonKind::GreatestWesternElongation, t, planet,
          elongation);
    });
  }

  // Stations: the extrema of the apparent longitude. Sampled at a quarter of the shortest
  // retrograde arc, so the two stations that bound it are never between two samples.
  void Stations(const BodyRef& planet) {
    const auto f = [this, planet](double t, double& v) {
      SphericalCoordinates s;
      EngineStatus st = eval_.Apparent(planet, kPlaneEcliptic, t, s);
      v = s.longitude;
      return st;
    };
    Extrema(f, StationStep(planet), true, [this, planet](double t, bool maximum) {
      SphericalCoordinates s;
      if (!Check(eval_.Apparent(planet, kPlaneEcliptic, t, s))) return;
      Add(maximum ? PhenomenonKind::RetrogradeStation : PhenomenonKind::DirectStation, t, planet, s.longitude);
    });
  }

  // Two bodies at the same apparent longitude (or right ascension). Their difference moves
  // by at most the sum of their fastest motions, and the step keeps that under 90 degrees;
  // two conjunctions can come arbitrarily close when one body turns back near the other (a
  // triple conjunction), which the bound of the difference's second derivative settles.
  void Pair(const BodyRef& a, const BodyRef& b) {
    const int32_t plane = q_.pairsInRightAscension ? kPlaneEquatorial : kPlaneEcliptic;
    // Right ascension moves faster than longitude near the solstices: up to 1.13 times for
    // the Moon (17.4 deg/day measured as above), 1.10 for Mercury.
    const double factor = q_.pairsInRightAscension ? 1.3 : 1.0;
    const Motion ma = MotionOf(a), mb = MotionOf(b);
    const double rate = factor * (ma.rate + mb.rate);
    const double step = std::min(20.0, 90.0 / rate);
    const double curvature = factor * 2 * (ma.acceleration + mb.acceleration) * kDegree / (kDay * kDay);
    const auto f = [this, a, b, plane](double t, double& v) { return eval_.LongitudeDifference(a, b, plane, t, v); };
    Crossings(f, step, true, curvature, [this, a, b](double t, int) {
      double separation = 0;
      if (!Check(eval_.Separation(a, b, t, separation))) return;
      Add(PhenomenonKind::BodiesConjunction, t, a, separation, b);
    });
  }

  void NextTask() { ++task_; }

 private:
  bool Check(EngineStatus s) {
    if (s != EngineStatus::Ok && outcome_.status == EngineStatus::Ok) outcome_.status = s;
    return s == EngineStatus::Ok;
  }

  void Add(PhenomenonKind kind, double t, const BodyRef& body, double value, const BodyRef& other = {}) {
    Phenomenon p;
    p.kind = kind;
    p.t = t;
    p.body = body;
    p.other = other;
    p.value = value;
    out_.push_back(p);
  }

  SearchProgress Progress() {
    if (!progress_) return {};
    return [this](double t) {
      const double span = q_.end - q_.begin;
      const double within = span > 0 ? std::clamp((t - q_.begin) / span, 0.0, 1.0) : 1.0;
      return progress_((task_ + within) / std::max(tasks_, 1));
    };
  }

  template <typename F, typename OnRoot>
  void Crossings(const F& f, double stepDays, bool angular, double curvature, const OnRoot& onRoot) {
    SearchSettings s;
    s.step = stepDays * kDay;
    s.tolerance = kTolerance;
    s.angular = angular;
    s.curvatureBound = curvature;
    std::vector<Crossing> roots;
    const SearchOutcome o = FindCrossings(f, q_.begin, q_.end, s, roots, Progress());
    // The roots found before a failure (a theory's limit) are kept.
    for (const Crossing& c : roots) {
      if (outcome_.status != EngineStatus::Ok) break;
      onRoot(c.t, c.direction);
    }
    Check(o.status);
    outcome_.stopped = outcome_.stopped || o.stopped;
  }

  template <typename F, typename OnExtremum>
  void Extrema(const F& f, double stepDays, bool angular, const OnExtremum& onExtremum) {
    SearchSettings s;
    s.step = stepDays * kDay;
    s.tolerance = kTolerance;
    s.angular = angular;
    std::vector<Extremum> extrema;
    const SearchOutcome o = FindExtrema(f, q_.begin, q_.end, kDerivativeStep, s, extrema, Progress());
    for (const Extremum& e : extrema) {
      if (outcome_.status != EngineStatus::Ok) break;
      onExtremum(e.t, e.maximum);
    }
    Check(o.status);
    outcome_.stopped = outcome_.stopped || o.stopped;
  }

  Evaluator eval_;
  const PhenomenaQuery& q_;
  std::vector<Phenomenon>& out_;
  const PhenomenaProgress& progress_;
  PhenomenaOutcome outcome_;
  int tasks_ = 1;
  int task_ = 0;
};

}  // namespace

PhenomenonValue ValueOf(PhenomenonKind kind) {
  switch (kind) {
    case PhenomenonKind::NewMoon: case PhenomenonKind::FirstQuarter: case PhenomenonKind::FullMoon:
    case PhenomenonKind::LastQuarter:
      return PhenomenonValue::Fraction;
    case PhenomenonKind::MarchEquinox: case PhenomenonKind::JuneSolstice: case PhenomenonKind::SeptemberEquinox:
    case PhenomenonKind::DecemberSolstice:
      return PhenomenonValue::None;
    case PhenomenonKind::Perihelion: case PhenomenonKind::Aphelion: case PhenomenonKind::Perigee:
    case PhenomenonKind::Apogee:
      return PhenomenonValue::Distance;
    default:
      return PhenomenonValue::Angle;
  }
}

std::vector<BodyRef> AllPlanets() {
  return {{1, kBodyMercury}, {1, kBodyVenus},  {1, kBodyMars},    {1, kBodyJupiter},
          {1, kBodySaturn},  {1, kBodyUranus}, {1, kBodyNeptune}, kPluto};
}

bool ConjunctionBodyAccepted(const BodyRef& body) { return body == kSun || body == kMoon || IsPlanetOrPluto(body); }

bool ConjunctionPairAccepted(const BodyRef& a, const BodyRef& b) {
  return ConjunctionBodyAccepted(a) && ConjunctionBodyAccepted(b) && !(a == b);
}

PhenomenaOutcome FindPhenomena(PositionEngine& engine, const std::string& dataDirectory, const PhenomenaQuery& query,
                               std::vector<Phenomenon>& phenomena, const PhenomenaProgress& progress) {
  PositionRequest* const original = engine.Request();
  const std::string originalDirectory = engine.DataDirectory();
  const size_t first = phenomena.size();

  std::vector<BodyRef> planets;
  if (query.groups & kGroupPlanets) {
    for (const BodyRef& b : query.planets.empty() ? AllPlanets() : query.planets)
      if (IsPlanetOrPluto(b) && std::find(planets.begin(), planets.end(), b) == planets.end()) planets.push_back(b);
  }
  std::vector<std::pair<BodyRef, BodyRef>> pairs;
  if (query.groups & kGroupConjunctions) {
    for (const auto& p : query.pairs)
      if (ConjunctionPairAccepted(p.first, p.second)) pairs.push_back(p);
  }
  const int tasks = ((query.groups & kGroupPhases) ? 1 : 0) + ((query.groups & kGroupSeasons) ? 1 : 0) +
                    ((query.groups & kGroupApsides) ? 2 : 0) + ((query.groups & kGroupMoon) ? 1 : 0) +
                    static_cast<int>(planets.size() + pairs.size());

  Finder finder(engine, dataDirectory, query, phenomena, progress, tasks);
  const auto step = [&finder](const auto& work) {
    if (finder.Failed()) return;
    work();
    finder.NextTask();
  };
  if (query.groups & kGroupPhases) step([&] { finder.Phases(); });
  if (query.groups & kGroupSeasons) step([&] { finder.Seasons(); });
  if (query.groups & kGroupApsides) {
    // The Earth's distance from the Sun has one minimum and one maximum a year: the monthly
    // swing of the Earth about the Earth-Moon barycentre (4700 km) changes it by at most
    // 12 m/s against up to 500 m/s for the orbit, and near the apsides, where the orbit's
    // share passes through zero, it grows by 8.6 m/s a day against the swing's 2.6: the
    // derivative crosses zero once. 20 days sees each extremum alone.
    step([&] { finder.Apsides(kEarth, 20); });
    // The Moon's perigee and apogee come 12 to 16 days apart.
    step([&] { finder.Apsides(kMoon, 2); });
  }
  if (query.groups & kGroupMoon) step([&] { finder.MoonNodesAndDeclinations(); });
  for (const BodyRef& p : planets) step([&] { finder.Planet(p); });
  // Not a structured binding: clang before 16 cannot capture one (the fuzz builds use clang).
  for (const auto& pair : pairs) step([&] { finder.Pair(pair.first, pair.second); });

  std::stable_sort(phenomena.begin() + static_cast<std::ptrdiff_t>(first), phenomena.end(),
                   [](const Phenomenon& l, const Phenomenon& r) { return l.t < r.t; });
  engine.SetRequest(original, originalDirectory);
  return finder.Outcome();
}

}  // namespace orbitane
