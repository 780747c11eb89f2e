// Checks a position request before any theory is touched, and derives how the origin
// moves from the theory's centre to the requested one.
#pragma once

#include "engine/position_request.h"

namespace orbitane {

// The engine entry a request comes through.
enum class EngineEntry { Distance, Rectangular, Spherical };

// The first failing rule, in the order the user should hear about them; Ok when all pass.
EngineStatus ValidateRequest(const PositionRequest& request, EngineEntry entry);

// How the body's theory vector becomes a vector from the requested centre.
struct OriginFlags {
  bool zeroResult = false;   // the body is the centre itself
  bool negate = false;       // the theory gives the centre seen from the body
  bool needsEarth = false;   // the Earth's heliocentric vector is added or subtracted
  bool topocentric = false;  // the observer is subtracted at the end
};

// False for a centre/body pair the engine does not serve.
bool DeriveOriginFlags(const PositionRequest& request, OriginFlags& flags);

// Validity of the Pluto theory, in Julian dates.
constexpr double kPlutoFirstJulianDate = 2341971.5;
constexpr double kPlutoLastJulianDate = 2488093.5;
// Validity of the planetary and lunar theories, in Julian centuries from J2000.0.
constexpr double kTheoryCenturyLimit = 136.0;

}  // namespace orbitane
