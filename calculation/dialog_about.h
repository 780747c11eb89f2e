// What the About window needs beside its texts: the address of the product's web page,
// a setting of "Orbitane.ini" like the other addresses (key "UrlProduct" in section
// "Info"), and the credits page of the data folder.
#pragma once

#include <string>

#include "calculation/settings.h"

namespace orbitane {

constexpr const char* kProductPageKey = "UrlProduct";
constexpr const char* kCreditsPageName = "orbitane-credits.htm";
constexpr const char* kManualFolderName = "manual/";

// The product page address from the settings file that LoadSettings found; empty when the
// file or the key is missing (the key is optional: it takes no part in the order of the
// other keys).
std::string ProductPageUrl(const ProgramSettings& settings);

// programFolder + dataSubfolder + "orbitane-credits.htm".
std::string CreditsPagePath(const ProgramSettings& settings);

// The first page of the user's manual: programFolder + dataSubfolder +
// "manual/<language>/index.html", language "fr" (the program's) or "en".
std::string ManualPagePath(const ProgramSettings& settings, const std::string& language = "fr");

}  // namespace orbitane
