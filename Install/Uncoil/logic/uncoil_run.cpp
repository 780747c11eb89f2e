#include "Install/Uncoil/logic/uncoil_run.h"

#include <exception>

#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/record_file.h"
#include "Install/Uncoil/logic/removal.h"
#include "Install/Uncoil/logic/uncoil_texts.h"
#include "Install/Uncoil/logic/uninstall.h"
#include "common/string_table.h"
#include "platform/named_mutex.h"

namespace orbitane {
namespace {

// A record that cannot be trusted whole is not acted on: an installation that stopped
// loading part way lacks its later lists, the mutex names among them.
bool LoadRecord(const std::string& folder, CxRecordInstall* record) {
  if (!IsRealFolder(folder)) return false;
  std::string path = FindRecordFile(folder);
  if (path.empty() || !record->LoadFromFile(path)) return false;
  const COneRecordedInstall* install = record->Current();
  return install == nullptr || install->loadedOk;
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
  if (!LoadRecord(uninstallerFolder, &record)) {
    ui.ShowWarning(LoadString(uncoil_text::kCannotUninstall));
    return UncoilOutcome::kCannotUninstall;
  }
  if (AnyRecordedProgramRuns(record)) {
    ui.ShowWarning(LoadString(uncoil_text::kProgramBlocks));
    return UncoilOutcome::kBlocked;
  }
  if (!ui.Confirm(record.CurrentApplicationName())) return UncoilOutcome::kCancelled;
  try {
    Uninstall(record);
  } catch (const std::exception&) {
    // Out of memory part way: what was undone stays undone, and the run ends as usual.
  }
  ui.ShowMessage(LoadString(uncoil_text::kUninstallDone));
  if (!uninstallerPath.empty() && startSelfRemoval) startSelfRemoval(uninstallerPath);
  return UncoilOutcome::kUninstalled;
}

}  // namespace orbitane
