// The columns of a run in numbers, for the machine-readable outputs (JSON, plain CSV/TSV):
// one name and unit per column, and each row's values at full precision taken from the
// run's EpochValues. The French table (BuildHeaderRow) and these columns describe the same
// values in the same order, except that the date and the Julian day always come first
// (the table has a date only with the coordinates).
#pragma once

#include <string>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/doc_param.h"

namespace orbitane {

enum class ColumnKind {
  Date,    // the epoch, as a date text
  Number,  // a real number in the column's unit
  Event,   // the instant of an event, as a date text, or nothing when not found
};

struct ResultColumn {
  std::string name;  // "date", "jd", "rightAscension", "rise", …
  std::string unit;  // "h", "deg", "km", "arcsec", "mag", "d"; empty for dates and ratios
  ColumnKind kind = ColumnKind::Number;
};

// One value of a row: a number (Number) or a Julian day in the record's time scale (Date,
// Event); absent when the run has none (an event not found, a failed physical computation).
struct ColumnValue {
  bool present = false;
  double number = 0;
};

// The columns of the parameters, in the order of the table's cells.
std::vector<ResultColumn> ResultColumns(const COrbitaneDocParam& param);
// The values of one row, one per column of ResultColumns(param).
void RowColumnValues(const COrbitaneDocParam& param, const EpochValues& values,
                     std::vector<ColumnValue>& out);

// Keyword of a distance unit in machine-readable outputs ("km", "au", …); empty when unknown.
std::string DistanceUnitKeyword(int32_t unit);

// A Julian day as an ISO 8601 date and time to the millisecond ("2026-12-15T18:00:00.000"),
// the calendar being the engine's (Julian up to 1582-10-04). With a UTC offset, the day is
// shifted by it and the offset written after ("+01:00", "Z" for zero); without, nothing is
// appended (a time in TT or TDB has no offset). Empty for a value that is no date.
std::string IsoDateText(double julianDay, bool withOffset, int offsetSeconds);

// Shortest decimal text that reads back as the same double, with a decimal point.
std::string ExactNumberText(double x);

}  // namespace orbitane
