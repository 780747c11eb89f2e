#include "engine/nutation_sums.h"

#include <cmath>

#include "engine/cosine_sine.h"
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

Nutation2000ASums Build() {
  Nutation2000ASums n;
  for (const NutationLuniSolarTerm& t : kNutation2000ALuniSolar) {
    for (int i = 0; i < 5; ++i) n.multipliers[i].push_back(t.multipliers[i]);
    n.s.push_back(t.s);
    n.sDot.push_back(t.sDot);
    n.cpp.push_back(t.cpp);
    n.c.push_back(t.c);
    n.cDot.push_back(t.cDot);
    n.spp.push_back(t.spp);
    if (t.sDot != 0 || t.cDot != 0) n.rateTerms = n.s.size();
  }
  // The angle from the first thirteen multipliers; the fourteenth (general precession) is
  // not used.
  for (const NutationPlanetaryTerm& t : kNutation2000APlanetary) {
    double b = 0, c = 0;
    for (int i = 0; i < kNutationPlanetaryArguments; ++i) {
      b += t.multipliers[i] * double(kNutationPlanetaryArgument[i][0]);
      c += t.multipliers[i] * double(kNutationPlanetaryArgument[i][1]);
    }
    n.phase.push_back(b);
    n.rate.push_back(c);
    n.psiSin.push_back(t.psiSin);
    n.psiCos.push_back(t.psiCos);
    n.epsCos.push_back(t.epsCos);
    n.epsSin.push_back(t.epsSin);
  }
  return n;
}

}  // namespace

const Nutation2000ASums& Nutation2000ASeries() {
  static const Nutation2000ASums sums = Build();
  return sums;
}

void SumNutation2000A(double T, const double arguments[5], double& dpsi, double& deps) {
  const Nutation2000ASums& n = Nutation2000ASeries();
  const double* k[5] = {n.multipliers[0].data(), n.multipliers[1].data(), n.multipliers[2].data(),
                        n.multipliers[3].data(), n.multipliers[4].data()};
  // dpsi: s sin + cpp cos, then the rate sDot sin; deps: c cos + spp sin, then cDot cos. The
  // terms with rates first, then the others without the two rate sums.
  const CosSinWeights luniSolar[4] = {
      {n.cpp.data(), n.s.data()}, {n.c.data(), n.spp.data()}, {nullptr, n.sDot.data()}, {n.cDot.data(), nullptr}};
  double l[4];
  CosSinSums(5, nullptr, k, arguments, n.rateTerms, luniSolar, 4, l);
  const size_t r = n.rateTerms;
  const double* kRest[5] = {k[0] + r, k[1] + r, k[2] + r, k[3] + r, k[4] + r};
  const CosSinWeights rest[2] = {{n.cpp.data() + r, n.s.data() + r}, {n.c.data() + r, n.spp.data() + r}};
  double lRest[2];
  CosSinSums(5, nullptr, kRest, arguments, n.s.size() - r, rest, 2, lRest);

  const double* rate = n.rate.data();
  const CosSinWeights planetary[2] = {{n.psiCos.data(), n.psiSin.data()}, {n.epsCos.data(), n.epsSin.data()}};
  double p[2];
  CosSinSums(1, n.phase.data(), &rate, &T, n.psiSin.size(), planetary, 2, p);

  dpsi = (l[0] + lRest[0]) + T * l[2] + p[0];
  deps = (l[1] + lRest[1]) + T * l[3] + p[1];
}

}  // namespace orbitane
