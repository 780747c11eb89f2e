/*
 * Validates a position request in a fixed order and reports the first rule it breaks. Separately,
 * it turns the body and centre into flags for moving a theory vector to the requested origin. The
 * flags assume the request has already passed validation, so the body is a known one.
 */
#include "engine/request_checks.h"

namespace orbitane {

namespace {

bool IsSolarSystemBody(int32_t id) {
  switch (id) {
    case kBodySun: case kBodyMercury: case kBodyVenus: case kBodyEarth: case kBodyMoon:
    case kBodyMars: case kBodyJupiter: case kBodySaturn: case kBodyUranus: case kBodyNeptune:
      return true;
    default:
      return false;
  }
}

EngineStatus CheckCoordinateType(const PositionRequest& r, EngineEntry entry) {
  // A coordinate type must match the entry it came through; hour and horizontal types also need
  // the spherical entry, a topocentric centre and the apparent system, checked in that order.
  // Values not listed pass here.
  switch (r.coordinateType) {
    case 0:
      return EngineStatus::Unspecified;
    case kCoordDistance:
      return entry == EngineEntry::Distance ? EngineStatus::Ok : EngineStatus::DistanceOnly;
    case kCoordRectangular:
      return entry == EngineEntry::Rectangular ? EngineStatus::Ok : EngineStatus::RectangularOnly;
    case kCoordSpherical:
      return entry == EngineEntry::Spherical ? EngineStatus::Ok : EngineStatus::SphericalOnly;
    case kCoordHour:
    case kCoordHorizontal:
      if (entry != EngineEntry::Spherical) return EngineStatus::SphericalOnly;
      if (r.centre != kCentreTopocentric) return EngineStatus::NeedsTopocentric;
      if (r.system != kSystemApparent) return EngineStatus::NeedsApparent;
      return EngineStatus::Ok;
    default:
      return EngineStatus::Ok;
  }
}

EngineStatus CheckBodyAndDate(const PositionRequest& r) {
  if (r.bodyKind == kBodyKindSolarSystem) {
    if (!IsSolarSystemBody(r.bodyId)) return EngineStatus::BadContext;
    // The epoch is in Julian centuries, so the theories cover plus or minus 136 centuries; the
    // negated test also refuses NaN.
    if (!(r.epoch >= -kTheoryCenturyLimit && r.epoch <= kTheoryCenturyLimit)) return EngineStatus::DateOutOfRange;
    return EngineStatus::Ok;
  }
  if (r.bodyKind == kBodyKindDwarfPlanet) {
    if (r.bodyId != kBodyPluto) return EngineStatus::BadContext;
    // Julian centuries to a Julian date: epoch 0 gives 2451545.0, inside the Pluto range.
    const double jd = r.epoch * 36525.0 + 2451545.0;
    if (!(jd >= kPlutoFirstJulianDate && jd <= kPlutoLastJulianDate)) return EngineStatus::DateOutOfRange;
    return EngineStatus::Ok;
  }
  return EngineStatus::BadContext;
}

}  // namespace

EngineStatus ValidateRequest(const PositionRequest& r, EngineEntry entry) {
  if (EngineStatus s = CheckCoordinateType(r, entry); s != EngineStatus::Ok) return s;
  // Applies to every coordinate type, not only the hour and horizontal types checked above.
  if (r.centre == kCentreTopocentric && r.system != kSystemApparent) return EngineStatus::NeedsApparent;
  // The Earth is refused for any centre but heliocentric or geocentric, so DeriveOriginFlags never
  // meets a topocentric Earth.
  if (r.bodyKind == kBodyKindSolarSystem && r.bodyId == kBodyEarth && r.centre != kCentreHeliocentric &&
      r.centre != kCentreGeocentric)
    return EngineStatus::EarthTopocentric;
  if (r.requestKind != kRequestKindPosition) return EngineStatus::BadContext;
  return CheckBodyAndDate(r);
}

bool DeriveOriginFlags(const PositionRequest& r, OriginFlags& f) {
  // Reset first, so every flag not set below is false.
  f = OriginFlags{};
  // Pluto behaves like a planet; validation has already refused unknown bodies.
  const bool isSun = r.bodyKind == kBodyKindSolarSystem && r.bodyId == kBodySun;
  const bool isEarth = r.bodyKind == kBodyKindSolarSystem && r.bodyId == kBodyEarth;
  const bool isMoon = r.bodyKind == kBodyKindSolarSystem && r.bodyId == kBodyMoon;
  switch (r.centre) {
    case kCentreHeliocentric:
      f.zeroResult = isSun;
      f.needsEarth = isMoon;
      return true;
    case kCentreGeocentric:
      // A geocentric Moon sets no flag, so its theory vector is used as it stands; the Earth gives
      // a zero result.
      if (isSun) f.negate = true;
      else if (isEarth) f.zeroResult = true;
      else if (!isMoon) f.negate = f.needsEarth = true;
      return true;
    case kCentreTopocentric:
      f.topocentric = true;
      if (isSun) f.negate = true;
      else if (!isEarth && !isMoon) f.negate = f.needsEarth = true;
      return true;
    default:
      // Unknown centre: false, with all flags left false.
      return false;
  }
}

}  // namespace orbitane
