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

TEST(NutationFastSums, EveryTermOfTheTablesIsInTheSums) {
  const Nutation2000ASums& n = Nutation2000ASeries();
  size_t psi = 0, psiRate = 0, eps = 0, epsRate = 0, planetaryPsi = 0, planetaryEps = 0;
  for (const NutationLuniSolarTerm& t : kNutation2000ALuniSolar) {
    psi += t.s != 0 || t.cpp != 0;
    psiRate += t.sDot != 0;
    eps += t.c != 0 || t.spp != 0;
    epsRate += t.cDot != 0;
  }
  for (const NutationPlanetaryTerm& t : kNutation2000APlanetary) {
    planetaryPsi += t.psiSin != 0 || t.psiCos != 0;
    planetaryEps += t.epsCos != 0 || t.epsSin != 0;
  }
  EXPECT_EQ(n.psi.Size(), psi);
  EXPECT_EQ(n.psiRate.Size(), psiRate);
  EXPECT_EQ(n.eps.Size(), eps);
  EXPECT_EQ(n.epsRate.Size(), epsRate);
  EXPECT_EQ(n.planetaryPsi.Size(), planetaryPsi);
  EXPECT_EQ(n.planetaryEps.Size(), planetaryEps);
  EXPECT_GT(n.psi.Size(), 600u);
  EXPECT_GT(n.planetaryPsi.Size(), 600u);
}

}  // namespace
}  // namespace orbitane
