/*
 * Writes and reads one recorded installation as a fixed sequence: four object arrays, six string
 * lists, the application name and two reserved DWORDs, using list helpers that write a count
 * followed by the strings.
 */
#include "Install/Setup/record/one_recorded_install.h"

namespace orbitane {

// The count is written first so the loader knows how many strings follow; the result also reflects
// every earlier write on the archive.
bool StoreStringList(CxArchive& ar, const std::vector<std::string>& list) {
  ar.WriteDword(static_cast<uint32_t>(list.size()));
  for (const auto& s : list) ar.WriteString(s);
  return ar.Ok();
}

// Appends to whatever the list already holds; on a failed read the strings read so far stay.
bool LoadStringList(CxArchive& ar, std::vector<std::string>* list) {
  uint32_t count = 0;
  if (!ar.ReadDword(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::string s;
    if (!ar.ReadString(s)) return false;
    list->push_back(std::move(s));
  }
  return true;
}

bool COneRecordedInstall::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    files.Serialize(ar);
    values.Serialize(ar);
    createdKeys.Serialize(ar);
    keysToDelete.Serialize(ar);
    StoreStringList(ar, createdFolders);
    StoreStringList(ar, filePatterns);
    StoreStringList(ar, folderTrees);
    StoreStringList(ar, keepFilePatterns);
    StoreStringList(ar, keepFolderPatterns);
    StoreStringList(ar, mutexNames);
    ar.WriteString(applicationName);
    // reserved2 comes before reserved1 in the stored form, matching the loading order below.
    ar.WriteDword(reserved2);
    ar.WriteDword(reserved1);
    return ar.Ok();
  }
  // Each step reads only while the stream is sound: what was read before an error stays.
  loadedOk = files.Serialize(ar) && values.Serialize(ar) && createdKeys.Serialize(ar) &&
             keysToDelete.Serialize(ar) && LoadStringList(ar, &createdFolders) &&
             LoadStringList(ar, &filePatterns) && LoadStringList(ar, &folderTrees) &&
             LoadStringList(ar, &keepFilePatterns) && LoadStringList(ar, &keepFolderPatterns) &&
             LoadStringList(ar, &mutexNames) && ar.ReadString(applicationName) &&
             ar.ReadDword(reserved2) && ar.ReadDword(reserved1);
  return loadedOk;
}

}  // namespace orbitane
