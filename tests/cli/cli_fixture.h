// The built orbitane-cli beside Orbitane.ini and data/, and the same run in this process.
#pragma once

#include <string>
#include <vector>

#include "calculation/calculation_run.h"
#include "engine/position_engine.h"
#include "run_program.h"

namespace orbitane::testing {

inline const std::string kCli = std::string(ORBITANE_BIN_DIR) + "orbitane-cli";

inline ProgramResult RunCli(const std::vector<std::string>& args) { return RunProgram(kCli, args); }

inline PositionEngine& SharedEngine() {
  static PositionEngine engine;
  return engine;
}

inline EngineStatus RunInProcess(const COrbitaneDocParam& p, ResultsTable& table) {
  return RunEpochSeries(p, table, SharedEngine(), std::string(ORBITANE_BIN_DIR) + "data/");
}

inline size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace orbitane::testing
