// Cost of the nutation models, from the five-term one to the full IAU 2000A series.
#include <benchmark/benchmark.h>

#include "engine/nutation.h"

namespace {

void BM_Nutation(benchmark::State& state) {
  orbitane::ModelSet models;
  models.nutation = static_cast<int32_t>(state.range(0));
  double T = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orbitane::Nutation(models, T));
    T += 1e-6;
  }
}
BENCHMARK(BM_Nutation)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

void BM_NutationInLongitude2000A(benchmark::State& state) {
  orbitane::ModelSet models;
  models.nutation = 4;
  double T = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orbitane::NutationInLongitude(models, T));
    T += 1e-6;
  }
}
BENCHMARK(BM_NutationInLongitude2000A)->Unit(benchmark::kMicrosecond);

}  // namespace
