// Removing what an installation left: files by name or pattern, emptied folders, whole trees.
//
// Every helper refuses a path that is empty or not absolute (a record written from an empty
// install folder would otherwise name paths relative to wherever the uninstaller runs), and
// RemoveFolderTree refuses the root folder. Symbolic links are removed as links and never
// followed.
#pragma once

#include <string>

namespace orbitane {

// True when `path` is absolute and names something below the root.
bool IsRemovablePath(const std::string& path);

// True when `path` names an existing folder (a link to a folder does not count).
bool IsRealFolder(const std::string& path);

// The folder part of a path, up to and including its last '/'; empty when it has none.
std::string FolderOf(const std::string& path);

// Matches `pattern`: a path whose last component may hold "*" and "?" ("*.*" matches every
// name). Deletes every match; a match that resists deletion is made writable and tried once
// more. Stops with false at the first match that cannot be deleted (a folder never can);
// true when all matches are gone or none exists.
bool DeleteMatching(const std::string& pattern);

// True when the folder holds no entry at all.
bool IsFolderEmpty(const std::string& folder);

// Removes an empty folder; false when it cannot be removed.
bool RemoveEmptyFolder(const std::string& folder);

// True at once when `folder` is not an existing folder. A folder that holds a file (or a
// link) is left in place, also with true. A folder holding only folders is removed: the
// result is whether that succeeded (it fails while subfolders remain).
bool RemoveFolderIfNoFiles(const std::string& folder);

// Removes the folder with everything below it; true at once when it does not exist. The
// first entry that cannot be removed stops the walk with false.
bool RemoveFolderTree(const std::string& folder);

}  // namespace orbitane
