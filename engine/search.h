// A general search over time: where a quantity crosses zero and where it is extremal.
//
// Roots are bracketed by sampling the quantity at a fixed step and refined inside each
// bracket by Brent's method (R. P. Brent, "Algorithms for Minimization without Derivatives",
// Prentice-Hall, 1973, chapter 4), which keeps the root bracketed at every step and so
// cannot leave the interval. Extrema are the roots of the derivative, taken by a central
// difference, so they are found and refined the same way.
//
// What makes the sampling safe is the caller's step (see phenomena.cpp for each kind):
// - a root is seen as a change of sign between two samples, so two roots closer than one
//   step would hide each other; the step must be shorter than the shortest time between
//   two roots, which follows from the fastest motion of the bodies involved;
// - for an angle wrapped to (-pi, pi], the value also jumps from pi to -pi, which is no
//   root; the jump is told from a crossing by its size (more than pi between two samples),
//   so the step must also keep the angle from moving by pi or more between two samples;
// - where two roots can come arbitrarily close (two bodies meeting while one of them turns
//   back), a bound of the second derivative settles it: between two samples of the same
//   sign the quantity stays above min(|f(a)|, |f(b)|) - M h^2 / 8 (h the interval, M the
//   bound), so an interval is halved until that is positive, or until it is shorter than
//   the tolerance (two roots closer than that are one grazing event).
//
// Time t is any double unit (the phenomena use Julian centuries); step and tolerance are in
// the same unit. An instant is "in the range" when it lies in [begin, end] to within the
// tolerance: an event at the very start or end of the range is found once, and reported
// clamped into the range.
#pragma once

#include <functional>
#include <vector>

#include "engine/position_request.h"

namespace orbitane {

// The quantity at t. A status other than Ok stops the search and is returned as is.
using SearchFunction = std::function<EngineStatus(double t, double& value)>;

// Called after each sample with the instant reached; returning false stops the search
// (the roots found so far are kept, the search returns Ok and sets its stopped flag).
using SearchProgress = std::function<bool(double t)>;

struct SearchSettings {
  double step = 0;            // sampling step, > 0
  double tolerance = 0;       // refined instants are within this of the root, > 0
  bool angular = false;       // values are angles wrapped to (-pi, pi]
  double curvatureBound = 0;  // bound of |f''| (value unit per t unit squared); 0: none
};

struct Crossing {
  double t = 0;
  int direction = 0;  // +1 the quantity goes from negative to positive, -1 the other way
};

struct Extremum {
  double t = 0;
  bool maximum = false;
};

struct SearchOutcome {
  EngineStatus status = EngineStatus::Ok;
  bool stopped = false;  // the progress callback asked to stop
};

// Every zero of f in [begin, end], in increasing time. A sample that is exactly zero is a
// root (taken once); a zero that only touches without a change of sign is not reported.
// begin > end gives no root.
SearchOutcome FindCrossings(const SearchFunction& f, double begin, double end,
                            const SearchSettings& settings, std::vector<Crossing>& roots,
                            const SearchProgress& progress = {});

// Every local maximum and minimum of f in [begin, end]: the zeros of its central difference
// (f(t + h) - f(t - h)) / 2h, h = derivativeStep, found as FindCrossings finds roots (a
// derivative going down through zero is a maximum). For an angular f the difference is
// taken modulo 2 pi. The curvature bound of the settings then bounds |f'''|.
SearchOutcome FindExtrema(const SearchFunction& f, double begin, double end, double derivativeStep,
                          const SearchSettings& settings, std::vector<Extremum>& extrema,
                          const SearchProgress& progress = {});

// Brent's method on a bracket: fa and fb have opposite signs (or one is zero). Returns the
// root to within tolerance; the status of a failing evaluation otherwise.
EngineStatus RefineRoot(const SearchFunction& f, double a, double fa, double b, double fb, double tolerance,
                        double& root);

// An angle brought into (-pi, pi].
double WrapAngle(double radians);

}  // namespace orbitane
