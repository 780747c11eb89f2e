// What the start-up window shows for the update status and the program's settings: the
// status line, whether the "Mettre à jour" link shows and where it leads, and the start
// page address. Plain logic: the window only copies it into its controls.
#pragma once

#include <string>

namespace orbitane {

enum StartupWindowText : int {
  kTextStatusUndetermined = 31901,
  kTextStatusUpToDate = 31902,
  kTextStatusNewerVersion = 31903,
  kTextStartupCaption = 31910,
  kTextStartupVersion = 31911,  // the status line before the status is known
  kTextStartupAbout = 31912,
  kTextStartupUpdateLink = 31913,
};

struct StartupWindowContent {
  std::string statusText;
  bool showUpdateLink = true;
  std::string updatePageUrl;     // "UrlUpdate", as it stands
  std::string startPageAddress;  // "UrlSplash" + "?li=" + "LI"
};

// status: the update check's result (0, 1 or 2); any other value keeps the text "Version".
StartupWindowContent MakeStartupWindowContent(int status, const std::string& startPageUrl,
                                              const std::string& updatePageUrl, const std::string& installId);

}  // namespace orbitane
