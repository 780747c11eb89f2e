/*
 * Keeps the five check boxes in one static table built on first call. Each box points through a
 * member pointer at its flag in ComputedValues, so ticks and flags are converted index by index in
 * the table's order.
 */
#include "calculation/dialog_values.h"

namespace orbitane {

const std::array<ComputedValueBox, 5>& ComputedValueBoxes() {
  static const std::array<ComputedValueBox, 5> boxes = {{
      {1050, 35143, 35142, &ComputedValues::coordinates, false},
      {1019, 35145, 35144, &ComputedValues::riseTransitSet, true},
      {1020, 35146, 35144, &ComputedValues::diameterMagnitude, true},
      {1021, 35148, 35147, &ComputedValues::elongationPhaseFraction, true},
      {1023, 35150, 35149, &ComputedValues::twilights, true},
  }};
  return boxes;
}

std::array<bool, 5> ComputedValueTicks(const ComputedValues& values) {
  std::array<bool, 5> ticks{};
  // Any nonzero flag reads as ticked, and ApplyComputedValueTicks writes back only 0 or 1.
  for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = values.*(ComputedValueBoxes()[i].flag) != 0;
  return ticks;
}

void ApplyComputedValueTicks(const std::array<bool, 5>& ticks, ComputedValues& values) {
  for (size_t i = 0; i < ticks.size(); ++i) values.*(ComputedValueBoxes()[i].flag) = ticks[i] ? 1 : 0;
}

}  // namespace orbitane
