// Precession models: the obliquity of the ecliptic and the precession angles as functions
// of T (Julian centuries of TDB from J2000.0), and the rotations built from them.
//
// Model (first selector of the ModelSet):
//   1  IAU 1976 equatorial angles, obliquity 23.43929111 deg (no ecliptic angles of its own:
//      its ecliptic angles are those of model 2, which shares its equatorial angles)
//   2  Lieske 1977 angles with Laskar's (1986) mean obliquity
//   3  Lieske 1977 (IAU 1976)        4  Simon 1994        5  Simon 1994, second variant
//   6  IAU 1976 with the IAU 2000 rate in p_A               7  B03
//   8  IAU 2006 (P03)
// Any other value gives zero for every quantity and identity rotations.
// All results are radians.
#pragma once

#include "engine/position_request.h"
#include "engine/vector3.h"

namespace orbitane {

struct EquatorialPrecession {
  double zA = 0;
  double zetaA = 0;
  double thetaA = 0;
};

struct EclipticPrecession {
  double piA = 0;  // inclination of the ecliptic of date on the J2000 ecliptic
  double PiA = 0;  // longitude of its ascending node
  double pA = 0;   // general precession in longitude
};

// Obliquity of the ecliptic at J2000.0 (epsilon_0).
double ObliquityJ2000(const ModelSet& models);

// Mean obliquity of the ecliptic of date (epsilon_A).
double MeanObliquity(const ModelSet& models, double T);

EquatorialPrecession EquatorialPrecessionAngles(const ModelSet& models, double T);
EclipticPrecession EclipticPrecessionAngles(const ModelSet& models, double T);

// v in J2000 ecliptic axes to the mean ecliptic and equinox of date:
// R3(-(Pi_A + p_A)) R1(pi_A) R3(Pi_A) v.
Vector3 PrecessEcliptic(const ModelSet& models, double T, const Vector3& v);

// v in J2000 mean equatorial axes to the mean equator and equinox of date:
// R3(-z_A) R2(theta_A) R3(-zeta_A) v.
Vector3 PrecessEquatorial(const ModelSet& models, double T, const Vector3& v);

}  // namespace orbitane
