// The ribbon's texts and what they are drawn on: each label colour of the ribbon's art with
// the background colours (gradient stops, hover states) it appears on. A style's labels
// are chosen against these, and the tests measure them.
#pragma once

#include <vector>

#include <wx/ribbon/art.h>

namespace orbitane {

struct RibbonLabelOnBackgrounds {
  int label;                     // a wxRIBBON_ART_..._LABEL_COLOUR
  std::vector<int> backgrounds;  // the wxRIBBON_ART_..._COLOUR it is drawn on
};

const std::vector<RibbonLabelOnBackgrounds>& RibbonLabelPairs();

// Gives every label of the art the colour (black or white) that reads best on all its
// backgrounds, and returns the colour of the texts drawn on the page (button labels).
wxColour ApplyReadableLabelColours(wxRibbonArtProvider* art);

}  // namespace orbitane
