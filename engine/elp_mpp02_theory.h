// The Moon from the lunar theory ELP/MPP02: J. Chapront and G. Francou, "The lunar theory
// ELP revisited. Introduction of new planetary perturbations", Astronomy & Astrophysics 404,
// 735-742 (2003). The revision of ELP2000-82B with new planetary perturbations and two sets
// of fitted constants: to the numerical ephemeris DE405 (1950-2060) and to lunar laser
// ranging (LLR).
//
// Accuracy: against DE405 over 1950-2060 a few hundredths of an arcsecond (the authors'
// figures). Against an ephemeris reproducing the integration DE431, apparent geocentric
// places at 200 epochs (tests/engine_positions/lunar_theories_oracle_test.cpp): DE405 fit
// 1950-2050 p95 0.013", largest 0.015"; 1900-2100 p95 0.017", largest 0.021"; geometric
// distance within 2.3 m (p95) and 3.5 m; the LLR fit 1950-2050 p95 0.050". The ten published
// check values are reproduced within 0.02 m. The series are complete (35,901 terms); valid
// over the engine's whole range with the slow loss of accuracy of any theory outside its fit.
//
// Units: results in radians and metres; t in Julian centuries of TDB from J2000.0.
//
// Frame: the series give the position on the mean ecliptic of date counted from the fixed
// departure point of J2000; Laskar's P and Q (as the authors prescribe) turn it to the
// theory's own J2000 frame, the inertial mean ecliptic of J2000 tied to the ICRS. The
// pipeline expects every body in the planetary theory's J2000 ecliptic frame (the one
// ELP2000-82B gives directly, and from which the pipeline's own frame bias leads to FK5), so
// a fixed rotation takes the J2000 vector there (elp_mpp02_theory.cpp says how). The raw
// result is on the mean ecliptic and equinox of date (the IAU 2006 general precession in
// longitude added, the precession rate the theory's arguments assume).
//
// The series come from the binary file ElpMpp02.dat (layout in engine/elp_mpp02_layout.h),
// read once; the sums for each fit are built from it the first time the fit is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/chebyshev_fit.h"
#include "engine/sine_expansion.h"
#include "engine/sine_series.h"
#include "engine/vector3.h"

namespace orbitane {

enum class ElpMpp02Fit { De405 = 0, Llr = 1 };

class ElpMpp02Theory {
 public:
  // Polynomial coefficients of one fit (radians, t^0..t^4).
  struct Constants {
    double w1[5];           // the Moon's mean longitude
    double delaunay[4][5];  // D, F, l, l'
    double planets[8][2];   // Me, Ve, EM, Ma, Ju, Sa, Ur, Ne (linear)
    double zeta[5];         // W1 plus the precession in longitude
    // Main-problem amplitude A' = fA A + fB[0] B1 + ... + fB[4] B5; fA for longitude and
    // latitude is 1, for the distance distanceA.
    double distanceA;
    double fB[5];
    // From the theory's J2000 frame to the planetary theory's J2000 ecliptic frame.
    double frame[3][3];
  };

  ElpMpp02Theory() = default;
  ElpMpp02Theory(const ElpMpp02Theory&) = delete;
  ElpMpp02Theory& operator=(const ElpMpp02Theory&) = delete;

  // Reads <dataDirectory>ElpMpp02.dat (dataDirectory ends with '/'). A missing file, or one
  // that is not a regular file of the exact size, leaves the theory unloaded: false.
  bool Load(const std::string& dataDirectory);

  // Loads the series if needed (a failed load is tried again at the next call) and builds
  // the sums of the fit the first time. True when the fit is ready.
  bool Ensure(const std::string& dataDirectory, ElpMpp02Fit fit);

  // Position at t: longitude, latitude (mean ecliptic and equinox of date), distance, and
  // x, y, z (frame of date when raw, else the J2000 ecliptic of the planetary theory, or the
  // theory's own J2000 frame when theoryFrame). False when the fit is not ready.
  bool Evaluate(ElpMpp02Fit fit, bool raw, double t, bool theoryFrame = false);
  // Geocentric distance only. False when the fit is not ready.
  bool EvaluateDistance(ElpMpp02Fit fit, double t);

