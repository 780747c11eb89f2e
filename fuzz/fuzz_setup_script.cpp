// Setup scripts (Setup.ini): any bytes are read or refused; a script that reads fills every
// field, and its package pattern is matched against names the way the package scan does.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Install/Setup/package_files.h"
#include "Install/Setup/setup_script.h"
#include "fuzz/fuzz_support.h"

using namespace orbitane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The Program Files lookup may consult the machine registry: a private one.
  setenv("ORBITANE_REGISTRY_DIR", (fuzz::ScratchFolder() + "registry/").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile(kSetupScriptName, data, size);
  SetupScript script;
  script.applicationName = "untouched";
  if (!ReadSetupScript(fuzz::ScratchFolder(), &script)) {
    FUZZ_REQUIRE(script.applicationName == "untouched");
    return 0;
  }
  FUZZ_REQUIRE(script.moduleFolder == fuzz::ScratchFolder());
  FUZZ_REQUIRE(script.installFolder.empty() || script.installFolder.back() == '/');

  // The name part of the package pattern, as the scan splits it, against names of the
  // script itself (names of files are at most 255 bytes).
  const std::string& pattern = script.sourcePattern;
  const size_t slash = pattern.rfind('/');
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  for (const std::string* name : {&script.applicationName, &script.appShortcutTarget, &script.settingsFile,
                                  &script.uninstallShortcutTarget, &script.mutexName}) {
    PackagePatternMatches(namePattern, name->substr(0, 255));
  }
  PackagePatternMatches(namePattern, "Orbitane.ini");
  return 0;
}
