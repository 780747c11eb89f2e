// Cost of one apparent geocentric position (equatorial, true equator and equinox of date)
// of the Moon, the Sun, Mars, Neptune and Pluto: ours from the complete theories through
// PositionEngine, a library that sums the same complete series term by term, and one that
// interpolates numerical ephemerides. All three see the same epochs; after the usual
// Google Benchmark output the program prints the medians side by side with our ratios.
// Then the same position inside a series of hourly and of daily epochs, ours from the
// interpolated theories as a run takes them, against the Swiss Ephemeris on those epochs.
#include <benchmark/benchmark.h>
#include <libnova/libnova.h>
#include <swephexp.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/chebyshev_cache.h"
#include "engine/cpu_features.h"
#include "engine/position_engine.h"

namespace {

using namespace orbitane;

// A fresh epoch for every call (no library may answer from a cache), the same sequence for
// every implementation: about 30 years from 2000 in steps of 0.37 day.
class Epochs {
 public:
  double NextJd() {
    const double jd = 2451545.0 + 0.37 * static_cast<double>(index_);
    index_ = (index_ + 1) % 30000;
    return jd;
  }

 private:
  long index_ = 0;
};

// Epochs of a series: 30,000 steps of one hour or one day from 2000, then again. Every pass
// is a run of its own: our fits are made afresh for it (their cost is in the figures).
class SeriesEpochs {
 public:
  explicit SeriesEpochs(double stepDays) : stepDays_(stepDays) {}
  double NextJd() {
    const double jd = 2451545.0 + stepDays_ * static_cast<double>(index_);
    index_ = (index_ + 1) % 30000;
    return jd;
  }
  bool Starting() const { return index_ == 0; }

 private:
  double stepDays_;
  long index_ = 0;
};

struct Body {
  const char* name;
  int32_t kind;
  int32_t id;
  int novaKind;  // which libnova function
  int sweBody;
  int32_t lunarTheory = kLunarElp2000;  // ours: the lunar theory of the request
};

enum NovaKind { kNovaMoon, kNovaSun, kNovaMars, kNovaNeptune, kNovaPluto };

const Body kBodies[] = {
    {"Moon", kBodyKindSolarSystem, kBodyMoon, kNovaMoon, SE_MOON},
    {"Moon-MPP02", kBodyKindSolarSystem, kBodyMoon, kNovaMoon, SE_MOON, kLunarElpMpp02De405},
    {"Moon-LLR", kBodyKindSolarSystem, kBodyMoon, kNovaMoon, SE_MOON, kLunarElpMpp02Llr},
    {"Sun", kBodyKindSolarSystem, kBodySun, kNovaSun, SE_SUN},
    {"Mars", kBodyKindSolarSystem, kBodyMars, kNovaMars, SE_MARS},
    {"Neptune", kBodyKindSolarSystem, kBodyNeptune, kNovaNeptune, SE_NEPTUNE},
    {"Pluto", kBodyKindDwarfPlanet, kBodyPluto, kNovaPluto, SE_PLUTO},
};

PositionEngine& Engine() {
  static PositionEngine engine;
  return engine;
}

void Ours(benchmark::State& state, const Body& body) {
  PositionRequest request;
  request.bodyKind = body.kind;
  request.bodyId = body.id;
  request.requestKind = kRequestKindPosition;
  request.centre = kCentreGeocentric;
  request.frame = kFrameFk5;
  request.plane = kPlaneEquatorial;
  request.coordinateType = kCoordSpherical;
  request.system = kSystemApparent;
  request.timeScale = kScaleTt;
  request.models = ModelSet{8, 6, 1, 1, 2};  // the defaults of a new document
  request.models.lunarTheory = body.lunarTheory;
  PositionEngine& engine = Engine();
  engine.SetRequest(&request, ORBITANE_DATA_DIR);
  Epochs epochs;
  SphericalCoordinates place;
  for (auto _ : state) {
    request.epoch = (epochs.NextJd() - 2451545.0) / 36525.0;
    request.ClearCache();
    if (engine.ComputeSpherical(place) != EngineStatus::Ok) {
      state.SkipWithError("engine failed (data files missing?)");
      return;
    }
    benchmark::DoNotOptimize(place);
  }
}

// Our position inside a series, as a run computes it: the interpolated theories (and the
// interpolated nutation for hourly steps), the fits made as the series reaches their spans.
void OursInSeries(benchmark::State& state, const Body& body, double stepDays) {
  PositionRequest request;
  request.bodyKind = body.kind;
  request.bodyId = body.id;
  request.requestKind = kRequestKindPosition;
  request.centre = kCentreGeocentric;
  request.frame = kFrameFk5;
  request.plane = kPlaneEquatorial;
  request.coordinateType = kCoordSpherical;
  request.system = kSystemApparent;
  request.timeScale = kScaleTt;
  request.models = ModelSet{8, 6, 1, 1, 2};
  request.models.lunarTheory = body.lunarTheory;
  PositionEngine& engine = Engine();
  engine.SetRequest(&request, ORBITANE_DATA_DIR);
  const InterpolationScope scope(InterpolationFor(stepDays, false, 30000));
  SeriesEpochs epochs(stepDays);
  SphericalCoordinates place;
  for (auto _ : state) {
    if (epochs.Starting()) ChebyshevCache::Shared().Clear();
    request.epoch = (epochs.NextJd() - 2451545.0) / 36525.0;
    request.ClearCache();
    if (engine.ComputeSpherical(place) != EngineStatus::Ok) {
      state.SkipWithError("engine failed (data files missing?)");
      return;
    }
    benchmark::DoNotOptimize(place);
  }
}

void SwissInSeries(benchmark::State& state, const Body& body, double stepDays) {
  SeriesEpochs epochs(stepDays);
  double xx[6];
  char error[AS_MAXCH];
  for (auto _ : state) {
    if (swe_calc(epochs.NextJd(), body.sweBody, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error) < 0) {
      state.SkipWithError(error);
      return;
    }
    benchmark::DoNotOptimize(xx);
  }
}

void Nova(benchmark::State& state, const Body& body) {
  Epochs epochs;
  ln_equ_posn place{};
  for (auto _ : state) {
    const double jd = epochs.NextJd();
    switch (body.novaKind) {
      case kNovaMoon: ln_get_lunar_equ_coords(jd, &place); break;
      case kNovaSun: ln_get_solar_equ_coords(jd, &place); break;
      case kNovaMars: ln_get_mars_equ_coords(jd, &place); break;
      case kNovaNeptune: ln_get_neptune_equ_coords(jd, &place); break;
      case kNovaPluto: ln_get_pluto_equ_coords(jd, &place); break;
    }
    benchmark::DoNotOptimize(place);
  }
}

void Swiss(benchmark::State& state, const Body& body) {
  Epochs epochs;
  double xx[6];
  char error[AS_MAXCH];
  for (auto _ : state) {
    if (swe_calc(epochs.NextJd(), body.sweBody, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error) < 0) {
      state.SkipWithError(error);
      return;
    }
    benchmark::DoNotOptimize(xx);
  }
}

// Keeps the console output and remembers the median of every benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        mediansNs_[run.run_name.function_name] =
            run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
        mediansNs_[run.run_name.function_name] =
            run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& MediansNs() const { return mediansNs_; }

