// The planetary theory's epochs of a span evaluated together (its series expanded over the
// span) against its evaluations one by one, and against the series summed in extended
// precision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/chebyshev_spans.h"
#include "engine/vsop_theory.h"

namespace orbitane {
namespace {

constexpr double kDaysPerCentury = 36525.0;

std::string DataFolder() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

// The Chebyshev points of the planet's fits over the span, and its two ends.
std::vector<double> SpanEpochs(double start, double length, int degree) {
  std::vector<double> t;
  const int n = degree + 1;
  for (int i = 0; i < n; ++i) t.push_back(start + length * (0.5 - 0.5 * std::cos(M_PI * (i + 0.5) / n)));
  t.push_back(start);
  t.push_back(start + length);
  return t;
}

// The planet's span holding `from`.
double SpanStart(int planet, double from) {
  const double length = ChebyshevShapeOf(planet).days / kDaysPerCentury;
  return std::floor(from / length) * length;
}

double RelativeDifference(const double* xyz, double x, double y, double z) {
  const double dx = xyz[0] - x, dy = xyz[1] - y, dz = xyz[2] - z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) / std::sqrt(x * x + y * y + z * z);
}

// The longitude is summed unreduced and L1 holds the mean motion (26,088 rad a millennium for
// Mercury): the direct sums, which add L1's terms one by one to it, round to within a few
// units of 1e-11 rad a millennium, 1e-10 rad for Mercury 3000 years from J2000. The
// expansions sum in another order and the two differ by that noise, the bound per century
// of the dense interpolation tests.
TEST(VsopTheorySpan, GivesTheVectorsOfTheEpochsOneByOneForEveryPlanet) {
  VsopTheory together, alone;
  ASSERT_TRUE(together.EnsureVsop(DataFolder()));
  ASSERT_TRUE(alone.EnsureVsop(DataFolder()));
  for (int planet = 0; planet < kVsopPlanetCount; ++planet) {
    SCOPED_TRACE(planet);
    ASSERT_TRUE(together.IsAvailable(planet));
    const ChebyshevShape shape = ChebyshevShapeOf(planet);
    const double length = shape.days / kDaysPerCentury;
    const double noisePerCentury = planet == kVsopMercury ? 1.5e-11 : 4e-12;
    for (double from : {-30.0, -21.3, -12.5, -4.0, -1.0, -0.02, 0.0, 0.37, 0.9, 3.0, 11.0, 22.0, 29.9}) {
      const double start = SpanStart(planet, from);
      const std::vector<double> t = SpanEpochs(start, length, shape.degree);
      std::vector<double> xyz(3 * t.size());
      ASSERT_TRUE(together.EvaluateVsopInSpan(planet, start, length, t.data(), static_cast<int>(t.size()), xyz.data()));
      for (size_t i = 0; i < t.size(); ++i) {
        ASSERT_TRUE(alone.EvaluateVsop(planet, t[i]));
        const VsopRectangular& v = alone.Rectangular(planet);
        EXPECT_LT(RelativeDifference(&xyz[3 * i], v.x, v.y, v.z), 2e-13 + noisePerCentury * std::fabs(t[i]))
            << "T " << t[i];
      }
    }
  }
}

// Each term in extended precision, the time in millennia rounded as the theory rounds it.
void ExtendedSum(const VsopTheory& theory, int planet, double T, long double xyz[3]) {
  const std::vector<double>& terms = theory.Terms(planet);
  const long double t = T * 0.1;
  long double value[kVsopCoordinates] = {};
  size_t k = 0;
  for (int c = 0; c < kVsopCoordinates; ++c) {
    long double tPower = 1;
    for (int power = 0; power < kVsopPowers; ++power, tPower *= t) {
      long double sum = 0;
      for (int j = 0; j < kVsopSeriesTerms[static_cast<size_t>(planet)][static_cast<size_t>(c * kVsopPowers + power)];
           ++j, ++k)
        sum += terms[3 * k] * std::cos(static_cast<long double>(terms[3 * k + 1]) + terms[3 * k + 2] * t);
      value[c] += tPower * sum;
    }
  }
  const long double r = value[2] * VsopTheory::kMetresPerAu;
  xyz[0] = r * std::cos(value[1]) * std::cos(value[0]);
  xyz[1] = r * std::cos(value[1]) * std::sin(value[0]);
  xyz[2] = r * std::sin(value[1]);
}

// Against the series summed in extended precision the expansions are closer than the direct
// sums, by about ten times: within 1e-13 + 1e-12 |T| (T in centuries) of the distance, about
// a unit in the last place of Mercury's unreduced longitude 3000 years from J2000 (1.5e-11
// rad), where the direct sums are 1.5e-10 off.
TEST(VsopTheorySpan, FollowsTheSeriesSummedInExtendedPrecision) {
  VsopTheory together;
  ASSERT_TRUE(together.EnsureVsop(DataFolder()));
  for (int planet = 0; planet < kVsopPlanetCount; ++planet) {
    SCOPED_TRACE(planet);
    const ChebyshevShape shape = ChebyshevShapeOf(planet);
    const double length = shape.days / kDaysPerCentury;
    for (double from : {-30.0, -0.4, 0.2, 29.9}) {
      const double start = SpanStart(planet, from);
      // Every third node and both ends.
      std::vector<double> t;
      const std::vector<double> all = SpanEpochs(start, length, shape.degree);
      for (size_t i = 0; i < all.size(); ++i)
        if (i % 3 == 0 || i + 2 >= all.size()) t.push_back(all[i]);
      std::vector<double> xyz(3 * t.size());
      ASSERT_TRUE(together.EvaluateVsopInSpan(planet, start, length, t.data(), static_cast<int>(t.size()), xyz.data()));
      for (size_t i = 0; i < t.size(); ++i) {
        long double exact[3];
        ExtendedSum(together, planet, t[i], exact);
        const double x = static_cast<double>(exact[0]), y = static_cast<double>(exact[1]),
                     z = static_cast<double>(exact[2]);
        EXPECT_LT(RelativeDifference(&xyz[3 * i], x, y, z), 1e-13 + 1e-12 * std::fabs(t[i])) << "T " << t[i];
      }
    }
  }
}

// A span too short or too long for the expansions changes nothing but the way: the vectors
// of any length of span are those of the epochs one by one.
TEST(VsopTheorySpan, GivesTheSameVectorsForSpansOfAnyLength) {
  VsopTheory together, alone;
  ASSERT_TRUE(together.EnsureVsop(DataFolder()));
  ASSERT_TRUE(alone.EnsureVsop(DataFolder()));
  for (double days : {0.5, 16.0, 400.0, 1e6}) {
    SCOPED_TRACE(days);
    const double length = days / kDaysPerCentury;
    const std::vector<double> t = SpanEpochs(0.1, length, 10);
    std::vector<double> xyz(3 * t.size());
    ASSERT_TRUE(together.EvaluateVsopInSpan(kVsopEarth, 0.1, length, t.data(), static_cast<int>(t.size()), xyz.data()));
    for (size_t i = 0; i < t.size(); ++i) {
      ASSERT_TRUE(alone.EvaluateVsop(kVsopEarth, t[i]));
      const VsopRectangular& v = alone.Rectangular(kVsopEarth);
      EXPECT_LT(RelativeDifference(&xyz[3 * i], v.x, v.y, v.z), 2e-13 + 4e-12 * std::fabs(t[i])) << "T " << t[i];
    }
  }
}

TEST(VsopTheorySpan, RefusesAPlanetThatIsNotLoaded) {
  VsopTheory empty;
  ASSERT_TRUE(empty.LoadVsop("/nonexistent-folder/"));
  double t = 0.0, xyz[3];
  EXPECT_FALSE(empty.EvaluateVsopInSpan(kVsopEarth, 0.0, 0.001, &t, 1, xyz));
  VsopTheory loaded;
  ASSERT_TRUE(loaded.EnsureVsop(DataFolder()));
  EXPECT_FALSE(loaded.EvaluateVsopInSpan(-1, 0.0, 0.001, &t, 1, xyz));
  EXPECT_FALSE(loaded.EvaluateVsopInSpan(kVsopPlanetCount, 0.0, 0.001, &t, 1, xyz));
}

}  // namespace
}  // namespace orbitane
