#include "Install/Uncoil/logic/uncoil_run.h"

#include <cstdlib>
#include <exception>
#include <vector>

#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/record_file.h"
#include "Install/Uncoil/logic/removal.h"
#include "Install/Uncoil/logic/uncoil_texts.h"
#include "Install/Uncoil/logic/uninstall.h"
#include "common/string_table.h"
#include "platform/named_mutex.h"

namespace orbitane {
namespace {

// The real path of a folder, ending with '/'; empty when it cannot be resolved.
std::string RealFolder(const std::string& folder) {
  char* resolved = realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string out = resolved;
  std::free(resolved);
  if (out.back() != '/') out += '/';
  return out;
}

// The folder the installation's record names as its own (as recorded), when it is this
// folder; else empty.
std::string RecordedFolderMatching(const COneRecordedInstall& install, const std::string& folder) {
  if (RecordNamesFolder(install, folder)) return folder;
  const std::string real = RealFolder(folder);
  for (const std::string& pattern : install.filePatterns) {
    const std::string suffix = "*.unr";
    if (pattern.size() <= suffix.size() || pattern.compare(pattern.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string recorded = pattern.substr(0, pattern.size() - suffix.size());
    if (!real.empty() && RealFolder(recorded) == real) return recorded;
  }
  return {};
}

// A record that cannot be trusted whole is not acted on: an installation that stopped
// loading part way lacks its later lists, the mutex names among them. Nor is a record of
// another folder.
bool LoadRecord(const std::string& folder, CxRecordInstall* record, std::string* recordedFolder) {
  if (!IsRealFolder(folder)) return false;
  for (const std::string& path : RecordFileCandidates(folder)) {
    CxRecordInstall candidate;
    if (!candidate.LoadFromFile(path)) continue;
    const COneRecordedInstall* install = candidate.Current();
    if (install == nullptr || !install->loadedOk) continue;
    *recordedFolder = RecordedFolderMatching(*install, folder);
    if (recordedFolder->empty()) continue;
    *record = std::move(candidate);
    return true;
  }
  return false;
}

bool AnyRecordedProgramRuns(const CxRecordInstall& record) {
  const COneRecordedInstall* install = record.Current();
  if (install == nullptr) return false;
  for (const std::string& name : install->mutexNames)
    if (NamedMutexExists(name)) return true;
  return false;
}

}  // namespace

UncoilOutcome RunUncoil(const std::string& uninstallerFolder, const std::string& uninstallerPath,
                        UncoilUi& ui, const SelfRemovalStarter& startSelfRemoval) {
  CxRecordInstall record;
  std::string installFolder;
  if (!LoadRecord(uninstallerFolder, &record, &installFolder)) {
    ui.ShowWarning(LoadString(uncoil_text::kCannotUninstall));
    return UncoilOutcome::kCannotUninstall;
  }
  if (AnyRecordedProgramRuns(record)) {
    ui.ShowWarning(LoadString(uncoil_text::kProgramBlocks));
    return UncoilOutcome::kBlocked;
  }
  if (!ui.Confirm(record.CurrentApplicationName())) return UncoilOutcome::kCancelled;
  std::vector<std::string> refused;
  try {
    Uninstall(record, installFolder, &refused);
  } catch (const std::exception&) {
    // Out of memory part way: what was undone stays undone, and the run ends as usual.
  }
  for (const std::string& line : refused) ui.Log(line);
  ui.ShowMessage(LoadString(uncoil_text::kUninstallDone));
  if (!uninstallerPath.empty() && startSelfRemoval)
    startSelfRemoval(uninstallerPath, CreatedParentsOf(*record.Current(), installFolder));
  return UncoilOutcome::kUninstalled;
}

}  // namespace orbitane
