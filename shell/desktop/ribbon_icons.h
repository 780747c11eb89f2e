// Pictures of the ribbon buttons and panels, drawn at run time so the program carries no
// image files of its own for them.
#pragma once

#include <wx/bitmap.h>

namespace orbitane {

enum class RibbonIcon {
  kEpoch,
  kIterations,
  kSite,
  kAdvanced,
  kPreferences,
  kComputedValues,
  kCalculate,
  kPanel,
  kOutput,
};

// The body button's picture for an image index of the body table (3: no valid body).
wxBitmap BodyIcon(int image, int size);
wxBitmap DrawRibbonIcon(RibbonIcon icon, int size);

}  // namespace orbitane
