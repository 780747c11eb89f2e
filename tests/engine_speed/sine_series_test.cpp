// The polynomial sine and cosine, and the series sums built on them, against the C library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/cosine_sine.h"
#include "engine/cpu_features.h"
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

// cos and sin of angles[first..first+n) through the weighted sums: the angles are the
// multipliers of x = 1 (exact), and one-hot weights pick each term's cosine and sine.
void CosSinOfBlock(const std::vector<double>& angles, size_t first, size_t n, double* c, double* s) {
  const double one = 1.0;
  const double* k = angles.data() + first;
  for (size_t j = 0; j < n; ++j) {
    std::vector<double> pick(n, 0.0);
    pick[j] = 1.0;
    const CosSinWeights weights[2] = {{pick.data(), nullptr}, {nullptr, pick.data()}};
    double sums[2];
    CosSinSums(1, nullptr, &k, &one, n, weights, 2, sums);
    c[j] = sums[0];
    s[j] = sums[1];
  }
}

// Blocks of every length up to a few vector widths, so that the vector paths and the
// one-by-one remainder all run, over the same ranges and quadrant boundaries as above;
// huge angles and NaN take the library's way.
TEST(CosSinSums, EachCosineAndSineAgreesWithTheLibrary) {
  std::mt19937_64 random(11);
  std::vector<double> x;
  for (double scale : {1e-3, 1.0, 10.0, 1e3, 1e5, 1e7, 1.9e8}) {
    std::uniform_real_distribution<double> angle(-scale, scale);
    for (int i = 0; i < 20000; ++i) x.push_back(angle(random));
  }
  for (int k = -8; k <= 8; ++k)
    for (double d : {-1e-9, 0.0, 1e-9}) x.push_back(k * 0.7853981633974483 + d);
  double c[8], s[8];
  for (size_t first = 0; first < x.size(); first += 8) {
    const size_t n = std::min<size_t>(8, x.size() - first);
    CosSinOfBlock(x, first, n, c, s);
    for (size_t j = 0; j < n; ++j) {
      ASSERT_NEAR(c[j], std::cos(x[first + j]), 3e-16) << x[first + j];
      ASSERT_NEAR(s[j], std::sin(x[first + j]), 3e-16) << x[first + j];
    }
  }
  const std::vector<double> odd = {0.5, 3e8, -1e300, 2.0, -4.0, 1e-300, 7.0, -0.25, 1e9};
  for (size_t n = 1; n <= odd.size(); ++n) {
    double cn[9], sn[9];
    CosSinOfBlock(odd, 0, n, cn, sn);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_NEAR(cn[i], std::cos(odd[i]), 3e-16) << odd[i];
      EXPECT_NEAR(sn[i], std::sin(odd[i]), 3e-16) << odd[i];
    }
  }
  // A NaN angle makes the sums NaN, as in the plain sum.
  const std::vector<double> withNan = {0.5, 1.0, NAN, 2.0, 3.0};
  const double one = 1.0;
  const double* k = withNan.data();
  const std::vector<double> ones(withNan.size(), 1.0);
  const CosSinWeights weights[1] = {{ones.data(), ones.data()}};
  double sum = 0;
  CosSinSums(1, nullptr, &k, &one, withNan.size(), weights, 1, &sum);
  EXPECT_TRUE(std::isnan(sum));
}

