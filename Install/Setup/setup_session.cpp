#include "Install/Setup/setup_session.h"

#include <sys/utsname.h>

#include <cstring>

#include "Install/Setup/installation_run.h"

namespace orbitane {

bool IsSupportedSystem() {
  utsname u {};
  return uname(&u) == 0 && std::strcmp(u.sysname, "Linux") == 0;
}

SetupStart SetupSession::Begin(const std::string& moduleFolder) {
  if (!IsSupportedSystem()) return SetupStart::kUnsupportedSystem;
  // A name that cannot be taken for any other reason than another holder does not stop
  // setup: the mutex only guards against a second instance.
  if (!setupMutex_.Create(kSetupMutexName) && setupMutex_.AlreadyExists()) return SetupStart::kAlreadyRunning;
  if (!ReadSetupScript(moduleFolder, &script_)) {
    ReleaseMutexes();
    return SetupStart::kBadScript;
  }
  if (!applicationMutex_.Create(script_.mutexName) && applicationMutex_.AlreadyExists()) {
    ReleaseMutexes();
    return SetupStart::kApplicationRunning;
  }
  return SetupStart::kReady;
}

void SetupSession::ReleaseMutexes() {
  applicationMutex_.Release();
  setupMutex_.Release();
}

}  // namespace orbitane
