#include "Install/Uncoil/logic/uninstall.h"

#include <algorithm>

#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/match_name.h"
#include "Install/Uncoil/logic/protected_folders.h"
#include "Install/Uncoil/logic/removal.h"
#include "platform/desktop_caches.h"
#include "platform/registry.h"

namespace orbitane {
namespace {

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& path, bool folder) {
  for (const std::string& pattern : patterns)
    if (folder ? MatchFolderName(pattern, path) : MatchName(pattern, path)) return true;
  return false;
}

void Refuse(std::vector<std::string>* refused, const char* what, const std::string& item) {
  if (refused != nullptr) refused->push_back(std::string("Refusé (hors de l'installation) : ") + what + " " + item);
}

void RemoveFiles(const COneRecordedInstall& install, const std::vector<std::string>& protectedFolders,
                 const UninstallScope& scope, std::vector<std::string>* refused) {
  for (int32_t i = install.files.GetCount() - 1; i >= 0; --i) {
    const std::string& path = install.files[i]->path;
    if (MatchesAny(install.keepFilePatterns, path, false)) continue;
    if (!FileInScope(scope, path)) {
      Refuse(refused, "fichier", path);
      continue;
    }
    if (!DeleteMatching(path)) continue;
    std::string folder = FolderOf(path);
    if (IsRealFolder(folder) && IsFolderEmpty(folder) && !IsInProtectedFolder(folder, protectedFolders) &&
        CreatedFolderInScope(scope, folder) && folder != "/")
      RemoveEmptyFolder(folder);
  }
}

bool Below(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// The desktop's databases of the data folders whose files went. A MIME folder that setup
// made holds, once its packages/ is empty, only the database built from the installation's
// own definition: it goes whole. Otherwise the database is rebuilt without the definition.
void RefreshDataFolders(const COneRecordedInstall& install, const UninstallScope& scope) {
  for (const std::string& data : scope.dataFolders) {
    if (!IsCleanAbsolutePath(data) || data == "/") continue;
    const std::string mime = data + "mime/";
    const std::string packages = mime + "packages/";
    const std::string theme = data + "icons/hicolor/";
    bool typesWent = false, iconsWent = false;
    for (int32_t i = 0; i < install.files.GetCount(); ++i) {
      const std::string& path = install.files[i]->path;
      typesWent = typesWent || Below(path, packages);
      iconsWent = iconsWent || Below(path, theme);
    }
    if (typesWent && IsRealFolder(data) && IsRealFolder(mime)) {
      const bool madeBySetup =
          std::find(install.createdFolders.begin(), install.createdFolders.end(), mime) != install.createdFolders.end();
      const bool noDefinitionLeft = !IsRealFolder(packages) || IsFolderEmpty(packages);
      if (madeBySetup && noDefinitionLeft && CreatedFolderInScope(scope, mime)) RemoveFolderTree(mime);
      else RefreshMimeDatabase(mime);
    }
    if (iconsWent && IsRealFolder(theme)) RefreshIconCache(theme);
  }
}

// A key goes only when it holds nothing: what the application added keeps it.
void DeleteKeyIfEmpty(uint32_t root, const std::string& path, std::vector<std::string>* refused) {
  if (!KeyInScope(path)) {
    Refuse(refused, "clé", path);
    return;
  }
  Registry registry(root);
  size_t subkeys = 0, values = 0;
  if (registry.QueryKey(path, &subkeys, &values) && subkeys == 0 && values == 0)
    registry.DeleteKey(path);
}

}  // namespace

void Uninstall(const COneRecordedInstall& install, const std::vector<std::string>& protectedFolders,
               const UninstallScope& scope, std::vector<std::string>* refused) {
  RemoveFiles(install, protectedFolders, scope, refused);
  RefreshDataFolders(install, scope);

  // Deepest first: created folders are recorded parent before child. Parents of the
  // install folder hold it still; the self-removal takes them afterwards.
  for (auto it = install.createdFolders.rbegin(); it != install.createdFolders.rend(); ++it) {
    if (MatchesAny(install.keepFolderPatterns, *it, true)) continue;
    if (!CreatedFolderInScope(scope, *it)) {
      Refuse(refused, "dossier", *it);
      continue;
    }
    if (IsInProtectedFolder(*it, protectedFolders)) continue;
    RemoveFolderIfNoFiles(*it);
  }

  // Among them the record file itself.
  for (auto it = install.filePatterns.rbegin(); it != install.filePatterns.rend(); ++it) {
    if (!FileInScope(scope, *it)) {
      Refuse(refused, "fichier", *it);
      continue;
    }
    DeleteMatching(*it);
  }

  for (auto it = install.folderTrees.rbegin(); it != install.folderTrees.rend(); ++it) {
    if (!FolderTreeInScope(scope, *it)) {
      Refuse(refused, "arborescence", *it);
      continue;
    }
    RemoveFolderTree(*it);
  }

  for (int32_t i = install.values.GetCount() - 1; i >= 0; --i) {
    const CKeyValue& value = *install.values[i];
    std::string key = value.keyPath;
    if (!key.empty() && key.back() == '\\') key.pop_back();
    if (!ValueKeyInScope(install, key)) {
      Refuse(refused, "valeur", key + "\\" + value.valueName);
      continue;
    }
    Registry(value.root).DeleteValue(key, value.valueName);
  }

  // Created keys are recorded parent first, so walking backwards takes children first.
  for (int32_t i = install.createdKeys.GetCount() - 1; i >= 0; --i)
    DeleteKeyIfEmpty(install.createdKeys[i]->root, install.createdKeys[i]->path, refused);

  // Keys to delete are recorded child first already.
  for (int32_t i = 0; i < install.keysToDelete.GetCount(); ++i)
    DeleteKeyIfEmpty(install.keysToDelete[i]->root, install.keysToDelete[i]->path, refused);
}

void Uninstall(const CxRecordInstall& record, const std::string& installFolder, std::vector<std::string>* refused) {
  const COneRecordedInstall* install = record.Current();
  if (install != nullptr) Uninstall(*install, ProtectedFolders(), DefaultUninstallScope(installFolder), refused);
}

std::vector<std::string> CreatedParentsOf(const COneRecordedInstall& install, const std::string& installFolder) {
  std::vector<std::string> parents;
  std::string folder = installFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!IsCleanAbsolutePath(folder)) return parents;
  auto created = [&](const std::string& f) {
    return std::find(install.createdFolders.begin(), install.createdFolders.end(), f) != install.createdFolders.end();
  };
  // Setup made the install folder and the parents it lacked: walk up while each was made.
  if (!created(folder)) return parents;
  for (;;) {
    const size_t slash = folder.rfind('/', folder.size() - 2);
    if (slash == std::string::npos || slash == 0) break;
    folder = folder.substr(0, slash + 1);
    if (!created(folder)) break;
    parents.push_back(folder);
  }
  return parents;
}

}  // namespace orbitane
