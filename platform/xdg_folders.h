// The desktop's well-known folders (menu entries, desktop, autostart, programs).
// Every folder returned ends with '/'; an empty string means it cannot be found.
#pragma once

#include <string>

namespace orbitane {

enum class SpecialFolderId {
  Programs,        // the user's menu entries: $XDG_DATA_HOME/applications/
  CommonPrograms,  // for every user when running as root (the first $XDG_DATA_DIRS
                   // entry, /usr/local/share/ by default, + applications/), else Programs
  Desktop,         // xdg-user-dir DESKTOP, else ~/Desktop/
  CommonDesktop,   // there is no desktop shared by all users: the user's own
  Startup,         // $XDG_CONFIG_HOME/autostart/
  CommonStartup,   // first $XDG_CONFIG_DIRS entry (/etc/xdg/ by default) + autostart/
  ProgramFiles,    // /opt/ for root, else ~/.local/opt/
};

std::string SpecialFolder(SpecialFolderId id);

// The user's home folder ($HOME, else the password database), ending with '/'.
std::string HomeFolder();

// True when the program runs with root's rights (the "all users" installation).
bool RunningAsRoot();

}  // namespace orbitane
