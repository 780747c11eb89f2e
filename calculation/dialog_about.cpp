/*
 * Builds the About window's links: the product page address read from the settings file in the
 * settings folder, and the credits and manual page paths under the page data folder.
 */
#include "calculation/dialog_about.h"

#include "common/ini_file.h"

namespace orbitane {

std::string ProductPageUrl(const ProgramSettings& settings) {
  // With no settings folder there is no file to load, so the address is empty.
  if (settings.settingsFolder.empty()) return {};
  CxtIniFile ini;
  std::string url;
  if (!ini.Load(settings.settingsFolder + kSettingsFileName) ||
      !ini.GetValue(kProductPageKey, kSettingsSection, &url))
    return {};
  return url;
}

std::string CreditsPagePath(const ProgramSettings& settings) {
  return settings.PageDataFolder() + kCreditsPageName;
}

std::string ManualPagePath(const ProgramSettings& settings, const std::string& language) {
  return settings.PageDataFolder() + kManualFolderName + language + "/index.html";
}

}  // namespace orbitane
