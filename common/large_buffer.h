// Memory for large tables written once and read many times (the weights of the series'
// expansions, several megabytes each): in whole 2 MB pages where the system gives them, so
// that filling a table takes a few page faults instead of hundreds and reading it few
// address translations.
#pragma once

#include <cstddef>
#include <memory>

namespace orbitane {

struct LargeBufferFree {
  void operator()(double* p) const;
};
using LargeBuffer = std::unique_ptr<double[], LargeBufferFree>;

// Room for count doubles, not initialised; null when the memory is not there.
LargeBuffer AllocateLargeBuffer(size_t count);

}  // namespace orbitane
