// Time scales of the engine: UTC to TT through a time model, TT to TDB through the model
// "1990l". Epochs are Julian centuries of 36525 days from J2000.0.
//
// Time models (the ΔT / TAI - UTC selector of ModelSet):
// - "Standard 1": TT - UTC taken as the ΔT polynomials of Espenak and Meeus (NASA, 2006),
//   UTC read as UT. Predicted values after 2005: 75.7 s in 2026 where TT - UTC is 69.184 s.
// - "IERS": from 1961, TT - UTC = 32.184 s + TAI - UTC (the drift formulas of 1961-1971,
//   then the leap seconds, engine/leap_seconds.h), exact; UT1 = UTC + the user's UT1 - UTC.
//   Before 1961 "UTC" can only mean UT: TT - UT is the observed ΔT series of
//   engine/observed_delta_t.h. After the last leap second the last offset holds.
#pragma once

#include "engine/position_request.h"

namespace orbitane {

enum TimeModel : int32_t { kTimeModelStandard1 = 1, kTimeModelIers = 2 };

// TT - UT in seconds ("Standard 1"), evaluated in single precision from the decimal year.
double DeltaT(double T);

// TT - UTC in seconds of the "IERS" model at a UTC epoch T.
double IersTtMinusUtc(double T);

// TT - UTC in seconds at a UTC epoch under the request's time model (0 for an unknown one).
double TtMinusUtc(const ModelSet& models, double utc);
// The UTC epoch of a TT epoch (the inverse of the above; unknown model: unchanged).
double UtcOfTt(const ModelSet& models, double tt);
// UT1 of a UTC epoch: the user's UT1 - UTC added under "IERS" from 1961; UTC otherwise.
double Ut1OfUtc(const ModelSet& models, double utc);
// UT1 of a TT epoch (unknown model: unchanged).
double Ut1OfTt(const ModelSet& models, double tt);

// TDB - TT in microseconds ("1990l"), T in Julian centuries of TT.
double TdbMinusTt(double T);

// Turns the request's input epoch into TDB (epochTdb), keeping the UTC epoch (epochUtc) when
// the input scale is UTC. Done once per request: later calls reuse the cached values. Fails
// for a request kind other than kRequestKindPosition or an unknown time scale.
bool ResolveEpoch(PositionRequest& request);

}  // namespace orbitane
