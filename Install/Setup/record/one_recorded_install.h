// One installation in the install record: everything one setup run changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Install/Setup/record/obj_array.h"
#include "Install/Setup/record/record_items.h"
#include "common/archive.h"
#include "common/object.h"

namespace orbitane {

class COneRecordedInstall : public CzObject {
 public:
  // Stores or loads one INSTALLATION. Loading appends to the lists and replaces the
  // arrays; an archive error leaves what was read and loadedOk false.
  bool Serialize(CxArchive& ar) override;

  std::string applicationName;
  uint32_t reserved1 = 0;
  std::vector<std::string> mutexNames;
  CxObjArray<CFileInfo> files;          // every file written, in order
  CxObjArray<CKeyValue> values;         // every registry value set
  CxObjArray<CKeyString> createdKeys;   // keys that were created, parent first
  CxObjArray<CKeyString> keysToDelete;  // keys to remove at uninstall, child first
  std::vector<std::string> createdFolders;  // parent first, each ending with the separator
  std::vector<std::string> filePatterns;    // files or wildcard patterns deleted at uninstall
  std::vector<std::string> folderTrees;     // folders removed with their contents
  std::vector<std::string> keepFilePatterns;
  std::vector<std::string> keepFolderPatterns;
  uint32_t reserved2 = 0;
  bool loadedOk = false;  // not stored
};

// LIST: a DWORD count, then the strings. Loading appends and stops at the first error.
bool StoreStringList(CxArchive& ar, const std::vector<std::string>& list);
bool LoadStringList(CxArchive& ar, std::vector<std::string>* list);

}  // namespace orbitane
