/*
 * Loads the ELP2000-82B series file, derives the theory's polynomial constants and evaluates the
 * Moon's geocentric position. LoadElp reads the whole file, computes the constants, and hands
 * ElpTerms the subset its sums need. Each evaluation computes the arguments and powers of t,
 * obtains the three coordinate sums either term by term or from Chebyshev expansions over a span,
 * and passes them to Finish. Finish adds the mean longitude, scales the distance and produces
 * spherical coordinates and a vector. The arguments_ and powers members are shared state that
 * every evaluation overwrites.
 */
#include "engine/elp_theory.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "common/file_io.h"
#include "engine/chebyshev_spans.h"
#include "engine/elp_layout.h"
#include "engine/precession.h"

namespace orbitane {

namespace {

// The series are read in the host's byte order, so compilation stops on a host that is not
// little-endian.
static_assert(std::endian::native == std::endian::little, "Elp2000.dat is read in place as little-endian");

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsecondsPerRadian = 206264.80624709636;
constexpr double kDegree = kPi / 180.0;

// The theory's distance constant and the one of the DE200 fit.
constexpr double kDistanceScale = 384747.9806448954 / 384747.9806743165;

// Polynomial t^0 (degrees) + t^1..t^4 (arcseconds), to radians.
void Polynomial(double degrees, double c1, double c2, double c3, double c4, double out[5]) {
  // For example, a rate of 1296000 arcseconds per century becomes about 6.2832 radians per
  // century.
  out[0] = degrees * kDegree;
  out[1] = c1 / kArcsecondsPerRadian;
  out[2] = c2 / kArcsecondsPerRadian;
  out[3] = c3 / kArcsecondsPerRadian;
  out[4] = c4 / kArcsecondsPerRadian;
}

}  // namespace

bool ElpTheory::LoadElp(const std::string& dataDirectory) {
  // The old state is cleared first, so a failed reload leaves the theory unloaded.
  series_.reset();
  loaded_ = false;
  // The nothrow form turns an allocation failure into a false return instead of an exception.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[elp::kFileSize]);
  if (!buffer) return false;
  CxtFileIO file;
  if (!file.Open(dataDirectory + "Elp2000.dat", OpenRead | ShareRead)) return false;
  const size_t read = file.Read(buffer.get(), elp::kFileSize);
  // A file of any other size is not the expected series: refused like a missing one.
  uint8_t extra = 0;
  // Asking for one more byte confirms the end of file, so a longer file is refused. The extra read
  // happens only after a full-size read.
  const bool exactSize = read == elp::kFileSize && file.Read(&extra, 1) == 0;
  file.Close();
  if (!exactSize) return false;
  series_ = std::move(buffer);
  // The constants must exist before Build, which consumes them through k.
  ComputeConstants();
  const Constants& c = constants_;
  ElpTermConstants k{};
  for (int i = 0; i < 4; ++i) {
    k.delaunay[i][0] = c.delaunay[i][0];
    k.delaunay[i][1] = c.delaunay[i][1];
    for (int p = 0; p < 3; ++p) k.delaunayHigher[i][p] = c.delaunay[i][p + 2];
  }
  k.zeta[0] = c.zeta[0];
  k.zeta[1] = c.zeta[1];
  for (int i = 0; i < 8; ++i) {
    k.planets[i][0] = c.planets[i][0];
    k.planets[i][1] = c.planets[i][1];
  }
  // This is the B1 factor: delnp minus am times delnu.
  k.fit = c.delnp - c.am * c.delnu;
  k.delg = c.delg;
  k.dele = c.dele;
  k.delep = c.delep;
  k.dtasm = c.dtasm;
  k.delnu = c.delnu;
  terms_.Build(series_.get(), k);
  // loaded_ is set only after the term sums are built.
  loaded_ = true;
  return true;
}

bool ElpTheory::EnsureElp(const std::string& dataDirectory) {
  // Until a load succeeds, every call tries again.
  return loaded_ || LoadElp(dataDirectory);
}

void ElpTheory::ComputeConstants() {
  Constants& c = constants_;
  double w2[5], w3[5], earth[5], perihelion[5];
  // Each polynomial is given in degrees, then arcseconds per century to the fourth power: W1, W2,
  // W3, the Earth's mean longitude, and its perihelion.
  Polynomial(218.3166543638889, 1732559343.73604, -5.8883, 0.006604, -0.00003169, c.w1);
  Polynomial(83.3532429861111, 14643420.2632, -38.2776, -0.045047, 0.00021301, w2);
  Polynomial(125.04455504444444, -6967919.3622, 6.3622, 0.007625, -0.00003586, w3);
  Polynomial(100.4664501638889, 129597742.2758, -0.0202, 0.000009, 0.00000015, earth);
  Polynomial(102.93734098055556, 1161.2283, 0.5327, -0.000138, 0, perihelion);
  for (int k = 0; k < 5; ++k) {
    c.delaunay[0][k] = c.w1[k] - earth[k];       // D
    c.delaunay[1][k] = earth[k] - perihelion[k]; // l'
    c.delaunay[2][k] = c.w1[k] - w2[k];          // l
    c.delaunay[3][k] = c.w1[k] - w3[k];          // F
  }
  // Only D's constant term gets pi; the other powers of D are W1 minus the Earth's longitude.
  c.delaunay[0][0] += kPi;

  c.zeta[0] = c.w1[0];
  // Zeta's rate is W1's rate plus a precession rate of 5029.0966" per century.
  c.zeta[1] = c.w1[1] + 5029.0966 / kArcsecondsPerRadian;

  // Mean longitudes of Me, V, T, Ma, J, S, U, N: degrees + arcseconds per century.
  static constexpr double kPlanets[8][2] = {
      {252.25090551666668, 538101628.68898}, {181.97980084722224, 210664136.43355},
      {100.4664501638889, 129597742.2758},   {355.4332746277778, 68905077.59284},
      {34.35148392222222, 10925660.42861},   {50.07747137222223, 4399609.65932},
      {314.0550051138889, 1542481.19393},    {304.3486654861111, 786550.32074}};
  for (int i = 0; i < 8; ++i) {
    c.planets[i][0] = kPlanets[i][0] * kDegree;
    c.planets[i][1] = kPlanets[i][1] / kArcsecondsPerRadian;
  }

  c.am = 0.074801329518;
  const double alpha = 0.002571881335;
  c.dtasm = 2.0 * alpha / (3.0 * c.am);
  // delnu and delnp are divided by W1's rate, making them relative to the mean motion.
  c.delnu = 0.55604 / kArcsecondsPerRadian / c.w1[1];
  c.dele = 0.01789 / kArcsecondsPerRadian;
  c.delg = -0.08066 / kArcsecondsPerRadian;
  c.delnp = -0.06424 / kArcsecondsPerRadian / c.w1[1];
  c.delep = -0.12879 / kArcsecondsPerRadian;
}

void ElpTheory::ComputeArguments(double t) {
  powers[0] = 1.0;
  for (int k = 1; k < 5; ++k) powers[k] = powers[k - 1] * t;
  const Constants& c = constants_;
  for (int i = 0; i < 4; ++i) {
    double full = 0;
    for (int k = 0; k < 5; ++k) full += c.delaunay[i][k] * powers[k];
    // The main problem uses all five powers; the linear parts are kept for arguments().
    arguments_.main[i] = full;
    arguments_.perturbation[i] = c.delaunay[i][0] + c.delaunay[i][1] * t;
  }
  arguments_.zeta = c.zeta[0] + c.zeta[1] * t;
  for (int i = 0; i < 8; ++i) arguments_.planets[i] = c.planets[i][0] + c.planets[i][1] * t;
}

double ElpTheory::SumCoordinate(int coordinate, double t) const {
  // Series 1-3, 4-6, 10-12, 16-18, 22-24, 28-30, 31-33; t times series 7-9, 13-15, 19-21,
  // 25-27; t^2 times series 34-36.
  return terms_.Main(coordinate, arguments_.main) + terms_.Perturbations(coordinate, 0, t) +
         t * terms_.Perturbations(coordinate, 1, t) + t * t * terms_.Perturbations(coordinate, 2, t);
}

void LaskarPQ(double t, double& p, double& q) {
  // In Horner form p and q vanish at t = 0, so the rotation is the identity at J2000.
  p = t * (1.0180391e-5 + t * (4.7020439e-7 + t * (-5.417367e-10 + t * (-2.507948e-12 + t * 4.63486e-15))));
  q = t * (-1.13469002e-4 + t * (1.2372674e-7 + t * (1.265417e-9 + t * (-1.371808e-12 - t * 3.20334e-15))));
}

void LaskarToJ2000(double t, double x1, double x2, double x3, double& x, double& y, double& z) {
  double p, q;
  LaskarPQ(t, p, q);
  const double root = std::sqrt(1.0 - p * p - q * q);
  x = (1.0 - 2.0 * p * p) * x1 + 2.0 * p * q * x2 + 2.0 * p * root * x3;
  y = 2.0 * p * q * x1 + (1.0 - 2.0 * q * q) * x2 - 2.0 * q * root * x3;
  z = -2.0 * p * root * x1 + 2.0 * q * root * x2 + (1.0 - 2.0 * p * p - 2.0 * q * q) * x3;
}

bool ElpTheory::EvaluateElp(bool raw, double t) {
  if (!series_) return false;
  ComputeArguments(t);
  // The angle sums are in arcseconds and the distance sum in kilometres.
  const double longitudeSum = SumCoordinate(0, t);
  const double latitudeSum = SumCoordinate(1, t);
  const double distanceSum = SumCoordinate(2, t);
  Finish(raw, t, longitudeSum, latitudeSum, distanceSum);
  return true;
}

bool ElpTheory::EvaluateElpInSpan(bool raw, double start, double length, const double* t, int count, double* xyz) {
  if (!series_) return false;
  // A block longer than kLongestExpansion is expanded as intervals of it, in one pass.
  ChebyshevFit series[SineSeriesExpansion::kMostIntervals];
  const int parts = IntervalsFor(length, kLongestExpansion);
  const bool expanded = terms_.ExpandSeries(start, length, parts, series);
  // The buffer is reused across calls and kept per thread; it holds three sums per epoch.
  thread_local std::vector<double> sums;
  if (expanded) {
    sums.resize(3 * static_cast<size_t>(count));
    ChebyshevFit::EvaluateMany(series, parts, t, count, sums.data());
  }
  for (int i = 0; i < count; ++i) {
    if (expanded) {
      // Finish still needs powers for W1, so the arguments are computed even when the sums come
      // from the fits.
      ComputeArguments(t[i]);
      const double* s = &sums[3 * static_cast<size_t>(i)];
      Finish(raw, t[i], s[0], s[1], s[2], false);
    } else if (!EvaluateElp(raw, t[i])) {
      return false;
    }
    xyz[3 * i] = x;
    xyz[3 * i + 1] = y;
    xyz[3 * i + 2] = z;
  }
  return true;
}

void ElpTheory::Finish(bool raw, double t, double longitudeSum, double latitudeSum, double distanceSum,
                       bool spherical) {
  const Constants& c = constants_;
  double lambda = longitudeSum / kArcsecondsPerRadian;
  // W1 is added with the powers from ComputeArguments, so arguments must be current for t.
  for (int k = 0; k < 5; ++k) lambda += c.w1[k] * powers[k];
  const double beta = latitudeSum / kArcsecondsPerRadian;
  const double r = distanceSum * kDistanceScale * 1000.0;

  // The series give the longitude on the mean ecliptic of date but from the fixed departure
  // point of J2000; the equinox of date is ahead of it by the general precession in
  // longitude (the Lieske polynomial, which has the theory's rate of 5029.0966" a century).
  ModelSet lieske;
  lieske.precession = 2;
  // Adding pA moves the longitude's origin from the fixed J2000 departure point to the equinox of
  // date.
  const double lambdaOfDate = lambda + EclipticPrecessionAngles(lieske, t).pA;

  if (spherical) {
    // fmod keeps the sign, so a negative result is shifted up: -0.1 becomes 2pi - 0.1.
    longitude = std::fmod(lambdaOfDate, 2.0 * kPi);
    if (longitude < 0) longitude += 2.0 * kPi;
    latitude = beta;
    distance = r;
  }

  if (raw) {
    x = r * std::cos(beta) * std::cos(lambdaOfDate);
    y = r * std::cos(beta) * std::sin(lambdaOfDate);
    z = r * std::sin(beta);
    return;
  }
  // LaskarToJ2000 expects longitudes from the J2000 departure point, so lambda without precession
  // is used here.
  const double x1 = r * std::cos(beta) * std::cos(lambda);
  const double x2 = r * std::cos(beta) * std::sin(lambda);
  const double x3 = r * std::sin(beta);
  LaskarToJ2000(t, x1, x2, x3, x, y, z);
}

bool ElpTheory::EvaluateElpDistance(double t) {
  if (!series_) return false;
  ComputeArguments(t);
  // Only distance is updated; longitude, latitude and the vector keep their earlier values.
  distance = SumCoordinate(2, t) * kDistanceScale * 1000.0;
  return true;
}

}  // namespace orbitane
