#include "engine/search.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbitane {
namespace {

constexpr double kPi = std::numbers::pi;

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The sampling and bracketing of FindCrossings, one object per search.
class CrossingScan {
 public:
  CrossingScan(const SearchFunction& f, double begin, double end, const SearchSettings& s,
               std::vector<Crossing>& roots)
      : f_(f), begin_(begin), end_(end), s_(s), roots_(roots) {}

  // Takes the next sample (in increasing time).
  EngineStatus Sample(double t, double value) {
    EngineStatus status = EngineStatus::Ok;
    if (value == 0) {
      if (!havePending_) {
        havePending_ = true;
        pendingT_ = t;
      }
    } else {
      const int sign = Sign(value);
      if (havePending_) {
        // A sample exactly on zero: a root when the sign on either side differs (or the
        // zero opened the range); a zero touched between two values of one sign is none.
        if (lastSign_ != sign) Add(pendingT_, sign);
        havePending_ = false;
      } else if (haveLast_) {
        status = Interval(lastT_, lastValue_, t, value, 0);
      }
      lastSign_ = sign;
      haveLast_ = true;
      lastT_ = t;
      lastValue_ = value;
    }
    return status;
  }

  // The range is over: a zero left pending at the end is a root if something preceded it.
  void Finish() {
    if (havePending_ && lastSign_ != 0) Add(pendingT_, -lastSign_);
  }

 private:
  EngineStatus Interval(double a, double fa, double b, double fb, int depth) {
    if (Sign(fa) != Sign(fb)) {
      // A wrapped angle jumping from pi to -pi is no crossing.
      if (s_.angular && std::fabs(fa - fb) > kPi) return EngineStatus::Ok;
      double root = 0;
      if (EngineStatus st = RefineRoot(f_, a, fa, b, fb, s_.tolerance, root); st != EngineStatus::Ok) return st;
      Add(root, Sign(fb));
      return EngineStatus::Ok;
    }
    // Same sign: could the quantity dip through zero and back between the samples?
    const double h = b - a;
    if (s_.curvatureBound <= 0 || depth > 60 || h <= 2 * s_.tolerance) return EngineStatus::Ok;
    if (std::min(std::fabs(fa), std::fabs(fb)) > s_.curvatureBound * h * h / 8) return EngineStatus::Ok;
    const double m = a + h / 2;
    double fm = 0;
    if (EngineStatus st = f_(m, fm); st != EngineStatus::Ok) return st;
    if (fm == 0) return EngineStatus::Ok;  // touches zero: no change of sign
    if (EngineStatus st = Interval(a, fa, m, fm, depth + 1); st != EngineStatus::Ok) return st;
    return Interval(m, fm, b, fb, depth + 1);
  }

  void Add(double t, int direction) {
    if (t < begin_ - s_.tolerance || t > end_ + s_.tolerance) return;
    roots_.push_back({std::clamp(t, begin_, end_), direction});
  }

  const SearchFunction& f_;
  double begin_, end_;
  const SearchSettings& s_;
  std::vector<Crossing>& roots_;
  bool haveLast_ = false, havePending_ = false;
  double lastT_ = 0, lastValue_ = 0, pendingT_ = 0;
  int lastSign_ = 0;
};

}  // namespace

double WrapAngle(double radians) {
  double a = std::remainder(radians, 2 * kPi);  // [-pi, pi]
  if (a <= -kPi) a += 2 * kPi;
  return a;
}

