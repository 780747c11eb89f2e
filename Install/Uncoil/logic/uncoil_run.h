// The uninstaller from start to end, without its windows: find and load the record, refuse
// while a recorded program runs, ask, undo the installation, hand over to the self-removal.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orbitane {

// What the run needs from the user interface (the windows, or the console in unattended use).
class UncoilUi {
 public:
  virtual ~UncoilUi() = default;
  // A warning box with the program's title and an OK button.
  virtual void ShowWarning(const std::string& text) = 0;
  // The confirmation for the named software; true when "Désinstaller" was chosen.
  virtual bool Confirm(const std::string& applicationName) = 0;
  // The closing message with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A line of the run's log: what the record named and was refused.
  virtual void Log(const std::string& /*line*/) {}
};

enum class UncoilOutcome {
  kCannotUninstall,  // no folder, no record, or a record that did not load
  kBlocked,          // a recorded mutex is held
  kCancelled,        // the user chose "Annuler"
  kUninstalled,      // the run took place and the self-removal was asked for
};

// Starts the removal of the uninstaller's executable and folder after it ends, then of the
// emptied parents setup made for the folder (deepest first).
using SelfRemovalStarter =
    std::function<bool(const std::string& uninstallerPath, const std::vector<std::string>& createdParents)>;

// The record taken is the first "*.unr" of the folder, in name order, that loads whole and
// names this very folder (a record copied from elsewhere names another one).
//
// The whole program for the uninstaller that lies in `uninstallerFolder` (ending with '/')
// as `uninstallerPath`. The path is taken at start because the run may delete the
// executable (it can be among the recorded files); when it is empty no self-removal starts.
UncoilOutcome RunUncoil(const std::string& uninstallerFolder, const std::string& uninstallerPath,
                        UncoilUi& ui, const SelfRemovalStarter& startSelfRemoval);

}  // namespace orbitane
