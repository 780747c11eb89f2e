#include "engine/body_theories.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/chebyshev_cache.h"
#include "engine/chebyshev_spans.h"

namespace orbitane {

// The theories that make the fits, shared by every thread and kept for the process: a fit
// takes one of them for the expansions of its series over the span (prepared once per
// theory; Pluto's for its evaluations), so the threads of a run (and the runs of
// a session) read the data files once per theory that is busy at the same time, not once per
// engine. Each is used by one thread at a time. A thread that finds every one busy waits for
// one to be free (a fit takes a millisecond or less, reading the files tens of times more);
// once the threads have waited, all told, as long as the first one took to read its files
// and make its first fit (a run that makes fits most of its time, such as daily events), a
// new one is taken, up to one per processor. A run that knows it will (events searched on
// several threads) says so, and its threads take theories of their own from the start. The
// values are those of any other evaluation of the same series: which one made a fit never
// shows.
class BodyTheories::FitterPool {
 public:
  struct Fitter {
    BodyTheories theories;
    bool busy = false;
    bool loaded = false;  // has made a fit (its files are read)
    std::chrono::steady_clock::time_point taken;
  };

  static FitterPool& Shared() {
    static FitterPool pool;
    return pool;
  }

  Fitter* Borrow(const std::string& dataDirectory) {
    std::unique_lock lock(mutex_);
    for (;;) {
      bool loading = false;
      size_t count = 0;
      for (const auto& [directory, fitter] : fitters_) {
        if (directory != dataDirectory) continue;
        ++count;
        if (!fitter->busy) {
          fitter->busy = true;
          return fitter.get();
        }
        if (!fitter->loaded) loading = true;
      }
      // Every thread waits at first for the files being read: that time counts for nothing.
      const bool waitedEnough = loadTime_.count() > 0 && waited_ >= loadTime_;
      if (count == 0 || count < expected_ || (!loading && waitedEnough && count < most_)) {
        fitters_.emplace_back(dataDirectory, std::make_unique<Fitter>());
        Fitter* made = fitters_.back().second.get();
        made->theories.SetDataDirectory(dataDirectory);
        made->busy = true;
        made->taken = Clock::now();
        return made;
      }
      const Clock::time_point from = Clock::now();
      if (loading || loadTime_.count() == 0) {
        returned_.wait(lock);
      } else {
        returned_.wait_for(lock, loadTime_ - waited_);
        waited_ += Clock::now() - from;
      }
    }
  }

  void Expect(size_t threads) {
    std::lock_guard lock(mutex_);
    expected_ = std::max(expected_, std::min(threads, most_));
  }

