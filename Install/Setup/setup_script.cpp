/*
 * Reads the setup script into a SetupScript through a table of required keys and expands the
 * default install folder against the Program Files folder. It then reads the optional desktop keys
 * and checks the shared folder before handing the result to the caller.
 */
#include "Install/Setup/setup_script.h"

#include <sys/stat.h>

#include "common/ini_file.h"
#include "platform/registry.h"
#include "platform/xdg_folders.h"

namespace orbitane {

namespace {

constexpr char kProgramFilesVariable[] = "$PROGRAMFILES$";

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string WithTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string ExpandDefaultDir(const std::string& value, const std::string& programFiles) {
  std::string result = value;
  const std::string variable = kProgramFilesVariable;
  // Example: "$PROGRAMFILES$App" with "/opt/" becomes "/opt/App", then "/opt/App/".
  if (result.compare(0, variable.size(), variable) == 0) result = programFiles + result.substr(variable.size());
  return WithTrailingSlash(result);
}

std::string ProgramFilesFolder() {
  std::string folder = SpecialFolder(SpecialFolderId::ProgramFiles);
  if (!folder.empty()) return WithTrailingSlash(folder);
  Registry machine(kHkeyLocalMachine);
  std::string value;
  // The registry value is used only when it is not empty and names an existing folder.
  if (machine.GetValue("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", &value) &&
      !value.empty() && IsFolder(value))
    return WithTrailingSlash(value);
  return "/opt/";
}

bool ReadSetupScript(const std::string& moduleFolder, SetupScript* script) {
  const std::string path = moduleFolder + kSetupScriptName;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  CxtIniFile ini;
  if (!ini.Load(path)) return false;

  // The script is filled in a local copy, so on any failure the caller's script stays as it was.
  SetupScript s;
  s.moduleFolder = moduleFolder;
  std::string installId;
  struct Key {
    const char* section;
    const char* name;
    std::string* field;
  } keys[] = {
      {"Info", "Mutex", &s.mutexName},
      {"Info", "App", &s.applicationName},
      {"Info", "DefaultDir", &s.installFolder},
      {"Info", "RegistryPath", &s.registryPath},
      {"Info", "RegistryKey", &s.registryKey},
      {"Decomp", "SetFile", &s.sourcePattern},
      {"Keys", "File", &s.settingsFile},
      {"Keys", "LI", &installId},
      {"ShortCut", "Grp", &s.groupName},
      {"ShortcutAppli", "Name", &s.appShortcutName},
      {"ShortcutAppli", "Cmd", &s.appShortcutTarget},
      {"ShortcutUncoil", "Name", &s.uninstallShortcutName},
      {"ShortcutUncoil", "Cmd", &s.uninstallShortcutTarget},
  };
  for (const auto& key : keys) {
    // GetValue takes the key name before the section; the first missing key fails the whole read.
    if (!ini.GetValue(key.name, key.section, key.field)) return false;
    // Only DefaultDir is expanded, right after it is read.
    if (key.field == &s.installFolder) s.installFolder = ExpandDefaultDir(s.installFolder, ProgramFilesFolder());
  }
  // The value is compared as read: anything other than "0" keeps it on.
  s.writeInstallId = installId != "0";
  // The results of these three desktop reads are ignored, so a missing key does not fail the read.
  ini.GetValue("Share", "Desktop", &s.sharedFolder);
  ini.GetValue("MimeType", "Desktop", &s.mimeType);
  ini.GetValue("Icon", "Desktop", &s.appIcon);
  // The shared files are taken from inside the install folder only.
  if (!s.sharedFolder.empty()) {
    s.sharedFolder = WithTrailingSlash(s.sharedFolder);
    // Prefixing '/' lets one search also catch ".." at the start: "../x" becomes "/../x/" and is
    // refused, as is any absolute path.
    if (s.sharedFolder[0] == '/' || ("/" + s.sharedFolder).find("/../") != std::string::npos) return false;
  }
  *script = std::move(s);
  return true;
}

}  // namespace orbitane
