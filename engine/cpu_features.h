// Whether the processor running the program has the vector instructions the fast sums use.
#pragma once

namespace orbitane {

#if defined(__x86_64__) || defined(__i386__)
#define ORBITANE_HAS_X86_VECTORS 1
inline bool HasAvx2Fma() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}
#else
inline bool HasAvx2Fma() { return false; }
#endif

}  // namespace orbitane
