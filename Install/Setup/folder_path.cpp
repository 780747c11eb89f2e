/*
 * Creates the missing folders of an absolute path one level at a time, parent before child, and
 * hands each new folder (ending in '/') to the record when one is given. CreateFolderPath checks
 * levels with stat, so links are followed. CreateFolderBelow checks each level under the base with
 * lstat instead. Both stop at the first failure; folders made before it stay, already recorded.
 */
#include "Install/Setup/folder_path.h"

#include <sys/stat.h>

#include <cerrno>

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
    // Each level keeps its final slash, e.g. "/a/b" becomes "/a/b/" and yields "/a/" then "/a/b/".
    const std::string level = full.substr(0, next + 1);
    if (level.size() >= 2 && level[level.size() - 2] == '/') continue;  // "//" adds no level
    if (IsExistingFolder(level)) continue;
    if (mkdir(level.c_str(), 0755) != 0) return false;
    if (record != nullptr) record->RecordFolder(level);
  }
  return true;
}

bool CreateFolderBelow(const std::string& base, const std::string& folder, CxRecordInstall* record) {
  std::string root = base;
  if (root.empty() || root[0] != '/') return false;
  if (root.back() != '/') root += '/';
  std::string full = folder;
  if (full.empty() || full.back() != '/') full += '/';
  if (full.size() < root.size() || full.compare(0, root.size(), root) != 0) {
    errno = EINVAL;
    return false;
  }
  // The folder is the base itself: nothing is made, and the result is whether the base exists.
  if (full.size() == root.size()) return IsExistingFolder(root);
  for (size_t begin = root.size(), next; (next = full.find('/', begin)) != std::string::npos; begin = next + 1) {
    const std::string name = full.substr(begin, next - begin);
    // Empty names come from "//" in the path.
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      errno = EINVAL;
      return false;
    }
    const std::string level = full.substr(0, next + 1);
    const std::string bare = full.substr(0, next);
    struct stat st {};
    // The name without its final slash, so lstat examines a link itself rather than its target.
    if (lstat(bare.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      errno = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
      return false;
    }
    // Any lstat error other than a missing name stops here, with that errno.
    if (errno != ENOENT || mkdir(bare.c_str(), 0755) != 0) return false;
    if (record != nullptr) record->RecordFolder(level);
  }
  return true;
}

}  // namespace orbitane
