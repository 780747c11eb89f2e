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
  std::shared_ptr<const ChebyshevFit> fit;
  // The last value given (a position is often asked again at the same epoch: for the
  // coordinates, then the physical quantities, then an event search's last step).
  bool hasLast = false;
  double lastT = 0;
  double last[3] = {};
};
thread_local std::array<RecentSpan, kChebyshevKeyCount> recentSpans;

uint64_t SpanId(int key, int source, int64_t index) {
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

ChebyshevCache::Span ChebyshevCache::Obtain(uint64_t id, const std::function<Span()>& make) {
  std::promise<Span> promise;
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    const auto it = spans_.find(id);
    if (it != spans_.end()) {
      entry = it->second;
    } else {
      // Bounded: past the limit the cache starts afresh (the threads keep the spans they
      // hold, and those waiting keep their entries).
      if (spans_.size() >= kMostSpans) spans_.clear();
      spans_.emplace(id, promise.get_future().share());
    }
  }
  if (entry.valid()) return entry.get();
  Span made = make();
  promise.set_value(made);
  return made;
}

size_t ChebyshevCache::Size() const {
  std::lock_guard lock(mutex_);
  return spans_.size();
}

void ChebyshevCache::Clear() {
  std::lock_guard lock(mutex_);
  spans_.clear();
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
    Span fit = Obtain(SpanId(key, source, index), [&] {
      auto made = std::make_shared<ChebyshevFit>();
      // A failed fit is kept too (empty): its span is then evaluated directly.
      made->FitAtNodes(static_cast<double>(index) * length, length, shape.degree, 3, nodes);
      return Span(std::move(made));
    });
    recent = {source, index, std::move(fit)};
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
