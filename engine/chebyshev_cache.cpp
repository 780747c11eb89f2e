#include "engine/chebyshev_cache.h"

#include <array>
#include <cmath>

#include "engine/chebyshev_spans.h"

namespace orbitane {

namespace {

constexpr double kDaysPerCentury = 36525.0;

thread_local InterpolationChoice activeChoice;

// The span each thread used last for every key, so that consecutive epochs of a run find
// their fit without taking the cache's lock.
struct RecentSpan {
  int source = -1;
  int64_t index = 0;
  ChebyshevCache::Block block;  // holds the fit
  const ChebyshevFit* fit = nullptr;
  // The last value given (a position is often asked again at the same epoch: for the
  // coordinates, then the physical quantities, then an event search's last step).
  bool hasLast = false;
  double lastT = 0;
  double last[3] = {};
};
thread_local std::array<RecentSpan, kChebyshevKeyCount> recentSpans;

uint64_t BlockId(int key, int source, int64_t index) {
  // 8 bits of key, 16 of source, 40 of index (the ±3000 years of the theories need 20).
  return (static_cast<uint64_t>(key) << 56) | (static_cast<uint64_t>(source & 0xffff) << 40) |
         (static_cast<uint64_t>(index) & 0xffffffffffULL);
}

}  // namespace

InterpolationScope::InterpolationScope(InterpolationChoice choice) : previous_(activeChoice) { activeChoice = choice; }

InterpolationScope::~InterpolationScope() { activeChoice = previous_; }

const InterpolationChoice& ActiveInterpolation() { return activeChoice; }

InterpolationChoice InterpolationFor(double stepDays, bool events, uint32_t epochs) {
  if (!(stepDays >= 0) || !std::isfinite(stepDays)) return {};
  InterpolationChoice choice;
  choice.planets = stepDays <= 16.0 || events;
  choice.moon = stepDays <= 0.5 || events || (stepDays <= 2.0 && epochs >= 1000);
  choice.nutation = stepDays <= 0.25 || (stepDays <= 1.0 && epochs >= 100) || (events && stepDays <= 7.0);
  return choice;
}

ChebyshevCache& ChebyshevCache::Shared() {
  static ChebyshevCache cache;
  return cache;
}

int ChebyshevCache::SourceId(const std::string& dataDirectory) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i] == dataDirectory) return static_cast<int>(i);
  sources_.push_back(dataDirectory);
  return static_cast<int>(sources_.size() - 1);
}

ChebyshevCache::Block ChebyshevCache::Obtain(uint64_t id, size_t spans, const std::function<Block()>& make) {
  std::promise<Block> promise;
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    const auto it = blocks_.find(id);
    if (it != blocks_.end()) {
      entry = it->second;
    } else {
      // Bounded: past the limit the cache starts afresh (the threads keep the spans they
      // hold, and those waiting keep their entries).
      if (spansKept_ + spans > kMostSpans) {
        blocks_.clear();
        spansKept_ = 0;
      }
      blocks_.emplace(id, promise.get_future().share());
      spansKept_ += spans;
    }
  }
  if (entry.valid()) return entry.get();
  Block made = make();
  promise.set_value(made);
  return made;
}

size_t ChebyshevCache::Size() const {
  std::lock_guard lock(mutex_);
  return spansKept_;
}

void ChebyshevCache::Clear() {
  std::lock_guard lock(mutex_);
  blocks_.clear();
  spansKept_ = 0;
}

bool ChebyshevCache::Evaluate(int key, int source, double T,
                              const std::function<bool(double t, double* values)>& direct, double* values) {
  return EvaluateFromNodes(key, source, T, [&](double, double, const double* t, int count, double* v) {
    for (int j = 0; j < count; ++j)
      if (!direct(t[j], v + 3 * static_cast<size_t>(j))) return false;
    return true;
  }, values);
}

bool ChebyshevCache::EvaluateFromNodes(int key, int source, double T, const ChebyshevFit::NodeFunction& nodes,
                                       double* values) {
  if (key < 0 || key >= kChebyshevKeyCount || source < 0 || !std::isfinite(T)) return false;
  const ChebyshevShape shape = ChebyshevShapeOf(key);
  if (shape.degree == 0) return false;
  const double length = shape.days / kDaysPerCentury;
  const double position = std::floor(T / length);
  if (std::fabs(position) > 1e11) return false;
  const auto index = static_cast<int64_t>(position);
  RecentSpan& recent = recentSpans[key];
  if (!(recent.fit && recent.source == source && recent.index == index)) {
    const int spans = std::max(shape.spansPerBlock, 1);
    // The block holding the span (blocks start at span 0, going down as well as up).
    const int64_t block = index >= 0 ? index / spans : -((-index + spans - 1) / spans);
    Block fits = Obtain(BlockId(key, source, block), static_cast<size_t>(spans), [&] {
      auto made = std::make_shared<std::vector<ChebyshevFit>>(static_cast<size_t>(spans));
      // Failed fits are kept too (empty): their spans are then evaluated directly.
      ChebyshevFit::FitSpansAtNodes(block * spans, spans, length, shape.degree, 3, nodes, made->data());
      return Block(std::move(made));
    });
    recent.source = source;
    recent.index = index;
    recent.fit = &(*fits)[static_cast<size_t>(index - block * spans)];
    recent.block = std::move(fits);
    recent.hasLast = false;
  }
  if (recent.fit->Empty()) return false;
  if (!(recent.hasLast && recent.lastT == T)) {
    recent.fit->Evaluate(T, recent.last);
    recent.lastT = T;
    recent.hasLast = true;
  }
  values[0] = recent.last[0];
  values[1] = recent.last[1];
  values[2] = recent.last[2];
  return true;
}

}  // namespace orbitane
