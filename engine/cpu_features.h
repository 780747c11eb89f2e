// Which vector instructions the fast sums use: the widest the processor has, unless a test
// or a benchmark narrows the choice to check or time the other ways.
#pragma once

#include <string_view>

namespace orbitane {

enum class VectorWidth { Scalar, Avx2, Avx512 };

#if defined(__x86_64__) || defined(__i386__)
#define ORBITANE_HAS_X86_VECTORS 1
inline VectorWidth WidestVectorWidth() {
  static const VectorWidth widest = __builtin_cpu_supports("avx512f")                                 ? VectorWidth::Avx512
                                    : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? VectorWidth::Avx2
                                                                                                      : VectorWidth::Scalar;
  return widest;
}
#else
inline VectorWidth WidestVectorWidth() { return VectorWidth::Scalar; }
#endif

namespace detail {
inline VectorWidth vectorWidthLimit = VectorWidth::Avx512;
}

// At most `width` from now on (for tests and benchmarks).
inline void LimitVectorWidth(VectorWidth width) { detail::vectorWidthLimit = width; }

// The same by name, "scalar", "avx2" or "avx512"; false for any other name.
inline bool LimitVectorWidthNamed(std::string_view name) {
  if (name == "scalar") {
    LimitVectorWidth(VectorWidth::Scalar);
  } else if (name == "avx2") {
    LimitVectorWidth(VectorWidth::Avx2);
  } else if (name == "avx512") {
    LimitVectorWidth(VectorWidth::Avx512);
  } else {
    return false;
  }
  return true;
}

inline VectorWidth ActiveVectorWidth() {
  const VectorWidth widest = WidestVectorWidth();
  return widest < detail::vectorWidthLimit ? widest : detail::vectorWidthLimit;
}

inline bool HasAvx512() { return ActiveVectorWidth() == VectorWidth::Avx512; }
inline bool HasAvx2Fma() { return ActiveVectorWidth() >= VectorWidth::Avx2; }

}  // namespace orbitane
