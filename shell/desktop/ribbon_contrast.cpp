/*
 * For each ribbon label colour, picks black or white by contrast against the background stops it
 * is drawn on, then adjusts those stops so the chosen colour reads on them. RibbonLabelPairs lists
 * each label with its stops. ApplyReadableLabelColours writes both back into the art provider and
 * returns the button-bar label's choice.
 */
#include "shell/desktop/ribbon_contrast.h"

#include "shell/desktop/visual_style.h"

namespace orbitane {
namespace {

// Packs a colour as 0xRRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x123456, and FromRgb splits
// it back.
Rgb ToRgb(const wxColour& c) {
  return (static_cast<Rgb>(c.Red()) << 16) | (static_cast<Rgb>(c.Green()) << 8) | c.Blue();
}

wxColour FromRgb(Rgb rgb) {
  return wxColour(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                  static_cast<unsigned char>(rgb));
}

}  // namespace

const std::vector<RibbonLabelOnBackgrounds>& RibbonLabelPairs() {
  // The page, as the button bars and the lists' captions sit on it, also while hovered.
  static const std::vector<int> page = {
      wxRIBBON_ART_PAGE_BACKGROUND_TOP_COLOUR,          wxRIBBON_ART_PAGE_BACKGROUND_TOP_GRADIENT_COLOUR,
      wxRIBBON_ART_PAGE_BACKGROUND_COLOUR,              wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR,
      wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_COLOUR,    wxRIBBON_ART_PAGE_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
      wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_TOP_COLOUR,  wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
      wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_COLOUR,      wxRIBBON_ART_PANEL_ACTIVE_BACKGROUND_GRADIENT_COLOUR,
      wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_COLOUR,
  };
  // Built once. The button-bar and minimised-panel labels share the page list, so those stops are
  // checked, and may be moved, for both.
  static const std::vector<RibbonLabelOnBackgrounds> pairs = {
      {wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR, page},
      {wxRIBBON_ART_PANEL_MINIMISED_LABEL_COLOUR, page},
      {wxRIBBON_ART_PANEL_LABEL_COLOUR,
       {wxRIBBON_ART_PANEL_LABEL_BACKGROUND_COLOUR, wxRIBBON_ART_PANEL_LABEL_BACKGROUND_GRADIENT_COLOUR}},
      {wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR,
       {wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR, wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_GRADIENT_COLOUR}},
      {wxRIBBON_ART_TAB_LABEL_COLOUR,
       {wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_CTRL_BACKGROUND_GRADIENT_COLOUR}},
      {wxRIBBON_ART_TAB_ACTIVE_LABEL_COLOUR,
       {wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_GRADIENT_COLOUR,
        wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_GRADIENT_COLOUR}},
      {wxRIBBON_ART_TAB_HOVER_LABEL_COLOUR,
       {wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR,
        wxRIBBON_ART_TAB_HOVER_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_HOVER_BACKGROUND_GRADIENT_COLOUR}},
  };
  return pairs;
}

wxColour ApplyReadableLabelColours(wxRibbonArtProvider* art) {
  wxColour pageText;
  for (const RibbonLabelOnBackgrounds& pair : RibbonLabelPairs()) {
    // Black or white, whichever reads on more of the stops (then on the worst one); the
    // stops it does not read on (a hover highlight of another brightness) are moved away
    // from it until it does.
    Rgb best = 0;
    // bestCount starts at -1, so black, tried first, is always taken. White replaces it only on
    // more readable stops or, on a tie, a better worst ratio.
    int bestCount = -1;
    double bestWorst = -1;
    for (Rgb text : {Rgb{0x000000}, Rgb{0xFFFFFF}}) {
      int count = 0;
      // worst starts at 21 and ends as the lowest ratio over the stops.
      double worst = 21;
      for (int background : pair.backgrounds) {
        const double ratio = ContrastRatio(text, ToRgb(art->GetColour(background)));
        if (ratio >= kReadableContrast) ++count;
        worst = std::min(worst, ratio);
      }
      if (count > bestCount || (count == bestCount && worst > bestWorst)) {
        bestCount = count;
        bestWorst = worst;
        best = text;
      }
    }
    art->SetColour(pair.label, FromRgb(best));
    // Each stop is passed through BackgroundWithContrast against the chosen colour and written
    // back only when it changed.
    for (int background : pair.backgrounds) {
      const Rgb was = ToRgb(art->GetColour(background));
      const Rgb now = BackgroundWithContrast(was, best);
      if (now != was) art->SetColour(background, FromRgb(now));
    }
    // Only the button-bar label's choice is kept for the return value; the list holds that pair,
    // so it is always set.
    if (pair.label == wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR) pageText = FromRgb(best);
  }
  return pageText;
}

}  // namespace orbitane
