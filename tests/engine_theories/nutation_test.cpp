// Nutation models against ERFA (IAU 1980, 2000A, 2000B, 2006A) and against their own
// published formulas (five-term model, Meeus table).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/nutation.h"

#include <erfa.h>

namespace orbitane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsecond = kPi / 648000.0;

ModelSet WithNutation(int model) {
  ModelSet m;
  m.nutation = model;
  return m;
}

// Largest difference over |T| <= 1 between a model and a reference (radians).
template <typename Reference>
NutationAngles LargestDifference(int model, Reference reference) {
  NutationAngles worst;
  for (int i = -100; i <= 100; ++i) {
    const double T = i / 100.0 + 0.0000371;
    const NutationAngles ours = Nutation(WithNutation(model), T);
    double dpsi = 0, deps = 0;
    reference(T, dpsi, deps);
    worst.longitude = std::max(worst.longitude, std::fabs(ours.longitude - dpsi));
    worst.obliquity = std::max(worst.obliquity, std::fabs(ours.obliquity - deps));
  }
  std::printf("model %d: largest difference %.3g\" in longitude, %.3g\" in obliquity\n", model,
              worst.longitude / kArcsecond, worst.obliquity / kArcsecond);
  return worst;
}

// Bounds below, in arcseconds, are the measured largest differences over |T| <= 1 rounded
// up (measured: model 2 5.6e-5" / 2.1e-5", models 4 and 6 4.3e-4" / 1.1e-4", model 5
// 6.1e-4" / 3.1e-4", in longitude / obliquity). They come from:
// - single-precision tables and results, about 1e-6" on a 17" total;
// - models 2 and 5 take the fundamental arguments of this program (degrees + arcsecond
//   polynomials, with their T^2 terms) where ERFA uses the IAU 1980 ones (model 2) or linear
//   IAU 2000 ones (model 5): a few 0.1" in Omega by T = 1;
// - model 4 rounds its argument coefficients to single precision: the rates of F and D move
//   by 33" and 63" a century, which moves the 2(F - D + Omega) term by up to 0.0004";
// - models 4 and 6 leave out the p_A multiplier of the planetary terms (below 1e-5").
TEST(Nutation, Iau1980AgreesWithErfa) {
  const NutationAngles d = LargestDifference(2, [](double T, double& dpsi, double& deps) {
    eraNut80(2451545.0, T * 36525.0, &dpsi, &deps);
  });
  EXPECT_LT(d.longitude, 1e-4 * kArcsecond);
  EXPECT_LT(d.obliquity, 1e-4 * kArcsecond);
}

TEST(Nutation, Iau2000AAgreesWithErfa) {
  const NutationAngles d = LargestDifference(4, [](double T, double& dpsi, double& deps) {
    eraNut00a(2451545.0, T * 36525.0, &dpsi, &deps);
  });
  EXPECT_LT(d.longitude, 5e-4 * kArcsecond);
  EXPECT_LT(d.obliquity, 2e-4 * kArcsecond);
}

TEST(Nutation, Iau2000BAgreesWithErfaWithoutItsFixedOffset) {
  // ERFA adds a fixed offset standing for the planetary terms; this model has none.
  const double offsetPsi = -0.135e-3 * kArcsecond, offsetEps = 0.388e-3 * kArcsecond;
  const NutationAngles d = LargestDifference(5, [&](double T, double& dpsi, double& deps) {
    eraNut00b(2451545.0, T * 36525.0, &dpsi, &deps);
    dpsi -= offsetPsi;
    deps -= offsetEps;
  });
  EXPECT_LT(d.longitude, 7e-4 * kArcsecond);
  EXPECT_LT(d.obliquity, 4e-4 * kArcsecond);
}

TEST(Nutation, Iau2006AAgreesWithErfa) {
  const NutationAngles d = LargestDifference(6, [](double T, double& dpsi, double& deps) {
    eraNut06a(2451545.0, T * 36525.0, &dpsi, &deps);
  });
  EXPECT_LT(d.longitude, 5e-4 * kArcsecond);
  EXPECT_LT(d.obliquity, 2e-4 * kArcsecond);
}

TEST(Nutation, Iau2006AScalesTheIau2000AValues) {
  for (double T : {-0.7, 0.0, 0.4}) {
    const NutationAngles a = Nutation(WithNutation(4), T);
    const NutationAngles b = Nutation(WithNutation(6), T);
    EXPECT_DOUBLE_EQ(b.longitude, a.longitude * (1 + 4.697e-7 - 2.7774e-6 * T));
    EXPECT_DOUBLE_EQ(b.obliquity, a.obliquity * (1 - 2.7774e-6 * T));
  }
  EXPECT_LT(std::fabs(Nutation(WithNutation(6), 0).longitude - Nutation(WithNutation(4), 0).longitude),
            1e-5 * kArcsecond);
}

