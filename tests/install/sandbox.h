// A sandbox for installer tests: a temporary root with its own home, XDG folders,
// registry folder and a bin folder put first in PATH; every variable is put back at the end.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace orbitane::test {

class Sandbox {
 public:
  Sandbox() {
    const std::string& r = root_.path();
    for (const char* d : {"home", "home/.local/share", "home/.config", "system/share", "system/xdg", "registry",
                          "bin", "target"})
      std::filesystem::create_directories(r + d);
    Set("HOME", r + "home");
    Set("XDG_DATA_HOME", r + "home/.local/share");
    Set("XDG_CONFIG_HOME", r + "home/.config");
    Set("XDG_DATA_DIRS", r + "system/share");
    Set("XDG_CONFIG_DIRS", r + "system/xdg");
    Set("ORBITANE_REGISTRY_DIR", r + "registry");
    // Mutex names of this sandbox (setup's among them) meet no other test's.
    Set("ORBITANE_MUTEX_NAMESPACE", std::filesystem::path(r).parent_path().filename().string());
    const char* path = std::getenv("PATH");
    Set("PATH", r + "bin:" + (path != nullptr ? path : "/usr/bin:/bin"));
  }
  ~Sandbox() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Ends with '/'.
  const std::string& Root() const { return root_.path(); }
  // Where the menu entries go: the user's, or the system folder when running as root.
  std::string ProgramsFolder() const {
    return Root() + (geteuid() == 0 ? "system/share/applications/" : "home/.local/share/applications/");
  }
  std::string RegistryFolder() const { return Root() + "registry/"; }

  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  // Puts an executable shell script in the sandbox's bin folder (first in PATH).
  void AddProgram(const std::string& name, const std::string& script) const {
    const std::string path = Root() + "bin/" + name;
    WriteFile(path, "#!/bin/sh\n" + script);
    chmod(path.c_str(), 0755);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  TempFolder root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace orbitane::test
