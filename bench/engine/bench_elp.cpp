// Cost of one lunar position from the complete ELP2000-82B series (37 872 terms) and of the
// distance alone (the twelve distance series); the same from the complete ELP/MPP02 series
// (35 901 terms, fit to DE405).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/chebyshev_spans.h"
#include "engine/elp_mpp02_theory.h"
#include "engine/elp_theory.h"

namespace {

// The static instance is shared by every ELP2000 benchmark below, so the data load happens here,
// outside the timed loops; only BM_ElpLoad times a load.
orbitane::ElpTheory& Elp() {
  static orbitane::ElpTheory elp;
  elp.EnsureElp(ORBITANE_DATA_DIR);
  return elp;
}

void BM_ElpPosition(benchmark::State& state) {
  orbitane::ElpTheory& elp = Elp();
  // When the data could not be loaded, the benchmark is reported as skipped rather than timing
  // evaluations of an empty theory.
  if (!elp.loaded()) {
    state.SkipWithError("Elp2000.dat introuvable dans " ORBITANE_DATA_DIR);
    return;
  }
  // t starts at 0.1 and grows by 1e-5 each iteration, so every call gets a different epoch.
  double t = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(elp.EvaluateElp(false, t));
    // The result also lands in the object's fields, so x is kept alive too; otherwise the
    // evaluation could be optimized away.
    benchmark::DoNotOptimize(elp.x);
    t += 1e-5;
  }
}
BENCHMARK(BM_ElpPosition)->Unit(benchmark::kMicrosecond);

void BM_ElpDistance(benchmark::State& state) {
  orbitane::ElpTheory& elp = Elp();
  if (!elp.loaded()) {
    state.SkipWithError("Elp2000.dat introuvable dans " ORBITANE_DATA_DIR);
    return;
  }
  double t = 0.1;
  for (auto _ : state) {
    // Only the distance series are summed here, so the gap to BM_ElpPosition is the cost of the
    // other coordinates.
    benchmark::DoNotOptimize(elp.EvaluateElpDistance(t));
    benchmark::DoNotOptimize(elp.distance);
    t += 1e-5;
  }
}
BENCHMARK(BM_ElpDistance)->Unit(benchmark::kMicrosecond);

void BM_ElpLoad(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh object each iteration makes every iteration pay for a full load.
    orbitane::ElpTheory elp;
    benchmark::DoNotOptimize(elp.LoadElp(ORBITANE_DATA_DIR));
  }
}
BENCHMARK(BM_ElpLoad)->Unit(benchmark::kMillisecond);

orbitane::ElpMpp02Theory& ElpMpp02() {
  static orbitane::ElpMpp02Theory theory;
  // The DE405 fit chosen here is the one named again in each Evaluate call below.
  theory.Ensure(ORBITANE_DATA_DIR, orbitane::ElpMpp02Fit::De405);
  return theory;
}

void BM_ElpMpp02Position(benchmark::State& state) {
  orbitane::ElpMpp02Theory& theory = ElpMpp02();
  if (!theory.loaded()) {
    state.SkipWithError("ElpMpp02.dat introuvable dans " ORBITANE_DATA_DIR);
    return;
  }
  double t = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(theory.Evaluate(orbitane::ElpMpp02Fit::De405, false, t));
    benchmark::DoNotOptimize(theory.x);
    t += 1e-5;
  }
}
BENCHMARK(BM_ElpMpp02Position)->Unit(benchmark::kMicrosecond);

void BM_ElpMpp02Distance(benchmark::State& state) {
  orbitane::ElpMpp02Theory& theory = ElpMpp02();
  if (!theory.loaded()) {
    state.SkipWithError("ElpMpp02.dat introuvable dans " ORBITANE_DATA_DIR);
    return;
  }
  double t = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(theory.EvaluateDistance(orbitane::ElpMpp02Fit::De405, t));
    benchmark::DoNotOptimize(theory.distance);
    t += 1e-5;
  }
}
BENCHMARK(BM_ElpMpp02Distance)->Unit(benchmark::kMicrosecond);

}  // namespace

// One block of an interpolated run: the series expanded over the block (eight spans of 32
// days, engine/chebyshev_spans.h), then the positions at the fits' 49 points each. The
// blocks follow one another, as in a daily run.
template <typename Evaluate>
void BlockOf(benchmark::State& state, Evaluate evaluate) {
  const orbitane::ChebyshevShape shape = orbitane::ChebyshevShapeOf(orbitane::kChebyshevMoon);
  const int spans = shape.spansPerBlock;
  constexpr int kPoints = 49;
  // One span in the same units as start: a 32-day span gives 32 / 36525 ≈ 0.000876.
  const double span = shape.days / 36525.0;
  // One epoch per fit point of each span, and three doubles of output per epoch.
  std::vector<double> t(static_cast<size_t>(spans * kPoints)), xyz(3 * t.size());
  double start = 0.1;
  for (auto _ : state) {
    // The epochs are the Chebyshev nodes of each span: the offset 0.5·(1 − cos(π(i+0.5)/49)) runs
    // from about 0.000257 at i = 0, through 0.5 at i = 24, to just below 1. The nodes cluster near
    // the span ends.
    for (int s = 0; s < spans; ++s)
      for (int i = 0; i < kPoints; ++i)
        t[static_cast<size_t>(s * kPoints + i)] =
            start + span * (s + 0.5 * (1.0 - std::cos(M_PI * (i + 0.5) / kPoints)));
    // The whole block, spans·span long, is handed over at once with all spans·49 epochs.
    benchmark::DoNotOptimize(evaluate(start, spans * span, t.data(), spans * kPoints, xyz.data()));
    benchmark::DoNotOptimize(xyz.data());
    // Moving start by one block keeps consecutive iterations on adjacent blocks, with no overlap
    // or reuse.
    start += spans * span;
  }
}

void BM_ElpBlock(benchmark::State& state) {
  orbitane::ElpTheory& elp = Elp();
  if (!elp.loaded()) {
    state.SkipWithError("Elp2000.dat introuvable dans " ORBITANE_DATA_DIR);
    return;
  }
  // Each lambda adapts its theory's in-span call to one signature, so both theories are timed by
  // the same loop.
  BlockOf(state, [&](double start, double length, const double* t, int count, double* xyz) {
    return elp.EvaluateElpInSpan(false, start, length, t, count, xyz);
  });
}
BENCHMARK(BM_ElpBlock)->Unit(benchmark::kMicrosecond);

void BM_ElpMpp02Block(benchmark::State& state) {
  orbitane::ElpMpp02Theory& theory = ElpMpp02();
  if (!theory.loaded()) {
    state.SkipWithError("ElpMpp02.dat introuvable dans " ORBITANE_DATA_DIR);
    return;
  }
  BlockOf(state, [&](double start, double length, const double* t, int count, double* xyz) {
    return theory.EvaluateInSpan(orbitane::ElpMpp02Fit::De405, false, start, length, t, count, xyz);
  });
}
BENCHMARK(BM_ElpMpp02Block)->Unit(benchmark::kMicrosecond);