 private:
  std::map<std::string, double> mediansNs_;
};

void PrintTable(const std::map<std::string, double>& medians) {
  auto find = [&](const std::string& name) {
    const auto it = medians.find(name);
    return it == medians.end() ? 0.0 : it->second;
  };
  // Processor time: on a machine shared with other work it is steadier than the wall clock.
  std::printf("\nMedian processor time per apparent geocentric position (microseconds)\n");
  std::printf("%-10s %12s %12s %12s %14s %14s\n", "body", "ours", "libnova", "swisseph",
              "libnova/ours", "swisseph/ours");
  for (const Body& body : kBodies) {
    const std::string b = body.name;
    const double ours = find("ours/" + b), nova = find("libnova/" + b), swiss = find("swisseph/" + b);
    if (ours <= 0) continue;
    std::printf("%-10s %12.2f %12.2f %12.2f %14.2f %14.3f\n", body.name, ours / 1e3, nova / 1e3,
                swiss / 1e3, nova / ours, swiss / ours);
  }
  std::printf("\nIn a series, per position (microseconds; ours interpolated, fits included)\n");
  std::printf("%-10s %12s %12s %14s %12s %12s %14s\n", "body", "ours 1 h", "swisseph 1 h", "swisseph/ours",
              "ours 1 d", "swisseph 1 d", "swisseph/ours");
  for (const Body& body : kBodies) {
    const std::string b = body.name;
    const double oh = find("ours-series-1h/" + b), sh = find("swisseph-series-1h/" + b);
    const double od = find("ours-series-1d/" + b), sd = find("swisseph-series-1d/" + b);
    if (oh <= 0 && od <= 0) continue;
    std::printf("%-10s %12.3f %12.3f %14.2f %12.3f %12.3f %14.2f\n", body.name, oh / 1e3, sh / 1e3,
                oh > 0 ? sh / oh : 0.0, od / 1e3, sd / 1e3, od > 0 ? sd / od : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // ORBITANE_VECTOR_WIDTH=avx2 or scalar times the ways of processors without AVX-512.
  if (const char* width = std::getenv("ORBITANE_VECTOR_WIDTH"); width && !orbitane::LimitVectorWidthNamed(width)) {
    std::fprintf(stderr, "ORBITANE_VECTOR_WIDTH: scalar, avx2 or avx512\n");
    return 1;
  }
  swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR));
  for (const Body& body : kBodies) {
    const std::string b = body.name;
    // Interleaved per body so that a busy moment of the machine hits all three alike.
    benchmark::RegisterBenchmark(("ours/" + b).c_str(), [&body](benchmark::State& s) { Ours(s, body); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("libnova/" + b).c_str(), [&body](benchmark::State& s) { Nova(s, body); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("swisseph/" + b).c_str(), [&body](benchmark::State& s) { Swiss(s, body); })
        ->Unit(benchmark::kMicrosecond);
    for (auto [step, name] : {std::pair{1.0 / 24.0, "1h"}, std::pair{1.0, "1d"}}) {
      const double days = step;
      benchmark::RegisterBenchmark(("ours-series-" + std::string(name) + "/" + b).c_str(),
                                   [&body, days](benchmark::State& s) { OursInSeries(s, body, days); })
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("swisseph-series-" + std::string(name) + "/" + b).c_str(),
                                   [&body, days](benchmark::State& s) { SwissInSeries(s, body, days); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  // Five repetitions reported as mean, median and spread unless the command line says
  // otherwise (later flags win).
  std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                          const_cast<char*>("--benchmark_report_aggregates_only=true")};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter.MediansNs());
  benchmark::Shutdown();
  swe_close();
  return 0;
}
