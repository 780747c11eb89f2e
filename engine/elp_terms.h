// Copies of the ELP2000-82B series made from the file buffer when it is loaded, arranged for
// fast sums: the main problem (series 1-3) as sines or cosines of four Delaunay arguments
// with their amplitudes corrected once for the DE200 fit, and every other series, whose
// arguments are linear in time, as terms A sin(B + C t) gathered by coordinate and by the
// power of time that multiplies them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/chebyshev_fit.h"
#include "engine/sine_expansion.h"
#include "engine/sine_series.h"

namespace orbitane {

// What the copies need of the theory's derived constants (radians).
struct ElpTermConstants {
  double delaunay[4][2];  // D, l', l, F: t^0 and t^1 coefficients
  double delaunayHigher[4][3];  // and their t^2, t^3, t^4 ones (the main problem's arguments)
  double zeta[2];         // W1 (linear part) plus the precession rate
  double planets[8][2];   // Me, V, T, Ma, J, S, U, N
  // Main-problem amplitude corrections: A (minus 2 A delnu / 3 for the distance) +
  // (B1 + dtasm B5) fit + B2 delg + B3 dele + B4 delep.
  double fit, delg, dele, delep, dtasm, delnu;
};

class ElpTerms {
 public:
  static constexpr int kCoordinates = 3;  // longitude, latitude, distance
  static constexpr int kPowers = 3;       // t^0, t^1, t^2

  // Builds the copies from the 2699496-byte file buffer.
  void Build(const uint8_t* file, const ElpTermConstants& constants);

  // Main-problem sum of a coordinate at the four full Delaunay arguments.
  double Main(int coordinate, const double delaunay[4]) const { return main_[coordinate].Sum(delaunay); }
  // Sum of the other series of a coordinate that are multiplied by t^power.
  double Perturbations(int coordinate, int power, double t) const {
    return perturbations_[coordinate][power].Sum(&t);
  }

  // The sums Main + Perturbations(coordinate, 0, t) + t Perturbations(coordinate, 1, t) +
  // t^2 Perturbations(coordinate, 2, t) over [start, start + length] as Chebyshev series of
  // the three coordinates (engine/sine_expansion.h), one for each of its `parts` equal
  // intervals (at most SineSeriesExpansion::kMostIntervals) into series[0 .. parts - 1].
  // False when the expansions cannot be made for intervals of that length.
  bool ExpandSeries(double start, double length, int parts, ChebyshevFit* series);

 private:
  std::array<SineSeries, kCoordinates> main_;
  std::array<std::array<SineSeries, kPowers>, kCoordinates> perturbations_;
  std::array<std::array<SineSeriesExpansion, kPowers>, kCoordinates> expansions_;
  std::array<PolynomialArguments, kCoordinates> mainLinear_;  // the main problem as B + C t + parts
  std::array<SineSeriesExpansion, kCoordinates> mainExpansions_;
  bool expansionFailed_ = false;
  double failedHalfLength_ = 0;
};

}  // namespace orbitane
