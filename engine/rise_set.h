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

// Looks for the event in the civil day (of the context's time scale) that contains T. True
// with the event's epoch (Julian centuries from J2000.0 in that scale) when found. The
// engine is pointed back to the request it had on entry before returning.
bool FindEvent(RiseSetContext& context, int32_t bodyKind, int32_t bodyId, int eventKind, double T,
               double& eventEpoch);

}  // namespace orbitane
