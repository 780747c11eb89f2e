// Undoing a recorded installation: files, created folders, file patterns, folder trees,
// registry values, created keys, keys to delete, in that order. Single failures are
// ignored: whatever cannot go (a file in use, a folder holding the application's own
// files, a key holding foreign values) stays, and the run goes on.
//
// The record is outside data: every item is checked against the installation's scope
// (uninstall_scope.h) and an item outside it is left alone, with a line in `refused`.
#pragma once

#include <string>
#include <vector>

#include "Install/Uncoil/logic/uninstall_scope.h"

namespace orbitane {

class CxRecordInstall;
class COneRecordedInstall;

// Undoes `install` within `scope`, never removing an emptied folder that lies in
// `protectedFolders`. Refused items are described in `refused` (may be null).
void Uninstall(const COneRecordedInstall& install, const std::vector<std::string>& protectedFolders,
               const UninstallScope& scope, std::vector<std::string>* refused);

// Undoes the record's current installation (nothing when there is none) within the default
// scope of `installFolder`, protecting the desktop and autostart folders.
void Uninstall(const CxRecordInstall& record, const std::string& installFolder, std::vector<std::string>* refused);

// The folders that setup created above the install folder, deepest first, as the record
// lists them: the self-removal removes them, when empty, after the install folder.
std::vector<std::string> CreatedParentsOf(const COneRecordedInstall& install, const std::string& installFolder);

}  // namespace orbitane
