#include "Install/Setup/package_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "Install/Setup/folder_path.h"
#include "Install/Setup/install_progress.h"
#include "Install/Setup/record/record_install.h"
#include "common/whole_file.h"

namespace orbitane {

namespace {

struct FolderItem {
  std::string name;
  bool isFolder = false;
  bool isFile = false;  // a regular file, directly or through a link
};

// The folder's entries other than "." and "..", sorted by name so that every run scans
// in the same order. False when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderItem>* items) {
  items->clear();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    FolderItem item;
    item.name = name;
    struct stat own {};
    if (lstat((folder + name).c_str(), &own) == 0) {
      // Linked folders are not followed: a link back up the tree would never end.
      item.isFolder = S_ISDIR(own.st_mode);
      struct stat target {};
      item.isFile = S_ISREG(own.st_mode) ||
                    (S_ISLNK(own.st_mode) && stat((folder + name).c_str(), &target) == 0 && S_ISREG(target.st_mode));
    }
    items->push_back(std::move(item));
  }
  closedir(dir);
  std::sort(items->begin(), items->end(), [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
  return true;
}

// Source mode bits (programs stay executable); the copy is never left read-only.
mode_t DestinationMode(int sourceFd) {
  struct stat st {};
  mode_t mode = fstat(sourceFd, &st) == 0 ? (st.st_mode & 0777) : 0644;
  return mode | S_IWUSR;
}

ssize_t ReadFull(int fd, char* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, data + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// The destination is written under a temporary name beside it and renamed over it at the
// end: a link planted at its name is replaced, never written through, and a file cut short
// by a full disk never takes the place of the old one.
int OpenDestination(const std::string& path, mode_t mode, std::string* temporary) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  int fd = -1;
  const int e = CreateTemporaryBeside(path, mode, *temporary, fd);
  if (e != 0) {
    errno = e;
    return -1;
  }
  if (fchmod(fd, mode) != 0) {  // the umask must not take the package file's bits away
    const int saved = errno;
    close(fd);
    unlink(temporary->c_str());
    errno = saved;
    return -1;
  }
  return fd;
}

std::string FolderPart(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool PackagePatternMatches(const std::string& pattern, const std::string& name) {
  if (name.empty()) return false;
  if (pattern == "*.*") return true;
  return fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE) == 0;
}

std::string CopyErrorText(const PackageEntry& entry, uint32_t systemError) {
  const std::string format = "File src: %s | File dest: %s | Size: %u | N° %u| err=%u";
  int n = std::snprintf(nullptr, 0, format.c_str(), entry.source.c_str(), entry.destination.c_str(), entry.size, 0u,
                        systemError);
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format.c_str(), entry.source.c_str(), entry.destination.c_str(),
                entry.size, 0u, systemError);
  return text;
}

void PackageFileList::Scan(const std::string& sourceFolder, const std::string& sourcePattern,
                           const std::string& installFolder) {
  entries_.clear();
  extraFolders_.clear();
  installFolder_ = installFolder;
  const std::string full = sourceFolder + sourcePattern;
  const std::string base = FolderPart(full);
  const std::string filePattern = full.substr(base.size());
  Visit(base, "", filePattern, installFolder);
  TotalBytes();
}

void PackageFileList::Visit(const std::string& folder, const std::string& relative, const std::string& filePattern,
                            const std::string& installFolder) {
  std::vector<FolderItem> items;
  if (!ListFolder(folder, &items) || items.empty()) {
    extraFolders_.push_back(installFolder + relative);
    return;
  }
  for (const auto& item : items) {
    if (!item.isFile || !PackagePatternMatches(filePattern, item.name)) continue;
    PackageEntry entry;
    entry.source = folder + item.name;
    entry.destination = installFolder + relative + item.name;
    entry.size = RecordedFileSize(entry.source);
    entries_.push_back(std::move(entry));
  }
  for (const auto& item : items)
    if (item.isFolder) Visit(folder + item.name + "/", relative + item.name + "/", filePattern, installFolder);
}

uint32_t PackageFileList::TotalBytes() {
  uint32_t total = 0;
  for (const auto& e : entries_) total += e.size;  // wraps modulo 2^32, as the count does
  totalBytes_ = total;
  return total;
}

int PackageFileList::CopyByBlocks(const PackageEntry& entry, uint32_t* running, InstallProgress* progress,
                                  int* systemError) {
  int in = open(entry.source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *systemError = errno;
    return kCopyErrorOpenSource;
  }
  const mode_t mode = DestinationMode(in);
  std::string temporary;
  int out = OpenDestination(entry.destination, mode, &temporary);
  if (out < 0) {
    *systemError = errno;
    close(in);
    return kCopyErrorOpenDestination;
  }
  auto buffer = std::make_unique<char[]>(kBlockSize);
  int result = -1;
  for (;;) {
    ssize_t got = ReadFull(in, buffer.get(), kBlockSize);
    if (got < 0) {
      *systemError = errno;
      result = kCopyErrorReadWrite;
      break;
    }
    if (const int e = WriteAllBytes(out, buffer.get(), static_cast<size_t>(got)); e != 0) {
      *systemError = e;
      result = kCopyErrorReadWrite;
      break;
    }
    *running += static_cast<uint32_t>(got);
    if (progress != nullptr) progress->OnBytesCopied(*running, true);
    if (static_cast<size_t>(got) < kBlockSize) break;
  }
  close(in);
  if (result >= 0) {
    close(out);
    unlink(temporary.c_str());
    return result;
  }
  // Flushed to the disk before it replaces anything: a full disk shows here, not later.
  if (const int e = FinishReplacement(out, temporary, entry.destination); e != 0) {
    *systemError = e;
    result = kCopyErrorReadWrite;
  }
  return result;
}

int PackageFileList::CopyWhole(const PackageEntry& entry, int* systemError) {
  // Files of 2 GiB or more, and sources that were not found at scan time: one copy with
  // no progress per block.
  uint32_t ignored = 0;
  int code = CopyByBlocks(entry, &ignored, nullptr, systemError);
  return code < 0 ? -1 : static_cast<int>(kCopyErrorSystemCopy);
}

bool PackageFileList::Copy(InstallProgress* progress) {
  TotalBytes();
  return MakeFolders(progress) && CopyFiles(progress);
}

bool PackageFileList::MakeFolders(InstallProgress* progress) {
  // Destination folders first, each once, in the order met, each made below the install
  // folder without following any link there (a linked subfolder would take the package
  // elsewhere) and recorded so that the uninstaller removes it.
  std::vector<std::string> folders;
  for (const auto& e : entries_) {
    std::string folder = FolderPart(e.destination);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const auto& folder : extraFolders_)
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  if (!installFolder_.empty() && !IsExistingFolder(installFolder_)) CreateFolderPath(installFolder_, record_);
  for (const auto& folder : folders) {
    if (CreateFolderBelow(installFolder_, folder, record_)) continue;
    const int systemError = errno;
    if (progress != nullptr) {
      PackageEntry where;
      where.destination = folder;
      progress->OnCopyError(kCopyErrorOpenDestination, CopyErrorText(where, static_cast<uint32_t>(systemError)));
    }
    return false;
  }
  return true;
}

bool PackageFileList::CopyFiles(InstallProgress* progress) {
  uint32_t running = 0;
  for (const auto& entry : entries_) {
    if (cancelRequested_) continue;
    int systemError = 0;
    int code;
    if (static_cast<int32_t>(entry.size) >= 0) {
      code = CopyByBlocks(entry, &running, progress, &systemError);
    } else {
      code = CopyWhole(entry, &systemError);
      running += entry.size;
      if (progress != nullptr) progress->OnBytesCopied(running, false);
    }
    if (code >= 0) {
      if (progress != nullptr)
        progress->OnCopyError(static_cast<uint32_t>(code), CopyErrorText(entry, static_cast<uint32_t>(systemError)));
      return false;
    }
    if (record_ != nullptr) record_->RecordFile(entry.destination);
  }
  return true;
}

}  // namespace orbitane
