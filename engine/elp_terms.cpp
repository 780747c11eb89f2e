/*
 * Turns the ELP2000-82B series file buffer into the sums ElpTerms evaluates, and expands those
 * sums over short spans as Chebyshev series. Build walks every record of every series. It turns
 * each record's integer multipliers and stored numbers into an amplitude and an argument using the
 * constants it is given, and appends the term to the main-problem sum or to the perturbation sum
 * of its coordinate and power of t. It then prepares the main problem for expansion and clears any
 * expansions made earlier. ExpandSeries uses those sums, so Build must run first.
 */
#include "engine/elp_terms.h"

#include <cstring>

#include "engine/elp_layout.h"

namespace orbitane {

namespace {

// memcpy reads a field at any byte offset, without the alignment or aliasing rules a pointer cast
// would have to respect.
int32_t Int32At(const uint8_t* p) {
  int32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

double DoubleAt(const uint8_t* p) {
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Series 7-9, 13-15, 19-21 and 25-27 are multiplied by t, series 34-36 by t^2.
int PowerOf(int series) {
  // Series 34 and above are tested first, so the ranges below only sort series 1-33: series 14
  // gives 1 and series 10 gives 0.
  if (series >= 34) return 2;
  const bool timesT = (series >= 7 && series <= 9) || (series >= 13 && series <= 15) ||
                      (series >= 19 && series <= 21) || (series >= 25 && series <= 27);
  return timesT ? 1 : 0;
}

// An argument k1 a1 + k2 a2 + ... of linear arguments a = a0 + a1 t, as B + C t.
struct Linear {
  double b = 0;
  double c = 0;
  // Each multiplier scales both parts of its argument: multiplier 2 on (a0, a1) adds 2 a0 to b and
  // 2 a1 to c.
  void Add(int32_t multiplier, const double (&argument)[2]) {
    b += multiplier * argument[0];
    c += multiplier * argument[1];
  }
};

}  // namespace

void ElpTerms::Build(const uint8_t* file, const ElpTermConstants& k) {
  for (int coordinate = 0; coordinate < kCoordinates; ++coordinate) {
    // The sums are replaced rather than appended to, so a second Build does not double the terms.
    // Main terms take four arguments; perturbation terms take one, t.
    main_[coordinate] = SineSeries(4, coordinate == 2);  // the distance is a cosine series
    for (auto& series : perturbations_[coordinate]) series = SineSeries(1, false);
  }
  for (int series = 1; series <= elp::kSeriesCount; ++series) {
    const uint8_t* record = file + elp::SeriesOffset(series);
    const size_t size = elp::RecordSize(series);
    // Coordinates cycle every three series: series 1, 4, 7 are longitude, series 2, 5, 8 latitude,
    // and series 3, 6, 9 distance.
    const int32_t count = elp::kRecordCounts[static_cast<size_t>(series - 1)];
    const int coordinate = (series - 1) % 3;
    SineSeries& target = elp::KindOf(series) == elp::RecordKind::MainProblem
                             ? main_[coordinate]
                             : perturbations_[coordinate][PowerOf(series)];
    // Reserve grows the existing size because several series feed one target, for example series
    // 10 and 16 both go to the longitude's t^0 perturbations.
    target.Reserve(target.Size() + static_cast<size_t>(count));

    // Records within a series have one fixed size, so the pointer advances by that size.
    for (int32_t n = 0; n < count; ++n, record += size) {
      Linear angle;
      double amplitude = 0;
      switch (elp::KindOf(series)) {
        case elp::RecordKind::MainProblem: {
          double multipliers[4];
          for (int i = 0; i < 4; ++i) multipliers[i] = Int32At(record + elp::kMainMultipliers + 4 * i);
          amplitude = DoubleAt(record + elp::kMainA);
          const uint8_t* b = record + elp::kMainB;
          const double b1 = DoubleAt(b), b2 = DoubleAt(b + 8), b3 = DoubleAt(b + 16), b4 = DoubleAt(b + 24),
                       b5 = DoubleAt(b + 32);
          // The distance correction uses the uncorrected A, before the B terms are added.
          if (coordinate == 2) amplitude -= 2.0 * amplitude * k.delnu / 3.0;
          // B1 and B5 share the fit factor, with B5 weighted by dtasm; B2, B3 and B4 each have
          // their own factor.
          amplitude = amplitude + (b1 + k.dtasm * b5) * k.fit + b2 * k.delg + b3 * k.dele + b4 * k.delep;
          // Main terms have phase zero; their four multipliers later meet the full Delaunay
          // arguments passed to Sum. The continue skips the linear-argument append below.
          target.Add(amplitude, 0.0, multipliers);
          continue;
        }
        case elp::RecordKind::Figure:
          // The phase comes first and the amplitude follows at a fixed gap. The first multiplier
          // applies to zeta and the next four to the Delaunay arguments.
          angle.b = DoubleAt(record + elp::kFigurePhase);
          amplitude = DoubleAt(record + elp::kFigurePhase + elp::kAmplitudeAfterPhase);
          angle.Add(Int32At(record + elp::kFigureMultipliers), k.zeta);
          for (int i = 0; i < 4; ++i) angle.Add(Int32At(record + elp::kFigureMultipliers + 4 * (i + 1)), k.delaunay[i]);
          break;
        case elp::RecordKind::Planetary: {
          // Series 10-15: Me V T Ma J S U N, D l F; series 16-21: Me V T Ma J S U, D l' l F.
          const uint8_t* m = record + elp::kPlanetaryMultipliers;
          angle.b = DoubleAt(record + elp::kPlanetaryPhase);
          amplitude = DoubleAt(record + elp::kPlanetaryPhase + elp::kAmplitudeAfterPhase);
          // Series up to 15 skip l' (index 1) and take D, l and F. Later series take seven planets
          // and all four Delaunay arguments.
          if (series <= 15) {
            for (int i = 0; i < 8; ++i) angle.Add(Int32At(m + 4 * i), k.planets[i]);
            angle.Add(Int32At(m + 32), k.delaunay[0]);
            angle.Add(Int32At(m + 36), k.delaunay[2]);
            angle.Add(Int32At(m + 40), k.delaunay[3]);
          } else {
            for (int i = 0; i < 7; ++i) angle.Add(Int32At(m + 4 * i), k.planets[i]);
            for (int i = 0; i < 4; ++i) angle.Add(Int32At(m + 4 * (7 + i)), k.delaunay[i]);
          }
          break;
        }
        case elp::RecordKind::Other:
          angle.b = DoubleAt(record + elp::kOtherPhase);
          amplitude = DoubleAt(record + elp::kOtherPhase + elp::kAmplitudeAfterPhase);
          for (int i = 0; i < 4; ++i) angle.Add(Int32At(record + elp::kOtherMultipliers + 4 * i), k.delaunay[i]);
          break;
      }
      // Every other term becomes A sin(B + C t), with its single rate C as the multiplier of the
      // argument t.
      target.Add(amplitude, angle.b, &angle.c);
    }
  }
  for (int coordinate = 0; coordinate < kCoordinates; ++coordinate) {
    // The Delaunay arguments are passed as full five-coefficient polynomials, so mainLinear_ can
    // separate the linear part from the higher powers.
    double arguments[4][5];
    for (int i = 0; i < 4; ++i) {
      arguments[i][0] = k.delaunay[i][0];
      arguments[i][1] = k.delaunay[i][1];
      for (int p = 0; p < 3; ++p) arguments[i][p + 2] = k.delaunayHigher[i][p];
    }
    mainLinear_[static_cast<size_t>(coordinate)].Build(main_[static_cast<size_t>(coordinate)], arguments, 4);
  }
  // Expansions made from earlier terms would be stale, so they are dropped along with the record
  // of a failure.
  expansions_ = {};
  mainExpansions_ = {};
  expansionFailed_ = false;
}

bool ElpTerms::ExpandSeries(double start, double length, int parts, ChebyshevFit* series) {
  // The interval count is bounded by the fixed arrays below, which are sized kMostIntervals.
  if (parts < 1 || parts > SineSeriesExpansion::kMostIntervals) return false;
  // For example, a length of 0.002 centuries in 2 parts gives a half-length of 0.0005.
  const double halfLength = 0.5 * length / parts;
  // A half-length that failed before is refused without a retry. The test uses exact equality, so
  // any other length is tried afresh.
  if (expansionFailed_ && failedHalfLength_ == halfLength) return false;
  // Each term's neglected coefficients stay below 1e-12 (arcsecond or kilometre): below
  // 4e-8 over the 37,000 terms even if they all added up, 2e-13 rad and 4e-5 m. A term
  // whose weights are kept in single precision moves its sum by less than
  // RoundingToleranceOf: 23,000 terms are, below 2e-12 rad and 2e-7 km in each coordinate
  // even if they all added up.
  constexpr double kTolerance = 1e-12;
  // An expansion already prepared for this half-length is reused; any failure records the
  // half-length for the check above.
  auto prepare = [&](SineSeriesExpansion& e, const SineSeries& series, int power) {
    if (e.IsPreparedFor(halfLength) ||
        e.Prepare(series, halfLength, kTolerance, RoundingToleranceOf(kTolerance, power)))
      return true;
    expansionFailed_ = true;
    failedHalfLength_ = halfLength;
    return false;
  };
  for (size_t c = 0; c < kCoordinates; ++c) {
    if (!prepare(mainExpansions_[c], mainLinear_[c].linear, 0)) return false;
    for (size_t power = 0; power < kPowers; ++power)
      if (!prepare(expansions_[c][power], perturbations_[c][power], static_cast<int>(power))) return false;
  }
  constexpr int kMost = SineSeriesExpansion::kMostIntervals;
  double centres[kMost];
  // With start 1 and half-length 0.0005, two parts have centres 1.0005 and 1.0015.
  for (int i = 0; i < parts; ++i) centres[i] = start + (2 * i + 1) * halfLength;
  std::vector<double> coefficients[kMost][kCoordinates][kPowers];
  std::vector<double> sums[kCoordinates];
  for (size_t c = 0; c < kCoordinates; ++c) {
    double* out[kMost];
    const double* none[kMost] = {};
    for (size_t power = 0; power < kPowers; ++power) {
      const SineSeriesExpansion& e = expansions_[c][power];
      for (int i = 0; i < parts; ++i) {
        coefficients[i][c][power].resize(static_cast<size_t>(e.Coefficients()));
        out[i] = coefficients[i][c][power].data();
      }
      e.Expand(parts, centres, out, none, none, none);
    }
    // The main problem joins the perturbations without a power of t.
    std::vector<double>* into[kMost];
    for (int i = 0; i < parts; ++i) into[i] = &coefficients[i][c][0];
    // The main problem has no power of t, so it is added into each interval's t^0 coefficients.
    mainLinear_[c].AddExpansion(mainExpansions_[c], parts, centres, into);
  }
  for (int i = 0; i < parts; ++i) {
    for (size_t c = 0; c < kCoordinates; ++c)
      SumOverPowers(coefficients[i][c], kPowers, centres[i], halfLength, sums[c]);
    // Each fit covers [centre - halfLength, centre + halfLength]. A failed Assign returns false
    // with the earlier intervals already assigned.
    if (!series[i].Assign(centres[i] - halfLength, 2.0 * halfLength, kCoordinates, sums)) return false;
  }
  return true;
}

}  // namespace orbitane
