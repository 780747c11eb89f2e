/*
 * Computes the obliquity of the ecliptic, the equatorial and ecliptic precession angles and the
 * two precession rotations for a numbered model, in radians, from polynomials held in arcseconds.
 * Models 1 and 2 evaluate century polynomials at T itself. Models 3 to 8 take a table entry
 * through MillenniumModelOf and evaluate it at a = T / 10. The rotation functions fetch the angles
 * and compose R1, R2 and R3. A model number outside 1 to 8 gives zero angles and obliquities, so
 * both rotations return v unchanged.
 */
#include "engine/precession.h"

#include <cmath>

namespace orbitane {

namespace {

constexpr double kPi = 3.14159265358979323846;
// 648000 is 180 x 3600, so this converts arcseconds to radians; 84381.448 arcseconds times it is
// 23.4392911 degrees in radians.
constexpr double kArcsecond = kPi / 648000.0;
constexpr double kDegree = kPi / 180.0;

// A polynomial of up to degree 10 in arcseconds.
struct Polynomial {
  // Evaluate reads c[0] to c[degree], so this must lie between 0 and 10.
  int degree;
  double c[11];
};

// Horner's scheme from the highest coefficient down: for degree 2 it computes (c[2] x + c[1]) x +
// c[0], in the coefficients' unit (arcseconds here).
double Evaluate(const Polynomial& p, double x) {
  double sum = 0;
  for (int k = p.degree; k >= 0; --k) sum = sum * x + p.c[k];
  return sum;
}

// Models 3 to 8: coefficients in arcseconds of a = T / 10 (Julian millennia).
struct MillenniumModel {
  // Returned by ObliquityJ2000; in each table entry it equals the constant term of epsilon.
  double epsilon0;  // arcseconds
  Polynomial epsilon, z, zeta, theta, pi, bigPi, p;
};

// Lieske (IAU 1976). The T^3 coefficient of theta_A is -0.041833" (Lieske 1977), so
// -41.833 in millennia.
constexpr Polynomial kLieskeEpsilon = {3, {84381.448, -468.15, -0.059, 1.813}};
constexpr Polynomial kLieskeZ = {3, {0, 23062.181, 109.468, 18.203}};
constexpr Polynomial kLieskeZeta = {3, {0, 23062.181, 30.188, 17.998}};
constexpr Polynomial kLieskeTheta = {3, {0, 20043.109, -42.665, -41.833}};
constexpr Polynomial kLieskePi = {3, {0, 470.029, -3.302, 0.06}};
constexpr Polynomial kLieskeBigPi = {2, {629554.982, -8698.089, 3.536}};

constexpr Polynomial kSimonZ = {6, {0, 23060.9099, 109.528, 18.2667, -0.2821, -0.0301, -0.0001}};
constexpr Polynomial kSimonZeta = {6, {0, 23060.9099, 30.2228, 18.0183, -0.0583, -0.0285, -0.0002}};
constexpr Polynomial kSimonTheta = {6, {0, 20042.0198, -42.6568, -41.8238, -0.0731, -0.0127, 0.0004}};
constexpr Polynomial kSimonP = {6, {0, 50288.2, 111.2022, 0.0773, -0.2353, -0.0018, 0.0002}};
constexpr Polynomial kSimonBPi = {4, {0, 469.9756, -3.3505, -0.1237, 0.0003}};
constexpr Polynomial kSimonBBigPi = {5, {629543.988, -8679.218, 15.342, 0.005, -0.037, -0.001}};

// Indexed by model number minus 3, so the entries must stay in model order, each with its
// polynomials in field order. For model 3, T = 1 century gives a = 0.1 and z = 23062.181 x 0.1 =
// 2306.2181 arcseconds plus smaller terms, the same linear term as the century table.
constexpr MillenniumModel kMillenniumModels[6] = {
    // 3: Lieske 1977
    {84381.448, kLieskeEpsilon, kLieskeZ, kLieskeZeta, kLieskeTheta, kLieskePi, kLieskeBigPi,
     {3, {0, 50290.966, 111.113, -0.006}}},
    // 4: Simon et al. 1994
    {84381.412, {5, {84381.412, -468.0927, -0.0152, 1.9989, -0.0051, -0.0025}}, kSimonZ, kSimonZeta, kSimonTheta,
     {4, {0, 469.9729, -3.3505, -0.1237, 0.0003}}, {5, {629543.433, -8679.27, 15.342, 0.005, -0.037, -0.001}},
     kSimonP},
    // 5: Simon et al. 1994, second variant
    {84381.412, {5, {84381.412, -468.0956, -0.0152, 1.9989, -0.0051, -0.0025}}, kSimonZ, kSimonZeta, kSimonTheta,
     kSimonBPi, kSimonBBigPi, kSimonP},
    // 6: IAU 1976 with the IAU 2000 precession rate
    {84381.448, kLieskeEpsilon, kLieskeZ, kLieskeZeta, kLieskeTheta, kLieskePi, kLieskeBigPi,
     {3, {0, 50287.92262, 111.113, -0.006}}},
    // 7: Bretagnon, Fienga and Simon 2003
    {84381.4088,
     {6, {84381.4088, -468.36051, -0.016671, 1.99911, -0.00523, -0.00248, -0.00003}},
     {6, {-2.72767, 23060.7607, 109.56768, 18.26676, -0.28276, -0.02486, -0.00005}},
     {6, {2.72767, 23060.80472, 30.23262, 18.01752, -0.05708, -0.0304, -0.00013}},
     {7, {0, 20041.90936, -42.6698, -41.82364, -0.07291, -0.01127, 0.00036, 0.00009}},
     kSimonBPi,
     kSimonBBigPi,
     {7, {0, 50287.92262, 111.24406, 0.07699, -0.23479, -0.00178, 0.00018, 0.00001}}},
    // 8: IAU 2006 (P03)
    {84381.406,
     {5, {84381.406, -468.36769, -0.01831, 2.0034, -0.00576, -0.00434}},
     {5, {-2.650545, 23060.77181, 109.27348, 18.26837, -0.28596, -0.02904}},
     {5, {2.650545, 23060.83227, 29.88499, 18.01828, -0.05971, -0.03173}},
     {5, {0, 20041.91903, -42.94934, -41.82264, -0.07089, -0.01274}},
     {5, {0, 469.98973, -3.34926, -0.12559, 0.00113, -0.00022}},
     {5, {629546.7936, -8679.5758, 15.7992, -0.5371, -0.4797, 0.0072}},
     {5, {0, 50287.96195, 110.54348, 0.07964, -0.23857, -0.00383}}},
};

// Null for models 1 and 2 as well, which every caller handles before reaching this.
const MillenniumModel* MillenniumModelOf(const ModelSet& models) {
  if (models.precession < 3 || models.precession > 8) return nullptr;
  return &kMillenniumModels[models.precession - 3];
}

// Models 1 and 2 (variable T): the IAU 1976 equatorial angles and Lieske's ecliptic angles.
constexpr Polynomial kCenturyZ = {3, {0, 2306.2181, 1.09468, 0.018203}};
constexpr Polynomial kCenturyZeta = {3, {0, 2306.2181, 0.30188, 0.017998}};
constexpr Polynomial kCenturyTheta = {3, {0, 2004.3109, -0.42665, -0.041833}};
constexpr Polynomial kCenturyPi = {3, {0, 47.0029, -0.03302, 0.00006}};
constexpr Polynomial kCenturyBigPi = {2, {629554.9824, -869.8089, 0.03536}};
constexpr Polynomial kCenturyP = {3, {0, 5029.0966, 1.11113, -0.000006}};
// Laskar (1986) in U = T / 100, after the constant 23 deg 26'.
constexpr Polynomial kLaskarEpsilon = {
    10, {21.448, -4680.93, -1.55, 1999.25, -51.38, -249.67, -39.05, 7.12, 27.87, 5.79, 2.45}};

// Rotations of the axes (right-handed) by alpha about x, y, z.
Vector3 R1(double a, const Vector3& v) {
  // Each rotation turns the axes, not the vector: R3(pi/2) maps (1, 0, 0) to (0, -1, 0), and angle
  // zero returns v unchanged.
  const double c = std::cos(a), s = std::sin(a);
  return {v.x, c * v.y + s * v.z, -s * v.y + c * v.z};
}
Vector3 R2(double a, const Vector3& v) {
  const double c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.z, v.y, s * v.x + c * v.z};
}
Vector3 R3(double a, const Vector3& v) {
  const double c = std::cos(a), s = std::sin(a);
  return {c * v.x + s * v.y, -s * v.x + c * v.y, v.z};
}

}  // namespace

