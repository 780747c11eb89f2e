#include "engine/rise_set.h"

#include <cmath>
#include <numbers>

#include "engine/observer.h"
#include "engine/sidereal_time.h"
#include "engine/time_scales.h"

namespace orbitane {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kSiderealToSolar = 0.9972696424651415;
constexpr double kDaysPerCentury = 36525.0;
// The search has converged when its last two hour values agree to better than this.
const double kConvergenceHours = static_cast<double>(13.6f);

enum class Direction { Rising, Transit, Setting };

struct EventShape {
  Direction direction;
  double altitude;        // radians, unused for the transit
  bool standard = false;  // rise or set: the convention chosen applies
};

// The standard convention: refraction at the horizon 34', the Sun's semidiameter 16', the
// Moon's semidiameter 0.2725 of its horizontal parallax.
constexpr double kStandardRefractionAltitude = -0.5667 * kDegree;
constexpr double kSunUpperLimbAltitude = -0.8333 * kDegree;
constexpr double kMoonParallaxFactor = 0.7275;
constexpr int kMostRefinements = 12;
constexpr double kSettledHours = 0.05 / 3600.0;

bool ShapeOf(int kind, EventShape& shape) {
  switch (kind) {
    case kEventAstronomicalDawn: shape = {Direction::Rising, -18 * kDegree}; return true;
    case kEventNauticalDawn: shape = {Direction::Rising, -12 * kDegree}; return true;
    case kEventCivilDawn: shape = {Direction::Rising, -6 * kDegree}; return true;
    case kEventRise: shape = {Direction::Rising, -0.61 * kDegree, true}; return true;
    case kEventTransit: shape = {Direction::Transit, 0}; return true;
    case kEventSet: shape = {Direction::Setting, -0.61 * kDegree, true}; return true;
    case kEventCivilDusk: shape = {Direction::Setting, -6 * kDegree}; return true;
    case kEventNauticalDusk: shape = {Direction::Setting, -12 * kDegree}; return true;
    case kEventAstronomicalDusk: shape = {Direction::Setting, -18 * kDegree}; return true;
    default: return false;
  }
}

// Universal and terrestrial time of the day start t0 given in the run's scale.
bool DayStartTimes(const RiseSetContext& c, double t0, double& tu, double& tt) {
  const bool tdbTt = c.models.tdbMinusTt == 1;
  switch (c.timeScale) {
    case kScaleUtc:
      tu = Ut1OfUtc(c.models, t0);
      tt = t0 + TtMinusUtc(c.models, t0) / 86400.0 / kDaysPerCentury;
      return true;
    case kScaleTt:
      tt = t0;
      tu = Ut1OfTt(c.models, t0);
      return true;
    case kScaleTdb:
      tt = tdbTt ? t0 - TdbMinusTt(t0) / 8.64e10 / kDaysPerCentury : t0;
      tu = Ut1OfTt(c.models, tt);
      return true;
    default:
      return false;
  }
}

class EventSearch {
 public:
  EventSearch(RiseSetContext& c, EventShape shape, double t0, double gmst0)
      : c_(c), shape_(shape), t0_(t0), gmst0_(gmst0) {}

  // Hours from the day start to the event for the body's place at t0 + hours; false
  // until a first position has been obtained.
  bool Hours(double hours, double& solarHours, double& siderealHours) {
    PositionRequest& q = c_.request;
    q.epoch = t0_ + hours / 24.0 / kDaysPerCentury;
    q.ClearCache();
    SphericalCoordinates p;
    // A failed computation keeps the last place obtained.
    if (c_.engine->ComputeSpherical(p) == EngineStatus::Ok) {
      place_ = p;
      havePlace_ = true;
    }
    if (!havePlace_) return false;
    const double phi = q.observer.latitude;
    double h0 = 0;
    double s = 0;
    if (shape_.direction != Direction::Transit) {
      // A body at the Earth's centre (the Earth itself) has no horizontal parallax.
      if (!(place_.distance > kEarthEquatorialRadius)) return false;
      const double altitude = EventAltitude(place_.distance);
      const double k = (std::sin(altitude) - std::sin(phi) * std::sin(place_.latitude)) /
                       (std::cos(phi) * std::cos(place_.latitude));
      h0 = k < -1 ? std::numbers::pi : k > 1 ? 0 : std::acos(k);
      s = shape_.direction == Direction::Rising ? -1 : 1;
    }
    double g = (s * h0 + q.observer.longitude + place_.longitude - gmst0_) / kDegree / 15.0;
    g -= 24.0 * std::trunc(g / 24.0);
    if (g < 0) g += 24.0;
    siderealHours = g;
    solarHours = kSiderealToSolar * g;
    return true;
  }

