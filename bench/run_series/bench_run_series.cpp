// Cost of a whole calculation run: the Moon at daily epochs with its coordinates, the
// physical quantities and the rise, transit and set searches, as the calculate command runs
// it. Arguments: the number of epochs (3650: ten years), the threads (0: every core the
// process may use) and 1 for the complete series at every epoch (--direct).
#include <benchmark/benchmark.h>

#include "calculation/calculation_run.h"
#include "engine/chebyshev_cache.h"

namespace {

using namespace orbitane;

COrbitaneDocParam MoonSeries(uint32_t epochs) {
  COrbitaneDocParam p;
  p.epoch = EpochRecord{2025, 1, 1, 0, 0, 0, 0, 1};
  p.bodyKind = kBodyKindSolarSystem;
  p.bodyId = kBodyMoon;
  p.lunarTheory = kLunarElp2000;  // the theory of the figures before the interpolation
  p.timeScale = kScaleUtc;
  p.iteration = IterationRecord{epochs, 1, kIterationDay, 1};
  p.computedValues = ComputedValues{1, 1, 1, 1, 0};
  return p;
}

void BM_RunEpochSeriesMoon(benchmark::State& state) {
  static PositionEngine engine;  // theories loaded once per process, as in the programs
  const COrbitaneDocParam param = MoonSeries(static_cast<uint32_t>(state.range(0)));
  EpochSeriesOptions options;
  options.threads = static_cast<unsigned>(state.range(1));
  options.direct = state.range(2) != 0;
  ResultsTable table;
  for (auto _ : state) {
    // Every run makes its own fits, as the first run of a session does.
    ChebyshevCache::Shared().Clear();
    if (RunEpochSeries(param, table, engine, ORBITANE_DATA_DIR, {}, options) != EngineStatus::Ok) {
      state.SkipWithError("run failed (data files missing?)");
      return;
    }
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["rows"] = static_cast<double>(table.size());
}
BENCHMARK(BM_RunEpochSeriesMoon)
    ->ArgNames({"epochs", "threads", "direct"})
    ->Args({3650, 1, 0})
    ->Args({3650, 0, 0})
    ->Args({3650, 1, 1})
    ->Args({30, 1, 0})
    ->Args({30, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
