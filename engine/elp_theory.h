// The Moon from the lunar theory ELP2000-82B (complete series, constants fitted to DE200).
//
// The series come from the binary file Elp2000.dat (layout in engine/elp_layout.h), read
// once into a buffer; the arrays the sums run over (engine/elp_terms.h) are copied from it
// at that time, and every term of all 36 series enters every evaluation. Results are geocentric:
// spherical coordinates in the mean ecliptic and equinox of date, and a rectangular vector
// in metres either in that same frame (raw) or referred to the mean ecliptic and equinox of
// J2000.0 with Laskar's precession. (The series themselves count longitudes on the
// ecliptic of date from the J2000 departure point; the equinox of date is reached by adding
// the general precession in longitude.)
//
// Usage: elp.EnsureElp(dataDirectory) before each lunar request, then EvaluateElp(raw, t)
// or EvaluateElpDistance(t), then read the members.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/elp_terms.h"

namespace orbitane {

class ElpTheory {
 public:
  // Polynomial coefficients (radians, t^0..t^4) of the arguments, derived when loading.
  struct Constants {
    double w1[5];           // Moon's mean longitude
    double delaunay[4][5];  // D, l', l, F
    double zeta[2];         // W1 linear part plus the precession rate
    double planets[8][2];   // Me, V, T (Earth-Moon barycentre), Ma, J, S, U, N (linear)
    double delnu, dele, delg, delnp, delep;  // fit corrections
    double dtasm, am;
  };

  // Arguments at the last evaluation (radians).
  struct Arguments {
    double main[4];         // D, l', l, F with all five powers
    double perturbation[4]; // D, l', l, F from their linear parts
    double zeta;
    double planets[8];      // Me, V, T, Ma, J, S, U, N
  };

  ElpTheory() = default;
  ElpTheory(const ElpTheory&) = delete;
  ElpTheory& operator=(const ElpTheory&) = delete;

  // Reads <dataDirectory>Elp2000.dat in one read (dataDirectory ends with '/'). A missing,
  // unreadable or short file leaves the theory unloaded and returns false.
  bool LoadElp(const std::string& dataDirectory);

  // Loads the series when they are not loaded yet; a failed load is tried again on the next
  // call. True when the theory is ready.
  bool EnsureElp(const std::string& dataDirectory);

  // Position at t (Julian centuries of TDB from J2000.0): fills longitude, latitude, distance
  // (frame of date) and x, y, z (frame of date when raw, else the J2000 ecliptic).
  // False when no series are loaded.
  bool EvaluateElp(bool raw, double t);

  // Geocentric distance only (the twelve distance series). False when not loaded.
  bool EvaluateElpDistance(double t);

  // The vectors EvaluateElp gives at `count` epochs t of the span [start, start + length]
  // (a few weeks), into xyz (x, y, z of each epoch): the main problem at each epoch, the
  // other series from their Chebyshev expansions over the span, which cost about one
  // evaluation for the whole span (the fits of interpolated runs). Within 2e-13 rad and
  // 0.1 mm of EvaluateElp, apart from a unit in the last place of the unreduced longitude.
  // Leaves longitude, latitude and distance unset. False when not loaded.
  bool EvaluateElpInSpan(bool raw, double start, double length, const double* t, int count, double* xyz);

  bool loaded() const { return loaded_; }
  const Constants& constants() const { return constants_; }
  const Arguments& arguments() const { return arguments_; }

  // Last results.
  double powers[5] = {};  // t^0 .. t^4
  double longitude = 0;   // radians, [0, 2pi), mean ecliptic and equinox of date
  double latitude = 0;    // radians
  double distance = 0;    // metres
  double x = 0, y = 0, z = 0;  // metres

 private:
  void ComputeConstants();
  void ComputeArguments(double t);
  // The coordinate's sum of all its series at t (arcseconds or kilometres), with the
  // current arguments.
  double SumCoordinate(int coordinate, double t) const;
  // The results from the three coordinates' sums at t (arguments computed for t); the
  // vector only unless spherical (the reduction of the longitude costs as much as the rest).
  void Finish(bool raw, double t, double longitudeSum, double latitudeSum, double distanceSum, bool spherical = true);

  std::unique_ptr<uint8_t[]> series_;
  ElpTerms terms_;
  bool loaded_ = false;
  Constants constants_ = {};
  Arguments arguments_ = {};
};

// Laskar's ecliptic precession quantities P and Q at t, used to refer a vector of the mean
// ecliptic of date to the J2000 ecliptic.
void LaskarPQ(double t, double& p, double& q);

// A vector of the mean ecliptic of date, longitudes counted from the J2000 departure point
// (x1, x2, x3), turned by Laskar's P and Q at t to the mean ecliptic and equinox of J2000
// (x, y, z): the rotation both lunar theories prescribe.
void LaskarToJ2000(double t, double x1, double x2, double x3, double& x, double& y, double& z);

}  // namespace orbitane
