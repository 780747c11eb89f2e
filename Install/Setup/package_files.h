// The package: a folder tree of plain files beside setup, scanned into a list of files to
// copy and copied byte for byte into the install folder, each written file recorded.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace orbitane {

class CxRecordInstall;
class InstallProgress;

struct PackageEntry {
  std::string source;       // full path of the package file
  std::string destination;  // full path of the file to write
  uint32_t size = 0;        // low 32 bits of the source's size; 0xFFFFFFFF when not found
  uint16_t reservedA = 0;
  uint16_t reservedB = 0;
};

class PackageFileList {
 public:
  // Bytes read and written at once.
  static constexpr size_t kBlockSize = 524288;

  // Lists the files of sourceFolder + sourcePattern (a folder path and a name pattern with
  // '*' and '?') and of every subfolder below, with their destinations in installFolder.
  // Empty source folders become empty destination folders (extraFolders).
  void Scan(const std::string& sourceFolder, const std::string& sourcePattern, const std::string& installFolder);
  // Recomputes and returns the sum of the sizes (modulo 2^32).
  uint32_t TotalBytes();
  // Creates the destination folders and copies every entry, reporting progress and the
  // first error to `progress` (may be null). True when no file failed; a cancel skips the
  // files not yet begun and still gives true.
  bool Copy(InstallProgress* progress);
  // Copy's two halves: the destination folders (made below the install folder without
  // following links, recorded), then the files. A failure is reported to progress.
  bool MakeFolders(InstallProgress* progress);
  bool CopyFiles(InstallProgress* progress);

  // Written files are recorded here (nothing is recorded when null).
  void SetRecord(CxRecordInstall* record) { record_ = record; }
  // Set from another thread; read between files.
  void RequestCancel() { cancelRequested_ = true; }
  bool CancelRequested() const { return cancelRequested_; }

  const std::vector<PackageEntry>& Entries() const { return entries_; }
  const std::vector<std::string>& ExtraFolders() const { return extraFolders_; }
  uint32_t totalBytes() const { return totalBytes_; }

 private:
  void Visit(const std::string& folder, const std::string& relative, const std::string& filePattern,
             const std::string& installFolder);
  // Copies one entry; returns the error code, or -1 on success.
  int CopyByBlocks(const PackageEntry& entry, uint32_t* running, InstallProgress* progress, int* systemError);
  int CopyWhole(const PackageEntry& entry, int* systemError);

  std::vector<PackageEntry> entries_;
  std::vector<std::string> extraFolders_;
  std::string installFolder_;
  uint32_t totalBytes_ = 0;
  std::atomic<bool> cancelRequested_{false};
  CxRecordInstall* record_ = nullptr;
};

// Name matching of the package pattern: '*' any run of characters, '?' one character,
// everything else equal (case counts); "*.*" matches every name, with or without a dot.
bool PackagePatternMatches(const std::string& pattern, const std::string& name);

// The text sent with a copy error.
std::string CopyErrorText(const PackageEntry& entry, uint32_t systemError);

}  // namespace orbitane
