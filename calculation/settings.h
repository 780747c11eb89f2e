// The main program's settings: its folder, and what "Orbitane.ini" holds in section "Info".
// Read once at start-up; the program never writes the file (the installer does).
#pragma once

#include <string>

namespace orbitane {

constexpr const char* kSettingsFileName = "Orbitane.ini";
constexpr const char* kSettingsSection = "Info";

struct ProgramSettings {
  std::string programFolder;   // folder of the running program, ending with '/'
  std::string settingsFolder;  // where Orbitane.ini was found: programFolder or its parent
  std::string dataSubfolder;   // "Data": appended to a base folder
  std::string updateQueryUrl;  // "UrlCheckVersion1"
  std::string updateQueryUrl2; // "UrlCheckVersion2" (kept, not used)
  std::string startPageUrl;    // "UrlSplash"
  std::string updatePageUrl;   // "UrlUpdate"
  std::string installId;       // "LI"

  // programFolder from the running executable.
  void SetProgramFolderFromExecutable();

  // Looks for the settings file in programFolder, then in its parent, and reads the keys in
  // order; the first missing key empties itself and every later one. False when no file
  // was found or read, or a key is missing.
  bool LoadSettings();

  // Folder of the astronomy data files: settingsFolder + dataSubfolder.
  std::string EngineDataFolder() const { return settingsFolder + dataSubfolder; }
  // Folder of the page template, pictures and credits page: programFolder + dataSubfolder.
  std::string PageDataFolder() const { return programFolder + dataSubfolder; }
};

// Parent of a folder path ending with '/': one trailing '/' removed, then everything up to
// and including the last '/'. Empty when there is none.
std::string ParentFolder(const std::string& folder);

}  // namespace orbitane
