// Series expanded over a span from Bessel functions, against the Bessel functions of the
// C++ library and against the series summed at each epoch.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/chebyshev_fit.h"
#include "engine/elp_mpp02_theory.h"
#include "engine/elp_theory.h"
#include "engine/sine_expansion.h"

namespace orbitane {
namespace {

// Reference values from an evaluation in 40 digits (the C++ library's own cyl_bessel_j is
// off by 2e-15 at x = 40 and 1e-14 at x = 150).
TEST(BesselJ, AgreesWithValuesInFortyDigitsFromTinyToLargeArguments) {
  struct Case {
    double x;
    int n;
    double j;
  };
  const Case cases[] = {
      {1e-9, 0, 9.9999999999999999975e-1},
      {1e-9, 1, 4.9999999999999999994e-10},
      {1e-9, 2, 1.2499999999999999999e-19},
      {1e-9, 5, 2.6041666666666666666e-49},
      {1e-9, 11, 1.2232474797578964245e-110},
      {1e-9, 30, 0.0},
      {1e-9, 60, 0.0},
      {0.003, 0, 9.9999775000126562468e-1},
      {0.003, 1, 1.4999983125006328124e-3},
      {0.003, 2, 1.1249991562502373047e-6},
      {0.003, 5, 6.3281226269535063825e-17},
      {0.003, 11, 2.1669458066643410087e-39},
      {0.003, 30, 7.2289906865183619609e-118},
      {0.003, 60, 4.4187626855493931443e-252},
      {0.5, 0, 9.3846980724081290423e-1},
      {0.5, 1, 2.4226845767487388638e-1},
      {0.5, 2, 3.0604023458682641307e-2},
      {0.5, 5, 8.053627241357474086e-6},
      {0.5, 11, 5.9418539622324614067e-15},
      {0.5, 30, 3.2633568289139784981e-51},
      {0.5, 60, 9.0319327113893072797e-119},
      {3.7, 0, -3.9923020337119110577e-1},
      {3.7, 1, 5.3833987745461864015e-2},
      {3.7, 2, 4.2832965620657589713e-1},
      {3.7, 5, 9.9485417008333891718e-2},
      {3.7, 11, 1.6310671877450135303e-5},
      {3.7, 30, 3.495112685201515717e-25},
      {3.7, 60, 1.2182910342461465153e-66},
      {12.25, 0, 1.0093061051051510067e-1},
      {12.25, 1, -2.0035719875585499474e-1},
      {12.25, 2, -1.3364198989922612022e-1},
      {12.25, 5, -1.9313404217825291982e-2},
      {12.25, 11, 2.819671141412660096e-1},
      {12.25, 30, 4.5028560321823665657e-10},
      {12.25, 60, 1.0908194812390455636e-35},
      {40, 0, 7.3668905842372895535e-3},
      {40, 1, 1.2603831803758499921e-1},
      {40, 2, -1.0649746823580395933e-3},
      {40, 5, 1.2257346597711778699e-1},
      {40, 11, -1.3808424246522021827e-2},
      {40, 30, -1.0408594976564972693e-1},
      {40, 60, 1.30926713829819886e-7},
      {150, 0, -7.7409037539429124695e-4},
      {150, 1, -6.5145163657727360305e-2},
      {150, 2, -9.4511806708740223781e-5},
      {150, 5, -6.4998631740725846593e-2},
      {150, 11, 6.0295851682693915314e-2},
      {150, 30, -9.4074649928818192567e-3},
      {150, 60, -2.7145903685787337656e-2},
  };
  std::vector<double> j(61);
  for (const Case& c : cases) {
    BesselJ(c.x, 60, j.data());
    EXPECT_NEAR(j[static_cast<size_t>(c.n)], c.j, 1e-16 * (2.0 + c.x / 10.0)) << "x " << c.x << " n " << c.n;
  }
  BesselJ(0.0, 60, j.data());
  EXPECT_EQ(j[0], 1.0);
  EXPECT_EQ(j[1], 0.0);
}

struct Synthetic {
  SineSeries series;
  std::vector<double> a, b, c;
};

// Terms of all speeds (up to 30 rad over half the span, both signs), amplitudes over six
// orders of magnitude.
Synthetic MakeSeries(bool cosine, unsigned seed) {
  Synthetic s{SineSeries(1, cosine), {}, {}, {}};
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 301; ++i) {
    const double amplitude = std::pow(10.0, -6.0 * unit(random)) * (unit(random) < 0.5 ? -1 : 1);
    const double phase = 20.0 * unit(random) - 10.0;
    const double frequency = (i % 3 == 0 ? 0.05 : 300.0) * (2.0 * unit(random) - 1.0);
    s.series.Add(amplitude, phase, &frequency);
    s.a.push_back(amplitude);
    s.b.push_back(phase);
    s.c.push_back(frequency);
  }
  return s;
}

TEST(SineSeriesExpansion, FollowsTheSeriesThroughTheSpanForSinesAndCosines) {
  for (bool cosine : {false, true}) {
    const Synthetic s = MakeSeries(cosine, cosine ? 7u : 3u);
    double sumOfAmplitudes = 0;
    for (double a : s.a) sumOfAmplitudes += std::fabs(a);
    SineSeriesExpansion e;
    const double half = 0.1;
    ASSERT_TRUE(e.Prepare(s.series, half, 1e-17));
    EXPECT_TRUE(e.IsPreparedFor(half));
    EXPECT_FALSE(e.IsPreparedFor(0.2));
    for (double centre : {-25.0, 0.0, 0.375, 31.5}) {
      std::vector<double> coefficients(static_cast<size_t>(e.Coefficients()));
      e.Expand(centre, coefficients.data());
      ChebyshevFit fit;
      ASSERT_TRUE(fit.Assign(centre - half, 2 * half, 1, &coefficients));
      for (int i = 0; i <= 40; ++i) {
        const double t = centre - half + 2 * half * i / 40.0;
        // The phase at the centre rounded as the expansion and the direct sums round it; the
        // rest exact.
        long double exact = 0;
        for (size_t j = 0; j < s.a.size(); ++j) {
          const double atCentre = s.b[j] + s.c[j] * centre;
          const long double offset = static_cast<long double>(t) - centre;
          const long double angle = atCentre + static_cast<long double>(s.c[j]) * offset;
          exact += s.a[j] * (cosine ? std::cos(angle) : std::sin(angle));
        }
        double value;
        fit.Evaluate(t, &value);
        // Clenshaw's rounding over degrees up to 100 with coefficients near 1.
        EXPECT_NEAR(value, static_cast<double>(exact), 1e-13 * sumOfAmplitudes)
            << (cosine ? "cos" : "sin") << " t " << t;
      }
    }
  }
}

// Groups whose parts of the angles are q t^2 (the lunar arguments' largest, 6e-4 rad a
// century squared, times multipliers up to 4), over spans of 32 days as far as 3000 years
// from J2000. The change of the parts over the span is taken to the first order: the rate
// (up to 7e-5 rad over half the span there) and the bend (1e-10 rad, the only change at
// J2000); what is left is half the square of the change times the amplitudes.
TEST(SineSeriesExpansion, FollowsTheSlowPartsOfGroupedAngles) {
  for (bool cosine : {false, true}) {
    SineSeries series(1, cosine, false, true);
    std::vector<double> a, b, c, q;
    std::vector<int32_t> group;
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int groups = 7;
    for (int g = 0; g < groups; ++g) q.push_back(2.4e-3 * (2.0 * unit(random) - 1.0));
    for (int g = 0; g < groups; ++g)
      for (int i = 0; i < 9; ++i) {
        a.push_back(unit(random) - 0.5);
        b.push_back(6.0 * unit(random));
        c.push_back(40000.0 * (2.0 * unit(random) - 1.0));
        group.push_back(g);
        series.Add(a.back(), b.back(), &c.back(), g);
      }
    double sumOfAmplitudes = 0;
    for (double x : a) sumOfAmplitudes += std::fabs(x);
    SineSeriesExpansion e;
    const double half = 16.0 / 36525.0;
    ASSERT_TRUE(e.Prepare(series, half, 1e-18));
    for (double centre : {-30.0, 0.0, 0.5, 29.0}) {
      std::vector<double> offsets, rates, curvatures;
      for (double qg : q) {
        offsets.push_back(qg * centre * centre);
        rates.push_back(2.0 * qg * centre);
        curvatures.push_back(qg);
      }
      std::vector<double> coefficients(static_cast<size_t>(e.Coefficients()));
      e.Expand(centre, coefficients.data(), offsets.data(), rates.data(), curvatures.data());
      ChebyshevFit fit;
      ASSERT_TRUE(fit.Assign(centre - half, 2 * half, 1, &coefficients));
      const double change = 2.4e-3 * (2.0 * std::fabs(centre) * half + half * half);
      const double bound = 1e-13 * sumOfAmplitudes + 0.6 * change * change * sumOfAmplitudes;
      for (int i = 0; i <= 20; ++i) {
        const long double d = half * (i / 10.0L - 1.0L);
        long double exact = 0;
        for (size_t j = 0; j < a.size(); ++j) {
          const double qg = q[static_cast<size_t>(group[j])];
          const double atCentre = (b[j] + qg * centre * centre) + c[j] * centre;
          const long double angle = atCentre + (c[j] + 2.0L * qg * centre) * d + qg * d * d;
          exact += a[j] * (cosine ? std::cos(angle) : std::sin(angle));
        }
        double value;
        fit.Evaluate(static_cast<double>(centre + d), &value);
        EXPECT_NEAR(value, static_cast<double>(exact), bound) << (cosine ? "cos" : "sin") << " centre " << centre;
      }
    }
  }
}

TEST(SineSeriesExpansion, RefusesWhatItCannotExpand) {
  SineSeriesExpansion e;
  SineSeries twoArguments(2, false);
  const double k[2] = {1.0, 2.0};
  twoArguments.Add(1.0, 0.0, k);
  EXPECT_FALSE(e.Prepare(twoArguments, 1.0, 1e-15));
  // A term turning by 1000 rad over half the span needs degrees beyond the largest kept.
  SineSeries fast(1, false);
  const double c = 1000.0;
  fast.Add(1.0, 0.0, &c);
  EXPECT_FALSE(e.Prepare(fast, 1.0, 1e-15));
  EXPECT_FALSE(e.IsPreparedFor(1.0));
  EXPECT_FALSE(e.Prepare(fast, 0.0, 1e-15));
}

// The groups' parts q t^2 at the centres of two intervals, with their rates and curvatures,
// as Expand takes them for a series of one form: plain (0), grouped with its rates (1), and
// with its bends too (2); null where the form has none.
class GroupParts {
 public:
  GroupParts(const std::vector<double>& q, const double (&centres)[2], int form) {
    for (int i = 0; i < 2; ++i) {
      for (double qg : q) {
        offsets_[i].push_back(qg * centres[i] * centres[i]);
        rates_[i].push_back(2.0 * qg * centres[i]);
        curvatures_[i].push_back(qg);
      }
      offset[i] = form > 0 ? offsets_[i].data() : nullptr;
      rate[i] = form > 0 ? rates_[i].data() : nullptr;
      curvature[i] = form == 2 ? curvatures_[i].data() : nullptr;
    }
  }
  GroupParts(const GroupParts&) = delete;
  GroupParts& operator=(const GroupParts&) = delete;

