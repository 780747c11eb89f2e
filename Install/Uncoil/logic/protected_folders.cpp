/*
 * Gives the uninstaller the desktop and autostart folders it must keep, and tests a folder against
 * them by a prefix comparison that ignores case.
 */
#include "Install/Uncoil/logic/protected_folders.h"

#include <strings.h>

#include "platform/xdg_folders.h"

namespace orbitane {

std::vector<std::string> ProtectedFolders() {
  return {SpecialFolder(SpecialFolderId::Startup), SpecialFolder(SpecialFolderId::CommonStartup),
          SpecialFolder(SpecialFolderId::Desktop), SpecialFolder(SpecialFolderId::CommonDesktop)};
}

bool IsInProtectedFolder(const std::string& folder, const std::vector<std::string>& protectedFolders) {
  for (const std::string& p : protectedFolders) {
    // Only the first p.size() bytes are compared: with "/home/u/Desktop/" protected,
    // "/home/u/desktop/old/" matches too.
    if (!p.empty() && folder.size() >= p.size() &&
        strncasecmp(folder.c_str(), p.c_str(), p.size()) == 0)
      return true;
  }
  return false;
}

}  // namespace orbitane
