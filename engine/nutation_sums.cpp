#include "engine/nutation_sums.h"

#include <cmath>

#include "engine/nutation_tables.h"

namespace orbitane {

const float kNutationPlanetaryArgument[kNutationPlanetaryArguments][2] = {
    {2.35555598f, 8328.6914269554f},   // l
    {6.24006013f, 628.301946f},        // l'
    {1.627905234f, 8433.466158131f},   // F
    {5.198466741f, 7771.3771468121f},  // D
    {2.18243920f, -33.757045f},        // Omega
    {4.402608842f, 2608.7903141574f},  // Mercury
    {3.176146697f, 1021.3285546211f},  // Venus
    {1.753470314f, 628.3075849991f},   // Earth
    {6.203480913f, 334.06124267f},     // Mars
    {0.599546497f, 52.9690962641f},    // Jupiter
    {0.874016757f, 21.3299104960f},    // Saturn
    {5.481293872f, 7.4781598567f},     // Uranus
    {5.321159000f, 3.8127774000f},     // Neptune
};

namespace {

void AddIfNonZero(SineSeries& series, double amplitude, double phase, const double* multipliers) {
  if (amplitude != 0) series.Add(amplitude, phase, multipliers);
}

// a sin x + b cos x = r sin(x + phi).
void AddSine(SineSeries& series, double a, double b, double phase, const double* multipliers) {
  if (a == 0 && b == 0) return;
  series.Add(std::hypot(a, b), phase + std::atan2(b, a), multipliers);
}

// a cos x + b sin x = r cos(x - phi).
void AddCosine(SineSeries& series, double a, double b, double phase, const double* multipliers) {
  if (a == 0 && b == 0) return;
  series.Add(std::hypot(a, b), phase - std::atan2(b, a), multipliers);
}

Nutation2000ASums Build() {
  Nutation2000ASums sums;
  for (int k = 0; k < kNutation2000ALuniSolarTerms; ++k) {
    const NutationLuniSolarTerm& t = kNutation2000ALuniSolar[k];
    double m[5];
    for (int i = 0; i < 5; ++i) m[i] = t.multipliers[i];
    AddSine(sums.psi, t.s, t.cpp, 0, m);
    AddIfNonZero(sums.psiRate, t.sDot, 0, m);
    AddCosine(sums.eps, t.c, t.spp, 0, m);
    AddIfNonZero(sums.epsRate, t.cDot, 0, m);
  }
  // The argument from the first thirteen multipliers; the fourteenth (general precession)
  // is not used.
  for (int k = 0; k < kNutation2000APlanetaryTerms; ++k) {
    const NutationPlanetaryTerm& t = kNutation2000APlanetary[k];
    double b = 0, c = 0;
    for (int i = 0; i < kNutationPlanetaryArguments; ++i) {
      b += t.multipliers[i] * double(kNutationPlanetaryArgument[i][0]);
      c += t.multipliers[i] * double(kNutationPlanetaryArgument[i][1]);
    }
    AddSine(sums.planetaryPsi, t.psiSin, t.psiCos, b, &c);
    AddCosine(sums.planetaryEps, t.epsCos, t.epsSin, b, &c);
  }
  return sums;
}

}  // namespace

const Nutation2000ASums& Nutation2000ASeries() {
  static const Nutation2000ASums sums = Build();
  return sums;
}

}  // namespace orbitane
