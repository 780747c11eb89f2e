// IAU 2000A nutation (models 4 and 6) from the fast sums against the plain term-by-term sum
// of the published tables.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nutation.h"
#include "engine/nutation_sums.h"
#include "engine/nutation_tables.h"
#include "speed_test_support.h"

namespace orbitane {
namespace {

constexpr double kArcsecond = 3.14159265358979323846 / 648000.0;

double SingleArgument(float c0, float c1, float c2, float c3, float c4, double T) {
  const double arcseconds = double(c0) + T * (double(c1) + T * (double(c2) + T * (double(c3) + T * double(c4))));
  return std::fmod(arcseconds, 1296000.0) * kArcsecond;
}

// Each term's angle from its multipliers, one library sine and cosine per term, in table
// order; in 0.1 microarcsecond before the rounding to single precision.
void PlainIau2000A(double T, double& dpsi, double& deps) {
  const double f[5] = {SingleArgument(485868.249036f, 1717915923.2178f, 31.8792f, 0.051635f, -0.0002447f, T),
                       SingleArgument(1287104.79305f, 129596581.0481f, -0.5532f, 0.000136f, -0.00001149f, T),
                       SingleArgument(335779.526232f, 1739527262.8478f, -12.7512f, -0.001037f, 0.00000417f, T),
                       SingleArgument(1072260.70369f, 1602961601.2090f, -6.3706f, 0.006593f, -0.00003169f, T),
                       SingleArgument(450160.398036f, -6962890.5431f, 7.4722f, 0.007702f, -0.00005939f, T)};
  dpsi = deps = 0;
  for (const NutationLuniSolarTerm& t : kNutation2000ALuniSolar) {
    double a = 0;
    for (int i = 0; i < 5; ++i) a += t.multipliers[i] * f[i];
    dpsi += (t.s + t.sDot * T) * std::sin(a) + t.cpp * std::cos(a);
    deps += (t.c + t.cDot * T) * std::cos(a) + t.spp * std::sin(a);
  }
  double p[kNutationPlanetaryArguments];
  for (int i = 0; i < kNutationPlanetaryArguments; ++i)
    p[i] = std::fmod(double(kNutationPlanetaryArgument[i][0]) + double(kNutationPlanetaryArgument[i][1]) * T,
                     2 * 3.14159265358979323846);
  for (const NutationPlanetaryTerm& t : kNutation2000APlanetary) {
    double a = 0;
    for (int i = 0; i < kNutationPlanetaryArguments; ++i) a += t.multipliers[i] * p[i];
    dpsi += t.psiSin * std::sin(a) + t.psiCos * std::cos(a);
    deps += t.epsCos * std::cos(a) + t.epsSin * std::sin(a);
  }
}

// The models give single-precision values: equal, or one single-precision step apart where
// the double sums fall on either side of a rounding boundary.
::testing::AssertionResult SameSingle(double fast, double plain) {
  const double step = std::fabs(plain) * 0x1p-23;
  if (std::fabs(fast - plain) <= step) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fast << " against " << plain;
}

TEST(NutationFastSums, Iau2000AAgreesWithThePlainSumOfTheTables) {
  ModelSet model4, model6;
  model4.nutation = 4;
  model6.nutation = 6;
  for (double T : testing::CheckEpochs()) {
    SCOPED_TRACE(T);
    double dpsi = 0, deps = 0;
    PlainIau2000A(T, dpsi, deps);
    const double psi = static_cast<float>(dpsi * 1e-7 * kArcsecond);
    const double eps = static_cast<float>(deps * 1e-7 * kArcsecond);
    const NutationAngles n = Nutation(model4, T);
    EXPECT_TRUE(SameSingle(n.longitude, psi));
    EXPECT_TRUE(SameSingle(n.obliquity, eps));
    // Each quantity alone, and again (from the last results), gives the same value.
    EXPECT_EQ(NutationInLongitude(model4, T), n.longitude);
    EXPECT_EQ(NutationInObliquity(model4, T), n.obliquity);
    const double f = -2.7774e-6 * T;
    const NutationAngles n6 = Nutation(model6, T);
    EXPECT_EQ(n6.longitude, n.longitude + (4.697e-7 + f) * n.longitude);
    EXPECT_EQ(n6.obliquity, n.obliquity + f * n.obliquity);
  }
}

// A dropped small term would hide below the rounding to single precision: every term of
// the tables must be in the copies, field for field.
TEST(NutationFastSums, EveryTermOfTheTablesIsInTheSums) {
  const Nutation2000ASums& n = Nutation2000ASeries();
  ASSERT_EQ(n.s.size(), size_t(kNutation2000ALuniSolarTerms));
  for (const auto* field : {&n.sDot, &n.cpp, &n.c, &n.cDot, &n.spp, &n.multipliers[0], &n.multipliers[4]})
    ASSERT_EQ(field->size(), n.s.size());
  for (size_t k = 0; k < n.s.size(); ++k) {
    const NutationLuniSolarTerm& t = kNutation2000ALuniSolar[k];
    EXPECT_TRUE(n.s[k] == t.s && n.sDot[k] == t.sDot && n.cpp[k] == t.cpp && n.c[k] == t.c && n.cDot[k] == t.cDot &&
                n.spp[k] == t.spp)
        << k;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(n.multipliers[i][k], t.multipliers[i]) << k;
  }
  ASSERT_EQ(n.psiSin.size(), size_t(kNutation2000APlanetaryTerms));
  for (const auto* field : {&n.psiCos, &n.epsCos, &n.epsSin, &n.phase, &n.rate})
    ASSERT_EQ(field->size(), n.psiSin.size());
  for (size_t k = 0; k < n.psiSin.size(); ++k) {
    const NutationPlanetaryTerm& t = kNutation2000APlanetary[k];
    EXPECT_TRUE(n.psiSin[k] == t.psiSin && n.psiCos[k] == t.psiCos && n.epsCos[k] == t.epsCos &&
                n.epsSin[k] == t.epsSin)
        << k;
  }
}

}  // namespace
}  // namespace orbitane