  // The vectors Evaluate gives (theoryFrame false) at `count` epochs t of the span [start,
  // start + length] (a few weeks), into xyz (x, y, z of each epoch): the main problem at
  // each epoch, the perturbations from their Chebyshev expansions over the span
  // (engine/sine_expansion.h), about one evaluation for the whole span (the fits of
  // interpolated runs). Within 2e-13 rad and 0.1 mm of Evaluate (2e-15 more 3000 years
  // away, from the first-order treatment of the groups), apart from a unit in the last place
  // of the unreduced longitude. Leaves longitude, latitude and distance unset. False when
  // the fit is not ready.
  bool EvaluateInSpan(ElpMpp02Fit fit, bool raw, double start, double length, const double* t, int count,
                      double* xyz);

  bool loaded() const { return !file_.empty(); }
  // The constants of a fit (computed without the series).
  static Constants ComputeConstants(ElpMpp02Fit fit);
  // The distance sum (km) is multiplied by this: the ratio of the theory's distance constant
  // to the one of the fit.
  static constexpr double kDistanceScale = 384747.961370173 / 384747.980674318;

  double longitude = 0;        // radians, [0, 2pi), mean ecliptic and equinox of date
  double latitude = 0;         // radians
  double distance = 0;         // metres
  double x = 0, y = 0, z = 0;  // metres

 private:
  struct Sums {
    bool built = false;
    Constants constants{};
    std::array<SineSeries, 3> main;                 // longitude, latitude, distance
    std::array<std::array<SineSeries, 4>, 3> perturbations;  // by coordinate and power of t
    // The perturbations' arguments beyond the first power of t depend only on their
    // Delaunay and zeta multipliers: one group per set of those, its t^2, t^3, t^4
    // coefficients here (one array per power), its part of the angle computed once per
    // evaluation for the terms of the grouped series (the loose ones carry it themselves).
    std::array<std::vector<double>, 3> higher;
    // The largest |coefficient| of each power: with |t|^k they bound every group's part.
    std::array<double, 3> largestHigher{};
    // Groups 0 .. blockGroups - 1 hold the grouped series' terms, 0 .. distanceGroups - 1
    // those of the distance; the others only loose terms.
    size_t distanceGroups = 0;
    size_t blockGroups = 0;
    // What is left of each group in a series after its whole blocks of four (most groups
    // have fewer than four terms in a series), as terms of their own: the arguments are t,
    // t^2, t^3, t^4 and the multipliers the term's rate and its group's coefficients, so
    // that no block of the grouped series is filled with zero terms. By coordinate and power
    // of t, summed with the perturbations. The expansions take the same terms in their
    // groups (looseByGroup, which the sums never read).
    std::array<std::array<SineSeries, 4>, 3> loose;
    std::array<std::array<SineSeries, 4>, 3> looseByGroup;
    // The perturbations expanded over spans (made at the first span of a length).
    std::array<std::array<SineSeriesExpansion, 4>, 3> expansions;
    std::array<PolynomialArguments, 3> mainLinear;  // the main problem as B + C t + parts
    std::array<SineSeriesExpansion, 3> mainExpansions;
    bool expansionFailed = false;
    double failedHalfLength = 0;
  };
  // The sums of the three coordinates (main problem and perturbations times their powers
  // of t, as Coordinate sums them) over [start, start + length] as Chebyshev series, one
  // for each of its `parts` equal intervals into series[0 .. parts - 1]; false when they
  // cannot be expanded for intervals of that length.
  bool ExpandSeries(Sums& s, double start, double length, int parts, ChebyshevFit* series);
  // The results from the longitude (W1 included), latitude and distance (m) at t; the
  // vector only unless spherical (the reduction of the longitude costs as much as the rest).
  void Finish(const Constants& c, bool raw, bool theoryFrame, double t, double lambda, double beta, double r,
              bool spherical = true);
  // The parts of the angles at t of groups 0 .. n - 1, into offsets_, and their bound into
  // largestOffset_.
  void GroupOffsets(const Sums& s, double t, size_t n);
  void Build(Sums& sums, ElpMpp02Fit fit) const;
  // Sum of a coordinate (radians or kilometres) at t; arguments are the main-problem D, F, l,
  // l' and powers are t, t^2, t^3, t^4.
  double Coordinate(const Sums& s, int coordinate, const double* arguments, const double* powers) const;

  std::vector<uint8_t> file_;
  std::array<Sums, 2> sums_;
  std::vector<double> offsets_;
  double largestOffset_ = 0;

};

}  // namespace orbitane
