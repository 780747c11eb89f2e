// The iterations dialog without its window: what it shows for a series and what it writes
// back.
#pragma once

#include <cstdint>
#include <string>

#include "calculation/doc_param.h"

namespace orbitane {

// The range the count is offered in (the up-down control); a typed count is brought into
// it on OK, since a run over a larger count cannot be interrupted.
constexpr int32_t kMaxIterationCount = 99999;

// Items of the unit list, in order: "Seconde" to "Année".
constexpr int kIterationUnitItems[] = {3101, 3102, 3103, 3104, 3105};

struct IterationFields {
  std::string count;       // the count edit
  std::string step;        // the step edit
  int unitSelection = 0;   // position in the unit list; -1 for none
};

// Count and step as numbers, the unit at unit - 1 (the first item for a unit outside 2-5).
IterationFields IterationFieldsOf(const IterationRecord& iteration);

// Writes count (within 0 to kMaxIterationCount), step and unit (selection + 1, 0 for no
// selection). The dialog refuses nothing; enabled is left to the caller.
void ReadIterationFields(const IterationFields& fields, IterationRecord& iteration);

}  // namespace orbitane
