// Frame, plane and reduction of a position vector: from the theory's J2000 ecliptic to the
// axes the request asks for.
#pragma once

#include <cstdint>

#include "engine/position_request.h"
#include "engine/vector3.h"

namespace orbitane {

// Applies the frame (VSOP or FK5), then the system's precession and nutation in the
// given plane, with the models evaluated at T (Julian centuries of TDB). A plane other
// than ecliptic or equatorial leaves the vector in the theory's ecliptic. False for an
// unknown frame or system.
bool OrientVector(const PositionRequest& request, int32_t plane, double T, Vector3& v);

// Obliquity of the true equator of date on the true ecliptic of date, eps_A + deps.
double TrueObliquity(const ModelSet& models, double T);

}  // namespace orbitane
