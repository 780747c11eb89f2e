/*
 * Draws every ribbon picture at run time with the toolkit's vector graphics context. Draw sets up
 * a fully transparent square bitmap, hands a graphics context and the side length to a painting
 * lambda, and returns the bitmap. BodyIcon looks up an image index in a fixed table of colours and
 * draws a shaded disc, with a flat ring for the one entry that asks for it, or a dashed outline
 * when the index is not in the table. DrawRibbonIcon draws the fixed button pictures. Every shape
 * is placed in fractions of the side, so any size scales the same drawing.
 */
#include "shell/desktop/ribbon_icons.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace orbitane {
namespace {

// Draws on a transparent square and hands back the picture.
template <class Paint>
wxBitmap Draw(int size, Paint paint) {
  // An image built from a width and height alone has no alpha channel, so InitAlpha adds one. The
  // memset then sets all size*size alpha bytes to 0, e.g. 1024 bytes for a 32 pixel square, so
  // every pixel the painter leaves alone stays transparent.
  wxImage image(size, size);
  image.InitAlpha();
  std::memset(image.GetAlpha(), 0, static_cast<size_t>(size) * static_cast<size_t>(size));
  // Depth 32 keeps the alpha channel in the bitmap the DC draws on.
  wxBitmap bitmap(image, 32);
  {
    wxMemoryDC dc(bitmap);
    // When no context can be made, the painter is skipped and the transparent square is returned
    // as it is.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc) {
      gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
      paint(*gc, static_cast<double>(size));
    }
    // Selecting wxNullBitmap detaches the bitmap from the memory DC before it is returned; the
    // enclosing block ends the DC and the context before the return.
    dc.SelectObject(wxNullBitmap);
  }
  return bitmap;
}

// Shaded ball: the radial gradient starts at a point a third of the radius up and left of the
// centre and runs from a lighter tone of the fill (lightness 150) to the fill itself at radius r.
// It has a 1 pixel edge.
void Disc(wxGraphicsContext& gc, double cx, double cy, double r, const wxColour& fill,
          const wxColour& edge) {
  gc.SetPen(wxPen(edge, 1));
  gc.SetBrush(gc.CreateRadialGradientBrush(cx - r / 3, cy - r / 3, cx, cy, r,
                                           fill.ChangeLightness(150), fill));
  gc.DrawEllipse(cx - r, cy - r, 2 * r, 2 * r);
}

// Look of one body: the image index it answers to, its base colour, and whether a ring is drawn
// around it.
struct BodyLook {
  int image;
  wxColour colour;
  bool ring;
};

// Image indexes 4 to 14, each listed once. BodyIcon takes the first match, and any other index, 3
// included, gets the dashed outline.
const BodyLook kBodies[] = {
    {4, wxColour(255, 196, 32), false},   // Sun
    {5, wxColour(150, 140, 130), false},  // Mercury
    {6, wxColour(230, 200, 140), false},  // Venus
    {7, wxColour(60, 120, 200), false},   // Earth
    {8, wxColour(200, 90, 50), false},    // Mars
    {9, wxColour(210, 170, 120), false},  // Jupiter
    {10, wxColour(220, 190, 120), true},  // Saturn
    {11, wxColour(150, 210, 220), false}, // Uranus
    {12, wxColour(70, 100, 220), false},  // Neptune
    {13, wxColour(190, 160, 140), false}, // Pluto
    {14, wxColour(200, 200, 200), false}, // Moon
};

}  // namespace

