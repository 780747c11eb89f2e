#include "platform/desktop_caches.h"

#include <sys/stat.h>

#include "platform/process.h"

namespace orbitane {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool RefreshMimeDatabase(const std::string& mimeFolder) {
  if (mimeFolder.empty() || mimeFolder[0] != '/') return false;
  std::string output;
  // A fixed argument list, no shell: the folder is passed as one argument.
  return RunProgramForOutput({"update-mime-database", mimeFolder}, &output);
}

bool IconThemeIsCached(const std::string& themeFolder) {
  return IsRegularFile(themeFolder + "index.theme") || IsRegularFile(themeFolder + "icon-theme.cache");
}

bool RefreshIconCache(const std::string& themeFolder) {
  if (themeFolder.empty() || themeFolder[0] != '/') return false;
  if (!IconThemeIsCached(themeFolder)) return true;
  if (FindProgram("gtk-update-icon-cache").empty()) return true;  // GTK reads the icons without it
  std::string output;
  return RunProgramForOutput({"gtk-update-icon-cache", "--quiet", "--force", "--ignore-theme-index", themeFolder},
                             &output);
}

}  // namespace orbitane
