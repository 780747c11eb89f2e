// The fit itself on functions whose Chebyshev series is known.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/chebyshev_fit.h"

namespace orbitane {
namespace {

TEST(ChebyshevFit, ReproducesPolynomialsOfItsDegreeAndConvergesOnASine) {
  // A cubic is reproduced exactly (to rounding) by any fit of degree 3 or more, at the ends,
  // the middle and between the nodes.
  const auto cubic = [](double t, double* v) {
    v[0] = 2.0 - 3.0 * t + 0.5 * t * t * t;
    v[1] = t * t;
    return true;
  };
  ChebyshevFit fit;
  ASSERT_TRUE(fit.Fit(-1.5, 4.0, 5, 2, cubic));
  for (double t : {-1.5, -1.0, 0.5, 0.123, 2.5}) {
    double got[2], want[2];
    fit.Evaluate(t, got);
    cubic(t, want);
    EXPECT_NEAR(got[0], want[0], 1e-13) << t;
    EXPECT_NEAR(got[1], want[1], 1e-13) << t;
  }
  // A sine over two radians: degree 8 leaves about 2^9 / 9! = 1e-3 of the next term's
  // size, degree 16 below 1e-14.
  const auto sine = [](double t, double* v) {
    v[0] = std::sin(t);
    return true;
  };
  ChebyshevFit low, high;
  ASSERT_TRUE(low.Fit(0.0, 2.0, 4, 1, sine));
  ASSERT_TRUE(high.Fit(0.0, 2.0, 16, 1, sine));
  double worstLow = 0, worstHigh = 0;
  for (int i = 0; i <= 200; ++i) {
    const double t = 2.0 * i / 200.0;
    double a = 0, b = 0;
    low.Evaluate(t, &a);
    high.Evaluate(t, &b);
    worstLow = std::max(worstLow, std::fabs(a - std::sin(t)));
    worstHigh = std::max(worstHigh, std::fabs(b - std::sin(t)));
  }
  EXPECT_GT(worstLow, 1e-6);  // the comparison can see an error
  EXPECT_LT(worstHigh, 1e-15 * 4);
}

TEST(ChebyshevFit, FailsWholeWhenTheFunctionFailsAtANode) {
  int calls = 0;
  ChebyshevFit fit;
  EXPECT_FALSE(fit.Fit(0.0, 1.0, 10, 1, [&](double t, double* v) {
    ++calls;
    v[0] = t;
    return t < 0.5;
  }));
  EXPECT_GT(calls, 0);
  EXPECT_FALSE(fit.Contains(0.2));
  EXPECT_EQ(fit.Degree(), 0);
  // Bad shapes are refused before any call.
  calls = 0;
  const auto any = [&](double, double* v) {
    ++calls;
    v[0] = 0;
    return true;
  };
  EXPECT_FALSE(fit.Fit(0.0, 0.0, 10, 1, any));
  EXPECT_FALSE(fit.Fit(0.0, 1.0, 0, 1, any));
  EXPECT_FALSE(fit.Fit(0.0, 1.0, 10, kChebyshevMaxComponents + 1, any));
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace orbitane
