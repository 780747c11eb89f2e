/*
 * Keeps each root key in one text file in the registry folder, and turns every Registry call into
 * one whole-file pass. Reads load the tree through StoreFile::Load. Writes go through
 * StoreFile::Update, which takes an exclusive flock on a separate .lock file, reloads the store,
 * applies a lambda, and replaces the file only when the lambda reports a change. No tree is kept
 * between calls, and each public method stores its errno in lastError_. A missing store file reads
 * as a fresh store seeded with fixed first-level keys.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "platform/registry_tree.h"
#include "platform/xdg_folders.h"

namespace orbitane {

namespace {

// Keys every store holds from the start, as a fresh system would.
const char* const kLocalMachineSeed[] = {
    "HARDWARE", "SOFTWARE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "SYSTEM"};
const char* const kCurrentUserSeed[] = {"Software"};
const char* const kUsersSeed[] = {".DEFAULT"};

// Roots whose first level belongs to the system: no key is created or deleted there.
bool FirstLevelIsFixed(uint32_t root) { return root == kHkeyLocalMachine || root == kHkeyUsers; }

// Each seed path is walked from the top and existing levels are reused, so a deep path that shares
// its first component with an earlier seed does not add a second copy of that component.
void Seed(uint32_t root, RegistryNode* tree) {
  auto add = [tree](const char* path) {
    RegistryNode* node = tree;
    for (const auto& part : SplitRegistryPath(path)) {
      RegistryNode* sub = node->FindSubkey(part);
      node = sub != nullptr ? sub : node->AddSubkey(part);
    }
  };
  // Roots other than these three get no seed, so HKEY_CLASSES_ROOT and HKEY_CURRENT_CONFIG start
  // empty.
  if (root == kHkeyLocalMachine) for (auto p : kLocalMachineSeed) add(p);
  if (root == kHkeyCurrentUser) for (auto p : kCurrentUserSeed) add(p);
  if (root == kHkeyUsers) for (auto p : kUsersSeed) add(p);
}

int MakeFolders(const std::string& folder) {
  // Creates each prefix that ends before a '/', then the whole folder: for "/a/b/" it tries "/a",
  // "/a/b" and "/a/b/". Starting at 1 keeps a leading '/' from giving an empty name. Since EEXIST
  // is accepted, the final stat rejects a path that exists but is not a folder.
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos < folder.size() && folder[pos] != '/') continue;
    std::string part = folder.substr(0, pos);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  }
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int ReadWholeFile(const std::string& path, std::string* text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  text->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      return e;
    }
    if (n == 0) break;
    text->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return 0;
}

// write may take fewer bytes than asked, so the loop resumes at the first unwritten byte until the
// whole text is out.
int WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Writes the new contents beside the store and renames it over the store: readers
// see the old file or the new one, never a part.
int ReplaceFile(const std::string& folder, const std::string& path, const std::string& text) {
  // The temporary name is the same for every writer of a store; only Update calls this, while it
  // holds the store's lock, so one writer uses that name at a time.
  const std::string temp = path + ".new";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int e = WriteAll(fd, text);
  // Syncing before the rename puts the data on disk before the store name points to it, so a crash
  // cannot leave the name on an empty or partial file.
  if (e == 0 && fsync(fd) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  // Each step runs only when the earlier ones succeeded, and the first error is returned; on
  // failure the temporary file is removed and the old store is left as it was.
  if (e == 0 && rename(temp.c_str(), path.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(temp.c_str());
    return e;
  }
  // Syncing the folder makes the rename itself durable. A failure here is ignored because the new
  // contents are already in place.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

// Names the store file of one root in one folder. It holds no tree, so each Load or Update works
// on a fresh read of the disk.
class StoreFile {
 public:
  StoreFile(uint32_t root, const std::string& folder)
      : root_(root), folder_(folder), name_(RegistryRootName(root)) {}

  // Loads the tree (a missing file is a fresh store).
  int Load(RegistryNode* tree) const {
    // An unknown root has an empty name, and a user without a registry folder has an empty folder;
    // both give EINVAL before any file is touched.
    if (name_.empty() || folder_.empty()) return EINVAL;
    std::string text;
    int e = ReadWholeFile(Path(), &text);
    // Only a missing file counts as a fresh store. Any other read error, or a parse failure, is
    // returned, so Update never writes over a store it could not read.
    if (e == ENOENT) {
      tree->subkeys.clear();
      tree->values.clear();
      Seed(root_, tree);
      return 0;
    }
    if (e != 0) return e;
    return ParseRegistry(text, tree) ? 0 : EBADMSG;
  }

  // Loads, applies `change` and, when it reports a change, stores the result; all under
  // the exclusive lock so that concurrent writers apply their changes one after the other.
  int Update(const std::function<int(RegistryNode&, bool*)>& change) const {
    if (name_.empty() || folder_.empty()) return EINVAL;
    // Folders are made only on writes, so reading a store that does not exist yet creates nothing.
    int e = MakeFolders(folder_);
    if (e != 0) return e;
    // The lock is held on a separate file that is never replaced; a lock on the store file itself
    // would be left on the old inode once the rename swaps in the new file.
    const std::string lockPath = folder_ + name_ + ".lock";
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return errno;
    while (flock(lock, LOCK_EX) != 0) {
      if (errno != EINTR) {
        e = errno;
        close(lock);
        return e;
      }
    }
    RegistryNode tree;
    // The store is loaded only after the lock is held, so the change applies to the latest
    // contents and a concurrent update cannot be overwritten.
    e = Load(&tree);
    bool changed = false;
    if (e == 0) e = change(tree, &changed);
    if (e == 0 && changed) e = ReplaceFile(folder_, Path(), SerializeRegistry(tree));
    close(lock);  // releases the lock
    return e;
  }

 private:
  std::string Path() const { return folder_ + name_ + ".reg"; }

  uint32_t root_;
  std::string folder_;
  std::string name_;
};

}  // namespace

std::string RegistryFolder() {
  const char* env = std::getenv("ORBITANE_REGISTRY_DIR");
  std::string folder;
  if (env != nullptr && env[0] != '\0') {
    folder = env;
  } else if (RunningAsRoot()) {
    folder = "/var/lib/velquor/registry/";
  } else {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the default under the home folder is used instead.
    if (data != nullptr && data[0] == '/') {
      folder = data;
      if (folder.back() != '/') folder += '/';
    } else {
      // Without a home folder there is no place of the user's own: a shared folder such
      // as /tmp would let others plant the store.
      std::string home = HomeFolder();
      if (home.empty()) return {};
      folder = home + ".local/share/";
    }
    folder += "velquor/registry/";
  }
  // Only the value from ORBITANE_REGISTRY_DIR can lack the trailing slash; the other branches
  // already end with one.
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string RegistryRootName(uint32_t root) {
  switch (root) {
    case kHkeyClassesRoot: return "HKEY_CLASSES_ROOT";
    case kHkeyCurrentUser: return "HKEY_CURRENT_USER";
    case kHkeyLocalMachine: return "HKEY_LOCAL_MACHINE";
    case kHkeyUsers: return "HKEY_USERS";
    case kHkeyCurrentConfig: return "HKEY_CURRENT_CONFIG";
    default: return {};
  }
}

// The folder is resolved once, when the object is made; later changes to the environment do not
// move an existing object.
Registry::Registry(uint32_t root) : Registry(root, RegistryFolder()) {}

Registry::Registry(uint32_t root, std::string folder) : root_(root), folder_(std::move(folder)) {
  // An empty folder stays empty, so every later call fails with EINVAL instead of using a path
  // relative to the current folder.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

bool Registry::KeyExists(const std::string& path) {
  RegistryNode tree;
  lastError_ = StoreFile(root_, folder_).Load(&tree);
  // A successful Load only means the store is readable; a missing key still fails with ENOENT. An
  // empty path names the root, which always exists.
  if (lastError_ == 0 && FindRegistryNode(tree, SplitRegistryPath(path)) == nullptr) lastError_ = ENOENT;
  return lastError_ == 0;
}

bool Registry::CreateKey(const std::string& path, bool* created) {
  if (created != nullptr) *created = false;
  const auto parts = SplitRegistryPath(path);
  // A path made only of backslashes splits into no parts and names the root, which cannot be
  // created.
  if (parts.empty()) {
    lastError_ = EINVAL;
    return false;
  }
  bool isNew = false;
  lastError_ = StoreFile(root_, folder_).Update([&](RegistryNode& tree, bool* changed) {
    RegistryNode* node = &tree;
    for (size_t i = 0; i < parts.size(); ++i) {
      RegistryNode* sub = node->FindSubkey(parts[i]);
      if (sub == nullptr) {
        // Under HKEY_LOCAL_MACHINE and HKEY_USERS, a missing first-level key fails before anything
        // is added, so nothing is written. Existing first-level keys and deeper levels are
        // allowed.
        if (i == 0 && FirstLevelIsFixed(root_)) return EACCES;
        sub = node->AddSubkey(parts[i]);
        *changed = true;
        // isNew ends true only when the last component was added. For "A\\B" with A present and B
        // absent it is true; when both exist it stays false.
        isNew = (i + 1 == parts.size());
      }
      node = sub;
    }
    return 0;
  });
  // created is set only on success; on failure it keeps the false written at the start.
  if (lastError_ == 0 && created != nullptr) *created = isNew;
  return lastError_ == 0;
}

bool Registry::SetValue(const std::string& keyPath, const std::string& name, const std::string& data) {
  const auto parts = SplitRegistryPath(keyPath);
  lastError_ = StoreFile(root_, folder_).Update([&](RegistryNode& tree, bool* changed) {
    // The store is loaded before this check runs, so an empty path reports EACCES on a readable
    // store but EBADMSG on a damaged one.
    if (parts.empty()) return EACCES;  // the root itself holds no values
    RegistryNode* node = FindRegistryNode(tree, parts);
    if (node == nullptr) return ENOENT;
    int i = node->FindValue(name);
    if (i >= 0) {
      // Setting the same data again reports no change, so the file is not rewritten. A name
      // matched without regard to case keeps its stored spelling.
      if (node->values[static_cast<size_t>(i)].second == data) return 0;
      node->values[static_cast<size_t>(i)].second = data;
    } else {
      node->values.emplace_back(name, data);
    }
    *changed = true;
    return 0;
  });
  return lastError_ == 0;
}

bool Registry::GetValue(const std::string& keyPath, const std::string& name, std::string* data) {
  RegistryNode tree;
  lastError_ = StoreFile(root_, folder_).Load(&tree);
  if (lastError_ == 0) {
    RegistryNode* node = FindRegistryNode(tree, SplitRegistryPath(keyPath));
    // node is null for a missing key, and i is then -1, so a missing key and a missing value both
    // give ENOENT.
    int i = node != nullptr ? node->FindValue(name) : -1;
    if (i < 0) {
      lastError_ = ENOENT;
    } else if (data != nullptr) {
      *data = node->values[static_cast<size_t>(i)].second;
    }
  }
  return lastError_ == 0;
}

bool Registry::DeleteValue(const std::string& keyPath, const std::string& name) {
  const auto parts = SplitRegistryPath(keyPath);
  lastError_ = StoreFile(root_, folder_).Update([&](RegistryNode& tree, bool* changed) {
    RegistryNode* node = FindRegistryNode(tree, parts);
    if (node == nullptr) return ENOENT;
    int i = node->FindValue(name);
    if (i < 0) return ENOENT;
    // Erasing keeps the order of the remaining values.
    node->values.erase(node->values.begin() + i);
    *changed = true;
    return 0;
  });
  return lastError_ == 0;
}

bool Registry::DeleteKey(const std::string& path) {
  auto parts = SplitRegistryPath(path);
  if (parts.empty()) {
    lastError_ = EINVAL;
    return false;
  }
  lastError_ = StoreFile(root_, folder_).Update([&](RegistryNode& tree, bool* changed) {
    RegistryNode* node = FindRegistryNode(tree, parts);
    if (node == nullptr) return ENOENT;
    // This check comes after the lookup, so a missing first-level key reports ENOENT rather than
    // EACCES.
    if (parts.size() == 1 && FirstLevelIsFixed(root_)) return EACCES;
    // Only an empty key is removed, so removing a subtree takes one call per key, deepest first.
    if (!node->values.empty() || !node->subkeys.empty()) return ENOTEMPTY;
    const std::string leaf = parts.back();
    parts.pop_back();
    // The parent lookup cannot fail, because the key was just found along these same components in
    // the same tree.
    FindRegistryNode(tree, parts)->RemoveSubkey(leaf);
    *changed = true;
    return 0;
  });
  return lastError_ == 0;
}

bool Registry::QueryKey(const std::string& path, size_t* subkeys, size_t* values) {
  RegistryNode tree;
  lastError_ = StoreFile(root_, folder_).Load(&tree);
  if (lastError_ != 0) return false;
  RegistryNode* node = FindRegistryNode(tree, SplitRegistryPath(path));
  if (node == nullptr) {
    lastError_ = ENOENT;
    return false;
  }
  if (subkeys != nullptr) *subkeys = node->subkeys.size();
  if (values != nullptr) *values = node->values.size();
  return true;
}

bool Registry::EnumSubKeys(const std::string& path, std::vector<std::string>* names) {
  RegistryNode tree;
  lastError_ = StoreFile(root_, folder_).Load(&tree);
  if (lastError_ != 0) return false;
  RegistryNode* node = FindRegistryNode(tree, SplitRegistryPath(path));
  if (node == nullptr) {
    lastError_ = ENOENT;
    return false;
  }
  names->clear();
  // Names come out in creation order, spelled as they were created.
  for (const auto& sub : node->subkeys) names->push_back(sub->name);
  return true;
}

bool Registry::EnumValues(const std::string& path, std::vector<std::pair<std::string, std::string>>* values) {
  RegistryNode tree;
  lastError_ = StoreFile(root_, folder_).Load(&tree);
  if (lastError_ != 0) return false;
  RegistryNode* node = FindRegistryNode(tree, SplitRegistryPath(path));
  if (node == nullptr) {
    lastError_ = ENOENT;
    return false;
  }
  *values = node->values;
  return true;
}

}  // namespace orbitane
