// The nutation series expanded over the blocks of spans of their fits, against the series
// summed at each epoch: every model with series, blocks across -3000 to +3000 years.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/chebyshev_fit.h"
#include "engine/chebyshev_spans.h"
#include "engine/nutation.h"

namespace orbitane {
namespace {

constexpr double kDaysPerCentury = 36525.0;

double SpanLength(int32_t model) { return ChebyshevShapeOf(kChebyshevNutation + model).days / kDaysPerCentury; }
int SpansPerBlock(int32_t model) { return ChebyshevShapeOf(kChebyshevNutation + model).spansPerBlock; }
// The series are expanded over blocks of spans.
double BlockLength(int32_t model) { return SpanLength(model) * SpansPerBlock(model); }

// Blocks spread over the range, with the block of J2000 and its neighbour (their indices).
std::vector<int64_t> Blocks(int32_t model) {
  std::vector<int64_t> blocks = {0, -1};
  for (int i = 0; i <= 16; ++i)
    blocks.push_back(static_cast<int64_t>(std::floor((-30.0 + 60.0 * i / 16.0 + 0.0137 * i) / BlockLength(model))));
  return blocks;
}

// The fit's nodes (Chebyshev points of the first kind), the ends and the middle.
std::vector<double> NodesAndEnds(double start, double length, int degree) {
  std::vector<double> t = {start, start + length, start + 0.5 * length};
  const int n = degree + 1;
  for (int j = 0; j < n; ++j) t.push_back(start + 0.5 * length * (1.0 + std::cos(M_PI * (2 * j + 1) / (2.0 * n))));
  return t;
}

TEST(NutationExpansion, GivesTheSeriesAtTheNodesAndEndsOfSpansAcrossTheRange) {
  for (int32_t model = 2; model <= 6; ++model) {
    SCOPED_TRACE(model);
    const double length = BlockLength(model);
    for (int64_t block : Blocks(model)) {
      const double start = static_cast<double>(block) * length;
      const std::vector<double> t = NodesAndEnds(start, length, ChebyshevShapeOf(kChebyshevNutation + model).degree);
      std::vector<NutationAngles> expanded(t.size());
      ASSERT_TRUE(NutationSumsExpanded(model, start, length, t.data(), static_cast<int>(t.size()), expanded.data()));
      for (size_t j = 0; j < t.size(); ++j) {
        const NutationAngles direct = NutationSums(model, t[j]);
        // The sums reach 1e-4 rad; the expansions follow them within 1.3e-14 rad (the direct
        // sums' own rounding noise 3000 years away), far below the fit's bound of 1e-12 rad.
        ASSERT_GT(std::fabs(direct.longitude) + std::fabs(direct.obliquity), 1e-6) << "T = " << t[j];
        EXPECT_LE(std::fabs(expanded[j].longitude - direct.longitude), 1e-13) << "T = " << t[j];
        EXPECT_LE(std::fabs(expanded[j].obliquity - direct.obliquity), 1e-13) << "T = " << t[j];
      }
    }
  }
}

TEST(NutationExpansion, FitsFromTheExpansionsStayWithinTheBoundEverywhereInTheSpan) {
  for (int32_t model = 2; model <= 6; ++model) {
    SCOPED_TRACE(model);
    const double length = SpanLength(model);
    const int spans = SpansPerBlock(model);
    const int degree = ChebyshevShapeOf(kChebyshevNutation + model).degree;
    for (int64_t block : Blocks(model)) {
      const auto expanded = [model](double s, double l, const double* t, int n, double* v) {
        std::vector<NutationAngles> a(static_cast<size_t>(n));
        if (!NutationSumsExpanded(model, s, l, t, n, a.data())) return false;
        for (size_t j = 0; j < a.size(); ++j) {
          v[3 * j] = a[j].longitude;
          v[3 * j + 1] = a[j].obliquity;
          v[3 * j + 2] = 0;
        }
        return true;
      };
      std::vector<ChebyshevFit> fits(static_cast<size_t>(spans));
      ASSERT_TRUE(ChebyshevFit::FitSpansAtNodes(block * spans, spans, length, degree, 3, expanded, fits.data()));
      for (const ChebyshevFit& fit : fits) {
        const double start = fit.Start();
        for (int i = 0; i <= 64; ++i) {
          const double T = start + length * (i + 0.29 * (i % 5) / 5.0) / 64.0;
          const NutationAngles direct = NutationSums(model, std::min(T, start + length));
          double v[3];
          fit.Evaluate(std::min(T, start + length), v);
          EXPECT_LE(std::fabs(v[0] - direct.longitude), 1e-12) << "T = " << T;
          EXPECT_LE(std::fabs(v[1] - direct.obliquity), 1e-12) << "T = " << T;
        }
      }
    }
  }
}

TEST(NutationExpansion, DependsOnTheSpanAloneWhateverCameBeforeAndWhicheverThread) {
  const double length = BlockLength(6);
  const std::vector<double> t = NodesAndEnds(7 * length, length, 60);
  const int n = static_cast<int>(t.size());
  std::vector<NutationAngles> first(t.size()), again(t.size()), other(t.size()), elsewhere(t.size());
  ASSERT_TRUE(NutationSumsExpanded(6, 7 * length, length, t.data(), n, first.data()));
  const std::vector<double> u = NodesAndEnds(-20000 * length, length, 60);
  ASSERT_TRUE(NutationSumsExpanded(4, -20000 * length, length, u.data(), n, other.data()));
  ASSERT_TRUE(NutationSumsExpanded(6, 7 * length, length, t.data(), n, again.data()));
  std::thread([&] { EXPECT_TRUE(NutationSumsExpanded(6, 7 * length, length, t.data(), n, elsewhere.data())); }).join();
  for (size_t j = 0; j < t.size(); ++j) {
    EXPECT_EQ(first[j].longitude, again[j].longitude);
    EXPECT_EQ(first[j].obliquity, again[j].obliquity);
    EXPECT_EQ(first[j].longitude, elsewhere[j].longitude);
    EXPECT_EQ(first[j].obliquity, elsewhere[j].obliquity);
  }
  // Only the spans the expansions were made for.
  EXPECT_FALSE(NutationSumsExpanded(6, 0.0, 2 * length, t.data(), n, again.data()));
  EXPECT_FALSE(NutationSumsExpanded(1, 0.0, length, t.data(), n, again.data()));
}

}  // namespace
}  // namespace orbitane
