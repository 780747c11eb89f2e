/*
 * Converts a series' count, step and unit between the record and the dialog's two edits and unit
 * list. EditNumber reads each edit leniently and caps the magnitude one past the 32-bit maximum.
 * An oversized entry therefore still compares as too large in the checks, and the arithmetic
 * cannot overflow.
 */
#include "calculation/dialog_iteration.h"

#include <algorithm>
#include <limits>

namespace orbitane {
namespace {

// Signed integer of a digits-only edit: optional sign, digits, held within 32 bits; an
// edit without a number reads as 0.
int64_t EditNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  // Capping at 2^31 keeps value × 10 within 64 bits: "99999999999" reads as 2147483648.
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  return negative ? -value : value;
}

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

IterationFields IterationFieldsOf(const IterationRecord& iteration) {
  IterationFields fields;
  fields.count = std::to_string(iteration.count);
  fields.step = std::to_string(iteration.step);
  fields.unitSelection = (iteration.unit >= kIterationMinute && iteration.unit <= kIterationYear)
                             ? iteration.unit - 1
                             : 0;
  return fields;
}

int ReadIterationFields(const IterationFields& fields, IterationRecord& iteration) {
  const int64_t count = EditNumber(fields.count);
  const int64_t step = EditNumber(fields.step);
  if (count > kMaxIterationCount) return kIterationCountWarning;
  // The count is checked before the step, so an entry failing both gets the count warning. A
  // negative count passes both checks and is stored as 0.
  if (step < 1) return kIterationStepWarning;
  iteration.count = static_cast<uint32_t>(std::max<int64_t>(count, 0));
  // The step is at least 1 here. The cap in EditNumber can give 2147483648, which Clamp32 brings
  // down to the 32-bit maximum.
  iteration.step = Clamp32(step);
  iteration.unit = fields.unitSelection < 0 ? 0 : fields.unitSelection + 1;
  return 0;
}

}  // namespace orbitane
