// Series of the nutation models as constant tables, in the published row order. Generated
// into engine/nutation_tables.cpp by tools/gen-nutation/gen_nutation.py from the CSV files
// of data/nutation/.
#pragma once

#include <cstdint>

namespace orbitane {

// IAU 1980 theory (model 2): multipliers of l, l', F, D, Omega.
struct Nutation1980Term {
  int8_t multipliers[5];
  uint8_t unused[3];
  float period;  // days, for reference only
  float a;       // longitude, arcseconds
  float b;       // longitude rate, 0.0001" per century
  float c;       // obliquity, arcseconds
  float d;       // obliquity rate, 0.0001" per century
};

// IAU 1980 as tabulated by Meeus (model 3): multipliers of D, M, M', F, Omega.
struct NutationMeeusTerm {
  int8_t multipliers[5];
  uint8_t unused[3];
  float a, b, c, d;  // as Nutation1980Term
};

// IAU 2000A and 2000B luni-solar terms (models 4, 5, 6): multipliers of l, l', F, D, Omega;
// units of 0.1 microarcsecond (rates per century).
struct NutationLuniSolarTerm {
  int8_t multipliers[5];
  uint8_t unused[3];
  double s, sDot, cpp;  // longitude: (s + sDot T) sin + cpp cos
  double c, cDot, spp;  // obliquity: (c + cDot T) cos + spp sin
};

// IAU 2000A planetary terms (models 4, 6): multipliers of l, l', F, D, Omega, Me, Ve, E, Ma,
// J, Sa, U, Ne and p_A (the last one is not used); units of 0.1 microarcsecond.
struct NutationPlanetaryTerm {
  int8_t multipliers[14];
  int16_t psiSin, psiCos, epsCos, epsSin;
};

static_assert(sizeof(Nutation1980Term) == 28);
static_assert(sizeof(NutationMeeusTerm) == 24);
static_assert(sizeof(NutationLuniSolarTerm) == 56);
static_assert(sizeof(NutationPlanetaryTerm) == 22);

constexpr int kNutation1980Terms = 106;
constexpr int kNutationMeeusTerms = 63;
constexpr int kNutation2000ALuniSolarTerms = 678;
constexpr int kNutation2000APlanetaryTerms = 687;
constexpr int kNutation2000BTerms = 77;

extern const Nutation1980Term kNutation1980[kNutation1980Terms];
extern const NutationMeeusTerm kNutationMeeus[kNutationMeeusTerms];
extern const NutationLuniSolarTerm kNutation2000ALuniSolar[kNutation2000ALuniSolarTerms];
extern const NutationPlanetaryTerm kNutation2000APlanetary[kNutation2000APlanetaryTerms];
extern const NutationLuniSolarTerm kNutation2000B[kNutation2000BTerms];

}  // namespace orbitane
