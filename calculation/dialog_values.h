// The computed values dialog without its window: its group boxes, its check boxes and the
// flag of the record each box stands for.
#pragma once

#include <array>
#include <cstdint>

#include "calculation/doc_param.h"

namespace orbitane {

struct ComputedValueBox {
  int controlId;                   // 1050, 1019, 1020, 1021, 1023
  int labelId;                     // string of the box's text
  int groupId;                     // string of its group box title
  uint8_t ComputedValues::*flag;
  bool enabled;                    // "Coordonnées" is shown but cannot be changed
};

// In the order of the record's flags.
const std::array<ComputedValueBox, 5>& ComputedValueBoxes();

// Ticks of the five boxes for the record.
std::array<bool, 5> ComputedValueTicks(const ComputedValues& values);
// Flags from the ticks: 1 ticked, 0 not.
void ApplyComputedValueTicks(const std::array<bool, 5>& ticks, ComputedValues& values);

}  // namespace orbitane
