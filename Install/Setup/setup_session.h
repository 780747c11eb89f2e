// The start of setup, before any window: system check, single instance, script, and the
// installed software not running. Holds the two mutexes until it is destroyed.
#pragma once

#include <string>

#include "Install/Setup/setup_script.h"
#include "platform/named_mutex.h"

namespace orbitane {

enum class SetupStart {
  kReady,              // go on: the script is read and both mutexes are held
  kUnsupportedSystem,  // show the system message and end
  kAlreadyRunning,     // another setup runs: end without a word
  kBadScript,          // show "Fichier de paramétrage incorrect" and end
  kApplicationRunning, // the installed software runs: end without a word
};

// True on the systems setup supports (Linux).
bool IsSupportedSystem();

class SetupSession {
 public:
  // moduleFolder: setup's own folder (ending with '/').
  SetupStart Begin(const std::string& moduleFolder);
  // Gives both names back (also done on destruction).
  void ReleaseMutexes();

  SetupScript& Script() { return script_; }
  const SetupScript& Script() const { return script_; }

 private:
  NamedMutex setupMutex_;
  NamedMutex applicationMutex_;
  SetupScript script_;
};

}  // namespace orbitane
