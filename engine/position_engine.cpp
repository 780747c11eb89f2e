#include "engine/position_engine.h"

#include "engine/orientation.h"
#include "engine/refraction.h"
#include "engine/sidereal_time.h"
#include "engine/spherical.h"
#include "engine/time_scales.h"

namespace orbitane {

namespace {

constexpr double kSecondsPerCentury = 86400.0 * 36525.0;

bool UsesLightTime(const PositionRequest& r) {
  return r.system == kSystemAstrometricJ2000 || r.system == kSystemApparent;
}

bool IsLocal(const PositionRequest& r) {
  return r.coordinateType == kCoordHour || r.coordinateType == kCoordHorizontal;
}

// The horizontal vector with its altitude raised by the refraction; the azimuth and the
// distance are kept.
Vector3 Refracted(const Vector3& horizontal, const ModelSet& models) {
  const SphericalCoordinates s = ToSpherical(horizontal);
  const double refraction = RefractionOfTrueAltitude(s.latitude, models.pressure, models.temperature);
  return FromSpherical(s.longitude, s.latitude + refraction, s.distance);
}

}  // namespace

void PositionEngine::SetRequest(PositionRequest* request, const std::string& dataDirectory) {
  request_ = request;
  theories_.SetDataDirectory(dataDirectory);
}

double PositionEngine::DistanceUnitFactor() const {
  if (request_ == nullptr || request_->requestKind != kRequestKindPosition) return 0.0;
  if (request_->bodyKind == kBodyKindDwarfPlanet) return request_->bodyId == kBodyPluto ? 1.0 : 0.0;
  if (request_->bodyKind != kBodyKindSolarSystem) return 0.0;
  switch (request_->bodyId) {
    case kBodySun: case kBodyMercury: case kBodyVenus: case kBodyEarth: case kBodyMoon:
    case kBodyMars: case kBodyJupiter: case kBodySaturn: case kBodyUranus: case kBodyNeptune:
      return 1.0;
    default:
      return 0.0;
  }
}

EngineStatus PositionEngine::ComputeRectangular(Vector3& position, double& distance) {
  if (request_ == nullptr) return EngineStatus::BadContext;
  if (EngineStatus s = ValidateRequest(*request_, EngineEntry::Rectangular); s != EngineStatus::Ok) return s;
  if (EngineStatus s = ComputePosition(); s != EngineStatus::Ok) return s;
  position = result_;
  distance = Length(result_);
  return EngineStatus::Ok;
}

EngineStatus PositionEngine::ComputeSpherical(SphericalCoordinates& spherical) {
  if (request_ == nullptr) return EngineStatus::BadContext;
  if (EngineStatus s = ValidateRequest(*request_, EngineEntry::Spherical); s != EngineStatus::Ok) return s;
  if (EngineStatus s = ComputePosition(); s != EngineStatus::Ok) return s;
  spherical = ToSpherical(result_);
  return EngineStatus::Ok;
}

EngineStatus PositionEngine::ComputeDistance(double& distance) {
  if (request_ == nullptr) return EngineStatus::BadContext;
  if (EngineStatus s = ValidateRequest(*request_, EngineEntry::Distance); s != EngineStatus::Ok) return s;
  PositionRequest& r = *request_;
  if (!DeriveOriginFlags(r, flags_)) return EngineStatus::ComputationFailed;
  if (flags_.zeroResult) {
    distance = 0;
    return EngineStatus::Ok;
  }
  // Where the theory's own centre is not the requested one, only the whole position
  // gives the distance from that centre.
  if (flags_.needsEarth || flags_.topocentric) {
    if (EngineStatus s = ComputePosition(); s != EngineStatus::Ok) return s;
    distance = Length(result_);
    return EngineStatus::Ok;
  }
  lightDistance_ = 0;
  if (!ResolveObservationEpoch()) return EngineStatus::ComputationFailed;
  double d = 0;
  if (!theories_.TheoryDistance(r.bodyKind, r.bodyId, r.epochTdb, d, r.models.lunarTheory))
      return EngineStatus::ComputationFailed;
  if (UsesLightTime(r)) {
    lightDistance_ = d;
    r.epochTdb -= d / kSpeedOfLight / kSecondsPerCentury;
    if (!theories_.TheoryDistance(r.bodyKind, r.bodyId, r.epochTdb, d, r.models.lunarTheory))
      return EngineStatus::ComputationFailed;
  }
  distance = d;
  return EngineStatus::Ok;
}

bool PositionEngine::ResolveObservationEpoch() {
  // Resolved afresh on every computation: a light-time pass leaves the retarded epoch in
  // the request, and a second computation on the same request must not retard it twice.
  request_->tdbResolved = false;
  request_->utcKept = false;
  return ResolveEpoch(*request_);
}

EngineStatus PositionEngine::ComputePosition() {
  PositionRequest& r = *request_;
  earthAtEpoch_ = earthCurrent_ = result_ = Vector3{};
  lightDistance_ = 0;
  if (!DeriveOriginFlags(r, flags_)) return EngineStatus::ComputationFailed;
  if (flags_.zeroResult) return EngineStatus::Ok;
  if (!ResolveObservationEpoch()) return EngineStatus::ComputationFailed;
  const double observationTdb = r.epochTdb;
  const bool local = IsLocal(r);
  if (flags_.topocentric || local) Gast(r);

  if (!TheoryPasses(UsesLightTime(r) ? 1 : 0)) return EngineStatus::ComputationFailed;
  if (r.system == kSystemApparent) ApplyAberrationLength();
  if (r.system == kSystemAstrometricJ2000 && r.centre == kCentreGeocentric && !flags_.needsEarth &&
      !SeenFromTheEarthAtObservation(observationTdb))
    return EngineStatus::ComputationFailed;

  // Hour angles and altitudes are measured from the equator whatever the plane asked for.
  const int32_t plane = local ? kPlaneEquatorial : r.plane;
  // The axes of date are those of the observation epoch, not of the retarded one.
  if (!OrientVector(r, plane, observationTdb, result_)) return EngineStatus::ComputationFailed;
  if (flags_.topocentric && !SubtractObserver(plane, observationTdb)) return EngineStatus::ComputationFailed;
  if (r.coordinateType == kCoordHour) {
    result_ = ToHourCoordinates(result_, r.siderealTime, r.observer);
  } else if (r.coordinateType == kCoordHorizontal) {
    result_ = ToHorizontalCoordinates(result_, r.siderealTime, r.observer);
    if (r.models.refraction == kRefractionSaemundsson) result_ = Refracted(result_, r.models);
  }
  return EngineStatus::Ok;
}

bool PositionEngine::TheoryPasses(int passes) {
  PositionRequest& r = *request_;
  for (int i = 0; i <= passes; ++i) {
    // Astrometric places keep the Earth at the epoch of observation.
    // Without the Earth to add, the first of two passes needs only the body's distance from
    // the theory's centre: the distance series alone give it (not for Pluto, whose theory
    // has no shorter way).
    if (i < passes && !flags_.needsEarth && r.bodyKind == kBodyKindSolarSystem) {
      if (!theories_.TheoryDistance(r.bodyKind, r.bodyId, r.epochTdb, lightDistance_, r.models.lunarTheory))
        return false;
      r.epochTdb -= lightDistance_ / kSpeedOfLight / kSecondsPerCentury;
      continue;
    }
    const bool evaluateEarth = flags_.needsEarth && !(i == 1 && r.system == kSystemAstrometricJ2000);
    if (evaluateEarth) {
      if (!theories_.Earth(r.epochTdb, earthCurrent_)) return false;
      if (i == 0) earthAtEpoch_ = earthCurrent_;
    }
    // The raw Moon stays in its ecliptic of date, unless it is added to the Earth, whose
    // vector is in the J2000 ecliptic.
    const bool raw = r.system == kSystemRaw && !flags_.needsEarth;
    if (!theories_.Body(r.bodyKind, r.bodyId, raw, r.epochTdb, result_, r.models.lunarTheory)) return false;
    if (flags_.needsEarth) {
      result_ = flags_.negate ? result_ - earthCurrent_ : result_ + earthCurrent_;
    } else if (flags_.negate) {
      result_ = -result_;
    }
    if (i < passes) {
      lightDistance_ = Length(result_);
      r.epochTdb -= lightDistance_ / kSpeedOfLight / kSecondsPerCentury;
    }
  }
  return true;
}

void PositionEngine::ApplyAberrationLength() {
  // The direction stays the one seen from the Earth at the retarded epoch (light time and
  // annual aberration to first order); the length becomes the distance from the Earth at
  // the epoch of observation.
  const Vector3 d = flags_.needsEarth ? earthAtEpoch_ - earthCurrent_ : Vector3{};
  Vector3 v = result_;
  if (flags_.needsEarth) v = flags_.negate ? result_ - d : result_ + d;
  const double length = Length(result_);
  if (length > 0) result_ = (Length(v) / length) * result_;
}

bool PositionEngine::SeenFromTheEarthAtObservation(double observationTdb) {
  // The Sun and the Moon come from the Earth's centre at the retarded epoch: a vector from
  // the Earth of that epoch, whose direction carries the Earth's motion during the light
  // time, which is the annual aberration (20"). An astrometric place is seen from the Earth
  // at the epoch of observation: move the origin there.
  Vector3 earthThen, earthNow;
  if (!theories_.Earth(request_->epochTdb, earthThen) || !theories_.Earth(observationTdb, earthNow))
    return false;
  result_ = result_ + (earthThen - earthNow);
  return true;
}

bool PositionEngine::SubtractObserver(int32_t plane, double tdb) {
  const PositionRequest& r = *request_;
  // The observer is known in the true equator of date; bring it into the result's axes.
  Vector3 observer = ObserverVector(r.observer, r.siderealTime);
  if (plane == kPlaneEcliptic) {
    observer = EquatorialToEcliptic(observer, TrueObliquity(r.models, tdb));
  } else if (plane != kPlaneEquatorial) {
    return false;
  }
  result_ = result_ - observer;
  return true;
}

}  // namespace orbitane
