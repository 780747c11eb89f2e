// The iterations dialog without its window: what it shows for a series and what it writes
// back.
#pragma once

#include <cstdint>
#include <string>

#include "calculation/doc_param.h"

namespace orbitane {

// The largest count whose results table the desktop program can show; a longer series is
// for the command line's streamed CSV output.
constexpr int32_t kMaxIterationCount = 99999;
// Warnings: a step below 1, a count above kMaxIterationCount (names the limit and the CSV
// export).
constexpr int kIterationStepWarning = 13012;
constexpr int kIterationCountWarning = 13013;

// Items of the unit list, in order: "Seconde" to "Année".
constexpr int kIterationUnitItems[] = {3101, 3102, 3103, 3104, 3105};

struct IterationFields {
  std::string count;       // the count edit
  std::string step;        // the step edit
  int unitSelection = 0;   // position in the unit list; -1 for none
};

// Count and step as numbers, the unit at unit - 1 (the first item for a unit outside 2-5).
IterationFields IterationFieldsOf(const IterationRecord& iteration);

// Writes count, step and unit (selection + 1, 0 for no selection) and returns 0; or, with
// the record untouched, kIterationCountWarning for a count above kMaxIterationCount,
// kIterationStepWarning for a step below 1. enabled is left to the caller.
int ReadIterationFields(const IterationFields& fields, IterationRecord& iteration);

}  // namespace orbitane
