// A series of terms A sin(B + K1 x1 + ... + Km xm), or A cos(...), with m from 1 to 5
// arguments, copied at load time out of a theory's file buffer into one array per field so
// that the sum works on several terms at once, with a polynomial sine of full double
// accuracy instead of one library call per term.
//
// In the plain form the angle is formed as the plain term-by-term sums form it (B, then
// + K1 x1, + K2 x2 ..., each product rounded before it is added: this file is compiled
// without contraction into fused multiply-adds), so the angles are those of the plain sums
// bit for bit; the fused forms (SineKernel below) trade that for speed.
//
// The planetary theory uses it with m = 1 (B + C t), the lunar theory with m = 1 for every
// argument that is linear in time and with m = 4 for the main problem (its four Delaunay
// arguments).
//
// A series may also put its terms in groups whose angles share a part known only at the
// evaluation: the angle is then (B + offset of the term's group) + K1 x1 ..., the offsets
// given to Sum. ELP/MPP02's perturbations use it for the part of their arguments beyond the
// first power of time, shared by the terms of equal Delaunay and zeta multipliers, and all of
// ELP/MPP02's series take the fused forms (SineKernel below). Sums whose terms need both the
// cosine and the sine of one angle (the nutation, the Pluto theory) use engine/cosine_sine.h
// instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbitane {

// How a series forms its angles and sines. Plain: as the plain term-by-term sums form the
// angles, with a polynomial sine within about one unit in the last place, for sums whose
// results must stay the same to the bit. Fused: the angles formed with fused multiply-adds and
// a shorter polynomial, within two units in the last place (a quarter faster; results differ
// in their last bits). FusedShort: shorter still, each sine within 6e-14, for series whose amplitudes are so
// small that this stays far below the rounding of the result. Fused forms are unordered.
enum class SineKernel { Plain, Fused, FusedShort };

class SineSeries {
 public:
  static constexpr int kMaxArguments = 5;

  SineSeries() = default;
  // ordered: the sum rounds exactly as a plain loop adding the terms in their order (for
  // sums that grow large, such as an unreduced longitude, whose rounding then stays the
  // same); otherwise in several partial sums, which is faster.
  SineSeries(int arguments, bool cosine, bool ordered = false, bool grouped = false,
             SineKernel kernel = SineKernel::Plain);

  // Appends a term; multipliers holds one value per argument; group (0 up) only counts in
  // a grouped series, whose terms come best sorted by group (each change of group fills
  // the block of four under way with zero terms).
  void Add(double amplitude, double phase, const double* multipliers, int32_t group = 0);
  // The terms added after this call are small: the fused forms take their sines with a
  // polynomial of degree 9, each within kSmallTermSineError (ten multiply-adds a term of one
  // argument, against thirteen in the short form). A caller puts a term there when its
  // amplitude times that error is within its tolerance. The plain form and ordered series
  // sum them as the others, and so does every form when an angle could reach
  // kSmallTermAngleLimit.
  void StartSmallTerms();
  static constexpr double kSmallTermSineError = 5e-9;
  static constexpr double kSmallTermAngleLimit = 5e6;
  void Reserve(size_t terms);

  // Sum over all terms for the argument values x (one per argument) and, for a grouped
  // series, the offsets of its groups (one per group up to the highest group added) and the
  // largest of their absolute values, which bounds the angles.
  double Sum(const double* x, const double* offsets = nullptr, double largestOffset = 0) const;
  // The same sum term by term with the C library's sine or cosine, in the order of the
  // terms: the way taken when an angle could be too large for the fast reduction.
  double SumWithLibrarySine(const double* x, const double* offsets = nullptr) const;

  size_t Size() const { return size_; }
  int Arguments() const { return arguments_; }
  bool IsCosine() const { return cosine_; }
  bool IsGrouped() const { return grouped_; }
  // The terms as stored, Size() of them (then zero terms up to a whole block).
  const double* AmplitudeData() const { return amplitude_.data(); }
  const double* PhaseData() const { return phase_.data(); }
  const double* MultiplierData(int argument) const { return multiplier_[argument].data(); }
  // The group of term j of a grouped series.
  int32_t GroupOf(size_t j) const { return group_[j / kGroupBlock]; }

 private:
  int arguments_ = 1;
  bool cosine_ = false;
  bool ordered_ = false;
  bool grouped_ = false;
  SineKernel kernel_ = SineKernel::Plain;
  static constexpr size_t kBlock = 4;  // terms summed together
  size_t size_ = 0;                    // terms added; the arrays are padded to whole blocks
  std::vector<double> amplitude_;
  std::vector<double> phase_;
  std::array<std::vector<double>, kMaxArguments> multiplier_;
  static constexpr size_t kGroupBlock = kBlock;  // a group's terms fill whole blocks
  std::vector<int32_t> group_;  // group of each block of four terms
  static constexpr size_t kNoSmallTerms = SIZE_MAX;
  size_t smallFrom_ = kNoSmallTerms;  // first small term (a whole block's first)
  void AddTerm(double amplitude, double phase, const double* multipliers, int32_t group);
  // Largest |phase| and |multiplier| of each argument: they bound |angle| for given x.
  double maxPhase_ = 0;
  std::array<double, kMaxArguments> maxMultiplier_{};
};

// sin(x) and cos(x) to within about one unit in the last place for |x| below
// kFastSineLimit: the scalar form of what SineSeries::Sum does to each term.
double FastSine(double x);
double FastCosine(double x);
constexpr double kFastSineLimit = 2.0e8;

}  // namespace orbitane