// The fixed degree values for models 1, 2 and 6 come first, so model 6 never reads its table
// epsilon0 here.
double ObliquityJ2000(const ModelSet& models) {
  switch (models.precession) {
    case 1: return 23.43929111 * kDegree;
    case 2: return 23.43929111111111 * kDegree;
    case 6: return 23.439291111111114 * kDegree;
    default: break;
  }
  const MillenniumModel* m = MillenniumModelOf(models);
  return m ? m->epsilon0 * kArcsecond : 0.0;
}

double MeanObliquity(const ModelSet& models, double T) {
  switch (models.precession) {
    // A cubic in centuries, with arcsecond coefficients, added to the J2000 value given in
    // degrees.
    case 1: return 23.43929111 * kDegree + T * (-46.815 + T * (-0.00059 + T * 0.001813)) * kArcsecond;
    // 84360 arcseconds is 23 degrees 26 minutes; the Laskar polynomial in U = T / 100 adds the
    // rest, so T = 0 gives 84381.448 arcseconds.
    case 2: return (84360.0 + Evaluate(kLaskarEpsilon, T / 100.0)) * kArcsecond;
    default: break;
  }
  const MillenniumModel* m = MillenniumModelOf(models);
  // Dividing by 10 because the table coefficients are per Julian millennium.
  return m ? Evaluate(m->epsilon, T / 10.0) * kArcsecond : 0.0;
}

