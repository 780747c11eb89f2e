// Sidereal time: Greenwich mean sidereal time by the 1982 or the 2000 model, and the
// Greenwich apparent sidereal time of a request (mean sidereal time plus the equation of
// the equinoxes), computed once per request. Radians, not reduced to [0, 2pi).
#pragma once

#include "engine/position_request.h"

namespace orbitane {

// GMST of Aoki et al. (1982); tu in Julian centuries of UT from J2000.0.
double Gmst1982(double tu);

// GMST as a function of UT (tu) and TT (tt), Julian centuries from J2000.0.
double Gmst2000(double tu, double tt);

// Fills request.siderealTime with the Greenwich apparent sidereal time of the request's
// epoch and sets siderealDone; a request already done keeps its value. The sidereal-time
// model (1 = 1982, 2 = 2000) picks the GMST; any other model gives 0. Resolves the epoch
// when needed; false (nothing cached) when the epoch cannot be resolved.
bool Gast(PositionRequest& request);

}  // namespace orbitane
