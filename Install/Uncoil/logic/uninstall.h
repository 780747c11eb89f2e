// Undoing a recorded installation: files, created folders, file patterns, folder trees,
// registry values, created keys, keys to delete, in that order. Single failures are
// ignored: whatever cannot go (a file in use, a folder holding the application's own
// files, a key holding foreign values) stays, and the run goes on.
#pragma once

#include <string>
#include <vector>

namespace orbitane {

class CxRecordInstall;
class COneRecordedInstall;

// Undoes `install`, never removing an emptied folder that lies in `protectedFolders`.
void Uninstall(const COneRecordedInstall& install, const std::vector<std::string>& protectedFolders);

// Undoes the record's current installation (nothing when there is none), protecting the
// desktop and autostart folders.
void Uninstall(const CxRecordInstall& record);

}  // namespace orbitane