EquatorialPrecession EquatorialPrecessionAngles(const ModelSet& models, double T) {
  if (models.precession == 1 || models.precession == 2) {
    return {Evaluate(kCenturyZ, T) * kArcsecond, Evaluate(kCenturyZeta, T) * kArcsecond,
            Evaluate(kCenturyTheta, T) * kArcsecond};
  }
  const MillenniumModel* m = MillenniumModelOf(models);
  if (!m) return {};
  const double a = T / 10.0;
  return {Evaluate(m->z, a) * kArcsecond, Evaluate(m->zeta, a) * kArcsecond, Evaluate(m->theta, a) * kArcsecond};
}

EclipticPrecession EclipticPrecessionAngles(const ModelSet& models, double T) {
  // Model 1 has no ecliptic angles of its own: it takes those of model 2, the same Lieske
  // theory its equatorial angles come from.
  if (models.precession == 1 || models.precession == 2) {
    return {Evaluate(kCenturyPi, T) * kArcsecond, Evaluate(kCenturyBigPi, T) * kArcsecond,
            Evaluate(kCenturyP, T) * kArcsecond};
  }
  const MillenniumModel* m = MillenniumModelOf(models);
  if (!m) return {};
  const double a = T / 10.0;
  return {Evaluate(m->pi, a) * kArcsecond, Evaluate(m->bigPi, a) * kArcsecond, Evaluate(m->p, a) * kArcsecond};
}

Vector3 PrecessEcliptic(const ModelSet& models, double T, const Vector3& v) {
  const EclipticPrecession e = EclipticPrecessionAngles(models, T);
  // Applied right to left: R3(Pi_A) turns the x axis to the node, R1(pi_A) tilts onto the ecliptic
  // of date, and R3(-(Pi_A + p_A)) moves the longitude origin to the equinox of date; another
  // order gives another rotation.
  return R3(-(e.PiA + e.pA), R1(e.piA, R3(e.PiA, v)));
}

Vector3 PrecessEquatorial(const ModelSet& models, double T, const Vector3& v) {
  const EquatorialPrecession e = EquatorialPrecessionAngles(models, T);
  // Applied right to left: zeta_A about z, then theta_A about the new y axis, then z_A about z.
  return R3(-e.zA, R2(e.thetaA, R3(-e.zetaA, v)));
}

}  // namespace orbitane