  void Return(Fitter* fitter) {
    {
      std::lock_guard lock(mutex_);
      if (!fitter->loaded && loadTime_.count() == 0) loadTime_ = Clock::now() - fitter->taken;
      fitter->busy = false;
      fitter->loaded = true;
    }
    returned_.notify_all();
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::pair<std::string, std::unique_ptr<Fitter>>> fitters_;
  Clock::duration loadTime_{};  // of the first fitter: its files read and its first fit
  Clock::duration waited_{};    // by threads finding every loaded fitter busy
  const size_t most_ = std::max(2u, std::thread::hardware_concurrency());
  size_t expected_ = 1;  // taken without waiting: the threads of runs that mostly make fits
};

void BodyTheories::ExpectFitsOnThreads(unsigned threads) { FitterPool::Shared().Expect(threads); }

int VsopIndexOfBody(int32_t bodyId) {
  switch (bodyId) {
    case kBodyMercury: return kVsopMercury;
    case kBodyVenus: return kVsopVenus;
    case kBodySun:
    case kBodyEarth: return kVsopEarth;
    case kBodyMars: return kVsopMars;
    case kBodyJupiter: return kVsopJupiter;
    case kBodySaturn: return kVsopSaturn;
    case kBodyUranus: return kVsopUranus;
    case kBodyNeptune: return kVsopNeptune;
    default: return -1;
  }
}

const BodyTheories::Kept* BodyTheories::Find(int key, double T) const {
  for (const Kept& k : kept_)
    if (k.key == key && k.T == T) return &k;
  return nullptr;
}

void BodyTheories::Keep(int key, double T, const Vector3& position, double distance) {
  kept_[nextKept_] = {key, T, position, distance};
  nextKept_ = (nextKept_ + 1) % kept_.size();
}

bool BodyTheories::Interpolated(int chebyshevKey, double T, Vector3& position) {
  const InterpolationChoice& choice = ActiveInterpolation();
  const bool moon = chebyshevKey >= kChebyshevMoon && chebyshevKey < kChebyshevNutation;
  if (!(moon ? choice.moon : choice.planets)) return false;
  ChebyshevCache& cache = ChebyshevCache::Shared();
  if (sourceId_ < 0) sourceId_ = cache.SourceId(dataDirectory_);
  double values[3];
  // A fitter is taken at the fit's first evaluation and given back when the fit is made.
  struct Lease {
    const std::string* dataDirectory;
    int key;
    FitterPool::Fitter* fitter = nullptr;
    ~Lease() {
      if (fitter != nullptr) FitterPool::Shared().Return(fitter);
    }
  } lease{&dataDirectory_, chebyshevKey};
  // One pointer captured: the function holds it without allocating, at every position.
  const auto direct = [l = &lease](double start, double length, const double* t, int count, double* v) {
    if (l->fitter == nullptr) l->fitter = FitterPool::Shared().Borrow(*l->dataDirectory);
    return l->fitter->theories.DirectAtNodes(l->key, start, length, t, count, v);
  };
  if (!cache.EvaluateFromNodes(chebyshevKey, sourceId_, T, direct, values)) return false;
  position = {values[0], values[1], values[2]};
  return true;
}

bool BodyTheories::DirectOfKey(int chebyshevKey, double T, Vector3& position) {
  if (chebyshevKey >= 0 && chebyshevKey < kVsopPlanetCount) return PlanetDirect(chebyshevKey, T, position);
  if (chebyshevKey == kChebyshevPluto) return PlutoDirect(T, position);
  const int moon = chebyshevKey - kChebyshevMoon;
  if (moon >= 0 && moon < 6) return MoonDirect(1 + moon / 2, moon % 2 == 1, T, position);
  return false;
}

namespace {

// The lunar theory a selector names; 0 and unknown values are the first.
int32_t KnownLunarTheory(int32_t lunarTheory) {
  return lunarTheory == kLunarElpMpp02De405 || lunarTheory == kLunarElpMpp02Llr ? lunarTheory : kLunarElp2000;
}

ElpMpp02Fit FitOf(int32_t lunarTheory) {
  return lunarTheory == kLunarElpMpp02Llr ? ElpMpp02Fit::Llr : ElpMpp02Fit::De405;
}

}  // namespace

bool BodyTheories::DirectAtNodes(int chebyshevKey, double start, double length, const double* t, int count,
                                 double* values) {
  // The planetary and lunar theories evaluate the epochs of a span together (their series,
  // or the lunar perturbations, expanded over the span).
  if (chebyshevKey >= 0 && chebyshevKey < kVsopPlanetCount) {
    vsop_.EnsureVsop(dataDirectory_);
    return vsop_.EvaluateVsopInSpan(chebyshevKey, start, length, t, count, values);
  }
  const int moon = chebyshevKey - kChebyshevMoon;
  if (moon >= 0 && moon < 6) {
    const int32_t lunarTheory = 1 + moon / 2;
    const bool raw = moon % 2 == 1;
    if (lunarTheory == kLunarElp2000)
      return elp_.EnsureElp(dataDirectory_) && elp_.EvaluateElpInSpan(raw, start, length, t, count, values);
    const ElpMpp02Fit fit = FitOf(lunarTheory);
    return elpMpp02_.Ensure(dataDirectory_, fit) && elpMpp02_.EvaluateInSpan(fit, raw, start, length, t, count, values);
  }
  for (int j = 0; j < count; ++j) {
    Vector3 p;
    if (!DirectOfKey(chebyshevKey, t[j], p)) return false;
    values[3 * j] = p.x;
    values[3 * j + 1] = p.y;
    values[3 * j + 2] = p.z;
  }
  return true;
}

bool BodyTheories::Planet(int planet, double T, Vector3& position) {
  return Interpolated(planet, T, position) || PlanetDirect(planet, T, position);
}

bool BodyTheories::PlanetDirect(int planet, double T, Vector3& position) {
  if (const Kept* k = Find(planet, T)) {
    position = k->position;
    return true;
  }
  vsop_.EnsureVsop(dataDirectory_);
  if (!vsop_.EvaluateVsop(planet, T)) return false;
  const VsopRectangular& v = vsop_.Rectangular(planet);
  position = {v.x, v.y, v.z};
  Keep(planet, T, position, vsop_.Spherical(planet).distance);
  return true;
}


// Both lunar theories give the J2000 ecliptic vector the pipeline expects (or the frame of
// date when raw); each applies its own referral to it.
bool BodyTheories::Moon(int32_t lunarTheory, bool raw, double T, Vector3& position) {
  return Interpolated(ChebyshevMoonKey(lunarTheory, raw), T, position) || MoonDirect(lunarTheory, raw, T, position);
}

bool BodyTheories::MoonDirect(int32_t lunarTheory, bool raw, double T, Vector3& position) {
  const int key = MoonKey(lunarTheory, raw);
  if (const Kept* k = Find(key, T)) {
    position = k->position;
    return true;
  }
  if (lunarTheory == kLunarElp2000) {
    if (!elp_.EnsureElp(dataDirectory_) || !elp_.EvaluateElp(raw, T)) return false;
    position = {elp_.x, elp_.y, elp_.z};
    Keep(key, T, position, elp_.distance);
    return true;
  }
  const ElpMpp02Fit fit = FitOf(lunarTheory);
  if (!elpMpp02_.Ensure(dataDirectory_, fit) || !elpMpp02_.Evaluate(fit, raw, T)) return false;
  position = {elpMpp02_.x, elpMpp02_.y, elpMpp02_.z};
  Keep(key, T, position, elpMpp02_.distance);
  return true;
}

bool BodyTheories::MoonDistance(int32_t lunarTheory, double T, double& distance) {
  // Interpolated runs take the length of the interpolated vector.
  Vector3 position;
  if (Interpolated(ChebyshevMoonKey(lunarTheory, false), T, position)) {
    distance = Length(position);
    return true;
  }
  // Both frames of a theory have the same distance, from the same distance series.
  for (bool raw : {false, true}) {
    if (const Kept* k = Find(MoonKey(lunarTheory, raw), T)) {
      distance = k->distance;
      return true;
    }
  }
  if (lunarTheory == kLunarElp2000) {
    if (!elp_.EnsureElp(dataDirectory_) || !elp_.EvaluateElpDistance(T)) return false;
    distance = elp_.distance;
    return true;
  }
  const ElpMpp02Fit fit = FitOf(lunarTheory);
  if (!elpMpp02_.Ensure(dataDirectory_, fit) || !elpMpp02_.EvaluateDistance(fit, T)) return false;
  distance = elpMpp02_.distance;
  return true;
}

bool BodyTheories::Pluto(double T, Vector3& position) {
  return Interpolated(kChebyshevPluto, T, position) || PlutoDirect(T, position);
}

bool BodyTheories::PlutoDirect(double T, Vector3& position) {
  if (const Kept* k = Find(kKeyPluto, T)) {
    position = k->position;
    return true;
  }
  if (!EvaluatePluto(true, T, pluto_)) return false;
  position = {pluto_.x, pluto_.y, pluto_.z};
  Keep(kKeyPluto, T, position, pluto_.distance);
  return true;
}

bool BodyTheories::Earth(double T, Vector3& position) { return Planet(kVsopEarth, T, position); }

bool BodyTheories::Body(int32_t bodyKind, int32_t bodyId, bool raw, double T, Vector3& position,
                        int32_t lunarTheory) {
  if (bodyKind == kBodyKindDwarfPlanet) return bodyId == kBodyPluto && Pluto(T, position);
  if (bodyKind != kBodyKindSolarSystem) return false;
  if (bodyId == kBodyMoon) return Moon(KnownLunarTheory(lunarTheory), raw, T, position);
  const int planet = VsopIndexOfBody(bodyId);
  return planet >= 0 && Planet(planet, T, position);
}

bool BodyTheories::TheoryDistance(int32_t bodyKind, int32_t bodyId, double T, double& distance,
                                  int32_t lunarTheory) {
  Vector3 interpolated;
  if (bodyKind == kBodyKindDwarfPlanet) {
    if (bodyId == kBodyPluto && Interpolated(kChebyshevPluto, T, interpolated)) {
      distance = Length(interpolated);
      return true;
    }
    if (bodyId != kBodyPluto || !EvaluatePluto(false, T, pluto_)) return false;
    distance = pluto_.distance;
    return true;
  }
  if (bodyKind != kBodyKindSolarSystem) return false;
  if (bodyId == kBodyMoon) return MoonDistance(KnownLunarTheory(lunarTheory), T, distance);
  const int planet = VsopIndexOfBody(bodyId);
  if (planet < 0) return false;
  if (Interpolated(planet, T, interpolated)) {
    distance = Length(interpolated);
    return true;
  }
  // R comes from the same series whether it is evaluated alone or with L and B.
  if (const Kept* k = Find(planet, T)) {
    distance = k->distance;
    return true;
  }
  vsop_.EnsureVsop(dataDirectory_);
  if (!vsop_.EvaluateVsopDistance(planet, T)) return false;
  distance = vsop_.Spherical(planet).distance;
  return true;
}

}  // namespace orbitane
