#include "Install/Setup/installation_run.h"

#include "Install/Setup/folder_path.h"
#include "Install/Setup/install_progress.h"
#include "Install/Setup/shared_files.h"
#include "common/ini_file.h"
#include "platform/desktop_entry.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/xdg_folders.h"
#include "platform/uuid.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace orbitane {

namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The program's icon: a picture named after the program beside it, else the theme's
// generic program icon.
std::string IconFor(const std::string& target) {
  if (IsFile(target + ".png")) return target + ".png";
  return "application-x-executable";
}

// Shows the group folder in the desktop's file manager; whether that works is of no
// consequence to the installation.
void OpenGroupFolder(const std::string& folder) {
  if (FindProgram("xdg-open").empty()) return;
  StartDetached({"xdg-open", folder});
}

}  // namespace

std::string UninstallString(const std::string& installFolder) {
  return "\"" + installFolder + kUninstallerName + "\"";
}

bool WriteRegistryValue(Registry& registry, const std::string& keyPath, const std::string& name,
                        const std::string& text, CxRecordInstall* record) {
  std::vector<std::string> parts;
  for (size_t start = 0; start <= keyPath.size();) {
    size_t end = keyPath.find('\\', start);
    if (end == std::string::npos) end = keyPath.size();
    if (end > start) parts.push_back(keyPath.substr(start, end - start));
    start = end + 1;
  }
  if (parts.empty() || !registry.KeyExists(parts[0])) return false;
  std::string path = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) {
    path += "\\" + parts[i];
    if (registry.KeyExists(path)) continue;
    bool created = false;
    if (!registry.CreateKey(path, &created)) return false;
    // Another program may have made it in the meantime: then it is not ours to remove.
    if (created && record != nullptr) record->RecordCreatedKey(path);
  }
  if (!registry.SetValue(path, name, text)) return false;
  if (record != nullptr) record->RecordValue(path + "\\", name);
  return true;
}

std::string ShortcutProgramsFolder() {
  std::string folder = SpecialFolder(SpecialFolderId::CommonPrograms);
  if (folder.empty()) folder = SpecialFolder(SpecialFolderId::Programs);
  return WithTrailingSlash(folder.empty() ? std::string("/") : folder);
}

bool MakeShortcut(const std::string& target, const std::string& name, const std::string& groupName,
                  CxRecordInstall* record, const std::string& mimeType, const std::string& icon) {
  const std::string programs = ShortcutProgramsFolder();
  const std::string group = WithTrailingSlash(programs + groupName);
  // The group's folder is never a link: the entries would be written wherever it leads.
  if (!IsExistingFolder(programs) && !CreateFolderPath(programs, record)) return false;
  if (!CreateFolderBelow(programs, group, record)) return false;
  const std::string file = group + name + ".desktop";
  if (!WriteDesktopEntry(file, DesktopEntry{name, target, icon.empty() ? IconFor(target) : icon, mimeType}))
    return false;
  if (record != nullptr) record->RecordFile(file);
  return true;
}

bool UpdateSettingsFile(const std::string& path, const std::string& mutexName, bool writeInstallId) {
  CxtIniFile ini;
  if (!ini.Load(path)) return false;
  if (!writeInstallId) return true;
  ini.SetValue("Mutex", mutexName, "Info");
  ini.SetValue("LI", NewUuid(), "Info");
  // A settings file cut short (a full disk) loses sections: that is a failed installation.
  return ini.Save(path);
}

InstallationRun::~InstallationRun() {
  if (worker_.joinable()) worker_.join();
}

void InstallationRun::RequestCancel() {
  cancelRequested_ = true;
  files_.RequestCancel();
}

