// Rise, meridian transit, set and the Sun's twilights in the day that holds an epoch, at
// the observer's place, by a fixed number of refinements of the hour-angle method.
#pragma once

#include <cstdint>
#include <string>

#include "engine/position_engine.h"
#include "engine/position_request.h"

namespace orbitane {

// The index the run passes for each event.
enum EventKind : int {
  kEventAstronomicalDawn = 0,
  kEventNauticalDawn = 1,
  kEventCivilDawn = 2,
  kEventRise = 3,
  kEventTransit = 4,
  kEventSet = 5,
  kEventCivilDusk = 6,
  kEventNauticalDusk = 7,
  kEventAstronomicalDusk = 8,
};

// The altitude at which a body rises and sets (the twilights are always those of the
// Sun's centre at -6, -12 and -18 degrees).
enum RiseSetConvention : int32_t {
  // The centre at -0.61 degrees, to which the horizontal parallax is added; three fixed
  // refinements. The original convention (also for 0 and any unknown value).
  kRiseSetCentre = 1,
  // The upper limb touching the horizon through the standard refraction of 34 arcminutes,
  // as in the Astronomical Almanac and J. Meeus, Astronomical Algorithms (1998), chapter 15:
  // the centre at -0.8333 degrees for the Sun (semidiameter 16'), at 0.7275 x the horizontal
  // parallax - 0.5667 degrees for the Moon, at -0.5667 degrees for the planets and Pluto.
  // Refined until the time settles (to 0.05 s, at most 12 steps).
  kRiseSetUpperLimb = 2,
};

struct RiseSetContext {
  PositionEngine* engine = nullptr;
  PositionRequest request;  // private copy, rewritten by every search; carries the observer
  std::string dataDirectory;
  ModelSet models;
  int32_t timeScale = 0;
};

// A context for searches on behalf of a run whose request is templateRequest.
RiseSetContext InitRiseSet(PositionEngine& engine, const PositionRequest& templateRequest, const ModelSet& models,
                           const std::string& dataDirectory, int32_t timeScale);

// The start of the day whose event FindEvent looks for at T (Julian centuries from J2000.0
// in the context's scale): every T of that day gives the same search and the same result.
double EventSearchDay(double T);

// Looks for the event in the civil day (of the context's time scale) that contains T. True
// with the event's epoch (Julian centuries from J2000.0 in that scale) when found. The
// engine is pointed back to the request it had on entry before returning.
bool FindEvent(RiseSetContext& context, int32_t bodyKind, int32_t bodyId, int eventKind, double T,
               double& eventEpoch);

}  // namespace orbitane
