// One engine for the whole test program, reading the theory files of the build's data
// folder, as the programs do once per process.
#pragma once

#include <string>

#include "calculation/calculation_run.h"
#include "engine/position_engine.h"

namespace orbitane::testing {

inline PositionEngine& SharedEngine() {
  static PositionEngine engine;
  return engine;
}

inline std::string EngineDataFolder() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

// A record with a fixed first epoch (2008/10/20 23:03:12 TT) and the other defaults.
inline COrbitaneDocParam FixedParam() {
  COrbitaneDocParam p;
  p.epoch = EpochRecord{2008, 10, 20, 23, 3, 12, 0, 1};
  return p;
}

}  // namespace orbitane::testing
