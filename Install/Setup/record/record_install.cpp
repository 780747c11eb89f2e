/*
 * Keeps the install record: a list of recorded installations, one of which is current, plus
 * file-level header fields. Setup starts with BeginInstallation or ContinueInstallation. The
 * Record methods then append to the current installation only while recording is on, and skip
 * items already listed. StoreToFile serializes the whole record in memory before replacing the
 * file, and LoadFromFile reads it back, which lets ContinueInstallation carry an earlier run's
 * installation forward.
 */
#include "Install/Setup/record/record_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/whole_file.h"

namespace orbitane {

// Example: a 5 GiB file (0x140000000 bytes) is recorded as 0x40000000, its low 32 bits; a missing
// path gives kRecordSizeNotFound.
uint32_t RecordedFileSize(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return kRecordSizeNotFound;
  if (S_ISDIR(st.st_mode)) return 0;  // a folder has no size of its own
  return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

bool CxRecordInstall::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    // When storing, the marker list always holds exactly the marker byte, so the record writes a
    // count of 1 followed by that byte.
    markerList_.assign(1, markerByte_);
    loadedOk_ = true;
    ar.WriteDword(version_);
    ar.WriteByte(markerByte_);
    ar.WriteString(applicationName_);
    ar.WriteDword(static_cast<uint32_t>(markerList_.size()));
    for (uint8_t b : markerList_) ar.WriteByte(b);
    ar.WriteString(reservedText_);
    ar.WriteDword(static_cast<uint32_t>(installs_.size()));
    for (auto& install : installs_) {
      // Each installation's loadedOk takes its store result, and the record's flag stays true only
      // when all of them stored.
      install.loadedOk = install.Serialize(ar);
      loadedOk_ = loadedOk_ && install.loadedOk;
    }
    return ar.Ok();
  }

  loadedOk_ = true;
  markerList_.assign(1, markerByte_);
  uint32_t markerCount = 0;
  bool ok = ar.ReadDword(version_) && ar.ReadByte(markerByte_) && ar.ReadString(applicationName_) &&
            ar.ReadDword(markerCount);
  for (uint32_t i = 0; ok && i < markerCount; ++i) {
    uint8_t b = 0;
    ok = ar.ReadByte(b);
    if (ok) markerList_.push_back(b);
  }
  uint32_t installCount = 0;
  ok = ok && ar.ReadString(reservedText_) && ar.ReadDword(installCount);
  // Any header failure ends loading with loadedOk_ false, before any installation is read.
  if (!ok) {
    loadedOk_ = false;
    return false;
  }
  // An installation that meets an error is kept as read; the ones after it would read
  // nothing at all, so a damaged count cannot make the loader build empty installations
  // by the billion.
  for (uint32_t i = 0; i < installCount; ++i) {
    COneRecordedInstall install;
    const bool whole = install.Serialize(ar);
    // The installation is kept even when incomplete, so its loadedOk tells later callers whether
    // it is whole.
    installs_.push_back(std::move(install));
    if (!whole) break;
  }
  return true;
}

void CxRecordInstall::BeginInstallation() {
  installs_.clear();
  markerList_.clear();
  version_ = 1;
  markerByte_ = 0;
  recording_ = true;
  loadedOk_ = false;
  installs_.emplace_back();
  // current_ becomes 0, since the list was just emptied and now holds only the new installation.
  current_ = static_cast<int32_t>(installs_.size()) - 1;
}

const COneRecordedInstall* CxRecordInstall::Current() const {
  // Checked on every call because SetCurrentIndex accepts any index, including negative ones.
  if (current_ < 0 || static_cast<size_t>(current_) >= installs_.size()) return nullptr;
  return &installs_[static_cast<size_t>(current_)];
}

COneRecordedInstall* CxRecordInstall::Current() {
  if (current_ < 0 || static_cast<size_t>(current_) >= installs_.size()) return nullptr;
  return &installs_[static_cast<size_t>(current_)];
}

std::string CxRecordInstall::CurrentApplicationName() const {
  const COneRecordedInstall* install = Current();
  return install != nullptr ? install->applicationName : std::string();
}

// Gives null while recording is off, which turns every Record method into a no-op.
COneRecordedInstall* CxRecordInstall::Recordable() { return recording_ ? Current() : nullptr; }