bool InstallationRun::Run(const SetupScript& script, InstallProgress* progress) {
  const std::string& folder = script.installFolder;
  const std::string recordPath = folder + kRecordFileName;
  bool failed = false;
  auto going = [&] { return !cancelRequested_ && !failed; };
  // The record is stored before the copy and after every step, so that whatever a later
  // failure (a full disk) leaves behind is already written down for the uninstaller.
  auto store = [&] {
    if (!record_.StoreToFile(recordPath)) failed = true;
  };

  // 1-2. The package list and the record: the one of an earlier installation in the same
  // folder is continued, so installing again keeps what the first run created.
  files_.Scan(script.moduleFolder, script.sourcePattern, folder);
  files_.TotalBytes();
  files_.SetRecord(&record_);
  record_.ContinueInstallation(recordPath, folder);
  createdBefore_ = record_.Current() != nullptr ? record_.Current()->createdFolders : std::vector<std::string>();

  // 3. The install folder and the copy. An empty or relative folder is refused: the
  // files would land wherever setup happens to run.
  if (!cancelRequested_) {
    if (folder.empty() || folder[0] != '/' || folder.back() != '/') failed = true;
    else if (!IsExistingFolder(folder) && !CreateFolderPath(folder, &record_)) failed = true;
    if (!failed && !cancelRequested_ && !files_.MakeFolders(progress)) failed = true;
    if (!failed && !cancelRequested_) {
      record_.SetApplicationName(script.applicationName);
      if (auto* install = record_.Current()) install->reserved2 = 0;
      record_.RecordFilePattern(folder + "*.unr");
      record_.RecordMutexName(script.mutexName);
      record_.RecordMutexName(kSetupMutexName);
      // Every file the copy may write, named before it is written.
      for (const PackageEntry& entry : files_.Entries()) record_.RecordFile(entry.destination);
      store();
      if (failed) RemoveCreatedFolders();
    }
    if (!failed && !cancelRequested_ && !files_.CopyFiles(progress)) failed = true;
    if (!failed && !cancelRequested_) store();
  }

  // 4.
  if (progress != nullptr) progress->OnBusy(true);

  // 5. The application's key and the uninstall entry; every value is attempted.
  if (going()) {
    Registry machine(kHkeyLocalMachine);
    const std::string appKey = "Software\\" + script.registryPath + script.registryKey;
    const std::string uninstallKey = std::string(kUninstallListKey) + script.registryKey;
    bool ok = WriteRegistryValue(machine, appKey, "InstallDir", folder, &record_);
    ok = WriteRegistryValue(machine, uninstallKey, "UninstallString", UninstallString(folder), &record_) && ok;
    ok = WriteRegistryValue(machine, uninstallKey, "DisplayName", script.applicationName, &record_) && ok;
    ok = WriteRegistryValue(machine, uninstallKey, "InstallLocation", folder, &record_) && ok;
    if (!ok) failed = true;
    // 8. Keys to remove at uninstall, child first.
    record_.RecordKeyToDelete("Software\\" + script.registryPath + script.registryKey);
    record_.RecordKeyToDelete("Software\\" + script.registryPath);
    store();
  }

  // 6. The two menu entries.
  if (going()) {
    bool ok = MakeShortcut(folder + script.appShortcutTarget, script.appShortcutName, script.groupName, &record_,
                           script.mimeType, script.appIcon);
    ok = ok && MakeShortcut(folder + script.uninstallShortcutTarget, script.uninstallShortcutName,
                            script.groupName, &record_);
    if (!ok) failed = true;
    store();
  }

  // The file type and the icons in the shared data folder beside the menus; the desktop's
  // databases are refreshed even after a failure part way, so they match what is there.
  if (going() && !script.sharedFolder.empty()) {
    const std::string data = DataFolderOfPrograms(ShortcutProgramsFolder());
    if (data.empty() || !InstallSharedFiles(folder + script.sharedFolder, data, &record_)) failed = true;
    store();
    if (!data.empty()) RefreshSharedData(data);
  }

  // 7. The settings file.
  if (going() && !UpdateSettingsFile(folder + script.settingsFile, script.mutexName, script.writeInstallId))
    failed = true;

  // 9. The record, whole.
  if (going()) store();

  // 10. Show the group.
  if (going()) OpenGroupFolder(WithTrailingSlash(ShortcutProgramsFolder() + script.groupName));

  // 11.
  if (progress != nullptr) progress->OnBusy(false);
  const bool success = !failed && !cancelRequested_;
  succeeded_ = success;
  return success;
}

void InstallationRun::RemoveCreatedFolders() {
  // Nothing of this run could be written down: the folders it made go again, deepest
  // first, each only when empty. Folders of an earlier installation stay in its record.
  const COneRecordedInstall* install = record_.Current();
  if (install == nullptr) return;
  for (auto it = install->createdFolders.rbegin(); it != install->createdFolders.rend(); ++it) {
    if (std::find(createdBefore_.begin(), createdBefore_.end(), *it) != createdBefore_.end()) continue;
    rmdir(it->c_str());
  }
}

void InstallationRun::Start(const SetupScript& script, InstallProgress* progress) {
  if (worker_.joinable()) worker_.join();  // one run at a time
  finished_ = false;
  script_ = script;
  worker_ = std::thread([this, progress] {
    const bool success = Run(script_, progress);
    // The progress hears of the end before any waiter does: once WaitFinished returns,
    // its caller may destroy the progress object.
    if (progress != nullptr) progress->OnFinished(success);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    ended_.notify_all();
  });
}

bool InstallationRun::WaitFinished(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, timeout, [this] { return finished_; });
}

}  // namespace orbitane