  const double* offset[2] = {};
  const double* rate[2] = {};
  const double* curvature[2] = {};

 private:
  std::vector<double> offsets_[2], rates_[2], curvatures_[2];
};

// Two consecutive intervals expanded in one pass give each interval's own expansion: plain
// series, grouped ones with their rates, and with their bends too (one pass an interval),
// and the epochs of both evaluated across the two fits.
TEST(SineSeriesExpansion, ExpandsTwoIntervalsAtOnceAsEachAlone) {
  for (bool cosine : {false, true}) {
    SineSeries plain(1, cosine);
    SineSeries grouped(1, cosine, false, true);
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int groups = 5;
    std::vector<double> q;
    for (int g = 0; g < groups; ++g) q.push_back(2.4e-3 * (2.0 * unit(random) - 1.0));
    double sumOfAmplitudes = 0;
    for (int i = 0; i < 60; ++i) {
      const double a = unit(random) - 0.5, b = 6.0 * unit(random), c = 8000.0 * (2.0 * unit(random) - 1.0);
      plain.Add(a, b, &c);
      grouped.Add(a, b, &c, i % groups);
      sumOfAmplitudes += std::fabs(a);
    }
    const double half = 64.0 / 36525.0;
    for (int form = 0; form < 3; ++form) {
      const bool isGrouped = form > 0;
      SineSeriesExpansion e;
      ASSERT_TRUE(e.Prepare(isGrouped ? grouped : plain, half, 1e-18));
      const double centres[2] = {0.37, 0.37 + 2.0 * half};
      const GroupParts parts(q, centres, form);
      const size_t size = static_cast<size_t>(e.Coefficients());
      std::vector<double> together[2] = {std::vector<double>(size), std::vector<double>(size)};
      double* out[2] = {together[0].data(), together[1].data()};
      e.Expand(2, centres, out, parts.offset, parts.rate, parts.curvature);
      ChebyshevFit fits[2];
      for (int i = 0; i < 2; ++i) {
        std::vector<double> alone(size);
        e.Expand(centres[i], alone.data(), parts.offset[i], parts.rate[i], parts.curvature[i]);
        for (size_t k = 0; k < size; ++k)
          EXPECT_NEAR(together[i][k], alone[k], 1e-15 * sumOfAmplitudes) << "form " << form << " interval " << i;
        ASSERT_TRUE(fits[i].Assign(centres[i] - half, 2.0 * half, 1, &alone));
      }
      // The epochs of both intervals, in order and not, each by its own fit.
      const double t[5] = {centres[0] - half, centres[0] + 0.3 * half, centres[1] + 0.9 * half, centres[1] - half,
                           centres[0] - 0.2 * half};
      double values[5];
      ChebyshevFit::EvaluateMany(fits, 2, t, 5, values);
      for (int j = 0; j < 5; ++j) {
        double expected;
        fits[t[j] < centres[1] - half ? 0 : 1].Evaluate(t[j], &expected);
        EXPECT_NEAR(values[j], expected, 1e-14 * sumOfAmplitudes) << "epoch " << j;
      }
    }
  }
}

// A series given in two parts (a theory splits its terms for its own sums) expands as the
// whole does, its groups' parts taken by the terms of both; a second part of another kind
// is refused.
TEST(SineSeriesExpansion, ExpandsASeriesInTwoPartsAsTheWhole) {
  for (bool cosine : {false, true}) {
    SineSeries whole(1, cosine, false, true), first(1, cosine, false, true), second(1, cosine, false, true);
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int groups = 6;
    std::vector<double> q;
    for (int g = 0; g < groups; ++g) q.push_back(2.4e-3 * (2.0 * unit(random) - 1.0));
    double sumOfAmplitudes = 0;
    for (int g = 0; g < groups; ++g)
      for (int i = 0; i < 7; ++i) {
        const double a = unit(random) - 0.5, b = 6.0 * unit(random), c = 8000.0 * (2.0 * unit(random) - 1.0);
        whole.Add(a, b, &c, g);
        (i < 4 ? first : second).Add(a, b, &c, g);
        sumOfAmplitudes += std::fabs(a);
      }
    const double half = 16.0 / 36525.0;
    SineSeriesExpansion alone, split;
    ASSERT_TRUE(alone.Prepare(whole, half, 1e-18));
    ASSERT_TRUE(split.Prepare(first, half, 1e-18, 0.0, &second));
    ASSERT_EQ(split.Terms(), alone.Terms());
    ASSERT_EQ(split.Coefficients(), alone.Coefficients());
    const double centres[2] = {-12.5, 0.37};
    for (int form = 1; form < 3; ++form) {
      const GroupParts parts(q, centres, form);
      for (int i = 0; i < 2; ++i) {
        std::vector<double> expected(static_cast<size_t>(alone.Coefficients())), got(expected.size());
        alone.Expand(centres[i], expected.data(), parts.offset[i], parts.rate[i], parts.curvature[i]);
        split.Expand(centres[i], got.data(), parts.offset[i], parts.rate[i], parts.curvature[i]);
        for (size_t k = 0; k < got.size(); ++k)
          EXPECT_NEAR(got[k], expected[k], 1e-15 * sumOfAmplitudes) << "form " << form << " centre " << centres[i];
      }
    }
    SineSeries ungrouped(1, cosine), otherFunction(1, !cosine, false, true);
    const double c = 1.0;
    ungrouped.Add(0.5, 0.0, &c);
    otherFunction.Add(0.5, 0.0, &c, 0);
    EXPECT_FALSE(split.Prepare(first, half, 1e-18, 0.0, &ungrouped));
    EXPECT_FALSE(split.Prepare(first, half, 1e-18, 0.0, &otherFunction));
    EXPECT_FALSE(split.IsPreparedFor(half));
  }
}

// Terms small enough are kept in single precision: the expansion then stays within their
// rounding tolerance (each term's) of the one in double precision, for plain series and
// grouped ones, two intervals at once; the large terms keep their double precision.
TEST(SineSeriesExpansion, KeepsSmallTermsInSinglePrecisionWithinTheirTolerance) {
  for (bool cosine : {false, true}) {
    SineSeries plain(1, cosine);
    SineSeries grouped(1, cosine, false, true);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int groups = 5, large = 40, small = 3000;
    std::vector<double> q;
    for (int g = 0; g < groups; ++g) q.push_back(2.4e-3 * (2.0 * unit(random) - 1.0));
    double sumOfAmplitudes = 0;
    for (int i = 0; i < large + small; ++i) {
      // The large terms first, then amplitudes from 1e-13 to 1e-9.
      const double size = i < large ? 0.1 + unit(random) : std::pow(10.0, -13.0 + 4.0 * unit(random));
      const double a = unit(random) < 0.5 ? -size : size;
      const double b = 6.0 * unit(random), c = 8000.0 * (2.0 * unit(random) - 1.0);
      plain.Add(a, b, &c);
      grouped.Add(a, b, &c, i % groups);
      sumOfAmplitudes += std::fabs(a);
    }
    const double half = 64.0 / 36525.0, tolerance = 1e-18, rounding = 1e-16;
    for (int form = 0; form < 3; ++form) {
      const bool isGrouped = form > 0;
      SineSeriesExpansion exact, rounded;
      ASSERT_TRUE(exact.Prepare(isGrouped ? grouped : plain, half, tolerance));
      ASSERT_TRUE(rounded.Prepare(isGrouped ? grouped : plain, half, tolerance, rounding));
      EXPECT_EQ(exact.RoundedTerms(), 0u);
      EXPECT_EQ(rounded.Terms(), exact.Terms());
      EXPECT_GT(rounded.RoundedTerms(), static_cast<size_t>(small / 2));
      EXPECT_LE(rounded.RoundedTerms(), static_cast<size_t>(small));
      ASSERT_EQ(rounded.Degree(), exact.Degree());
      const double centres[2] = {-12.3, -12.3 + 2.0 * half};
      const GroupParts parts(q, centres, form);
      const size_t size = static_cast<size_t>(exact.Coefficients());
      std::vector<double> a[2] = {std::vector<double>(size), std::vector<double>(size)};
      std::vector<double> b[2] = {std::vector<double>(size), std::vector<double>(size)};
      double* outA[2] = {a[0].data(), a[1].data()};
      double* outB[2] = {b[0].data(), b[1].data()};
      exact.Expand(2, centres, outA, parts.offset, parts.rate, parts.curvature);
      rounded.Expand(2, centres, outB, parts.offset, parts.rate, parts.curvature);
      // The companions add at most the rates' change over the interval (4e-7 here) to each
      // term's rounding; the sums of the terms in another order round apart by a few units
      // of the large terms' last place.
      const double bound = static_cast<double>(rounded.RoundedTerms()) * rounding * (1.0 + 1e-6) +
                           1e-15 * sumOfAmplitudes;
      for (int i = 0; i < 2; ++i) {
        ChebyshevFit fitA, fitB;
        ASSERT_TRUE(fitA.Assign(centres[i] - half, 2.0 * half, 1, &a[i]));
        ASSERT_TRUE(fitB.Assign(centres[i] - half, 2.0 * half, 1, &b[i]));
        for (int j = 0; j <= 40; ++j) {
          const double t = centres[i] + half * (j / 20.0 - 1.0);
          double valueA, valueB;
          fitA.Evaluate(t, &valueA);
          fitB.Evaluate(t, &valueB);
          EXPECT_NEAR(valueB, valueA, bound) << "form " << form << " interval " << i << " epoch " << j;
        }
      }
    }
  }
}

// The Chebyshev points of a span and its two ends.
std::vector<double> SpanEpochs(double start, double length) {
  std::vector<double> t;
  for (int i = 0; i <= 48; ++i) t.push_back(start + length * (0.5 - 0.5 * std::cos(M_PI * (i + 0.5) / 49.0)));
  t.push_back(start);
  t.push_back(start + length);
  return t;
}

void ExpectSameVector(const double* xyz, double x, double y, double z, double T, double floor = 1e-14) {
  const double dx = xyz[0] - x, dy = xyz[1] - y, dz = xyz[2] - z;
  const double difference = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double distance = std::sqrt(x * x + y * y + z * z);
  // The longitude is summed unreduced: the mean longitude grows by 8400 rad a century, and
  // one unit in its last place (4.5e-13 rad a quarter century from J2000) is as far as two
  // sums of the same terms in another order may round apart.
  EXPECT_LT(difference / distance, floor + 2e-12 * std::fabs(T)) << "T " << T;
}

// Over 128 days the series reach degree 180 and their sums round apart by up to 2.2e-14
// (ELP/MPP02 near J2000), where a span's stay within 1e-14. A block of 256 days is two such
// expansions, made in one pass.
double FloorFor(double length) { return length > 100.0 / 36525.0 ? 3e-14 : 1e-14; }

// The lunar theory's epochs of a span evaluated together match its evaluations one by one.
TEST(ElpTheorySpan, GivesTheVectorsOfTheEpochsOneByOne) {
  ElpTheory together, alone;
  const std::string data = std::string(ORBITANE_BIN_DIR) + "data/";
  ASSERT_TRUE(together.EnsureElp(data));
  ASSERT_TRUE(alone.EnsureElp(data));
  // A span, four spans expanded at once, and a block of eight (engine/chebyshev_spans.h).
  for (double length : {32.0 / 36525.0, 128.0 / 36525.0, 256.0 / 36525.0}) {
    for (bool raw : {false, true}) {
      for (double start : {-30.0, -2.0, 0.0, 0.1234, 29.9}) {
        const std::vector<double> t = SpanEpochs(start, length);
        std::vector<double> xyz(3 * t.size());
        ASSERT_TRUE(together.EvaluateElpInSpan(raw, start, length, t.data(), static_cast<int>(t.size()), xyz.data()));
        for (size_t i = 0; i < t.size(); ++i) {
          ASSERT_TRUE(alone.EvaluateElp(raw, t[i]));
          ExpectSameVector(&xyz[3 * i], alone.x, alone.y, alone.z, t[i], FloorFor(length));
        }
      }
    }
  }
}

TEST(ElpTheorySpan, GivesTheVectorsOfTheEpochsOneByOneWithBothFitsOfTheRevision) {
  ElpMpp02Theory together, alone;
  const std::string data = std::string(ORBITANE_BIN_DIR) + "data/";
  for (double length : {32.0 / 36525.0, 128.0 / 36525.0, 256.0 / 36525.0}) {
    for (ElpMpp02Fit fit : {ElpMpp02Fit::De405, ElpMpp02Fit::Llr}) {
      ASSERT_TRUE(together.Ensure(data, fit));
      ASSERT_TRUE(alone.Ensure(data, fit));
      for (bool raw : {false, true}) {
        for (double start : {-30.0, -0.5, 0.0, 0.2468, 29.9}) {
          const std::vector<double> t = SpanEpochs(start, length);
          std::vector<double> xyz(3 * t.size());
          ASSERT_TRUE(together.EvaluateInSpan(fit, raw, start, length, t.data(), static_cast<int>(t.size()), xyz.data()));
          for (size_t i = 0; i < t.size(); ++i) {
            ASSERT_TRUE(alone.Evaluate(fit, raw, t[i]));
            ExpectSameVector(&xyz[3 * i], alone.x, alone.y, alone.z, t[i], FloorFor(length));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace orbitane
