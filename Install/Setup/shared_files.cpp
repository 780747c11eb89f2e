/*
 * Copies a package's MIME type definitions and hicolor icons into a desktop data folder and
 * records each file so the uninstaller can remove it. ListSharedFiles walks the source tree and
 * rejects any file of another kind. InstallSharedFiles copies the sorted list one file at a time,
 * and RefreshSharedData then rebuilds the desktop caches.
 */
#include "Install/Setup/shared_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "Install/Setup/folder_path.h"
#include "Install/Setup/record/record_install.h"
#include "common/whole_file.h"
#include "platform/desktop_caches.h"

namespace orbitane {
namespace {

// No icon or type definition comes near this.
constexpr size_t kMaxSharedFileBytes = 4 * 1024 * 1024;

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The kinds of file the uninstaller may remove from a data folder.
bool IsSharedKind(const std::string& relative) {
  // The prefix is 14 characters long, so this search rejects subfolders: "mime/packages/a.xml"
  // passes and "mime/packages/x/a.xml" does not; icons may sit at any depth.
  if (StartsWith(relative, "mime/packages/")) return EndsWith(relative, ".xml") && relative.find('/', 14) == std::string::npos;
  if (StartsWith(relative, "icons/hicolor/")) return EndsWith(relative, ".png") || EndsWith(relative, ".svg");
  return false;
}

bool Walk(const std::string& root, const std::string& relative, std::vector<std::string>* out, int depth) {
  // Depth 0 is the source folder itself, so nesting more than eight folders below it fails the
  // walk.
  if (depth > 8) return false;
  DIR* dir = opendir((root + relative).c_str());
  if (dir == nullptr) return false;
  bool ok = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = relative + name;
    struct stat st {};
    // lstat does not follow links, so a link is neither walked nor listed, and an entry that
    // cannot be examined fails the whole walk.
    if (lstat((root + path).c_str(), &st) != 0) {
      ok = false;
      break;
    }
    if (S_ISDIR(st.st_mode)) {
      if (!Walk(root, path + "/", out, depth + 1)) {
        ok = false;
        break;
      }
    } else if (S_ISREG(st.st_mode)) {
      // A single file of another kind rejects the whole folder.
      if (!IsSharedKind(path)) {
        ok = false;
        break;
      }
      out->push_back(path);
    }
  }
  closedir(dir);
  return ok;
}

std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Example: "icons/hicolor/48x48/apps/a.png" gives "icons/hicolor/48x48/apps/"; a name without
  // '/' gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string DataFolderOfPrograms(const std::string& programsFolder) {
  std::string folder = programsFolder;
  if (folder.empty() || folder[0] != '/') return {};
  if (folder.back() != '/') folder += '/';
  if (folder.size() < 2) return {};
  // Example: "/home/u/.local/share/applications" becomes "/home/u/.local/share/"; a relative path
  // or "/" gives an empty string.
  const size_t slash = folder.rfind('/', folder.size() - 2);
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

bool ListSharedFiles(const std::string& sourceFolder, std::vector<std::string>* relativePaths) {
  std::vector<std::string> found;
  if (!Walk(sourceFolder, "", &found, 0)) return false;
  // The files are sorted so they install in a stable order; the output is left untouched when the
  // walk fails.
  std::sort(found.begin(), found.end());
  *relativePaths = std::move(found);
  return true;
}

bool InstallSharedFiles(const std::string& sourceFolder, const std::string& dataFolder, CxRecordInstall* record) {
  std::vector<std::string> files;
  if (!IsExistingFolder(dataFolder) || !ListSharedFiles(sourceFolder, &files)) return false;
  for (const std::string& relative : files) {
    const std::string target = dataFolder + relative;
    if (!CreateFolderBelow(dataFolder, dataFolder + FolderPart(relative), record)) return false;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(sourceFolder + relative, kMaxSharedFileBytes, bytes, true) != 0) return false;
    // Named in the record before it is written, so a failure part way leaves nothing unlisted.
    if (record != nullptr) record->RecordFile(target);
    struct stat st {};
    // A link at the target is removed first, so the new file is written in its place rather than
    // through it.
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && unlink(target.c_str()) != 0) return false;
    ReplaceOptions options;
    options.newFileMode = 0644;
    options.followLink = false;
    options.refuseReadOnly = false;
    // Any failure stops at this file; the files already copied stay recorded.
    if (ReplaceWholeFile(target, bytes.data(), bytes.size(), options) != 0) return false;
    if (record != nullptr) record->RecordFile(target);  // with its size
  }
  return true;
}

void RefreshSharedData(const std::string& dataFolder) {
  struct stat st {};
  // The MIME database is refreshed only when mime/packages is a real folder there; the icon cache
  // is always refreshed.
  if (lstat((dataFolder + "mime/packages").c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    RefreshMimeDatabase(dataFolder + "mime/");
  RefreshIconCache(dataFolder + "icons/hicolor/");
}

}  // namespace orbitane