EngineStatus RefineRoot(const SearchFunction& f, double a, double fa, double b, double fb, double tolerance,
                        double& root) {
  if (fa == 0) {
    root = a;
    return EngineStatus::Ok;
  }
  if (fb == 0) {
    root = b;
    return EngineStatus::Ok;
  }
  // Brent's zeroin: b is the best estimate, a the previous one, c the other end of the
  // bracket [b, c].
  double c = a, fc = fa, d = b - a, e = d;
  for (int iteration = 0; iteration < 200; ++iteration) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol = 2 * 2.2e-16 * std::fabs(b) + tolerance / 2;
    const double m = (c - b) / 2;
    if (std::fabs(m) <= tol || fb == 0) break;
    if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
      // Interpolation: secant with two points, inverse quadratic with three.
      double p, q;
      const double s = fb / fa;
      if (a == c) {
        p = 2 * m * s;
        q = 1 - s;
      } else {
        const double qq = fa / fc, r = fb / fc;
        p = s * (2 * m * qq * (qq - r) - (b - a) * (r - 1));
        q = (qq - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q; else p = -p;
      if (2 * p < std::min(3 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = d;
      }
    } else {
      d = m;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
    if (EngineStatus st = f(b, fb); st != EngineStatus::Ok) return st;
  }
  root = b;
  return EngineStatus::Ok;
}

SearchOutcome FindCrossings(const SearchFunction& f, double begin, double end, const SearchSettings& settings,
                            std::vector<Crossing>& roots, const SearchProgress& progress) {
  SearchOutcome outcome;
  if (!(begin <= end) || !(settings.step > 0) || !(settings.tolerance > 0)) return outcome;
  CrossingScan scan(f, begin, end, settings, roots);
  double value = 0;
  // One sample just outside each end (within the tolerance), so that an event lying on an
  // end of the range is bracketed; where the quantity is not defined there (a theory's
  // limit), the end itself serves.
  if (f(begin - settings.tolerance, value) == EngineStatus::Ok) {
    if (EngineStatus st = scan.Sample(begin - settings.tolerance, value); st != EngineStatus::Ok) {
      outcome.status = st;
      return outcome;
    }
  }
  const double count = std::ceil((end - begin) / settings.step);
  for (double i = 0; i <= count; ++i) {
    const double t = i == count ? end : begin + i * settings.step;
    if (EngineStatus st = f(t, value); st != EngineStatus::Ok) {
      outcome.status = st;
      return outcome;
    }
    if (EngineStatus st = scan.Sample(t, value); st != EngineStatus::Ok) {
      outcome.status = st;
      return outcome;
    }
    if (progress && !progress(t)) {
      outcome.stopped = true;
      scan.Finish();
      return outcome;
    }
    if (t >= end) break;
  }
  if (f(end + settings.tolerance, value) == EngineStatus::Ok) {
    if (EngineStatus st = scan.Sample(end + settings.tolerance, value); st != EngineStatus::Ok) {
      outcome.status = st;
      return outcome;
    }
  }
  scan.Finish();
  return outcome;
}

SearchOutcome FindExtrema(const SearchFunction& f, double begin, double end, double derivativeStep,
                          const SearchSettings& settings, std::vector<Extremum>& extrema,
                          const SearchProgress& progress) {
  const double h = derivativeStep;
  const bool angular = settings.angular;
  // Central difference; next to a limit where the quantity is not defined, the one-sided
  // difference that stays inside.
  const SearchFunction derivative = [&f, h, angular](double t, double& value) {
    double before = 0, after = 0, here = 0;
    const EngineStatus sb = f(t - h, before);
    const EngineStatus sa = f(t + h, after);
    double difference = 0, span = 2 * h;
    if (sb == EngineStatus::Ok && sa == EngineStatus::Ok) {
      difference = after - before;
    } else {
      if (EngineStatus st = f(t, here); st != EngineStatus::Ok) return st;
      if (sa == EngineStatus::Ok) {
        difference = after - here;
      } else if (sb == EngineStatus::Ok) {
        difference = here - before;
      } else {
        return sa;
      }
      span = h;
    }
    if (angular) difference = WrapAngle(difference);
    value = difference / span;
    return EngineStatus::Ok;
  };
  SearchSettings derivativeSettings = settings;
  derivativeSettings.angular = false;
  std::vector<Crossing> roots;
  const SearchOutcome outcome = FindCrossings(derivative, begin, end, derivativeSettings, roots, progress);
  for (const Crossing& c : roots) extrema.push_back({c.t, c.direction < 0});
  return outcome;
}

}  // namespace orbitane