wxBitmap BodyIcon(int image, int size) {
  for (const BodyLook& body : kBodies) {
    if (body.image != image) continue;
    return Draw(size, [&](wxGraphicsContext& gc, double s) {
      // A ringed body gets a smaller disc so the ring fits in the square: at s = 32 the radius is
      // 8.96 instead of 13.44. The ring spans 0.06 s to 0.94 s across and 0.38 s to 0.62 s down,
      // centred like the disc.
      const double r = body.ring ? s * 0.28 : s * 0.42;
      Disc(gc, s / 2, s / 2, r, body.colour, body.colour.ChangeLightness(60));
      if (body.ring) {
        // Drawn after the disc, the ring lies over it. Its pen is a sixteenth of the side, at
        // least 1 pixel (2 at s = 32).
        gc.SetPen(wxPen(body.colour.ChangeLightness(70), std::max(1, static_cast<int>(s / 16))));
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        gc.DrawEllipse(s * 0.06, s * 0.38, s * 0.88, s * 0.24);
      }
    });
  }
  // No valid body: an outlined question of a planet.
  return Draw(size, [](wxGraphicsContext& gc, double s) {
    gc.SetPen(wxPen(wxColour(90, 90, 90), std::max(1, static_cast<int>(s / 16)), wxPENSTYLE_SHORT_DASH));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawEllipse(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
  });
}

wxBitmap DrawRibbonIcon(RibbonIcon icon, int size) {
  return Draw(size, [icon](wxGraphicsContext& gc, double s) {
    // Line width is a twelfth of the side, at least 1, and the pen truncates it to int: s = 32
    // gives 2.67 and a 2 pixel pen, and s = 16 gives a 1 pixel pen.
    const double w = std::max(1.0, s / 12);
    const wxColour ink(50, 70, 110);
    gc.SetPen(wxPen(ink, static_cast<int>(w)));
    // Each case sets the fill it needs. The switch has a case for every RibbonIcon value; a value
    // outside the enum draws nothing and leaves the square transparent.
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (icon) {
      case RibbonIcon::kEpoch: {  // a clock
        gc.SetBrush(wxBrush(wxColour(250, 250, 240)));
        gc.DrawEllipse(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
        // Hands from the centre: one straight up to 0.22 s, one right to 0.72 s.
        gc.StrokeLine(s / 2, s / 2, s / 2, s * 0.22);
        gc.StrokeLine(s / 2, s / 2, s * 0.72, s / 2);
        break;
      }
      case RibbonIcon::kIterations: {  // a series of ticks, on a light plate that reads on every style
        gc.SetBrush(wxBrush(wxColour(250, 250, 240)));
        gc.DrawRoundedRectangle(s * 0.04, s * 0.1, s * 0.92, s * 0.8, s * 0.12);
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (int i = 0; i < 4; ++i) {
          // Ticks at 0.15, 0.38, 0.61 and 0.84 of the side, crossed by a line through the middle.
          const double x = s * (0.15 + 0.23 * i);
          gc.StrokeLine(x, s * 0.2, x, s * 0.8);
        }
        gc.StrokeLine(s * 0.1, s * 0.5, s * 0.9, s * 0.5);
        break;
      }
      case RibbonIcon::kSite: {  // a map pin
        gc.SetBrush(wxBrush(wxColour(200, 60, 60)));
        wxGraphicsPath path = gc.CreatePath();
        path.MoveToPoint(s / 2, s * 0.92);
        path.AddLineToPoint(s * 0.2, s * 0.42);
        // Upper half circle of radius 0.3 s around (0.5 s, 0.38 s), from angle pi through the top
        // to 2 pi. Closing the path joins it back to the tip at 0.92 s.
        path.AddArc(s / 2, s * 0.38, s * 0.3, M_PI * 1.0, M_PI * 2.0, true);
        path.CloseSubpath();
        gc.DrawPath(path);
        gc.SetBrush(*wxWHITE_BRUSH);
        // White dot of radius 0.1 s, centred on the arc's centre.
        gc.DrawEllipse(s * 0.4, s * 0.28, s * 0.2, s * 0.2);
        break;
      }
      case RibbonIcon::kAdvanced:
      case RibbonIcon::kPreferences: {  // sliders
        const bool advanced = icon == RibbonIcon::kAdvanced;
        gc.SetBrush(wxBrush(wxColour(250, 250, 240)));  // a light plate that reads on every style
        gc.DrawRoundedRectangle(s * 0.02, s * 0.04, s * 0.96, s * 0.92, s * 0.12);
        gc.SetBrush(wxBrush(advanced ? wxColour(90, 140, 210) : wxColour(110, 170, 90)));
        for (int i = 0; i < 3; ++i) {
          // Rails at 0.22, 0.50 and 0.78 of the side. The knobs climb from left to right (0.3,
          // 0.5, 0.7) for kAdvanced and mirror that order (0.7, 0.5, 0.3) for kPreferences, so the
          // two pictures differ in layout as well as knob colour.
          const double y = s * (0.22 + 0.28 * i);
          gc.StrokeLine(s * 0.1, y, s * 0.9, y);
          const double x = s * (advanced ? 0.3 + 0.2 * i : 0.7 - 0.2 * i);
          // Each knob is a 0.16 s by 0.2 s block centred on its rail.
          gc.DrawRectangle(x - s * 0.08, y - s * 0.1, s * 0.16, s * 0.2);
        }
        break;
      }
      case RibbonIcon::kComputedValues: {  // a table
        gc.SetBrush(wxBrush(wxColour(250, 250, 250)));
        gc.DrawRectangle(s * 0.1, s * 0.15, s * 0.8, s * 0.7);
        // Row lines at 0.325, 0.5 and 0.675 of the side, and one column line at 0.4 s.
        for (int i = 1; i < 4; ++i) gc.StrokeLine(s * 0.1, s * (0.15 + 0.175 * i), s * 0.9, s * (0.15 + 0.175 * i));
        gc.StrokeLine(s * 0.4, s * 0.15, s * 0.4, s * 0.85);
        break;
      }
      case RibbonIcon::kCalculate: {  // a start arrow
        // The arrow replaces the shared ink pen with a darker green outline of the same width.
        gc.SetPen(wxPen(wxColour(30, 110, 40), static_cast<int>(w)));
        gc.SetBrush(wxBrush(wxColour(60, 170, 70)));
        wxGraphicsPath path = gc.CreatePath();
        path.MoveToPoint(s * 0.25, s * 0.12);
        path.AddLineToPoint(s * 0.85, s * 0.5);
        path.AddLineToPoint(s * 0.25, s * 0.88);
        path.CloseSubpath();
        gc.DrawPath(path);
        break;
      }
      // Both values share one picture: a framed plate with two lines.
      case RibbonIcon::kPanel:
      case RibbonIcon::kOutput: {
        gc.SetBrush(wxBrush(wxColour(240, 240, 250)));
        gc.DrawRectangle(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
        gc.StrokeLine(s * 0.25, s * 0.35, s * 0.75, s * 0.35);
        gc.StrokeLine(s * 0.25, s * 0.55, s * 0.75, s * 0.55);
        break;
      }
    }
  });
}

}  // namespace orbitane
