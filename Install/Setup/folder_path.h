// Creating a folder path level by level, optionally writing down each folder made.
#pragma once

#include <string>

namespace orbitane {

class CxRecordInstall;

// Creates every missing folder of `path` (an absolute path; a final '/' is implied),
// parent first, and records each one made (with its final '/') when `record` is given.
// Folders that exist already are neither touched nor recorded. False at the first
// folder that cannot be made, and for a relative or empty path.
bool CreateFolderPath(const std::string& path, CxRecordInstall* record);

// The same for the levels of `folder` below `base` (a folder that exists; `folder` lies in
// it): a level there that is a link or not a folder is refused (errno ELOOP or ENOTDIR),
// never followed, so nothing setup writes below `base` can land elsewhere. False too when
// `folder` is not below `base` or names ".." anywhere.
bool CreateFolderBelow(const std::string& base, const std::string& folder, CxRecordInstall* record);

// True when `path` names an existing folder (following links).
bool IsExistingFolder(const std::string& path);

}  // namespace orbitane