// Each item is recorded once: a run on top of an earlier record (installing again) and a
// file written down before and after its copy add nothing twice.
namespace {

// Uses exact string comparison, so "/a/b/" and "/a/b" count as different entries.
bool Listed(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A linear scan that returns the first element the predicate accepts, or null.
template <typename T, typename Same>
T* FindItem(const CxObjArray<T>& array, Same same) {
  for (int32_t i = 0; i < array.GetCount(); ++i)
    if (same(*array[i])) return array[i];
  return nullptr;
}

}  // namespace

void CxRecordInstall::RecordFile(const std::string& path) {
  auto* install = Recordable();
  if (install == nullptr) return;
  // A file that is already listed only has its size refreshed, so recording before and after a
  // copy turns a first kRecordSizeNotFound into the real size.
  if (CFileInfo* known = FindItem(install->files, [&](const CFileInfo& f) { return f.path == path; })) {
    known->size = RecordedFileSize(path);
    return;
  }
  install->files.Add(new CFileInfo(path, RecordedFileSize(path)));
}

void CxRecordInstall::RecordFolder(const std::string& path) {
  if (auto* install = Recordable(); install != nullptr && !Listed(install->createdFolders, path))
    install->createdFolders.push_back(path);
}

void CxRecordInstall::RecordCreatedKey(const std::string& path) {
  auto* install = Recordable();
  // Every key and value is recorded under kRecordRootLocalMachine.
  if (install != nullptr && FindItem(install->createdKeys, [&](const CKeyString& k) { return k.path == path; }) == nullptr)
    install->createdKeys.Add(new CKeyString(path, kRecordRootLocalMachine));
}

void CxRecordInstall::RecordValue(const std::string& keyPath, const std::string& valueName) {
  auto* install = Recordable();
  if (install != nullptr && FindItem(install->values, [&](const CKeyValue& v) {
                              return v.keyPath == keyPath && v.valueName == valueName;
                            }) == nullptr)
    install->values.Add(new CKeyValue(valueName, keyPath, kRecordRootLocalMachine));
}

void CxRecordInstall::RecordKeyToDelete(const std::string& path) {
  auto* install = Recordable();
  if (install != nullptr && FindItem(install->keysToDelete, [&](const CKeyString& k) { return k.path == path; }) == nullptr)
    install->keysToDelete.Add(new CKeyString(path, kRecordRootLocalMachine));
}

void CxRecordInstall::RecordFilePattern(const std::string& pattern) {
  if (auto* install = Recordable(); install != nullptr && !Listed(install->filePatterns, pattern))
    install->filePatterns.push_back(pattern);
}

void CxRecordInstall::RecordMutexName(const std::string& name) {
  if (auto* install = Recordable(); install != nullptr && !Listed(install->mutexNames, name))
    install->mutexNames.push_back(name);
}

bool RecordNamesFolder(const COneRecordedInstall& install, const std::string& folder) {
  return Listed(install.filePatterns, folder + "*.unr");
}

void CxRecordInstall::ContinueInstallation(const std::string& recordPath, const std::string& installFolder) {
  CxRecordInstall earlier;
  // The earlier installation must have loaded whole and belong to this folder; otherwise a fresh
  // installation starts.
  if (earlier.LoadFromFile(recordPath) && earlier.Current() != nullptr && earlier.Current()->loadedOk &&
      RecordNamesFolder(*earlier.Current(), installFolder)) {
    // It is moved out first so that, after BeginInstallation, it replaces the new empty
    // installation at index 0, which is current.
    COneRecordedInstall kept = std::move(*earlier.Current());
    BeginInstallation();
    installs_[0] = std::move(kept);
    return;
  }
  BeginInstallation();
}

void CxRecordInstall::SetApplicationName(const std::string& name) {
  applicationName_ = name;
  if (auto* install = Current()) install->applicationName = name;
}

bool CxRecordInstall::StoreToFile(const std::string& path) {
  CxArchive ar;
  // The record is serialized in memory first, so a failing archive leaves the file on disk
  // untouched.
  Serialize(ar);
  if (!ar.Ok()) return false;
  // The record's name in the install folder is the installer's own: a link planted there
  // is removed, never written through.
  struct stat st {};
  // lstat sees the link itself; if the link cannot be unlinked, nothing is written.
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && unlink(path.c_str()) != 0) return false;
  ReplaceOptions options;
  options.followLink = false;
  options.refuseReadOnly = false;
  return ReplaceWholeFile(path, ar.GetBuffer().data(), ar.GetBuffer().size(), options) == 0;
}

bool CxRecordInstall::LoadFromFile(const std::string& path) {
  struct stat st {};
  // A folder at the path is refused before any opening.
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  CxArchive ar;
  if (!ar.OpenFileForLoading(path)) return false;
  Serialize(ar);
  if (!installs_.empty()) current_ = 0;
  return loadedOk_;
}

}  // namespace orbitane
