// The calculation run: one engine position per epoch of the series, turned into text cells.
// The desktop program's calculate command and orbitane-cli both run it through
// RunCalculation, so they give the same table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculation/doc_param.h"
#include "engine/position_engine.h"
#include "engine/position_request.h"

namespace orbitane {

// Rows of text cells; row 0 is the header, then one row per epoch.
using ResultsRow = std::vector<std::string>;
using ResultsTable = std::vector<ResultsRow>;

// Cell of an event that was not found.
constexpr const char* kEventNotFound = "N.A.";

// Julian day of the i-th epoch of the series, in the record's time scale; 0 when the epoch
// is not set or the step unit is unknown.
double EpochJulianDay(const COrbitaneDocParam& param, uint32_t index);

// Fills the request from the parameters for the epoch T (Julian centuries from J2000.0):
// body, kinds, enumerations, the five models; cache flags cleared. The observer is left.
void FillRequest(const COrbitaneDocParam& param, double t, PositionRequest& request);

// Appends the header row for the parameters; false for a coordinate type without headings.
bool BuildHeaderRow(ResultsTable& table, const COrbitaneDocParam& param);

// The whole run. dataDirectory holds the theory files (settings folder + "Data").
// On a failing status the table holds the header and the rows completed before it
// (see the failure cases in the implementation).
EngineStatus RunEpochSeries(const COrbitaneDocParam& param, ResultsTable& table,
                            PositionEngine& engine, const std::string& dataDirectory);

// French message shown for a status (empty for Ok).
std::string EngineStatusMessage(EngineStatus status);

// The run as the calculate command does it: timed, with its messages.
struct CalculationOutcome {
  EngineStatus status = EngineStatus::Ok;
  double computationMs = 0;  // the run alone
};
CalculationOutcome RunCalculation(const COrbitaneDocParam& param, ResultsTable& table,
                                  PositionEngine& engine, const std::string& dataDirectory);

// Milliseconds since a start point, for the timing line.
class Stopwatch {
 public:
  Stopwatch();
  double ElapsedMs() const;

 private:
  int64_t startNs_;
};

// "Temps d'opération : … ms dont temps de calcul d'éphéméride : … ms".
std::string TimingLine(double operationMs, double computationMs);

}  // namespace orbitane
