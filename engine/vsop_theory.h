// The VSOP87B planetary theory: heliocentric positions of the eight planets referred to the
// mean dynamical ecliptic and equinox of J2000.0, evaluated term by term from the complete
// series read from the data folder (see engine/vsop_layout.h for the files).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/sine_series.h"
#include "engine/vsop_layout.h"

namespace orbitane {

// Last evaluated spherical position: longitude (radians, not reduced), latitude (radians),
// distance (metres).
struct VsopSpherical {
  double longitude = 0;
  double latitude = 0;
  double distance = 0;
};

// Last evaluated rectangular position in metres: x towards the J2000 dynamical equinox,
// z towards the ecliptic pole.
struct VsopRectangular {
  double x = 0;
  double y = 0;
  double z = 0;
};

class VsopTheory {
 public:
  static constexpr double kMetresPerAu = 149597870691.0;

  VsopTheory();
  ~VsopTheory();
  VsopTheory(VsopTheory&&) noexcept;
  VsopTheory& operator=(VsopTheory&&) noexcept;

  // Reads the eight files of dataDirectory (a folder path ending with '/'). A missing file,
  // or one shorter than its fixed size, leaves only its planet unavailable. Returns true once
  // every file has been attempted.
  bool LoadVsop(const std::string& dataDirectory);
  // Loads on the first call only, whatever its outcome; later calls never retry.
  bool EnsureVsop(const std::string& dataDirectory);
  // L, B, R and x, y, z of a planet at T (Julian centuries of TDB from J2000.0) into its
  // slots. False, slots untouched, when the planet is unavailable.
  bool EvaluateVsop(int planet, double T);
  // R only, into the planet's distance slot.
  bool EvaluateVsopDistance(int planet, double T);
  // The rectangular vectors EvaluateVsop gives at `count` epochs T of the span
  // [start, start + length] (Julian centuries; a few weeks to a few months), into xyz (x, y,
  // z of each epoch): the eighteen series expanded over the span (engine/sine_expansion.h)
  // and summed over the powers of time into one Chebyshev series per coordinate, which costs
  // a few evaluations for the whole span, evaluated at each epoch, then the same
  // transformation to x, y, z (the fits of interpolated runs). Closer to the series summed
  // in extended precision than EvaluateVsop (within 1e-13 of the distance near J2000, then
  // about a unit in the last place of the unreduced longitude), and within the rounding
  // noise of EvaluateVsop's sums of its vectors. A planet whose series cannot be expanded
  // over spans of that length is evaluated at each epoch. Leaves the slots unset (except
  // when evaluated at each epoch). False when the planet is unavailable.
  bool EvaluateVsopInSpan(int planet, double start, double length, const double* T, int count, double* xyz);

  bool IsLoadAttempted() const { return loaded_; }
  bool IsAvailable(int planet) const;
  // Slots of a planet (a zero position for an index outside 0..7).
  const VsopSpherical& Spherical(int planet) const;
  const VsopRectangular& Rectangular(int planet) const;
  // The planet's terms (A, B, C triplets in file order); empty when unavailable.
  const std::vector<double>& Terms(int planet) const;

 private:
  double SumCoordinate(int planet, int coordinate, double t) const;
  // A planet's series expanded over spans of one half-length, made on the first span.
  struct SpanExpansions;
  SpanExpansions* ExpansionsFor(int planet, double halfLength);

  std::array<std::vector<double>, kVsopPlanetCount> series_;
  // Copies of each series, one array per field, made from series_ when loading.
  std::array<std::array<SineSeries, kVsopSeriesPerPlanet>, kVsopPlanetCount> sums_;
  std::array<VsopSpherical, kVsopPlanetCount> spherical_{};
  std::array<VsopRectangular, kVsopPlanetCount> rectangular_{};
  std::array<std::unique_ptr<SpanExpansions>, kVsopPlanetCount> expansions_;
  bool loaded_ = false;
  bool loadOutcome_ = false;
};

}  // namespace orbitane
