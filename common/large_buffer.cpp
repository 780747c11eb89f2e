#include "common/large_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace orbitane {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

void LargeBufferFree::operator()(double* p) const { std::free(p); }

LargeBuffer AllocateLargeBuffer(size_t count) {
  const size_t bytes = std::max<size_t>(count, 1) * sizeof(double);
  // Below a page's worth, whole pages would waste more than they save.
  if (bytes < kHugePage / 2) return LargeBuffer(static_cast<double*>(std::malloc(bytes)));
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  // Only a hint: without it (or where the system refuses), ordinary pages serve as well.
  if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);
  return LargeBuffer(static_cast<double*>(p));
}

}  // namespace orbitane
