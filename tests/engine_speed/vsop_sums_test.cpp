// Every planet of VSOP87B from the fast sums against the plain term-by-term sum of its file
// buffer, at epochs over the whole accepted range.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vsop_theory.h"
#include "speed_test_support.h"

namespace orbitane {
namespace {

using testing::CheckEpochs;
using testing::SameValue;
using testing::SameVector;

// The plain sum: for L, B and R, the sum over powers a of t^a sum A cos(B + C t), term by
// term in file order, with the C library's cosine.
struct PlainVsop {
  double coordinates[3];
  Vector3 rectangular;
};

PlainVsop PlainSum(const std::vector<double>& terms, int planet, double T) {
  const double t = T * 0.1;
  const double* term = terms.data();
  PlainVsop out{};
  for (int coordinate = 0; coordinate < 3; ++coordinate) {
    double value = 0, tPower = 1;
    for (int power = 0; power < kVsopPowers; ++power) {
      double sum = 0;
      const int count = kVsopSeriesTerms[planet][coordinate * kVsopPowers + power];
      for (int i = 0; i < count; ++i, term += 3) sum += term[0] * std::cos(term[1] + term[2] * t);
      value += tPower * sum;
      tPower *= t;
    }
    out.coordinates[coordinate] = value;
  }
  const double L = out.coordinates[0], B = out.coordinates[1], R = out.coordinates[2] * VsopTheory::kMetresPerAu;
  out.coordinates[2] = R;
  out.rectangular = {R * std::cos(B) * std::cos(L), R * std::cos(B) * std::sin(L), R * std::sin(B)};
  return out;
}

TEST(VsopFastSums, EveryPlanetAgreesWithThePlainSumOfItsFile) {
  VsopTheory theory;
  theory.EnsureVsop(testing::DataFolder());
  for (int planet = 0; planet < kVsopPlanetCount; ++planet) {
    SCOPED_TRACE(VsopFileName(planet));
    ASSERT_TRUE(theory.IsAvailable(planet));
    const std::vector<double>& terms = theory.Terms(planet);
    ASSERT_EQ(terms.size(), VsopTermCount(planet) * 3);
    for (double T : CheckEpochs()) {
      SCOPED_TRACE(T);
      const PlainVsop plain = PlainSum(terms, planet, T);
      ASSERT_TRUE(theory.EvaluateVsop(planet, T));
      const VsopRectangular& r = theory.Rectangular(planet);
      ASSERT_TRUE(SameVector({r.x, r.y, r.z}, plain.rectangular));
      const VsopSpherical& s = theory.Spherical(planet);
      // The longitude is not reduced: compared to the size of the number itself.
      EXPECT_TRUE(SameValue(s.longitude, plain.coordinates[0], std::fmax(1.0, std::fabs(plain.coordinates[0]))));
      EXPECT_TRUE(SameValue(s.latitude, plain.coordinates[1], 1.0));
      EXPECT_TRUE(SameValue(s.distance, plain.coordinates[2], plain.coordinates[2]));
      ASSERT_TRUE(theory.EvaluateVsopDistance(planet, T));
      EXPECT_TRUE(SameValue(theory.Spherical(planet).distance, plain.coordinates[2], plain.coordinates[2]));
    }
  }
}

}  // namespace
}  // namespace orbitane