TEST(Nutation, FiveTermModelFollowsItsFormulaAndStaysNearIau1980) {
  for (double T : {-0.83, 0.0, 0.25, 0.91}) {
    auto frac = [](double x) { return 2 * kPi * (x - std::floor(x)); };
    const double om = frac(0.347346 - 5.372447 * T), f = frac(0.259089 + 1342.227826 * T),
                 d = frac(0.827362 + 1236.853087 * T), m = frac(0.993133 + 99.997306 * T);
    const double dpsi = -17.20 * std::sin(om) - 1.319 * std::sin(2 * (f - d + om)) - 0.227 * std::sin(2 * (f + om)) +
                        0.206 * std::sin(2 * om) + 0.143 * std::sin(m);
    const double deps = 9.203 * std::cos(om) + 0.574 * std::cos(2 * (f - d + om)) + 0.098 * std::cos(2 * (f + om)) -
                        0.090 * std::cos(2 * om);
    const NutationAngles n = Nutation(WithNutation(1), T);
    EXPECT_NEAR(n.longitude, dpsi * kArcsecond, 1e-15);
    EXPECT_NEAR(n.obliquity, deps * kArcsecond, 1e-15);
  }
  const NutationAngles d = LargestDifference(1, [](double T, double& dpsi, double& deps) {
    eraNut80(2451545.0, T * 36525.0, &dpsi, &deps);
  });
  // The omitted terms: measured 0.147" and 0.062".
  EXPECT_LT(d.longitude, 0.2 * kArcsecond);
  EXPECT_LT(d.obliquity, 0.1 * kArcsecond);
}

// The Meeus table summed here in double precision straight from its published CSV.
TEST(Nutation, MeeusTableFollowsItsFormula) {
  std::ifstream in(std::string(ORBITANE_SOURCE_DIR) + "data/nutation/meeus22a.csv");
  struct Row {
    double m[5], a, b, c, d;
  };
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'D') continue;
    for (char& ch : line) ch = ch == ',' ? ' ' : ch;
    std::istringstream fields(line);
    Row r{};
    for (double& m : r.m) fields >> m;
    fields >> r.a >> r.b >> r.c >> r.d;
    ASSERT_TRUE(fields) << line;
    rows.push_back(r);
  }
  ASSERT_EQ(rows.size(), 63u);
  double worst = 0;
  for (double T : {-1.0, -0.37, 0.0, 0.12, 0.5, 1.0}) {
    const double deg = kPi / 180;
    const double args[5] = {(297.85036 + 445267.11148 * T - 0.0019142 * T * T + T * T * T / 189474) * deg,
                            (357.52772 + 35999.05034 * T - 0.0001603 * T * T - T * T * T / 300000) * deg,
                            (134.96298 + 477198.867398 * T + 0.0086972 * T * T + T * T * T / 56250) * deg,
                            (93.27191 + 483202.017538 * T - 0.0036825 * T * T + T * T * T / 327270) * deg,
                            (125.04452 - 1934.136261 * T + 0.0020708 * T * T + T * T * T / 450000) * deg};
    double dpsi = 0, deps = 0;
    for (const Row& r : rows) {
      double a = 0;
      for (int i = 0; i < 5; ++i) a += r.m[i] * args[i];
      dpsi += (r.a + r.b * T) * 1e-4 * std::sin(a);
      deps += (r.c + r.d * T) * 1e-4 * std::cos(a);
    }
    const NutationAngles n = Nutation(WithNutation(3), T);
    worst = std::max({worst, std::fabs(n.longitude - dpsi * kArcsecond), std::fabs(n.obliquity - deps * kArcsecond)});
  }
  std::printf("model 3: largest difference %.3g\"\n", worst / kArcsecond);
  EXPECT_LT(worst, 2e-6 * kArcsecond);  // single-precision coefficients and result
}

TEST(Nutation, SingleQuantityFormsGiveTheSameValues) {
  for (int model = 1; model <= 6; ++model) {
    const NutationAngles n = Nutation(WithNutation(model), 0.3);
    EXPECT_EQ(NutationInLongitude(WithNutation(model), 0.3), n.longitude) << model;
    EXPECT_EQ(NutationInObliquity(WithNutation(model), 0.3), n.obliquity) << model;
  }
}

TEST(Nutation, Iau1980StaysWithinItsRange) {
  for (int i = -50; i <= 50; ++i) {
    const NutationAngles n = Nutation(WithNutation(2), i / 50.0);
    EXPECT_LT(std::fabs(n.longitude), 20 * kArcsecond);
    EXPECT_LT(std::fabs(n.obliquity), 10 * kArcsecond);
  }
}

TEST(Nutation, UnknownModelGivesZero) {
  for (int model : {0, 7, -1, 1000}) {
    const NutationAngles n = Nutation(WithNutation(model), 0.25);
    EXPECT_EQ(n.longitude, 0.0) << model;
    EXPECT_EQ(n.obliquity, 0.0) << model;
    EXPECT_EQ(NutationInLongitude(WithNutation(model), 0.25), 0.0);
    EXPECT_EQ(NutationInObliquity(WithNutation(model), 0.25), 0.0);
  }
}

}  // namespace
}  // namespace orbitane
