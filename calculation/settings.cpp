/*
 * Finds and reads the program's settings: the settings file is looked for in the executable's
 * folder, then in its parent, and six keys of one section fill the string members in order.
 */
#include "calculation/settings.h"

#include <filesystem>

#include "common/ini_file.h"
#include "platform/paths.h"

namespace orbitane {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Example: "/opt/orb/bin/" loses its '/' to become "/opt/orb/bin", whose last '/' gives
// "/opt/orb/"; "bin/" has no '/' left and gives an empty string.
std::string ParentFolder(const std::string& folder) {
  std::string f = folder;
  if (!f.empty() && f.back() == '/') f.pop_back();
  const size_t slash = f.rfind('/');
  return slash == std::string::npos ? std::string() : f.substr(0, slash + 1);
}

void ProgramSettings::SetProgramFolderFromExecutable() { programFolder = ExecutableFolder(); }

bool ProgramSettings::LoadSettings() {
  // Everything is cleared first, so a failed call leaves no values from an earlier one.
  settingsFolder.clear();
  std::string* members[] = {&dataSubfolder, &updateQueryUrl, &updateQueryUrl2,
                            &startPageUrl,  &updatePageUrl,  &installId};
  for (std::string* m : members) m->clear();

  // An empty folder would make the name relative to the current directory: never look
  // there for settings.
  if (programFolder.empty()) return false;
  std::string folder = programFolder;
  if (!IsFile(folder + kSettingsFileName)) {
    folder = ParentFolder(programFolder);
    if (folder.empty() || !IsFile(folder + kSettingsFileName)) return false;
  }
  settingsFolder = folder;

  CxtIniFile ini;
  if (!ini.Load(settingsFolder + kSettingsFileName)) return false;
  // Keys pair with members by index, so the two lists must keep the same order and length.
  const char* keys[] = {"Data", "UrlCheckVersion1", "UrlCheckVersion2",
                        "UrlSplash", "UrlUpdate", "LI"};
  for (size_t i = 0; i < std::size(keys); ++i)
    if (!ini.GetValue(keys[i], kSettingsSection, members[i])) return false;
  return true;
}

}  // namespace orbitane
