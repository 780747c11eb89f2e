// Cost of a whole calculation run: the Moon at daily epochs with its coordinates, the
// physical quantities and the rise, transit and set searches, as the calculate command runs
// it. The argument is the number of epochs (3650: ten years).
#include <benchmark/benchmark.h>

#include "calculation/calculation_run.h"

namespace {

using namespace orbitane;

COrbitaneDocParam MoonSeries(uint32_t epochs) {
  COrbitaneDocParam p;
  p.epoch = EpochRecord{2025, 1, 1, 0, 0, 0, 0, 1};
  p.bodyKind = kBodyKindSolarSystem;
  p.bodyId = kBodyMoon;
  p.timeScale = kScaleUtc;
  p.iteration = IterationRecord{epochs, 1, kIterationDay, 1};
  p.computedValues = ComputedValues{1, 1, 1, 1, 0};
  return p;
}

void BM_RunEpochSeriesMoon(benchmark::State& state) {
  static PositionEngine engine;  // theories loaded once per process, as in the programs
  const COrbitaneDocParam param = MoonSeries(static_cast<uint32_t>(state.range(0)));
  ResultsTable table;
  for (auto _ : state) {
    if (RunEpochSeries(param, table, engine, ORBITANE_DATA_DIR) != EngineStatus::Ok) {
      state.SkipWithError("run failed (data files missing?)");
      return;
    }
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["rows"] = static_cast<double>(table.size());
}
BENCHMARK(BM_RunEpochSeriesMoon)->Arg(3650)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
