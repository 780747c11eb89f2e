/*
 * Finds the home folder, and the per-user or system-wide folders for menus, the desktop, autostart
 * and programs. It reads the XDG variables and falls back to fixed defaults under the home folder.
 * Every folder returned ends with '/'. An empty result means that no home folder was available.
 */
#include "platform/xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/process.h"

namespace orbitane {

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else the default
// below the home folder.
std::string XdgFolder(const char* variable, const char* homeRelativeDefault) {
  const char* value = std::getenv(variable);
  // Only absolute values count; a relative or empty variable falls back to the default, so
  // XDG_CONFIG_HOME=config gives $HOME/.config/.
  if (value != nullptr && value[0] == '/') return WithSlash(value);
  std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + homeRelativeDefault;
}

// First absolute entry of an XDG search list (the system-wide folder that comes first),
// else the standard default.
std::string FirstXdgDir(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string list = value != nullptr ? value : "";
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // Empty and relative entries are skipped: ":rel:/usr/share" gives "/usr/share/".
    if (end > start && list[start] == '/') return WithSlash(list.substr(start, end - start));
    start = end + 1;
  }
  return fallback;
}

std::string DesktopFolder() {
  std::string out;
  if (RunProgramForOutput({"xdg-user-dir", "DESKTOP"}, &out)) {
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (!out.empty() && out[0] == '/') return WithSlash(out);
  }
  std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "Desktop/";
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return WithSlash(home);
  // When HOME is unset or not absolute, the home folder comes from the password entry of the
  // effective user.
  const passwd* pw = getpwuid(geteuid());
  if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') return WithSlash(pw->pw_dir);
  return {};
}

bool RunningAsRoot() { return geteuid() == 0; }

std::string SpecialFolder(SpecialFolderId id) {
  switch (id) {
    case SpecialFolderId::Programs: {
      std::string data = XdgFolder("XDG_DATA_HOME", ".local/share/");
      return data.empty() ? data : data + "applications/";
    }
    case SpecialFolderId::CommonPrograms:
      if (RunningAsRoot()) return FirstXdgDir("XDG_DATA_DIRS", "/usr/local/share/") + "applications/";
      // For a user other than root, the per-user menu folder is returned.
      return SpecialFolder(SpecialFolderId::Programs);
    case SpecialFolderId::Desktop:
    case SpecialFolderId::CommonDesktop:
      // The common desktop resolves to the same per-user desktop folder.
      return DesktopFolder();
    case SpecialFolderId::Startup: {
      std::string config = XdgFolder("XDG_CONFIG_HOME", ".config/");
      return config.empty() ? config : config + "autostart/";
    }
    case SpecialFolderId::CommonStartup:
      return FirstXdgDir("XDG_CONFIG_DIRS", "/etc/xdg/") + "autostart/";
    case SpecialFolderId::ProgramFiles: {
      if (RunningAsRoot()) return "/opt/";
      std::string home = HomeFolder();
      return home.empty() ? home : home + ".local/opt/";
    }
  }
  return {};
}

}  // namespace orbitane
