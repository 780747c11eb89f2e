// The visual styles of the main window (commands 210 to 218) and the colour scheme in which
// the ribbon draws each one. Plain logic, no toolkit.
#pragma once

#include <cstdint>
#include <initializer_list>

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

// Contrast ratio of two colours as the Web Content Accessibility Guidelines 2 define it,
// (L1 + 0.05) / (L2 + 0.05) of their relative luminances: 1 (same) to 21 (black on white).
double ContrastRatio(Rgb a, Rgb b);
// Level AA for normal text.
constexpr double kReadableContrast = 4.5;
// Text colour for labels drawn on all of `backgrounds` (the stops of a gradient): black or
// white, whichever keeps the better worst contrast.
Rgb ReadableTextColour(std::initializer_list<Rgb> backgrounds);
// The background moved away from the text's colour (darker under white text, lighter under
// black) just far enough for the contrast `ratio`; unchanged when it has it already.
Rgb BackgroundWithContrast(Rgb background, Rgb text, double ratio = kReadableContrast);

}  // namespace orbitane
