// The setup script "Setup.ini" beside setup: what to install, where, and how to register
// it. setup itself knows nothing of the software it installs.
#pragma once

#include <string>

namespace orbitane {

struct SetupScript {
  std::string moduleFolder;    // setup's own folder, ending with '/'
  std::string mutexName;       // [Info] Mutex
  std::string applicationName; // [Info] App
  std::string installFolder;   // [Info] DefaultDir, expanded; ends with '/' unless empty
  std::string registryPath;    // [Info] RegistryPath (below "Software\", ends with '\')
  std::string registryKey;     // [Info] RegistryKey
  std::string sourcePattern;   // [Decomp] SetFile, relative to moduleFolder
  std::string settingsFile;    // [Keys] File, relative to the install folder
  bool writeInstallId = true;  // [Keys] LI: false only for the exact text "0"
  std::string groupName;       // [ShortCut] Grp, relative to the Programs folder
  std::string appShortcutName;          // [ShortcutAppli] Name
  std::string appShortcutTarget;        // [ShortcutAppli] Cmd, relative to the install folder
  std::string uninstallShortcutName;    // [ShortcutUncoil] Name
  std::string uninstallShortcutTarget;  // [ShortcutUncoil] Cmd
  // Optional: the desktop's conventions around the application's menu entry.
  std::string sharedFolder;  // [Desktop] Share: package folder laid out like a data folder
                             // (mime/packages, icons/hicolor), relative to the install folder
  std::string mimeType;      // [Desktop] MimeType: documents the application opens (its entry
                             // then takes a file)
  std::string appIcon;       // [Desktop] Icon: the theme icon name of the application's entry
};

// Name of the script file in setup's folder.
inline constexpr char kSetupScriptName[] = "Setup.ini";

// Reads moduleFolder + "Setup.ini" into `script` (every key is
// required but those of [Desktop]). False when the
// script is missing, is a folder, cannot be read or lacks a key.
bool ReadSetupScript(const std::string& moduleFolder, SetupScript* script);

// "$PROGRAMFILES$" at the very start (case counts) becomes `programFiles`; a final '/'
// is added to a value that is not empty.
std::string ExpandDefaultDir(const std::string& value, const std::string& programFiles);

// The Program Files folder: /opt/ for root, else ~/.local/opt/; failing that the
// machine's "ProgramFilesDir" registry value when it names a folder; else /opt/.
std::string ProgramFilesFolder();

// The path with a final '/' added when it is not empty and lacks one.
std::string WithTrailingSlash(std::string path);

}  // namespace orbitane
