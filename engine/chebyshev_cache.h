// Interpolated theories for runs of many epochs: Chebyshev fits of the complete series over
// fixed spans (engine/chebyshev_spans.h), made on first use and kept for the program's
// session in a bounded cache shared by every thread.
//
// An interpolated value is NOT the value a direct evaluation gives: it lies within the
// bound stated in engine/chebyshev_spans.h of it (1e-11 rad in direction and 1e-11 relative
// in distance, a thousand times below the theories' own errors). A run turns interpolation
// on for its thread with an InterpolationScope; everything else (a single epoch, a short
// run, a run asked to be direct) evaluates the complete series.
//
// Every fit is a function of its theory, its data folder and its span index alone, so the
// results of a run do not depend on which thread made a fit, nor on the order of the epochs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/chebyshev_fit.h"

namespace orbitane {

// What a run interpolates on the thread that holds the scope.
struct InterpolationChoice {
  bool planets = false;   // the planets (the Earth among them) and Pluto
  bool moon = false;      // both lunar theories
  bool nutation = false;
};

// What pays for a run of `epochs` epochs stepDays apart (and whose rows search for events
// around each epoch, with many positions a day). The fits come from the series expanded
// over the span or block of spans (engine/sine_expansion.h, engine/chebyshev_spans.h), a
// few complete evaluations a span (Pluto's from its 25 evaluations a span of 256 days): the
// planets' pay with an epoch every few days.
// The nutation's costs less than half an evaluation a day (IAU 2000A, its series expanded
// over 128 days, two such intervals a block), so it pays with an epoch a day or more often
// once a run covers a few spans (100 epochs), with several epochs a day, and with events (many
// positions around each epoch) up to a week apart. The Moon's costs about a tenth of an
// evaluation a day (ELP/MPP02 a ninth; its series expanded like the nutation's), once the
// expansions are made (as long as about 1000 evaluations, once a session): with an epoch
// every day or two, a run of a thousand epochs pays for them, and every later run of the
// session gains.
// The choice changes the speed only.
InterpolationChoice InterpolationFor(double stepDays, bool events, uint32_t epochs);

// Sets the choice of the current thread for its lifetime; the previous one comes back after.
class InterpolationScope {
 public:
  explicit InterpolationScope(InterpolationChoice choice);
  ~InterpolationScope();
  InterpolationScope(const InterpolationScope&) = delete;
  InterpolationScope& operator=(const InterpolationScope&) = delete;

 private:
  InterpolationChoice previous_;
};

const InterpolationChoice& ActiveInterpolation();

class ChebyshevCache {
 public:
  // The session's cache.
  static ChebyshevCache& Shared();

  // A small number standing for a data folder (the fits of one folder's files are not
  // those of another's).
  int SourceId(const std::string& dataDirectory);

  // The value of theory `key` of `source` at T (Julian centuries of TDB) from the fit of the
  // span holding T, made with `direct` (3 values at a time; see ChebyshevFit::Fit) on first
  // use. False when the key is not interpolated or its fit failed (a span reaching beyond
  // the theory): the caller then evaluates directly.
  bool Evaluate(int key, int source, double T, const std::function<bool(double t, double* values)>& direct,
                double* values);
  // The same with a theory that evaluates the epochs of a fit together (see
  // ChebyshevFit::FitAtNodes).
  bool EvaluateFromNodes(int key, int source, double T, const ChebyshevFit::NodeFunction& nodes, double* values);

  // Spans fitted and kept, and the bound past which the cache starts afresh.
  size_t Size() const;
  static constexpr size_t kMostSpans = 20000;
  void Clear();

  // The fits of one block of spans (engine/chebyshev_spans.h), made together.
  using Block = std::shared_ptr<const std::vector<ChebyshevFit>>;

 private:
  // A block is entered before it is made, so that the threads of one run that need it wait
  // for the one making it instead of making it again.
  using Entry = std::shared_future<Block>;
  Block Obtain(uint64_t id, size_t spans, const std::function<Block()>& make);

  mutable std::mutex mutex_;
  std::unordered_map<uint64_t, Entry> blocks_;
  size_t spansKept_ = 0;
  std::vector<std::string> sources_;
};

}  // namespace orbitane
