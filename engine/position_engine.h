// The body position pipeline: checks a request, evaluates the body's theory, moves the
// origin to the requested centre, corrects for light time and aberration, applies the frame
// bias, precession and nutation, the observer's parallax and the local coordinates.
#pragma once

#include <string>

#include "engine/body_theories.h"
#include "engine/observer.h"
#include "engine/position_request.h"
#include "engine/request_checks.h"
#include "engine/spherical.h"
#include "engine/vector3.h"

namespace orbitane {

constexpr double kSpeedOfLight = 299792458.0;  // metres per second

class PositionEngine {
 public:
  // Points the engine to a request (not owned; it must outlive the calls) and to the folder
  // of the theory data files. The theories are loaded from that folder on first need.
  void SetRequest(PositionRequest* request, const std::string& dataDirectory);
  PositionRequest* Request() const { return request_; }
  const std::string& DataDirectory() const { return theories_.DataDirectory(); }

  // Coordinate type 2: x, y, z in metres and their length.
  EngineStatus ComputeRectangular(Vector3& position, double& distance);
  // Coordinate types 3, 4, 5: (longitude or right ascension or hour angle or azimuth,
  // latitude or declination or altitude, distance in metres).
  EngineStatus ComputeSpherical(SphericalCoordinates& spherical);
  // Coordinate type 1: the distance of the body from the requested centre, in metres.
  EngineStatus ComputeDistance(double& distance);
  // Metres per engine distance unit: 1 for a position request of a served body, else 0.
  double DistanceUnitFactor() const;

  // State of the last computation.
  const Vector3& Result() const { return result_; }
  const Vector3& EarthAtEpoch() const { return earthAtEpoch_; }
  const Vector3& EarthCurrent() const { return earthCurrent_; }
  double LightDistance() const { return lightDistance_; }
  const OriginFlags& Flags() const { return flags_; }

  BodyTheories& Theories() { return theories_; }

 private:
  EngineStatus ComputePosition();
  bool ResolveObservationEpoch();
  bool TheoryPasses(int passes);
  void ApplyAberrationLength();
  bool SeenFromTheEarthAtObservation(double observationTdb);
  bool SubtractObserver(int32_t plane, double tdb);

  PositionRequest* request_ = nullptr;
  BodyTheories theories_;
  OriginFlags flags_;
  Vector3 earthAtEpoch_;
  Vector3 earthCurrent_;
  Vector3 result_;
  double lightDistance_ = 0;
};

}  // namespace orbitane