  // Refinements from a starting value (three fixed ones under the original convention,
  // until the value settles under the standard one); the last two values of the sequence.
  bool Refine(double start, double& previous, double& last) {
    const bool settle = UpperLimb();
    double hours = start, g = 0;
    previous = last = start;
    for (int i = 0; i < (settle ? kMostRefinements : 3); ++i) {
      previous = hours;
      if (!Hours(hours, hours, g)) return false;
      last = hours;
      if (settle && i >= 2 && std::fabs(last - previous) < kSettledHours) break;
    }
    return true;
  }

 private:
  bool UpperLimb() const {
    return c_.models.riseSet == kRiseSetUpperLimb && shape_.standard;
  }

  // Altitude of the body's centre at the event, from its geocentric distance.
  double EventAltitude(double distance) const {
    const double parallax = std::asin(kEarthEquatorialRadius / distance);
    if (!UpperLimb()) return shape_.altitude + parallax;
    const PositionRequest& q = c_.request;
    if (q.bodyKind == kBodyKindSolarSystem && q.bodyId == kBodySun) return kSunUpperLimbAltitude;
    if (q.bodyKind == kBodyKindSolarSystem && q.bodyId == kBodyMoon)
      return kMoonParallaxFactor * parallax + kStandardRefractionAltitude;
    return kStandardRefractionAltitude;
  }

  RiseSetContext& c_;
  EventShape shape_;
  double t0_;
  double gmst0_;
  SphericalCoordinates place_;
  bool havePlace_ = false;
};

bool Search(RiseSetContext& c, EventShape shape, double T, double& eventEpoch) {
  const double t0 = EventSearchDay(T);
  double tu = 0, tt = 0;
  if (!DayStartTimes(c, t0, tu, tt)) return false;
  double gmst0 = 0;
  if (c.models.sidereal == 1) {
    gmst0 = Gmst1982(tu);
  } else if (c.models.sidereal == 2) {
    gmst0 = Gmst2000(tu, tt);
  } else {
    return false;  // no sidereal time to measure hour angles with
  }

  EventSearch search(c, shape, t0, gmst0);
  double first = 0, g = 0;
  if (!search.Hours(12.0, first, g)) return false;
  const double second =
      shape.direction == Direction::Transit ? (g + 24.0) * kSiderealToSolar : (first + 24.0) * kSiderealToSolar;

  double previous = 0, last = 0;
  if (search.Refine(first, previous, last) && std::fabs(last - previous) < kConvergenceHours) {
    eventEpoch = t0 + last / 24.0 / kDaysPerCentury;
    return true;
  }
  if (search.Refine(second, previous, last) && std::fabs(last - previous) < kConvergenceHours && last < 24.0) {
    eventEpoch = t0 + last / 24.0 / kDaysPerCentury;
    return true;
  }
  return false;
}

}  // namespace

double EventSearchDay(double T) {
  const double e = kDaysPerCentury * T;
  return (std::floor(e - 0.5 + 1e-9) + 0.5) / kDaysPerCentury;
}

RiseSetContext InitRiseSet(PositionEngine& engine, const PositionRequest& templateRequest, const ModelSet& models,
                           const std::string& dataDirectory, int32_t timeScale) {
  RiseSetContext c;
  c.engine = &engine;
  c.request = templateRequest;
  c.dataDirectory = dataDirectory;
  c.models = models;
  c.timeScale = timeScale;
  return c;
}

bool FindEvent(RiseSetContext& c, int32_t bodyKind, int32_t bodyId, int eventKind, double T, double& eventEpoch) {
  EventShape shape{};
  if (c.engine == nullptr || !ShapeOf(eventKind, shape)) return false;

  PositionRequest& q = c.request;
  q.bodyKind = bodyKind;
  q.bodyId = bodyId;
  q.timeScale = c.timeScale;
  q.epoch = T;
  q.requestKind = kRequestKindPosition;
  q.centre = kCentreGeocentric;
  q.frame = kFrameFk5;
  q.plane = kPlaneEquatorial;
  q.coordinateType = kCoordSpherical;
  q.system = kSystemApparent;
  q.models = c.models;
  q.ClearCache();

  PositionEngine& engine = *c.engine;
  PositionRequest* previousRequest = engine.Request();
  const std::string previousDirectory = engine.DataDirectory();
  engine.SetRequest(&q, c.dataDirectory);
  const bool found = Search(c, shape, T, eventEpoch);
  engine.SetRequest(previousRequest, previousDirectory);
  return found;
}

}  // namespace orbitane
