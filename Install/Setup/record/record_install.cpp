#include "Install/Setup/record/record_install.h"

#include <sys/stat.h>

namespace orbitane {

uint32_t RecordedFileSize(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return kRecordSizeNotFound;
  if (S_ISDIR(st.st_mode)) return 0;  // a folder has no size of its own
  return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

bool CxRecordInstall::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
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
  current_ = static_cast<int32_t>(installs_.size()) - 1;
}

const COneRecordedInstall* CxRecordInstall::Current() const {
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

COneRecordedInstall* CxRecordInstall::Recordable() { return recording_ ? Current() : nullptr; }

void CxRecordInstall::RecordFile(const std::string& path) {
  if (auto* install = Recordable()) install->files.Add(new CFileInfo(path, RecordedFileSize(path)));
}

void CxRecordInstall::RecordFolder(const std::string& path) {
  if (auto* install = Recordable()) install->createdFolders.push_back(path);
}

void CxRecordInstall::RecordCreatedKey(const std::string& path) {
  if (auto* install = Recordable()) install->createdKeys.Add(new CKeyString(path, kRecordRootLocalMachine));
}

void CxRecordInstall::RecordValue(const std::string& keyPath, const std::string& valueName) {
  if (auto* install = Recordable())
    install->values.Add(new CKeyValue(valueName, keyPath, kRecordRootLocalMachine));
}

void CxRecordInstall::RecordKeyToDelete(const std::string& path) {
  if (auto* install = Recordable()) install->keysToDelete.Add(new CKeyString(path, kRecordRootLocalMachine));
}

void CxRecordInstall::RecordFilePattern(const std::string& pattern) {
  if (auto* install = Recordable()) install->filePatterns.push_back(pattern);
}

void CxRecordInstall::RecordMutexName(const std::string& name) {
  if (auto* install = Recordable()) install->mutexNames.push_back(name);
}

void CxRecordInstall::SetApplicationName(const std::string& name) {
  applicationName_ = name;
  if (auto* install = Current()) install->applicationName = name;
}

bool CxRecordInstall::StoreToFile(const std::string& path) {
  CxArchive ar;
  if (!ar.OpenFileForStoring(path)) return false;
  Serialize(ar);
  const bool written = ar.Ok();
  return ar.Close() && written;
}

bool CxRecordInstall::LoadFromFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  CxArchive ar;
  if (!ar.OpenFileForLoading(path)) return false;
  Serialize(ar);
  if (!installs_.empty()) current_ = 0;
  return loadedOk_;
}

}  // namespace orbitane
