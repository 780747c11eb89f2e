/*
 * Turns a stored style number into a colour scheme and measures text contrast. VisualStyleOf
 * normalises the number before choosing a scheme. ContrastRatio compares the luminance of two
 * 0xRRGGBB colours, computed from linearised sRGB channels. ReadableTextColour uses it to pick
 * black or white labels, and BackgroundWithContrast uses it to push a background away from its
 * text.
 */
#include "shell/desktop/visual_style.h"

#include <algorithm>
#include <cmath>

namespace orbitane {

bool IsLook(int look) { return look >= kFirstLook && look <= kLastLook; }

int NormalisedLook(int stored) { return IsLook(stored) ? stored : kDefaultLook; }

VisualStyle VisualStyleOf(int look) {
  // 216, the default, has no case of its own and takes the default branch. So does any number
  // outside 210–218 after normalising, e.g. 209 becomes 216.
  switch (NormalisedLook(look)) {
    case 210: return {false, 0xE8E8E8, 0xB4B4B4, 0x8C8C8C};    // basic
    case 211: return {false, 0xD8D8D8, 0x6A8CCB, 0x9A9A9A};    // Office XP
    case 212: return {true, 0, 0, 0};                          // desktop theme
    case 213: return {false, 0xC3DAF9, 0xF9C877, 0x7F9DB9};    // Office 2003
    case 214: return {false, 0xE5E3DB, 0xF4B35C, 0xA3A39B};    // VS 2005
    case 215: return {false, 0xC2D9F1, 0xFFC84A, 0x6D92C4};    // blue
    case 217: return {false, 0xDDE1E7, 0xFFC84A, 0x9BA6B5};    // silver
    case 218: return {false, 0xC9E4E4, 0xFFC84A, 0x5F9EA0};    // aqua
    default: return {false, 0x4A4A4A, 0xFFC84A, 0x2B2B2B};     // black
  }
}

namespace {

// sRGB channel (0–255) to linear light.
double Linear(unsigned channel) {
  const double c = channel / 255.0;
  // sRGB decoding: a straight segment up to 0.04045 and a 2.4 power curve above it; e.g. 255 gives
  // 1.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(Rgb rgb) {
  // Red, green and blue are weighted by their share of relative luminance: white gives 1 and black
  // gives 0.
  return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) + 0.0722 * Linear(rgb & 0xFF);
}

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // Putting the larger luminance over the smaller keeps the ratio at least 1; black against white
  // gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableTextColour(std::initializer_list<Rgb> backgrounds) {
  // 21 is the highest possible ratio, so each minimum starts there. With no backgrounds both stay
  // 21, and a tie goes to black.
  double black = 21, white = 21;
  for (Rgb background : backgrounds) {
    black = std::min(black, ContrastRatio(0x000000, background));
    white = std::min(white, ContrastRatio(0xFFFFFF, background));
  }
  return white > black ? 0xFFFFFF : 0x000000;
}

Rgb BackgroundWithContrast(Rgb background, Rgb text, double ratio) {
  // A light text contrasts more with black than with white, so its background is darkened; a dark
  // text has its background lightened.
  const bool darker = ContrastRatio(text, 0x000000) > ContrastRatio(text, 0xFFFFFF);
  const int target = darker ? 0 : 255;
  // Twenty-one steps of 5 % toward black or white, rounding each channel. Step 0 returns the
  // background itself when it already has the ratio, and step 20 is pure black or white.
  for (int step = 0; step <= 20; ++step) {
    const double t = step / 20.0;
    Rgb moved = 0;
    for (int shift : {16, 8, 0}) {
      const int c = static_cast<int>((background >> shift) & 0xFF);
      moved |= static_cast<Rgb>(std::lround(c + (target - c) * t)) << shift;
    }
    if (ContrastRatio(text, moved) >= ratio) return moved;
  }
  // Reached only when even pure black or white falls short of the ratio.
  return darker ? 0x000000 : 0xFFFFFF;
}

}  // namespace orbitane
