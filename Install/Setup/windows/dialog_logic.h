// What setup's windows compute, kept free of the toolkit so that it is tested without a
// display: the background's colours, the progress bar's position and the folder choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orbitane {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The background is painted with this many bands of colour, top to bottom.
inline constexpr int kGradientBrushes = 256;

// Colour of brush `index` (0 … 255): red 68, green 34, blue 255 − index² / 384.
Rgb GradientColour(int index);
// Brush of pixel row `y` in a client area `height` rows high: y × 255 / height.
int GradientBrushIndex(int y, int height);

// Remembers the last position sent to the bar (0 … kProgressSteps), so that it is only moved
// when it changes. Positions past the bar's end, which a total that 512 does not divide
// gives for the last bytes, are held at the end.
class ProgressBarTracker {
 public:
  // The new position when it differs from the last one sent, else nothing.
  std::optional<int> Update(uint32_t bytesSoFar, uint32_t totalBytes);
  int Position() const { return position_; }

 private:
  int position_ = 0;
};

// The install folder taken from the choices dialog's field: the text with a final '/'
// added when it is not empty and lacks one.
std::string ChosenInstallFolder(const std::string& fieldText);

// True when the field names a folder setup can install into: an absolute path. An empty
// or relative path would put the files wherever setup happens to run.
bool IsAcceptableInstallFolder(const std::string& fieldText);

// The folder the folder browser opens on: the field's text without its final '/' (the
// root "/" stays as it is); empty when the field is empty.
std::string BrowseStartFolder(const std::string& fieldText);

// The field's new text for a folder chosen in the browser: the path with a final '/'.
std::string BrowsedFolderText(const std::string& chosenPath);

}  // namespace orbitane
