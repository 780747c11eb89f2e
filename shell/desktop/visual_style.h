// The visual styles of the main window (commands 210 to 218) and the colour scheme in which
// the ribbon draws each one. Plain logic, no toolkit.
#pragma once

#include <cstdint>

namespace orbitane {

constexpr int kFirstLook = 210;
constexpr int kLastLook = 218;
constexpr int kDefaultLook = 216;  // Office 2007, black
// Name of the per-user setting that keeps the style.
constexpr const char* kApplicationLookKey = "ApplicationLook";

// An RGB colour as 0xRRGGBB.
using Rgb = uint32_t;

struct VisualStyle {
  // True: the scheme is taken from the desktop theme's own colours; the three below are
  // then unused.
  bool desktopColours;
  Rgb primary;
  Rgb secondary;
  Rgb tertiary;
};

// True for the nine style commands.
bool IsLook(int look);
// A stored value as the program uses it: a style command, else the default style.
int NormalisedLook(int stored);
// How the ribbon draws a style; any number outside 210–218 draws as the default style.
VisualStyle VisualStyleOf(int look);

}  // namespace orbitane
