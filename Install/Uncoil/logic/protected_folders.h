// Folders the uninstaller never removes, even when it has emptied them: the desktop and
// autostart folders, which the desktop itself owns.
#pragma once

#include <string>
#include <vector>

namespace orbitane {

// The user's autostart folder, the one for all users, the user's desktop folder and the
// desktop for all users (the user's own on this system); each ends with '/', or is empty
// when it cannot be found.
std::vector<std::string> ProtectedFolders();

// True when `folder` lies in (or is) one of `protectedFolders`, compared without regard
// to case over each protected folder's length. Empty entries protect nothing.
bool IsInProtectedFolder(const std::string& folder, const std::vector<std::string>& protectedFolders);

}  // namespace orbitane
