// Install records (Uncoil.unr): any bytes load without harm. What loads is read the way
// the uninstaller reads it, its keep patterns are matched against its paths, and a record
// that loads whole stores to a file that loads to the same record.
#include <cstdint>
#include <string>
#include <vector>

#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/match_name.h"
#include "Install/Uncoil/logic/record_file.h"
#include "fuzz/fuzz_support.h"

using namespace orbitane;

namespace {

// Collects one string member from each element of an object array, in order, so that two arrays
// compare member by member with vector equality (e.g. Fields(a.files, &CFileInfo::path)).
template <typename T>
std::vector<std::string> Fields(const CxObjArray<T>& array, std::string T::*field) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < array.GetCount(); ++i) out.push_back(array[i]->*field);
  return out;
}

// Compares two installs field by field, including the file paths and sizes, the value paths and
// names, and the paths and roots of created and deleted keys; loadedOk is not compared.
bool SameInstall(const COneRecordedInstall& a, const COneRecordedInstall& b) {
  auto roots = [](const CxObjArray<CKeyString>& keys) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < keys.GetCount(); ++i) out.push_back(keys[i]->root);
    return out;
  };
  auto sizes = [](const CxObjArray<CFileInfo>& files) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < files.GetCount(); ++i) out.push_back(files[i]->size);
    return out;
  };
  return a.applicationName == b.applicationName && a.mutexNames == b.mutexNames &&
         Fields(a.files, &CFileInfo::path) == Fields(b.files, &CFileInfo::path) &&
         sizes(a.files) == sizes(b.files) &&
         Fields(a.values, &CKeyValue::keyPath) == Fields(b.values, &CKeyValue::keyPath) &&
         Fields(a.values, &CKeyValue::valueName) == Fields(b.values, &CKeyValue::valueName) &&
         Fields(a.createdKeys, &CKeyString::path) == Fields(b.createdKeys, &CKeyString::path) &&
         roots(a.createdKeys) == roots(b.createdKeys) &&
         Fields(a.keysToDelete, &CKeyString::path) == Fields(b.keysToDelete, &CKeyString::path) &&
         a.createdFolders == b.createdFolders && a.filePatterns == b.filePatterns &&
         a.folderTrees == b.folderTrees && a.keepFilePatterns == b.keepFilePatterns &&
         a.keepFolderPatterns == b.keepFolderPatterns && a.reserved1 == b.reserved1 &&
         a.reserved2 == b.reserved2;
}

}  // namespace

// The input is written under the name FindRecordFile looks for, so the search must return exactly
// that path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("Uncoil.unr", data, size);
  const std::string path = FindRecordFile(fuzz::ScratchFolder());
  FUZZ_REQUIRE(path == fuzz::ScratchFolder() + "Uncoil.unr");

  CxRecordInstall record;
  const bool loaded = record.LoadFromFile(path);
  FUZZ_REQUIRE(loaded == record.LoadedOk());
  // Whatever the load outcome, CurrentIndex is 0 when there is at least one install and -1 when
  // there is none, and then Current is null.
  FUZZ_REQUIRE((record.CurrentIndex() == 0) == !record.Installs().empty());
  if (record.Installs().empty()) FUZZ_REQUIRE(record.CurrentIndex() == -1 && record.Current() == nullptr);

  // What the uninstaller looks at, without touching the machine.
  record.CurrentApplicationName();
  if (const COneRecordedInstall* install = record.Current()) {
    // matches bounds the pattern work: file matching stops once 4096 matches are counted, and
    // folder matching runs only while the count stays below 8192, so many paths and patterns
    // cannot make one input slow.
    size_t matches = 0;
    for (int32_t i = 0; i < install->files.GetCount() && matches < 4096; ++i) {
      for (const auto& pattern : install->keepFilePatterns) {
        MatchName(pattern, install->files[i]->path);
        ++matches;
      }
    }
    for (const auto& folder : install->createdFolders)
      for (const auto& pattern : install->keepFolderPatterns)
        if (++matches < 8192) MatchFolderName(pattern, folder);
  }

  // Only a record that loaded and whose every install has loadedOk set is expected to store and
  // load back unchanged.
  if (!loaded) return 0;
  bool whole = true;
  for (const auto& install : record.Installs()) whole = whole && install.loadedOk;
  if (!whole) return 0;
  const std::string copy = fuzz::ScratchFolder() + "copy.bin";
  FUZZ_REQUIRE(record.StoreToFile(copy));
  // The copy loads into a fresh record, which must match on version, application name, reserved
  // text, install count and each install.
  CxRecordInstall again;
  FUZZ_REQUIRE(again.LoadFromFile(copy));
  FUZZ_REQUIRE(again.Version() == record.Version());
  FUZZ_REQUIRE(again.ApplicationName() == record.ApplicationName());
  FUZZ_REQUIRE(again.ReservedText() == record.ReservedText());
  FUZZ_REQUIRE(again.Installs().size() == record.Installs().size());
  for (size_t i = 0; i < record.Installs().size(); ++i)
    FUZZ_REQUIRE(SameInstall(again.Installs()[i], record.Installs()[i]));
  return 0;
}
