// Coefficients of the Pluto theory (frequency-analysis representation of its heliocentric
// position, 1700-2100), generated from the published tables by tools/gen-pluto/gen_pluto.py.
#pragma once

namespace orbitane {

constexpr int kPlutoTerms = 106;
constexpr int kPlutoDegree0Terms = 82;  // terms 0..81
constexpr int kPlutoDegree1Terms = 19;  // terms 82..100, multiplied by x
constexpr int kPlutoDegree2Terms = 5;   // terms 101..105, multiplied by x^2

// Secular polynomials of X, Y, Z: coefficients of x^0..x^3, units of 1e-10 au.
extern const double kPlutoSecular[3][4];
// Frequencies, radians per day.
extern const double kPlutoFrequencies[kPlutoTerms];
// Cosine and sine coefficients of X, Y, Z, units of 1e-10 au.
extern const double kPlutoCosine[kPlutoTerms][3];
extern const double kPlutoSine[kPlutoTerms][3];

}  // namespace orbitane
