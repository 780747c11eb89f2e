// The calculation run: one engine position per epoch of the series, turned into text cells.
// The desktop program's calculate command and orbitane-cli both run it through
// RunCalculation, so they give the same table.
#pragma once

#include <cstdint>
#include <functional>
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

// One event of a row, in numbers: its kind (EventKind) and, when found, its epoch.
struct EventValue {
  int kind = 0;
  bool found = false;
  double julianDay = 0;  // in the record's time scale
};

// One completed epoch in numbers, every value at full precision (the row holds the same
// values as text): for the chart of the results page, the machine-readable outputs and the
// progress of long runs.
struct EpochValues {
  double julianDay = 0;       // the epoch, in the record's time scale
  bool hasCoordinates = false;
  bool rectangular = false;   // x, y, z hold the coordinates (first and second do not)
  double x = 0, y = 0, z = 0; // rectangular coordinates, in the display unit
  double first = 0;           // spherical types: first angle (radians)
  double second = 0;          // second angle (radians)
  double distance = 0;        // in the display unit
  bool physicalComputed = false;  // the five values below come from the engine
  double elongation = 0, phaseAngle = 0;  // radians
  double fraction = 0;        // illuminated fraction, 0 to 1, when computed
  double apparentDiameter = 0;  // radians
  double magnitude = 0;       // when computed
  bool hasRise = false, hasSet = false;
  double riseJulianDay = 0, setJulianDay = 0;  // when rise/transit/set were computed
  uint32_t eventCount = 0;    // events of the row, in the order of its columns
  EventValue events[9] = {};
};

// Called between epochs, after each completed row: index of that epoch, count of the
// series, its values. Returning false stops the run; the rows computed so far stay.
using EpochCallback = std::function<bool(uint32_t index, uint32_t count, const EpochValues&)>;

// Where a run hands its rows as they are computed, so that nothing but the row in hand has
// to stay in memory.
class EpochRowSink {
 public:
  virtual ~EpochRowSink() = default;
  // The units passed their checks: any earlier results are now void.
  virtual void Begin() {}
  // The header row, before the first epoch; false stops the run.
  virtual bool Header(const ResultsRow& header) = 0;
  // One completed epoch in text and in numbers; false stops the run.
  virtual bool Row(uint32_t index, uint32_t count, ResultsRow&& row, const EpochValues& values) = 0;
};

// Ways a caller may change how a run reads its series; each one left empty keeps the record's
// own behaviour.
struct EpochSeriesOptions {
  // Julian day (record's time scale) of the i-th epoch, instead of EpochJulianDay.
  std::function<double(uint32_t index)> epochJulianDay;
  // Text of a date cell (epoch or event, Julian day in the record's time scale), instead
  // of FormatTableDate.
  std::function<std::string(double julianDay)> dateText;
  // Start and end (Julian days in the record's time scale) of the civil day that holds an
  // epoch, when the events of a row are to be those of a day other than the time scale's
  // own (a local day, 23 to 25 hours long). The scale's days that overlap it are searched
  // and the first event inside it is kept.
  std::function<void(double julianDay, double* start, double* end)> civilDay;
  // The complete series at every epoch, never their interpolation (the displayed digits are
  // the same; this is for those who want to check it).
  bool direct = false;
  // Threads sharing the series; 0: one per core of the machine. The rows and their order
  // are the same on any number of threads. The three functions above may then be called
  // from several threads at once.
  unsigned threads = 0;
};

// Series of fewer epochs keep the direct evaluation of the theories (a fit would cost more
// than it saves), and series of fewer epochs than the split threshold stay on one thread.
constexpr uint32_t kInterpolatedRunEpochs = 16;
constexpr uint32_t kSplitRunEpochs = 64;

// The run, row by row, into the sink. Same statuses as RunEpochSeries; Begin is called
// unless the distance unit is refused, Header only when the header and the series are valid.
EngineStatus StreamEpochSeries(const COrbitaneDocParam& param, EpochRowSink& sink,
                               PositionEngine& engine, const std::string& dataDirectory,
                               const EpochSeriesOptions& options = {});

// The whole run. dataDirectory holds the theory files (settings folder + "Data").
// On a failing status the table holds the header and the rows completed before it
// (see the failure cases in the implementation).
EngineStatus RunEpochSeries(const COrbitaneDocParam& param, ResultsTable& table,
                            PositionEngine& engine, const std::string& dataDirectory,
                            const EpochCallback& onEpoch = {}, const EpochSeriesOptions& options = {});

// French message shown for a status (empty for Ok).
std::string EngineStatusMessage(EngineStatus status);
// Same, naming for a date out of range what is accepted: the range of the epochs when the
// first epoch is not a real date of it, else the dates the body's theory covers.
std::string EngineStatusMessage(EngineStatus status, const COrbitaneDocParam& param);
constexpr int kPlutoRangeMessage = 2221;
constexpr int kTheoryRangeMessage = 2222;

// The run as the calculate command does it: timed, with its messages.
struct CalculationOutcome {
  EngineStatus status = EngineStatus::Ok;
  double computationMs = 0;  // the run alone
  bool interrupted = false;  // stopped by the callback
  uint32_t epochsDone = 0;   // rows computed
  uint32_t epochsAsked = 0;  // count of the series
};
CalculationOutcome RunCalculation(const COrbitaneDocParam& param, ResultsTable& table,
                                  PositionEngine& engine, const std::string& dataDirectory,
                                  const EpochCallback& onEpoch = {}, const EpochSeriesOptions& options = {});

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
