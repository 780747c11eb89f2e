// The Pluto theory from the shared cosine-sine evaluation against the plain term-by-term sum
// of its tables with the C library's cosine and sine, over the theory's whole interval.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/pluto_tables.h"
#include "engine/pluto_theory.h"
#include "engine/vsop_theory.h"
#include "speed_test_support.h"

namespace orbitane {
namespace {

using testing::SameVector;

// The theory's equatorial coordinates (units of 1e-10 au), before any rotation.
Vector3 PlainPluto(double jd) {
  const double span = kPlutoTheoryLastJulianDate - kPlutoTheoryFirstJulianDate;
  const double x = 2.0 * (jd - kPlutoTheoryFirstJulianDate) / span - 1.0;
  const double f = span / 2.0 * x;
  double q[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double* a = kPlutoSecular[axis];
    q[axis] = a[0] + x * (a[1] + x * (a[2] + x * a[3]));
  }
  for (int k = 0; k < kPlutoTerms; ++k) {
    const double power = k < kPlutoDegree0Terms ? 1.0 : k < kPlutoDegree0Terms + kPlutoDegree1Terms ? x : x * x;
    const double angle = kPlutoFrequencies[k] * f;
    for (int axis = 0; axis < 3; ++axis)
      q[axis] += power * (kPlutoCosine[k][axis] * std::cos(angle) + kPlutoSine[k][axis] * std::sin(angle));
  }
  return {q[0], q[1], q[2]};
}

TEST(PlutoFastSums, AgreeWithThePlainSumOfTheTables) {
  const double scale = 1e10 / VsopTheory::kMetresPerAu;  // metres back to the tables' unit
  for (double jd = kPlutoTheoryFirstJulianDate; jd <= kPlutoTheoryLastJulianDate; jd += 1234.567) {
    PlutoState state;
    ASSERT_TRUE(EvaluatePluto(false, (jd - 2451545.0) / 36525.0, state));
    EXPECT_TRUE(SameVector({state.x * scale, state.y * scale, state.z * scale}, PlainPluto(jd))) << jd;
  }
}

}  // namespace
}  // namespace orbitane
