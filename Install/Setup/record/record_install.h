// The install record: what setup changed on the machine, written down as it happens and
// stored at the end as "Uncoil.unr" in the install folder, from which Uncoil undoes it.
//
// File form (little-endian): version DWORD, marker BYTE, application name STRING, marker
// list (DWORD count + BYTEs), reserved STRING, installation count DWORD, installations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Install/Setup/record/one_recorded_install.h"
#include "common/archive.h"
#include "common/object.h"

namespace orbitane {

class CxRecordInstall : public CzObject {
 public:
  // Stores or loads the whole file. Loading sets LoadedOk(): false when the stream ended
  // or was malformed before the installations; an error inside an installation only marks
  // that installation (and stops reading further ones).
  bool Serialize(CxArchive& ar) override;

  // Empties the record and starts one new installation, which becomes the current one.
  void BeginInstallation();
  // Starts recording on top of the record at recordPath when it loads whole and names
  // installFolder (ending with '/'): its installation stays current and this run's items
  // are added to it, so that installing again keeps what the first run created. Otherwise
  // as BeginInstallation.
  void ContinueInstallation(const std::string& recordPath, const std::string& installFolder);

  // Recording into the current installation; each does nothing while there is none or
  // while recording is off.
  void RecordFile(const std::string& path);  // size from the file system at this moment
  void RecordFolder(const std::string& path);
  void RecordCreatedKey(const std::string& path);
  void RecordValue(const std::string& keyPath, const std::string& valueName);
  void RecordKeyToDelete(const std::string& path);
  void RecordFilePattern(const std::string& pattern);
  void RecordMutexName(const std::string& name);
  // Sets the application name of the record and of the current installation.
  void SetApplicationName(const std::string& name);

  // Writes the file: replaced whole through a flushed temporary file (a link at its name is
  // replaced, not followed); false when it could not be written.
  bool StoreToFile(const std::string& path);
  // Reads the file into this record and makes the first installation current when there
  // is one. False when the file cannot be read or loading failed (LoadedOk()).
  bool LoadFromFile(const std::string& path);

  // The current installation; null when there is none.
  const COneRecordedInstall* Current() const;
  COneRecordedInstall* Current();
  // The current installation's application name; empty when there is none.
  std::string CurrentApplicationName() const;

  int32_t CurrentIndex() const { return current_; }
  void SetCurrentIndex(int32_t index) { current_ = index; }
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }
  bool LoadedOk() const { return loadedOk_; }
  uint32_t Version() const { return version_; }
  uint8_t MarkerByte() const { return markerByte_; }
  const std::vector<uint8_t>& MarkerList() const { return markerList_; }
  const std::string& ReservedText() const { return reservedText_; }
  const std::string& ApplicationName() const { return applicationName_; }
  const std::vector<COneRecordedInstall>& Installs() const { return installs_; }

 private:
  COneRecordedInstall* Recordable();

  uint32_t version_ = 1;
  int32_t current_ = -1;
  bool recording_ = true;
  bool loadedOk_ = false;
  std::vector<COneRecordedInstall> installs_;
  uint8_t markerByte_ = 0;
  std::vector<uint8_t> markerList_;
  std::string reservedText_;
  std::string applicationName_;
};

// True when the installation is the one of `folder` (ending with '/'): its record pattern
// names that folder's records.
bool RecordNamesFolder(const COneRecordedInstall& install, const std::string& folder);

// Low 32 bits of the size of the file or folder at `path`; kRecordSizeNotFound when
// there is none.
uint32_t RecordedFileSize(const std::string& path);

}  // namespace orbitane
