// The small fixed rotation from the planetary theory's dynamical frame to the FK5 frame,
// written in ecliptic axes.
#pragma once

#include "engine/vector3.h"

namespace orbitane {

Vector3 VsopToFk5(const Vector3& v);

}  // namespace orbitane
