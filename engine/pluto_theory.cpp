#include "engine/pluto_theory.h"

#include <cmath>

#include "engine/cosine_sine.h"
#include "engine/pluto_tables.h"
#include "engine/precession.h"
#include "engine/vsop_theory.h"

namespace orbitane {

namespace {

constexpr double kPi = 3.14159265358979323846;

// From the theory's equatorial axes to the J2000 equatorial axes of the planetary theory,
// before the rotation to the ecliptic.
constexpr double kFrameRotation[3][3] = {
    {0.9999999999997697, -4.403598161803072e-7, 1.90919239489472e-7},
    {4.403598104415709e-7, 0.9999999999998059, 1.5029308160630647e-8},
    {-1.9091925272600462e-7, -1.50291400143035e-8, 0.9999999999999634}};

// The tables' cosine and sine coefficients copied once into one array per axis, in term
// order, as the weights of the sums.
struct PlutoCoefficients {
  double cosine[3][kPlutoTerms];
  double sine[3][kPlutoTerms];
};

const PlutoCoefficients& CoefficientsByAxis() {
  static const PlutoCoefficients coefficients = [] {
    PlutoCoefficients c{};
    for (int axis = 0; axis < 3; ++axis) {
      for (int k = 0; k < kPlutoTerms; ++k) {
        c.cosine[axis][k] = kPlutoCosine[k][axis];
        c.sine[axis][k] = kPlutoSine[k][axis];
      }
    }
    return c;
  }();
  return coefficients;
}

}  // namespace

bool EvaluatePluto(bool ecliptic, double T, PlutoState& state) {
  const double jd = 36525.0 * T + 2451545.0;
  const double span = kPlutoTheoryLastJulianDate - kPlutoTheoryFirstJulianDate;
  const double x = 2.0 * (jd - kPlutoTheoryFirstJulianDate) / span - 1.0;
  const double f = span / 2.0 * x;  // days from the middle of the interval

  double q[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double* a = kPlutoSecular[axis];
    q[axis] = a[0] + x * (a[1] + x * (a[2] + x * a[3]));
  }
  // The terms of each degree in x, their three axes summed in one pass.
  const PlutoCoefficients& coefficients = CoefficientsByAxis();
  const int first[4] = {0, kPlutoDegree0Terms, kPlutoDegree0Terms + kPlutoDegree1Terms, kPlutoTerms};
  double sums[3][3];  // [degree][axis]
  for (int degree = 0; degree < 3; ++degree) {
    const int begin = first[degree];
    CosSinWeights weights[3];
    for (int axis = 0; axis < 3; ++axis)
      weights[axis] = {coefficients.cosine[axis] + begin, coefficients.sine[axis] + begin};
    const double* frequencies = kPlutoFrequencies + begin;
    CosSinSums(1, nullptr, &frequencies, &f, static_cast<size_t>(first[degree + 1] - begin), weights, 3,
               sums[degree]);
  }
  for (int axis = 0; axis < 3; ++axis) q[axis] += sums[0][axis] + x * sums[1][axis] + x * x * sums[2][axis];

  if (ecliptic) {
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = kFrameRotation[i][0] * q[0] + kFrameRotation[i][1] * q[1] + kFrameRotation[i][2] * q[2];
    ModelSet simon;
    simon.precession = 4;  // the J2000 obliquity of Simon et al. 1994, 84381.412"
    const double eps = ObliquityJ2000(simon);
    q[0] = r[0];
    q[1] = r[1] * std::cos(eps) + r[2] * std::sin(eps);
    q[2] = -r[1] * std::sin(eps) + r[2] * std::cos(eps);
  }

  const double scale = VsopTheory::kMetresPerAu / 1e10;
  state.x = q[0] * scale;
  state.y = q[1] * scale;
  state.z = q[2] * scale;
  state.distance = std::sqrt(state.x * state.x + state.y * state.y + state.z * state.z);
  state.longitude = std::atan2(state.y, state.x);
  if (state.longitude < 0) state.longitude += 2.0 * kPi;
  state.latitude = std::asin(state.z / state.distance);
  return true;
}

}  // namespace orbitane
