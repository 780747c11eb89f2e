#include "Install/Setup/folder_path.h"

#include <sys/stat.h>

#include "Install/Setup/record/record_install.h"

namespace orbitane {

bool IsExistingFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolderPath(const std::string& path, CxRecordInstall* record) {
  // A relative path would land wherever the program happens to run.
  if (path.empty() || path[0] != '/') return false;
  std::string full = path;
  if (full.back() != '/') full += '/';
  // The first component is the root folder, which always exists.
  for (size_t next = full.find('/', 1); next != std::string::npos; next = full.find('/', next + 1)) {
    const std::string level = full.substr(0, next + 1);
    if (level.size() >= 2 && level[level.size() - 2] == '/') continue;  // "//" adds no level
    if (IsExistingFolder(level)) continue;
    if (mkdir(level.c_str(), 0755) != 0) return false;
    if (record != nullptr) record->RecordFolder(level);
  }
  return true;
}

}  // namespace orbitane