// The grouped values in one pass are those of the plain values at the angles with their
// groups' offsets, and the rates' companions those products: to the bit, for every count up
// to a few vector widths, with an angle beyond the fast range among them.
TEST(CosSinValues, GroupedValuesAreThePlainOnesWithTheirGroupsAndRates) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const std::vector<double> offsets = {0.0, 1e-5, -3.2, 0.7, 2e9};
  const std::vector<double> rates = {0.0, 2e-4, -1.5e-3, 3.0, 7e-8};
  const double scale = 0.00175;
  for (size_t n = 1; n <= 13; ++n) {
    std::vector<double> phase(n), frequency(n), angle(n);
    std::vector<int32_t> group(n);
    for (size_t j = 0; j < n; ++j) {
      phase[j] = 10.0 * unit(random);
      frequency[j] = 8000.0 * unit(random);
      // The last group's offset takes an angle beyond the fast range.
      group[j] = static_cast<int32_t>(j * 7 % (n > 8 ? 5 : 4));
    }
    const double x = 0.37;
    for (size_t j = 0; j < n; ++j) angle[j] = phase[j] + offsets[static_cast<size_t>(group[j])];
    std::vector<double> c(n), s(n), gc(n), gs(n), rc(n), rs(n);
    CosSinValues(angle.data(), frequency.data(), x, n, c.data(), s.data());
    CosSinGroupedValues(phase.data(), frequency.data(), x, group.data(), offsets.data(), rates.data(), scale, n,
                        gc.data(), gs.data(), rc.data(), rs.data());
    for (size_t j = 0; j < n; ++j) {
      const double f = rates[static_cast<size_t>(group[j])] * scale;
      EXPECT_EQ(gc[j], c[j]) << n << " " << j;
      EXPECT_EQ(gs[j], s[j]) << n << " " << j;
      EXPECT_EQ(rc[j], f * c[j]) << n << " " << j;
      EXPECT_EQ(rs[j], -f * s[j]) << n << " " << j;
    }
  }
}

// The fused forms' sines one angle at a time (a series of one term of amplitude 1 and
// multiplier 1, so that the angle is x exactly) over the same ranges as the fast sine: the
// degree-15 form within two units in the last place, the short form within 6e-14, a small
// term's within its bound whatever the series' form.
TEST(SineSeries, FusedFormsTakeTheSineWithinTheirBound) {
  std::mt19937_64 random(3);
  std::vector<double> angles;
  for (double scale : {1e-3, 1.0, 10.0, 1e3, 1e5, 1e7, 1.9e8}) {
    std::uniform_real_distribution<double> angle(-scale, scale);
    for (int i = 0; i < 5000; ++i) angles.push_back(angle(random));
  }
  for (int k = -8; k <= 8; ++k)
    for (double d : {-1e-9, 0.0, 1e-9}) angles.push_back(k * 1.5707963267948966 + d);
  const double one = 1.0;
  // Small terms beyond their angle limit take the series' own form.
  for (double x : {4.9e6, -4.99e6, 5.1e6, -6e6}) angles.push_back(x);
  const struct {
    SineKernel kernel;
    bool small;
    double bound;  // the series' own
  } forms[] = {{SineKernel::Fused, false, 4.5e-16},
               {SineKernel::FusedShort, false, 6e-14},
               {SineKernel::Fused, true, 4.5e-16},
               {SineKernel::FusedShort, true, 6e-14}};
  for (const auto& form : forms) {
    for (bool cosine : {false, true}) {
      SineSeries series(1, cosine, false, false, form.kernel);
      if (form.small) series.StartSmallTerms();
      series.Add(1.0, 0.0, &one);
      double worst = 0;
      for (double x : angles) {
        const double error = std::fabs(series.Sum(&x) - (cosine ? std::cos(x) : std::sin(x)));
        const bool shortSine = form.small && std::fabs(x) < SineSeries::kSmallTermAngleLimit;
        ASSERT_LE(error, shortSine ? SineSeries::kSmallTermSineError : form.bound)
            << x << " kernel " << static_cast<int>(form.kernel) << " small " << form.small << " cosine " << cosine;
        worst = std::max(worst, error);
      }
      // A small term's sine is the short polynomial's, not the series' own (the scalar sums
      // keep theirs).
      if (form.small && HasAvx2Fma()) {
        EXPECT_GT(worst, 1e-10) << static_cast<int>(form.kernel) << " " << cosine;
      }
    }
  }
}

