#include "Install/Setup/installation_run.h"

#include "Install/Setup/folder_path.h"
#include "Install/Setup/install_progress.h"
#include "common/ini_file.h"
#include "platform/desktop_entry.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/xdg_folders.h"
#include "platform/uuid.h"

#include <sys/stat.h>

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
                  CxRecordInstall* record) {
  const std::string group = WithTrailingSlash(ShortcutProgramsFolder() + groupName);
  if (!IsExistingFolder(group) && !CreateFolderPath(group, record)) return false;
  const std::string file = group + name + ".desktop";
  if (!WriteDesktopEntry(file, DesktopEntry{name, target, IconFor(target)})) return false;
  if (record != nullptr) record->RecordFile(file);
  return true;
}

bool UpdateSettingsFile(const std::string& path, const std::string& mutexName, bool writeInstallId) {
  CxtIniFile ini;
  if (!ini.Load(path)) return false;
  if (!writeInstallId) return true;
  ini.SetValue("Mutex", mutexName, "Info");
  ini.SetValue("LI", NewUuid(), "Info");
  ini.Save(path);  // the installation stands even when the identifier could not be saved
  return true;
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
  bool failed = false;
  auto going = [&] { return !cancelRequested_ && !failed; };

  // 1-2. The package list and a fresh record.
  files_.Scan(script.moduleFolder, script.sourcePattern, folder);
  files_.TotalBytes();
  files_.SetRecord(&record_);
  record_.BeginInstallation();

  // 3. The install folder and the copy. An empty or relative folder is refused: the
  // files would land wherever setup happens to run.
  if (!cancelRequested_) {
    if (folder.empty() || folder[0] != '/') failed = true;
    else if (!IsExistingFolder(folder) && !CreateFolderPath(folder, &record_)) failed = true;
    if (!failed && !cancelRequested_ && !files_.Copy(progress)) failed = true;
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
  }

  // 6. The two menu entries.
  if (going()) {
    bool ok = MakeShortcut(folder + script.appShortcutTarget, script.appShortcutName, script.groupName, &record_);
    ok = ok && MakeShortcut(folder + script.uninstallShortcutTarget, script.uninstallShortcutName,
                            script.groupName, &record_);
    if (!ok) failed = true;
  }

  // 7. The settings file.
  if (going() && !UpdateSettingsFile(folder + script.settingsFile, script.mutexName, script.writeInstallId))
    failed = true;

  // 8. Keys to remove at uninstall, child first (even after a failure).
  record_.RecordKeyToDelete("Software\\" + script.registryPath + script.registryKey);
  record_.RecordKeyToDelete("Software\\" + script.registryPath);

  // 9. The record.
  if (going()) {
    record_.SetApplicationName(script.applicationName);
    if (auto* install = record_.Current()) install->reserved2 = 0;
    record_.RecordFilePattern(folder + "*.unr");
    record_.RecordMutexName(script.mutexName);
    record_.RecordMutexName(kSetupMutexName);
    record_.StoreToFile(folder + kRecordFileName);
  }

  // 10. Show the group.
  if (going()) OpenGroupFolder(WithTrailingSlash(ShortcutProgramsFolder() + script.groupName));

  // 11.
  if (progress != nullptr) progress->OnBusy(false);
  const bool success = !failed && !cancelRequested_;
  succeeded_ = success;
  return success;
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
