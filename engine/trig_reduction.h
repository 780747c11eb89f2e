// The constants of the exact argument reduction shared by the fast sines (sine_series.cpp)
// and the fast cosine-sine pairs (cosine_sine.cpp).
#pragma once

namespace orbitane::trig {

// Cody and Waite: pi in three parts, the first two short enough (26 and 23 bits) that their
// products with a quotient below 2^27 are exact, so the reduced angle keeps full precision up
// to kFastSineLimit; the product with the third part is off by less than 1e-23. Halving a
// part is exact, so the same parts serve for pi/2.
constexpr double kPi1 = 0x1.921fb58000000p+1;
constexpr double kPi2 = -0x1.dde9740000000p-26;
constexpr double kPi3 = 0x1.1a62633145c07p-53;
constexpr double kInversePi = 0.3183098861837907;
constexpr double kTwoOverPi = 0.6366197723675814;
// Adding 1.5 * 2^52 rounds to the nearest integer and leaves it in the low mantissa bits.
constexpr double kRoundingShift = 0x1.8p52;

}  // namespace orbitane::trig
