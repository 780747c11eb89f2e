// Precession models: their values at J2000.0, against ERFA, and the two rotations.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>

#include "engine/precession.h"

namespace orbitane {
namespace {

constexpr double kPi = 3.14159265358979323846;
// 648000 is 180 × 3600, so this is one arcsecond in radians.
constexpr double kArcsecond = kPi / 648000.0;

// A default ModelSet with only the precession model chosen; every other member keeps its default.
ModelSet WithPrecession(int model) {
  ModelSet m;
  m.precession = model;
  return m;
}

// Compares component by component with an absolute tolerance; a tolerance of 0 demands bit-exact
// equality.
void ExpectSameVector(const Vector3& a, const Vector3& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Precession, ValuesAtJ2000) {
  struct Case {
    int model;
    double epsilon0;  // arcseconds
    double zetaA;     // arcseconds
  };
  // Models 1 and 2 give epsilon_0 in degrees: 23.43929111 × 3600 = 84381.447996", which the 1e-15
  // rad tolerance tells apart from the 84381.448" of models 3 and 6. Only models 7 and 8 have a
  // nonzero zeta_A at J2000.
  const Case cases[] = {{1, 23.43929111 * 3600, 0}, {2, 23.43929111111111 * 3600, 0}, {3, 84381.448, 0},
                        {4, 84381.412, 0},          {5, 84381.412, 0},                {6, 84381.448, 0},
                        {7, 84381.4088, 2.72767},   {8, 84381.406, 2.650545}};
  const Vector3 v{0.3, -0.5, 0.8};
  for (const Case& c : cases) {
    const ModelSet m = WithPrecession(c.model);
    EXPECT_NEAR(ObliquityJ2000(m), c.epsilon0 * kArcsecond, 1e-15) << c.model;
    // Models 1 and 2 are left out of this check; from model 3 on, the mean obliquity at T = 0 must
    // equal the J2000 value.
    if (c.model >= 3) {
      EXPECT_NEAR(MeanObliquity(m, 0), ObliquityJ2000(m), 1e-15) << c.model;
    }
    const EquatorialPrecession q = EquatorialPrecessionAngles(m, 0);
    // 1e-17 rad is about 2e-12", so the zeta_A = -z_A pairing must hold essentially exactly.
    EXPECT_NEAR(q.zetaA, c.zetaA * kArcsecond, 1e-17) << c.model;
    EXPECT_NEAR(q.zA, -c.zetaA * kArcsecond, 1e-17) << c.model;
    EXPECT_EQ(q.thetaA, 0.0);
    const EclipticPrecession e = EclipticPrecessionAngles(m, 0);
    EXPECT_EQ(e.piA, 0.0);
    EXPECT_EQ(e.pA, 0.0);
    // Unlike pi_A and p_A, Pi_A is not zero at J2000.
    EXPECT_GT(e.PiA, 174 * kPi / 180);  // the node of the ecliptic of date, near 174.9 degrees
    EXPECT_LT(e.PiA, 175 * kPi / 180);
    // No precession at J2000.0: both rotations leave a vector alone (for models 7 and 8
    // zeta_A and z_A cancel).
    ExpectSameVector(PrecessEcliptic(m, 0, v), v, 1e-15);
    ExpectSameVector(PrecessEquatorial(m, 0, v), v, 1e-15);
  }
}

// At T = 1 every power of T is 1, so Lieske's p_A reduces to the sum of its coefficients,
// 5030.207724".
TEST(Precession, GeneralPrecessionOfLieskeAfterOneCentury) {
  EXPECT_NEAR(EclipticPrecessionAngles(WithPrecession(3), 1.0).pA, (5029.0966 + 1.11113 - 0.000006) * kArcsecond,
              1e-15);
}

// EXPECT_EQ: the angles must be bit-identical, not just close.
TEST(Precession, ModelOneTakesTheEclipticAnglesOfModelTwo) {
  for (double T : {-1.5, 0.7}) {
    const EclipticPrecession one = EclipticPrecessionAngles(WithPrecession(1), T);
    const EclipticPrecession two = EclipticPrecessionAngles(WithPrecession(2), T);
    EXPECT_EQ(one.piA, two.piA);
    EXPECT_EQ(one.PiA, two.PiA);
    EXPECT_EQ(one.pA, two.pA);
  }
}

TEST(Precession, UnknownModelGivesZeroAndIdentity) {
  const Vector3 v{0.3, -0.5, 0.8};
  // Any model number outside 1 to 8 must give all-zero angles and exact identity rotations.
  for (int model : {0, 9, -3}) {
    const ModelSet m = WithPrecession(model);
    EXPECT_EQ(ObliquityJ2000(m), 0.0);
    EXPECT_EQ(MeanObliquity(m, 1.2), 0.0);
    const EquatorialPrecession q = EquatorialPrecessionAngles(m, 1.2);
    const EclipticPrecession e = EclipticPrecessionAngles(m, 1.2);
    EXPECT_EQ(q.zA + q.zetaA + q.thetaA + e.piA + e.PiA + e.pA, 0.0);
    ExpectSameVector(PrecessEcliptic(m, 1.2, v), v, 0);
    ExpectSameVector(PrecessEquatorial(m, 1.2, v), v, 0);
  }
}

// ERFA takes the date in two parts: J2000 plus T × 36525 days, i.e. T Julian centuries. Here T
// runs from -2 to 2 in steps of 0.1, and 1e-9 rad is about 0.2 milliarcsecond.
TEST(Precession, Iau2006AgreesWithErfa) {
  const ModelSet m = WithPrecession(8);
  for (int i = -20; i <= 20; ++i) {
    const double T = i / 10.0;
    // Only eight of the sixteen outputs are compared below.
    double eps0, psia, oma, bpa, bqa, pia, bpia, epsa, chia, za, zetaa, thetaa, pa, gam, phi, psi;
    eraP06e(2451545.0, T * 36525.0, &eps0, &psia, &oma, &bpa, &bqa, &pia, &bpia, &epsa, &chia, &za, &zetaa, &thetaa,
            &pa, &gam, &phi, &psi);
    const EquatorialPrecession q = EquatorialPrecessionAngles(m, T);
    const EclipticPrecession e = EclipticPrecessionAngles(m, T);
    EXPECT_NEAR(ObliquityJ2000(m), eps0, 1e-9);
    EXPECT_NEAR(MeanObliquity(m, T), epsa, 1e-9) << T;
    EXPECT_NEAR(q.zetaA, zetaa, 1e-9) << T;
    EXPECT_NEAR(q.zA, za, 1e-9) << T;
    EXPECT_NEAR(q.thetaA, thetaa, 1e-9) << T;
    EXPECT_NEAR(e.piA, pia, 1e-9) << T;
    // ERFA's bpia (Pi_A) is the longitude of the node of the ecliptic of date, and pa is the
    // general precession.
    EXPECT_NEAR(e.PiA, bpia, 1e-9) << T;
    EXPECT_NEAR(e.pA, pa, 1e-9) << T;
  }
}

TEST(Precession, Iau1976AnglesAndMatrixAgreeWithErfa) {
  // (0.6, -0.64, 0.48) has length 1, so the 1e-9 tolerance below is roughly an angle in radians.
  const Vector3 v{0.6, -0.64, 0.48};
  // Models 3 and 6 both must reproduce the IAU 1976 angles, the 1980 obliquity and the 1976
  // matrix.
  for (int model : {3, 6}) {
    const ModelSet m = WithPrecession(model);
    for (int i = -20; i <= 20; ++i) {
      const double T = i / 10.0;
      double zeta, z, theta;
      eraPrec76(2451545.0, 0.0, 2451545.0, T * 36525.0, &zeta, &z, &theta);
      const EquatorialPrecession q = EquatorialPrecessionAngles(m, T);
      EXPECT_NEAR(q.zetaA, zeta, 1e-9) << model << " " << T;
      EXPECT_NEAR(q.zA, z, 1e-9) << model << " " << T;
      EXPECT_NEAR(q.thetaA, theta, 1e-9) << model << " " << T;
      EXPECT_NEAR(MeanObliquity(m, T), eraObl80(2451545.0, T * 36525.0), 1e-9) << model << " " << T;

      double r[3][3];
      eraPmat76(2451545.0, T * 36525.0, r);
      // Row-by-column product r · v, the rotation ERFA's matrix applies to a J2000 vector.
      const Vector3 expected{r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
                             r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                             r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z};
      ExpectSameVector(PrecessEquatorial(m, T, v), expected, 1e-9);
    }
  }
}

// The ecliptic precession must agree with going through the equator: J2000 ecliptic to
// J2000 equator, equatorial precession, then equator of date to ecliptic of date.
TEST(Precession, EclipticAndEquatorialRotationsAgree) {
  // Also a unit vector: 0.1296 + 0.2304 + 0.64 = 1.
  const Vector3 v{0.36, 0.48, -0.8};
  for (int model : {4, 7, 8}) {
    const ModelSet m = WithPrecession(model);
    for (double T : {-2.0, -0.5, 0.5, 2.0}) {
      // The J2000 obliquity leaves the J2000 ecliptic and the obliquity at T enters the ecliptic
      // of date; swapping them would break the agreement by the obliquity's drift.
      Vector3 u = EclipticToEquatorial(v, ObliquityJ2000(m));
      u = PrecessEquatorial(m, T, u);
      u = EquatorialToEcliptic(u, MeanObliquity(m, T));
      ExpectSameVector(PrecessEcliptic(m, T, v), u, 2e-9);
    }
  }
}

}  // namespace
}  // namespace orbitane
