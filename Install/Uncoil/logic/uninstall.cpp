#include "Install/Uncoil/logic/uninstall.h"

#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/match_name.h"
#include "Install/Uncoil/logic/protected_folders.h"
#include "Install/Uncoil/logic/removal.h"
#include "platform/registry.h"

namespace orbitane {
namespace {

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& path, bool folder) {
  for (const std::string& pattern : patterns)
    if (folder ? MatchFolderName(pattern, path) : MatchName(pattern, path)) return true;
  return false;
}

void RemoveFiles(const COneRecordedInstall& install, const std::vector<std::string>& protectedFolders) {
  for (int32_t i = install.files.GetCount() - 1; i >= 0; --i) {
    const std::string& path = install.files[i]->path;
    if (MatchesAny(install.keepFilePatterns, path, false)) continue;
    if (!DeleteMatching(path)) continue;
    std::string folder = FolderOf(path);
    if (IsRealFolder(folder) && IsFolderEmpty(folder) && !IsInProtectedFolder(folder, protectedFolders))
      RemoveEmptyFolder(folder);
  }
}

// A key goes only when it holds nothing: what the application added keeps it.
void DeleteKeyIfEmpty(uint32_t root, const std::string& path) {
  Registry registry(root);
  size_t subkeys = 0, values = 0;
  if (registry.QueryKey(path, &subkeys, &values) && subkeys == 0 && values == 0)
    registry.DeleteKey(path);
}

}  // namespace

void Uninstall(const COneRecordedInstall& install, const std::vector<std::string>& protectedFolders) {
  RemoveFiles(install, protectedFolders);

  // Deepest first: created folders are recorded parent before child.
  for (auto it = install.createdFolders.rbegin(); it != install.createdFolders.rend(); ++it)
    if (!MatchesAny(install.keepFolderPatterns, *it, true)) RemoveFolderIfNoFiles(*it);

  // Among them the record file itself.
  for (auto it = install.filePatterns.rbegin(); it != install.filePatterns.rend(); ++it)
    DeleteMatching(*it);

  for (auto it = install.folderTrees.rbegin(); it != install.folderTrees.rend(); ++it)
    RemoveFolderTree(*it);

  for (int32_t i = install.values.GetCount() - 1; i >= 0; --i) {
    const CKeyValue& value = *install.values[i];
    std::string key = value.keyPath;
    if (!key.empty() && key.back() == '\\') key.pop_back();
    Registry(value.root).DeleteValue(key, value.valueName);
  }

  // Created keys are recorded parent first, so walking backwards takes children first.
  for (int32_t i = install.createdKeys.GetCount() - 1; i >= 0; --i)
    DeleteKeyIfEmpty(install.createdKeys[i]->root, install.createdKeys[i]->path);

  // Keys to delete are recorded child first already.
  for (int32_t i = 0; i < install.keysToDelete.GetCount(); ++i)
    DeleteKeyIfEmpty(install.keysToDelete[i]->root, install.keysToDelete[i]->path);
}

void Uninstall(const CxRecordInstall& record) {
  const COneRecordedInstall* install = record.Current();
  if (install != nullptr) Uninstall(*install, ProtectedFolders());
}

}  // namespace orbitane
