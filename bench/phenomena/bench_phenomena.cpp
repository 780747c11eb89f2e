// Cost of the phenomena search, in UTC with the models of a new document: one century of
// Moon phases (2000-2100, 1237 phases), and every kind over one year (2025: phases, seasons,
// apsides, the Moon's nodes and declinations, the eight planets' events, and the
// conjunctions of the Moon, Venus, Mars, Jupiter and Saturn with one another).
#include <benchmark/benchmark.h>

#include "engine/phenomena.h"

namespace {

using namespace orbitane;

constexpr double kYear = 365.25 / 36525;

PositionEngine& Engine() {
  static PositionEngine engine;  // theories loaded once per process, as in the programs
  return engine;
}

void Run(benchmark::State& state, const PhenomenaQuery& q) {
  std::vector<Phenomenon> found;
  for (auto _ : state) {
    found.clear();
    if (FindPhenomena(Engine(), ORBITANE_DATA_DIR, q, found).status != EngineStatus::Ok) {
      state.SkipWithError("search failed (data files missing?)");
      return;
    }
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["events"] = static_cast<double>(found.size());
}

PhenomenaQuery Query(double years, uint32_t groups) {
  PhenomenaQuery q;
  q.begin = 0;
  q.end = years * kYear;
  q.timeScale = kScaleUtc;
  q.groups = groups;
  return q;
}

void BM_MoonPhasesOneCentury(benchmark::State& state) { Run(state, Query(100, kGroupPhases)); }
BENCHMARK(BM_MoonPhasesOneCentury)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AllPhenomenaOneYear(benchmark::State& state) {
  PhenomenaQuery q = Query(1, kGroupPhases | kGroupSeasons | kGroupApsides | kGroupMoon | kGroupPlanets |
                                  kGroupConjunctions);
  q.begin = 25 * kYear;
  q.end = 26 * kYear;
  const BodyRef bodies[] = {kMoon, {1, kBodyVenus}, {1, kBodyMars}, {1, kBodyJupiter}, {1, kBodySaturn}};
  for (size_t i = 0; i < 5; ++i)
    for (size_t j = i + 1; j < 5; ++j) q.pairs.push_back({bodies[i], bodies[j]});
  Run(state, q);
}
BENCHMARK(BM_AllPhenomenaOneYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
