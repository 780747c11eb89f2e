/*
 * Decides whether each path or registry key named by an uninstall record lies inside the
 * installation's places. DefaultUninstallScope gathers those places from the install folder, the
 * two program menu folders with their parent data folders, and the protected folders. Each path
 * check first rejects paths with empty, "." or ".." parts, then matches by prefix against a scope
 * folder, and finally refuses the item if any level between that folder and the item is not a real
 * directory according to lstat. Registry keys are judged by their text alone.
 */
#include "Install/Uncoil/logic/uninstall_scope.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>

#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/protected_folders.h"
#include "platform/xdg_folders.h"

namespace orbitane {
namespace {

// An empty folder stays empty rather than becoming "/", so callers can recognise an unset folder
// and skip it.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The parent of a folder path ending with '/' ("/a/b/" gives "/a/"); empty at the root.
std::string ParentFolder(const std::string& folder) {
  if (folder.size() < 2) return {};
  // The search starts before the final '/', so the folder's own trailing slash is not taken as the
  // split point.
  const size_t slash = folder.rfind('/', folder.size() - 2);
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // An empty prefix never matches, so an unset scope folder covers nothing.
  return !prefix.empty() && text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StrictlyBelow(const std::string& path, const std::string& folder) {
  // The scope folder itself is excluded: with folder "/opt/app/", "/opt/app/" is refused and
  // "/opt/app/x" passes.
  return StartsWith(path, folder) && path.size() > folder.size();
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Every level strictly between `base` and the last component of `path` is a real folder,
// not a link (levels that do not exist are fine: nothing is below them to delete).
bool NoLinkBetween(const std::string& base, const std::string& path) {
  // The search starts at base.size(), where base ends with '/', so only levels below base are
  // checked. With base "/opt/app/" and path "/opt/app/lib/x.so", only "/opt/app/lib" is checked.
  for (size_t next = path.find('/', base.size()); next != std::string::npos; next = path.find('/', next + 1)) {
    if (next + 1 >= path.size()) break;  // the path's own final '/'
    struct stat st {};
    // lstat does not follow links, so a link at that level has a non-directory mode and the path
    // is refused.
    if (lstat(path.substr(0, next).c_str(), &st) != 0) return true;
    if (!S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

bool IsEntryFile(const std::string& path) { return EndsWith(path, ".desktop"); }

bool IsMimeOrIconFile(const std::string& path) {
  for (const char* suffix : {".xml", ".png", ".svg", ".xpm"})
    if (EndsWith(path, suffix)) return true;
  return false;
}

}  // namespace

// "/a//b" fails on its empty part. "/a/b/" passes, because the loop ends once begin reaches the
// size. "/" alone passes.
bool IsCleanAbsolutePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  size_t begin = 1;
  while (begin < path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + begin, end - begin);
    if (part.empty() || part == "." || part == "..") return false;
    begin = end + 1;
  }
  return true;
}

UninstallScope DefaultUninstallScope(const std::string& installFolder) {
  UninstallScope scope;
  scope.installFolder = WithSlash(installFolder);
  // With a menu folder "/h/.local/share/applications/", the data folder is "/h/.local/share/",
  // which in turn gives its "mime/packages/" and "icons/" folders.
  for (SpecialFolderId id : {SpecialFolderId::Programs, SpecialFolderId::CommonPrograms}) {
    const std::string programs = WithSlash(SpecialFolder(id));
    if (programs.empty()) continue;
    scope.entryFolders.push_back(programs);
    const std::string data = ParentFolder(programs);
    if (!data.empty()) {
      scope.dataFolders.push_back(data);
      scope.mimeIconFolders.push_back(data + "mime/packages/");
      scope.mimeIconFolders.push_back(data + "icons/");
    }
  }
  for (const std::string& folder : ProtectedFolders())
    if (!folder.empty()) scope.entryFolders.push_back(WithSlash(folder));
  return scope;
}

bool FileInScope(const UninstallScope& scope, const std::string& path) {
  if (!IsCleanAbsolutePath(path) || path.back() == '/') return false;
  // The install folder is tried first and its answer is final. After that, the first entry or
  // MIME/icon folder containing the file decides, and later folders are not consulted.
  if (IsCleanAbsolutePath(scope.installFolder) && StrictlyBelow(path, scope.installFolder))
    return NoLinkBetween(scope.installFolder, path);
  if (IsEntryFile(path))
    for (const std::string& folder : scope.entryFolders)
      if (IsCleanAbsolutePath(folder) && StrictlyBelow(path, folder)) return NoLinkBetween(folder, path);
  if (IsMimeOrIconFile(path))
    for (const std::string& folder : scope.mimeIconFolders)
      if (IsCleanAbsolutePath(folder) && StrictlyBelow(path, folder)) return NoLinkBetween(folder, path);
  return false;
}

bool CreatedFolderInScope(const UninstallScope& scope, const std::string& folder) {
  const std::string f = WithSlash(folder);
  // The root is never removable, whatever a scope folder says.
  if (!IsCleanAbsolutePath(f) || f == "/") return false;
  const std::string& install = scope.installFolder;
  if (IsCleanAbsolutePath(install)) {
    // Because StartsWith accepts equality, this branch also covers the install folder itself.
    if (StartsWith(f, install)) return NoLinkBetween(install, f);
    // Ancestors of the install folder pass without a link check.
    if (StartsWith(install, f)) return true;  // a parent setup made for the install folder
  }
  for (const std::string& entries : scope.entryFolders) {
    if (!IsCleanAbsolutePath(entries)) continue;
    if (f == entries) return true;
    if (StartsWith(f, entries)) return NoLinkBetween(entries, f);
  }
  for (const std::string& data : scope.dataFolders) {
    if (!IsCleanAbsolutePath(data) || data == "/") continue;
    for (const char* kind : {"mime/", "icons/"})
      if (StartsWith(f, data + kind)) return NoLinkBetween(data, f);
  }
  return false;
}

bool FolderTreeInScope(const UninstallScope& scope, const std::string& folder) {
  const std::string f = WithSlash(folder);
  return IsCleanAbsolutePath(f) && IsCleanAbsolutePath(scope.installFolder) &&
         StrictlyBelow(f, scope.installFolder) && NoLinkBetween(scope.installFolder, f);
}

bool ValueKeyInScope(const COneRecordedInstall& install, const std::string& keyPath) {
  // The match must end at a key boundary: "SOFTWARE\A" covers "SOFTWARE\A\B" but not
  // "SOFTWARE\AB".
  auto covers = [&](std::string key) {
    if (!key.empty() && key.back() == '\\') key.pop_back();
    return !key.empty() && (keyPath == key || StartsWith(keyPath, key + "\\"));
  };
  if (!KeyInScope(keyPath)) return false;
  for (int32_t i = 0; i < install.createdKeys.GetCount(); ++i)
    if (covers(install.createdKeys[i]->path)) return true;
  for (int32_t i = 0; i < install.keysToDelete.GetCount(); ++i)
    if (covers(install.keysToDelete[i]->path)) return true;
  return false;
}

bool KeyInScope(const std::string& recordedPath) {
  // Setup records some keys with a final backslash.
  std::string keyPath = recordedPath;
  if (!keyPath.empty() && keyPath.back() == '\\') keyPath.pop_back();
  static const char kSoftware[] = "SOFTWARE\\";
  // sizeof counts the terminator, so the prefix is 9 characters long, and a key must be longer
  // than the prefix alone.
  if (keyPath.size() <= sizeof kSoftware - 1) return false;
  // The comparison is case-insensitive: "software\X" passes.
  for (size_t i = 0; i + 1 < sizeof kSoftware; ++i)
    if (std::toupper(static_cast<unsigned char>(keyPath[i])) != kSoftware[i]) return false;
  // A doubled backslash would mean an empty component. A trailing one here means the key was
  // recorded with two final backslashes.
  return keyPath.find("\\\\") == std::string::npos && keyPath.back() != '\\';
}

}  // namespace orbitane
