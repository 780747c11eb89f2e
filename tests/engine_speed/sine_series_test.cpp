// The polynomial sine and cosine, and the series sums built on them, against the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/sine_series.h"

namespace orbitane {
namespace {

TEST(FastSine, AgreesWithTheLibraryOverTheWholeRange) {
  std::mt19937_64 random(42);
  // Small angles, quadrant boundaries and the largest angles the theories reach.
  for (double scale : {1e-3, 1.0, 10.0, 1e3, 1e5, 1e7, 1.9e8}) {
    std::uniform_real_distribution<double> angle(-scale, scale);
    for (int i = 0; i < 20000; ++i) {
      const double x = angle(random);
      ASSERT_NEAR(FastSine(x), std::sin(x), 3e-16) << x;
      ASSERT_NEAR(FastCosine(x), std::cos(x), 3e-16) << x;
    }
  }
  for (int k = -8; k <= 8; ++k) {
    const double x = k * 1.5707963267948966;
    for (double d : {-1e-9, 0.0, 1e-9}) {
      EXPECT_NEAR(FastSine(x + d), std::sin(x + d), 3e-16) << x + d;
      EXPECT_NEAR(FastCosine(x + d), std::cos(x + d), 3e-16) << x + d;
    }
  }
  EXPECT_EQ(FastCosine(0.0), 1.0);
  EXPECT_EQ(FastSine(0.0), 0.0);
}

// A series of random terms with every argument count, in sine and cosine form, long
// enough for the four-term blocks and with a remainder.
SineSeries RandomSeries(int arguments, bool cosine, std::mt19937_64& random, double multiplierScale) {
  std::uniform_real_distribution<double> amplitude(-10, 10), phase(0, 6.3), multiplier(-multiplierScale, multiplierScale);
  SineSeries series(arguments, cosine);
  for (int n = 0; n < 1003; ++n) {
    double k[5];
    for (double& m : k) m = std::round(multiplier(random));
    series.Add(amplitude(random), phase(random), k);
  }
  return series;
}

TEST(SineSeries, SumsAgreeWithTheLibrarySumForEveryShape) {
  std::mt19937_64 random(7);
  const double x[5] = {123.456, -2.5, 8399.7, 0.31, 17.0};
  for (int arguments = 1; arguments <= SineSeries::kMaxArguments; ++arguments) {
    for (bool cosine : {false, true}) {
      const SineSeries series = RandomSeries(arguments, cosine, random, 50);
      ASSERT_EQ(series.Size(), 1003u);
      const double plain = series.SumWithLibrarySine(x);
      EXPECT_NEAR(series.Sum(x), plain, 1e-11) << arguments << " " << cosine;
      EXPECT_NE(plain, 0.0);
    }
  }
}

TEST(SineSeries, AnglesBeyondTheFastRangeUseTheLibrary) {
  std::mt19937_64 random(9);
  const SineSeries series = RandomSeries(1, false, random, 1e6);
  const double farT = 1e3;  // angles up to 1e9 radians
  EXPECT_EQ(series.Sum(&farT), series.SumWithLibrarySine(&farT));
  const double nan = std::nan("");
  EXPECT_TRUE(std::isnan(series.Sum(&nan)));
}

TEST(SineSeries, AnEmptySeriesSumsToZero) {
  const SineSeries series(1, true);
  const double t = 0.5;
  EXPECT_EQ(series.Sum(&t), 0.0);
}

}  // namespace
}  // namespace orbitane
