// Time scales of the engine: UTC to TT through the ΔT model "Standard 1", TT to TDB through
// the model "1990l". Epochs are Julian centuries of 36525 days from J2000.0.
#pragma once

#include "engine/position_request.h"

namespace orbitane {

// TT - UT in seconds ("Standard 1"), evaluated in single precision from the decimal year.
double DeltaT(double T);

// TDB - TT in microseconds ("1990l"), T in Julian centuries of TT.
double TdbMinusTt(double T);

// Turns the request's input epoch into TDB (epochTdb), keeping the UTC epoch (epochUtc) when
// the input scale is UTC. Done once per request: later calls reuse the cached values. Fails
// for a request kind other than kRequestKindPosition or an unknown time scale.
bool ResolveEpoch(PositionRequest& request);

}  // namespace orbitane
