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

// True when `path` names an existing folder (following links).
bool IsExistingFolder(const std::string& path);

}  // namespace orbitane
