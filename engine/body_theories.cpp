#include "engine/body_theories.h"

namespace orbitane {

int VsopIndexOfBody(int32_t bodyId) {
  switch (bodyId) {
    case kBodyMercury: return kVsopMercury;
    case kBodyVenus: return kVsopVenus;
    case kBodySun:
    case kBodyEarth: return kVsopEarth;
    case kBodyMars: return kVsopMars;
    case kBodyJupiter: return kVsopJupiter;
    case kBodySaturn: return kVsopSaturn;
    case kBodyUranus: return kVsopUranus;
    case kBodyNeptune: return kVsopNeptune;
    default: return -1;
  }
}

const BodyTheories::Kept* BodyTheories::Find(int key, double T) const {
  for (const Kept& k : kept_)
    if (k.key == key && k.T == T) return &k;
  return nullptr;
}

void BodyTheories::Keep(int key, double T, const Vector3& position, double distance) {
  kept_[nextKept_] = {key, T, position, distance};
  nextKept_ = (nextKept_ + 1) % kept_.size();
}

bool BodyTheories::Planet(int planet, double T, Vector3& position) {
  if (const Kept* k = Find(planet, T)) {
    position = k->position;
    return true;
  }
  vsop_.EnsureVsop(dataDirectory_);
  if (!vsop_.EvaluateVsop(planet, T)) return false;
  const VsopRectangular& v = vsop_.Rectangular(planet);
  position = {v.x, v.y, v.z};
  Keep(planet, T, position, vsop_.Spherical(planet).distance);
  return true;
}

bool BodyTheories::Moon(bool raw, double T, Vector3& position) {
  const int key = raw ? kKeyMoonRaw : kKeyMoonJ2000;
  if (const Kept* k = Find(key, T)) {
    position = k->position;
    return true;
  }
  if (!elp_.EnsureElp(dataDirectory_) || !elp_.EvaluateElp(raw, T)) return false;
  position = {elp_.x, elp_.y, elp_.z};
  Keep(key, T, position, elp_.distance);
  return true;
}

bool BodyTheories::Pluto(double T, Vector3& position) {
  if (const Kept* k = Find(kKeyPluto, T)) {
    position = k->position;
    return true;
  }
  if (!EvaluatePluto(true, T, pluto_)) return false;
  position = {pluto_.x, pluto_.y, pluto_.z};
  Keep(kKeyPluto, T, position, pluto_.distance);
  return true;
}

bool BodyTheories::Earth(double T, Vector3& position) { return Planet(kVsopEarth, T, position); }

bool BodyTheories::Body(int32_t bodyKind, int32_t bodyId, bool raw, double T, Vector3& position) {
  if (bodyKind == kBodyKindDwarfPlanet) return bodyId == kBodyPluto && Pluto(T, position);
  if (bodyKind != kBodyKindSolarSystem) return false;
  if (bodyId == kBodyMoon) return Moon(raw, T, position);
  const int planet = VsopIndexOfBody(bodyId);
  return planet >= 0 && Planet(planet, T, position);
}

bool BodyTheories::TheoryDistance(int32_t bodyKind, int32_t bodyId, double T, double& distance) {
  if (bodyKind == kBodyKindDwarfPlanet) {
    if (bodyId != kBodyPluto || !EvaluatePluto(false, T, pluto_)) return false;
    distance = pluto_.distance;
    return true;
  }
  if (bodyKind != kBodyKindSolarSystem) return false;
  if (bodyId == kBodyMoon) {
    // Both lunar frames have the same distance, from the same distance series.
    for (int key : {kKeyMoonJ2000, kKeyMoonRaw}) {
      if (const Kept* k = Find(key, T)) {
        distance = k->distance;
        return true;
      }
    }
    if (!elp_.EnsureElp(dataDirectory_) || !elp_.EvaluateElpDistance(T)) return false;
    distance = elp_.distance;
    return true;
  }
  const int planet = VsopIndexOfBody(bodyId);
  if (planet < 0) return false;
  // R comes from the same series whether it is evaluated alone or with L and B.
  if (const Kept* k = Find(planet, T)) {
    distance = k->distance;
    return true;
  }
  vsop_.EnsureVsop(dataDirectory_);
  if (!vsop_.EvaluateVsopDistance(planet, T)) return false;
  distance = vsop_.Spherical(planet).distance;
  return true;
}

}  // namespace orbitane
