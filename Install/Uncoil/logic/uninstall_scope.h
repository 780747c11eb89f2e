// What an uninstall may touch: a record is outside data (it may be damaged or planted), so
// every path and key it names is checked against the installation's own places before
// anything is removed.
#pragma once

#include <string>
#include <vector>

namespace orbitane {

class COneRecordedInstall;

struct UninstallScope {
  // The install folder (the record's own folder), ending with '/'. Anything below it may go.
  std::string installFolder;
  // Folders where setup writes entries outside the install folder (menus, desktop,
  // autostart), each ending with '/': their desktop entries and the folders setup made
  // in them may go, nothing else.
  std::vector<std::string> entryFolders;
  // Folders of MIME type and icon files (each ending with '/'): such files may go.
  std::vector<std::string> mimeIconFolders;
  // The shared data folders those lie in (each ending with '/'): the folders setup made in
  // their "mime/" and "icons/" may go, and their MIME database and icon caches are refreshed
  // once files went.
  std::vector<std::string> dataFolders;
};

// The scope of the installation in `installFolder`: the menus of the user and of all users,
// the desktop and autostart folders, the MIME and icon folders of the user's and the first
// shared data folder.
UninstallScope DefaultUninstallScope(const std::string& installFolder);

// A clean absolute path: no empty, "." or ".." component (a final '/' is allowed).
bool IsCleanAbsolutePath(const std::string& path);

// A recorded file (or file pattern) that may be deleted: below the install folder, a desktop
// entry in an entry folder, or a MIME or icon file; and no level between that folder and
// the file is a link (deleting through it would reach elsewhere).
bool FileInScope(const UninstallScope& scope, const std::string& path);
// A recorded created folder that may be removed when empty: the install folder or below,
// in (or one of) the entry folders, one of the install folder's parents (setup made
// those the install folder needed), or a folder of MIME type or icon files (or one between
// its data folder and it: the data folder's "mime/" and "icons/" and below).
bool CreatedFolderInScope(const UninstallScope& scope, const std::string& folder);
// A recorded folder tree: strictly below the install folder, reached without links.
bool FolderTreeInScope(const UninstallScope& scope, const std::string& folder);
// A registry key whose values may be deleted: one the installation created or listed to
// delete (or below one of those).
bool ValueKeyInScope(const COneRecordedInstall& install, const std::string& keyPath);
// A key that may be deleted when empty: below "SOFTWARE\".
bool KeyInScope(const std::string& keyPath);

}  // namespace orbitane
