// Installation media for setup's tests: a Setup.ini beside a small package, in a folder of
// a sandbox.
#pragma once

#include <string>

#include "tests/install/sandbox.h"

namespace orbitane::test {

// The script of the tests; `defaultDir` is [Info] DefaultDir.
inline std::string TestSetupScript(const std::string& mutexName, const std::string& defaultDir) {
  return "[Info]\r\nMutex=" + mutexName + "\r\nApp=Orbitane\r\nDefaultDir=" + defaultDir +
         "\r\nRegistryPath=Velquor\\\r\nRegistryKey=Orbitane\r\n[Decomp]\r\nSetFile=Package/*.*\r\n"
         "[Keys]\r\nFile=Orbitane.ini\r\nLI=1\r\n[ShortCut]\r\nGrp=Velquor\r\n"
         "[ShortcutAppli]\r\nName=Orbitane\r\nCmd=orbitane\r\n"
         "[ShortcutUncoil]\r\nName=Désinstaller Orbitane\r\nCmd=uncoil\r\n";
}

// Writes the script and a package of `programBytes` + a settings file + a data file into
// `media` (ending with '/').
inline void WriteTestMedia(const std::string& media, const std::string& script, size_t programBytes) {
  Sandbox::WriteFile(media + "Setup.ini", script);
  Sandbox::WriteFile(media + "Package/orbitane", std::string(programBytes, 'p'));
  Sandbox::WriteFile(media + "Package/uncoil", "uninstaller");
  Sandbox::WriteFile(media + "Package/Orbitane.ini", "[Info]\r\nData=data/\r\n");
  Sandbox::WriteFile(media + "Package/data/Elp2000.dat", "series");
}

}  // namespace orbitane::test