// A series of random terms with every argument count, in sine and cosine form, long
// enough for the four-term blocks and with a remainder.
SineSeries RandomSeries(int arguments, bool cosine, std::mt19937_64& random, double multiplierScale,
                        SineKernel kernel = SineKernel::Plain) {
  std::uniform_real_distribution<double> amplitude(-10, 10), phase(0, 6.3), multiplier(-multiplierScale, multiplierScale);
  SineSeries series(arguments, cosine, false, false, kernel);
  for (int n = 0; n < 1003; ++n) {
    double k[5];
    for (double& m : k) m = std::round(multiplier(random));
    // The fused forms round the angle once where the plain sum rounds each product and
    // addition: phases on a grid of 2^-30 make both angles exact (with the arguments below).
    double b = phase(random);
    if (kernel != SineKernel::Plain) b = std::ldexp(std::round(std::ldexp(b, 30)), -30);
    series.Add(amplitude(random), b, k);
  }
  return series;
}

TEST(SineSeries, SumsAgreeWithTheLibrarySumForEveryShape) {
  std::mt19937_64 random(7);
  const double plainX[5] = {123.456, -2.5, 8399.7, 0.31, 17.0};
  // Arguments that are short binary fractions, so that the fused forms' angles are exact.
  const double exactX[5] = {123.5, -2.5, 8399.75, 0.3125, 17.0};
  for (SineKernel kernel : {SineKernel::Plain, SineKernel::Fused, SineKernel::FusedShort}) {
    const double* x = kernel == SineKernel::Plain ? plainX : exactX;
    // The short form: 1003 terms of amplitude up to 10, each within 6e-14.
    const double tolerance = kernel == SineKernel::FusedShort ? 6e-10 : 1e-11;
    for (int arguments = 1; arguments <= SineSeries::kMaxArguments; ++arguments) {
      for (bool cosine : {false, true}) {
        const SineSeries series = RandomSeries(arguments, cosine, random, 50, kernel);
        ASSERT_EQ(series.Size(), 1003u);
        const double plain = series.SumWithLibrarySine(x);
        EXPECT_NEAR(series.Sum(x), plain, tolerance) << arguments << " " << cosine << " " << static_cast<int>(kernel);
        EXPECT_NE(plain, 0.0);
      }
    }
  }
}

// Grouped series: each group's offset joins its terms' angles, whatever the order the terms
// come in (sorted, interleaved, one term a group) and whatever the count left in a block.
TEST(SineSeries, GroupedSumsAddEachGroupsOffset) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> any(-3, 3);
  const double x[1] = {0.73};
  const double offsets[6] = {0.0, 1.25, -2.5, 1e3, 7.75, -0.125};
  for (int order = 0; order < 6; ++order) {
    for (int count : {1, 3, 4, 5, 17, 203}) {
      // The same three orders in the plain and in the short fused form.
      SineSeries series(1, false, false, true, order < 3 ? SineKernel::Plain : SineKernel::FusedShort);
      double plain = 0;
      for (int i = 0; i < count; ++i) {
        const int group = order % 3 == 0 ? i * 6 / count : order % 3 == 1 ? i % 6 : i % 2 == 0 ? 3 : i % 6;
        const double a = any(random), b = any(random), k = any(random) * 100;
        series.Add(a, b, &k, group);
        plain += a * std::sin(b + offsets[group] + k * x[0]);
      }
      EXPECT_NEAR(series.Sum(x, offsets, 1e3), plain, 1e-12 * count) << order << " " << count;
      EXPECT_NEAR(series.SumWithLibrarySine(x, offsets), plain, 1e-12 * count);
    }
  }
}

