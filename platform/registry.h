// The system registry: a small store of keys holding subkeys and string values, kept in
// one file per root key and written atomically under an exclusive lock, so that a crash
// never leaves it half written and two programs writing at once lose nothing.
//
// Key paths are components separated by backslashes (the registry's own syntax, not a
// file path); empty components are ignored. Key and value names are compared without
// regard to the case of A to Z, and keep the case they were created with.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orbitane {

// Predefined root keys by their handle values (install records store these numbers).
inline constexpr uint32_t kHkeyClassesRoot = 0x80000000u;
inline constexpr uint32_t kHkeyCurrentUser = 0x80000001u;
inline constexpr uint32_t kHkeyLocalMachine = 0x80000002u;
inline constexpr uint32_t kHkeyUsers = 0x80000003u;
inline constexpr uint32_t kHkeyCurrentConfig = 0x80000005u;

// Folder of the store files: $ORBITANE_REGISTRY_DIR when set, else
// /var/lib/velquor/registry/ for root and $XDG_DATA_HOME/velquor/registry/ otherwise;
// ends with '/'. Empty for a user without a home folder: every operation then fails.
std::string RegistryFolder();

// Name of a root key ("HKEY_LOCAL_MACHINE"); empty for a value that names no root.
std::string RegistryRootName(uint32_t root);

// Access to one root key. Every call reads the store anew, so several objects and
// several processes see each other's changes. Failures return false and leave an
// errno value in LastError(): ENOENT (no such key or value), ENOTEMPTY (deleting a key
// that still holds something), EACCES (a key of the first level that the system owns),
// EINVAL (no such root or an empty path), EBADMSG (the store file is damaged; it is then
// never overwritten), or the error of the file operation that failed.
class Registry {
 public:
  explicit Registry(uint32_t root);
  Registry(uint32_t root, std::string folder);

  uint32_t Root() const { return root_; }
  int LastError() const { return lastError_; }

  bool KeyExists(const std::string& path);
  // Creates the key and any missing parent; `created` tells whether the key itself was
  // new (false when it existed already, which is a success).
  bool CreateKey(const std::string& path, bool* created = nullptr);
  // Sets a string value in an existing key (replacing a value of the same name).
  bool SetValue(const std::string& keyPath, const std::string& name, const std::string& data);
  bool GetValue(const std::string& keyPath, const std::string& name, std::string* data);
  bool DeleteValue(const std::string& keyPath, const std::string& name);
  // Deletes a key that holds no value and no subkey.
  bool DeleteKey(const std::string& path);
  // Numbers of subkeys and values of a key.
  bool QueryKey(const std::string& path, size_t* subkeys, size_t* values);
  bool EnumSubKeys(const std::string& path, std::vector<std::string>* names);
  bool EnumValues(const std::string& path, std::vector<std::pair<std::string, std::string>>* values);

 private:
  uint32_t root_;
  std::string folder_;
  int lastError_ = 0;
};

}  // namespace orbitane
