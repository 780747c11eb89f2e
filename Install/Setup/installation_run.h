// The installation run: create the install folder, copy the package, register the
// software and its uninstaller, make the menu shortcuts, write the installation
// identifier into the settings file, place the file type and icons in the shared data folder,
// store the install record and show the menu group.
// Nothing is undone after a failure or a cancel; the record is written before the copy and
// after every step, so the uninstaller can remove whatever a failed run left.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Install/Setup/package_files.h"
#include "Install/Setup/record/record_install.h"
#include "Install/Setup/setup_script.h"

namespace orbitane {

class InstallProgress;
class Registry;

// Mutex that marks a running setup; recorded so that Uncoil waits for setup to end.
inline constexpr char kSetupMutexName[] = "SetupQuillon";
// The record file written into the install folder.
inline constexpr char kRecordFileName[] = "Uncoil.unr";
// The uninstaller's program name in the install folder.
inline constexpr char kUninstallerName[] = "uncoil";
// Key of the system's list of installed software, below the local machine.
inline constexpr char kUninstallListKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class InstallationRun {
 public:
  InstallationRun() = default;
  ~InstallationRun();
  InstallationRun(const InstallationRun&) = delete;
  InstallationRun& operator=(const InstallationRun&) = delete;

  // Runs every step on the calling thread; true when nothing failed and no cancel came.
  bool Run(const SetupScript& script, InstallProgress* progress);

  // Runs on a worker thread; `progress` (may be null) gets OnFinished at the end.
  void Start(const SetupScript& script, InstallProgress* progress);
  // Waits at most `timeout` for the worker; true when it has ended.
  bool WaitFinished(std::chrono::milliseconds timeout);
  bool Succeeded() const { return succeeded_; }

  // Callable from any thread: skips every step and file not yet begun.
  void RequestCancel();
  bool CancelRequested() const { return cancelRequested_; }

  const CxRecordInstall& Record() const { return record_; }
  const PackageFileList& Files() const { return files_; }

 private:
  // Removes the folders this run made (when the record could not be written at all).
  void RemoveCreatedFolders();

  SetupScript script_;
  std::vector<std::string> createdBefore_;
  PackageFileList files_;
  CxRecordInstall record_;
  std::atomic<bool> cancelRequested_{false};
  std::atomic<bool> succeeded_{false};
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool finished_ = false;
};

// Writes a string value below the local machine, opening each level of keyPath and
// creating (and recording) the ones missing; the first level must exist. Records the
// value on success.
bool WriteRegistryValue(Registry& registry, const std::string& keyPath, const std::string& name,
                        const std::string& text, CxRecordInstall* record);

// Makes the menu entry groupName/name.desktop for `target` in the Programs folder,
// creating (and recording) the group folders, and records the entry file. `mimeType`, when
// given, is the type of documents the entry opens; `icon`, when given, its theme icon.
bool MakeShortcut(const std::string& target, const std::string& name, const std::string& groupName,
                  CxRecordInstall* record, const std::string& mimeType = {}, const std::string& icon = {});

// The Programs folder used for shortcuts (for all users when root), ending with '/'.
std::string ShortcutProgramsFolder();

// Value of "UninstallString": the uninstaller's path in double quotes.
std::string UninstallString(const std::string& installFolder);

// Sets [Info] Mutex and LI (a new identifier) in the settings file when writeInstallId,
// else leaves it untouched. False when the file cannot be loaded or saved.
bool UpdateSettingsFile(const std::string& path, const std::string& mutexName, bool writeInstallId);

}  // namespace orbitane