// Small terms after large ones: each keeps its group's offset, whatever the count of large
// terms before them and of small ones (a part of a block, a block, several), in sine and
// cosine series with one or three arguments, in every form. Ordered series sum them as the
// others, to the bit.
TEST(SineSeries, SmallTermsKeepTheirGroupsAndTheirBound) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> any(-3, 3);
  const double x[3] = {0.73, -1.5, 2.25};
  const double offsets[4] = {0.5, -1.25, 3.0, 1e3};
  for (SineKernel kernel : {SineKernel::Plain, SineKernel::Fused, SineKernel::FusedShort}) {
    for (bool ordered : {false, true}) {
      for (int arguments : {1, 3}) {
        for (bool cosine : {false, true}) {
          for (int large : {0, 1, 4, 7, 21}) {
            for (int small : {1, 3, 8, 45}) {
              SineSeries split(arguments, cosine, ordered, true, kernel);
              SineSeries whole(arguments, cosine, ordered, true, kernel);
              double plain = 0, smallSum = 0;
              for (int i = 0; i < large + small; ++i) {
                if (i == large) split.StartSmallTerms();
                const int group = i < large ? i * 4 / (large + small) : 3 - i % 2 * 2;
                const double a = (i < large ? 1.0 : 1e-6) * any(random), b = any(random);
                double k[3];
                for (double& m : k) m = std::round(any(random) * 30);
                split.Add(a, b, k, group);
                whole.Add(a, b, k, group);
                double angle = b + offsets[group];
                for (int j = 0; j < arguments; ++j) angle += k[j] * x[j];
                plain += a * (cosine ? std::cos(angle) : std::sin(angle));
                if (i >= large) smallSum += std::fabs(a);
              }
              const double sum = split.Sum(x, offsets, 1e3);
              const std::string where = std::to_string(static_cast<int>(kernel)) + " " + std::to_string(ordered) +
                                        " " + std::to_string(arguments) + " " + std::to_string(cosine) + " " +
                                        std::to_string(large) + " " + std::to_string(small);
              EXPECT_NEAR(sum, plain, 1e-12 * (large + 1) + SineSeries::kSmallTermSineError * smallSum) << where;
              if (ordered) {
                EXPECT_EQ(sum, whole.Sum(x, offsets, 1e3)) << where;
              }
              EXPECT_NEAR(split.SumWithLibrarySine(x, offsets), plain, 1e-12 * (large + small)) << where;
            }
          }
        }
      }
    }
  }
}

// An ordered series rounds as a plain loop adding its terms one after the other, whichever
// way the sum is done: a large first term with small ones (the shortcut for a longitude
// whose partial sums stay in one binade), terms exactly halfway between two doubles of that
// binade, partial sums that leave it, and a negative first term. With zero angles each term
// is its amplitude exactly, so the plain loop's result is known to the last bit.
TEST(SineSeries, OrderedSumsRoundAsTheLoopAddingTermByTerm) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> small(-0.05, 0.05);
  const double unit = 0x1p-40;  // spacing of the doubles in [4096, 8192)
  std::vector<std::vector<double>> cases;
  std::vector<double> longitude{6283.07584999140};
  for (int i = 0; i < 501; ++i) longitude.push_back(small(random));
  cases.push_back(longitude);
  std::vector<double> halfway{5000.0 + unit};  // an odd multiple of the unit
  for (int i = 0; i < 40; ++i) halfway.push_back((i % 2 ? 1 : -1) * (1000 + i + 0.5) * unit + (i == 7 ? small(random) : 0));
  cases.push_back(halfway);
  std::vector<double> leaving{4096.0 + 1e-9};
  for (int i = 0; i < 30; ++i) leaving.push_back(-1e-3 + small(random) * 1e-3);
  cases.push_back(leaving);
  std::vector<double> negative{-6283.0};
  for (int i = 0; i < 30; ++i) negative.push_back(small(random));
  cases.push_back(negative);
  for (size_t c = 0; c < cases.size(); ++c) {
    for (size_t count : {size_t(1), size_t(3), size_t(9), cases[c].size()}) {
      SineSeries series(1, true, true);
      double plain = 0;
      const double zero = 0;
      for (size_t i = 0; i < count && i < cases[c].size(); ++i) {
        series.Add(cases[c][i], 0.0, &zero);
        plain += cases[c][i];
      }
      const double t = 0.7;
      EXPECT_EQ(series.Sum(&t), plain) << "case " << c << ", " << count << " terms";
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
  const double t = 0.5;
  for (bool ordered : {false, true}) EXPECT_EQ(SineSeries(1, true, ordered).Sum(&t), 0.0);
}

}  // namespace
}  // namespace orbitane
