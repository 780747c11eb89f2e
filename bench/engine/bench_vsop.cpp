// Cost of one full VSOP87B evaluation (L, B, R and the rectangular form) per planet.
#include <benchmark/benchmark.h>

#include "engine/vsop_theory.h"

namespace {

using orbitane::VsopTheory;

// One loaded instance is shared by all planet runs, so loading stays outside the timing.
VsopTheory& LoadedTheory() {
  static VsopTheory theory;
  theory.EnsureVsop(ORBITANE_DATA_DIR);
  return theory;
}

void BM_EvaluateVsop(benchmark::State& state) {
  VsopTheory& theory = LoadedTheory();
  // The argument is the planet index, from 0 to kVsopPlanetCount − 1.
  const int planet = static_cast<int>(state.range(0));
  if (!theory.IsAvailable(planet)) {
    state.SkipWithError("data file missing");
    return;
  }
  double T = 0.25;
  for (auto _ : state) {
    benchmark::DoNotOptimize(theory.EvaluateVsop(planet, T));
    // The rectangular form is read too, so its computation stays measured.
    benchmark::DoNotOptimize(theory.Rectangular(planet).x);
    T += 1e-6;
  }
  // The label and the term count let the time per planet be compared with its series size.
  state.SetLabel(orbitane::VsopFileName(planet));
  state.counters["terms"] = static_cast<double>(orbitane::VsopTermCount(planet));
}
BENCHMARK(BM_EvaluateVsop)->DenseRange(0, orbitane::kVsopPlanetCount - 1);

}  // namespace
