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

void ReadIterationFields(const IterationFields& fields, IterationRecord& iteration) {
  iteration.count = static_cast<uint32_t>(std::clamp<int64_t>(EditNumber(fields.count), 0, kMaxIterationCount));
  iteration.step = Clamp32(EditNumber(fields.step));
  iteration.unit = fields.unitSelection < 0 ? 0 : fields.unitSelection + 1;
}

}  // namespace orbitane
