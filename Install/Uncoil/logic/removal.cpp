#include "Install/Uncoil/logic/removal.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "Install/Uncoil/logic/match_name.h"

namespace orbitane {
namespace fs = std::filesystem;

namespace {

fs::file_status StatusOf(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec);
}

// Present in the folder, links included (even when they lead nowhere).
bool Exists(const fs::file_status& st) {
  return st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Names of the entries of a folder ("." and ".." are never listed); false when it cannot be
// read.
bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return false;
  for (; it != end; it.increment(ec)) {
    if (ec) return false;
    names->push_back(it->path().filename().string());
  }
  return !ec;
}

// Deletes a file or a link; when that fails, clears the way by making it writable and
// tries once more.
bool DeleteFile(const std::string& path) {
  fs::file_status st = StatusOf(path);
  if (fs::is_directory(st)) return false;
  std::error_code ec;
  if (fs::remove(path, ec)) return true;
  st = StatusOf(path);
  if (!Exists(st)) return true;
  if (fs::is_directory(st)) return false;
  if (!fs::is_symlink(st))
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  return fs::remove(path, ec);
}

// Whole-name wildcard test of the folder search; "*.*" stands for every name, as the
// system's search always read it.
bool SearchMatches(const std::string& glob, const std::string& name) {
  if (glob == "*.*") return true;
  return MatchPart(glob, name);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool RemoveTreeBelow(const std::string& folder) {
  std::vector<std::string> names;
  if (!ListFolder(folder, &names)) return false;
  for (const std::string& name : names) {
    std::string path = folder + name;
    fs::file_status st = StatusOf(path);
    if (fs::is_directory(st)) {
      if (!RemoveTreeBelow(path + "/") || !RemoveEmptyFolder(path)) return false;
    } else if (!DeleteFile(path)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsRemovablePath(const std::string& path) {
  return !path.empty() && path[0] == '/' && path.find_first_not_of('/') != std::string::npos;
}

bool IsRealFolder(const std::string& path) {
  if (path.empty()) return false;
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  return fs::is_directory(StatusOf(bare));
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool DeleteMatching(const std::string& pattern) {
  if (!IsRemovablePath(pattern)) return false;
  std::string folder = FolderOf(pattern);
  std::string glob = pattern.substr(folder.size());
  if (glob.empty()) return false;  // a folder path, not a file
  if (!HasWildcard(glob)) {
    return !Exists(StatusOf(pattern)) || DeleteFile(pattern);
  }
  std::vector<std::string> names;
  if (!ListFolder(folder, &names)) return true;  // no such folder: nothing matches
  for (const std::string& name : names) {
    if (SearchMatches(glob, name) && !DeleteFile(folder + name)) return false;
  }
  return true;
}

bool IsFolderEmpty(const std::string& folder) {
  std::vector<std::string> names;
  return ListFolder(WithSlash(folder), &names) && names.empty();
}

bool RemoveEmptyFolder(const std::string& folder) {
  if (!IsRemovablePath(folder)) return false;
  std::error_code ec;
  fs::path p(folder);
  if (!p.has_filename()) p = p.parent_path();
  if (!fs::is_directory(fs::symlink_status(p, ec))) return false;
  return fs::remove(p, ec);
}

bool RemoveFolderIfNoFiles(const std::string& folder) {
  if (!IsRemovablePath(folder)) return false;
  if (!IsRealFolder(folder)) return true;
  std::string f = WithSlash(folder);
  std::vector<std::string> names;
  if (!ListFolder(f, &names)) return false;
  for (const std::string& name : names)
    if (!fs::is_directory(StatusOf(f + name))) return true;
  return RemoveEmptyFolder(f);
}

bool RemoveFolderTree(const std::string& folder) {
  if (!IsRemovablePath(folder)) return false;
  std::string bare = folder;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  fs::file_status st = StatusOf(bare);
  if (!Exists(st)) return true;
  if (fs::is_symlink(st)) return DeleteFile(bare);  // the link goes, never what it leads to
  if (!fs::is_directory(st)) return false;
  return RemoveTreeBelow(bare + "/") && RemoveEmptyFolder(bare);
}

}  // namespace orbitane
