/*
 * Pure helpers behind setup's windows: the background's colour bands, the progress bar's moves and
 * the folder field's text, all computed without the toolkit.
 */
#include "Install/Setup/windows/dialog_logic.h"

#include <algorithm>

#include "Install/Setup/install_progress.h"
#include "Install/Setup/setup_script.h"

namespace orbitane {

Rgb GradientColour(int index) {
  // Indexes out of range take the nearest end brush; index 255 gives blue 255 − 65025/384 = 255 −
  // 169 = 86.
  index = std::clamp(index, 0, kGradientBrushes - 1);
  return Rgb{68, 34, static_cast<uint8_t>(255 - (index * index) / 384)};
}

int GradientBrushIndex(int y, int height) {
  if (height <= 0) return 0;
  // The product is taken in 64 bits so that tall areas cannot overflow; with height 512, rows 0–2
  // get brush 0 and row 3 gets brush 1.
  return static_cast<int>((static_cast<int64_t>(y) * 255) / height);
}

std::optional<int> ProgressBarTracker::Update(uint32_t bytesSoFar, uint32_t totalBytes) {
  const int position = static_cast<int>(std::min(ProgressPosition(bytesSoFar, totalBytes), kProgressSteps));
  if (position == position_) return std::nullopt;
  position_ = position;
  return position;
}

std::string ChosenInstallFolder(const std::string& fieldText) { return WithTrailingSlash(fieldText); }

bool IsAcceptableInstallFolder(const std::string& fieldText) {
  return !fieldText.empty() && fieldText[0] == '/';
}

std::string BrowseStartFolder(const std::string& fieldText) {
  std::string folder = fieldText;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string BrowsedFolderText(const std::string& chosenPath) { return WithTrailingSlash(chosenPath); }

}  // namespace orbitane
