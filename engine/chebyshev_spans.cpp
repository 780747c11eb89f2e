#include "engine/chebyshev_spans.h"

#include "engine/vsop_layout.h"

namespace orbitane {

// Measured worst differences from the direct series near J2000 (where the direct values
// carry least rounding noise), relative to the heliocentric (geocentric for the Moon)
// distance: Mercury 1.2e-11 (0.7 m: the direct sums' own noise; 0.55 au at least from the
// Earth makes it 9e-12 rad there), Venus 2.6e-12, the Earth 1.7e-12, Mars 1.5e-12, the
// outer planets and Pluto below 3e-13, the Moon 2.7e-12. A shorter span or a higher degree
// gains nothing more: what remains is the rounding noise of the direct sums, which grows
// with |T| (to about 1e-10 for the Moon 3000 years away) and which the fits smooth out.
ChebyshevShape ChebyshevShapeOf(int key) {
  switch (key) {
    case kVsopMercury: return {16, 20};
    case kVsopVenus: return {32, 20};
    case kVsopEarth: return {32, 26, 4};
    case kVsopMars: return {64, 28};
    case kVsopJupiter: return {128, 28};
    case kVsopSaturn: return {64, 20};
    case kVsopUranus: return {128, 24};
    case kVsopNeptune: return {64, 24};
    case kChebyshevPluto: return {256, 24};
    default: break;
  }
  // Both lunar theories, both frames: terms down to periods of a few days. Expanded over
  // 128 days (about half the cost a day of 32 days), two such expansions a block made in
  // one pass over the weights of the series.
  if (key >= kChebyshevMoon && key < kChebyshevNutation) return {32, 48, 8};
  // The nutation series: shortest periods 4.7 days. Expanded like the Moon's.
  if (key >= kChebyshevNutation + 2 && key < kChebyshevKeyCount) return {32, 60, 8};
  return {};
}

}  // namespace orbitane
