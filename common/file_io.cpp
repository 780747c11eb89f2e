#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orbitane {
namespace {

// Sharing is kept with open-file-description locks on single bytes far beyond any real
// data: each open file holds a shared lock on the bytes that describe it (what it reads or
// writes, what it refuses to others), then looks for the conflicting bytes of other opens.
// Marking before looking means that of two conflicting opens at least one sees the other.
// Being advisory, the locks bind only files opened through this class.
constexpr off_t kLockBase = 0x7FFFFFFFFFFFFF00;
enum LockByte : off_t { kReading = 0, kWriting = 1, kDenyRead = 2, kDenyWrite = 3 };

int SetLock(int fd, short type, LockByte which) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockBase + which;
  lock.l_len = 1;
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &lock);
  } while (rc == -1 && errno == EINTR);
  return rc;
}

// True when another open file description holds a lock on the byte.
bool HeldByAnother(int fd, LockByte which) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockBase + which;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace

CxtFileIO::~CxtFileIO() { Close(); }

bool CxtFileIO::Fail(uint32_t error) {
  lastError_ = error;
  return false;
}

bool CxtFileIO::Open(const std::string& path, uint32_t flags) {
  const bool read = (flags & OpenRead) != 0;
  const bool write = (flags & OpenWrite) != 0;
  if ((!read && !write) || (read && (flags & Truncate)) ||
      ((flags & OpenAlways) && (flags & Truncate)))
    return Fail(kFileBadFlags);
  Close();

  int mode = read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
  bool empty = false;  // emptied only once the sharing rules let us in
  if (write) {
    if (flags & OpenAlways) {
      mode |= O_CREAT;
      empty = true;
    } else if (flags & Truncate) {
      empty = true;
    } else {
      mode |= O_CREAT | O_EXCL;
    }
  } else if (flags & OpenAlways) {
    mode |= O_CREAT;
  }

  int fd;
  do {
    fd = ::open(path.c_str(), mode | O_CLOEXEC, 0666);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) return Fail(FileSystemError(errno));

  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return Fail(FileSystemError(error));
  }
  handle_ = fd;
  if (!TakeShareLocks(read, write, flags)) {
    const uint32_t error = lastError_;
    ::close(fd);
    handle_ = kInvalidHandle;
    return Fail(error);
  }
  // Only a regular file is emptied: a device (/dev/null, a terminal) or a pipe is written
  // as it is, and truncating one fails.
  if (empty && S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
    const int error = errno;
    Close();
    return Fail(FileSystemError(error));
  }
  canRead_ = read;
  canWrite_ = write;
  lastError_ = kFileOk;
  return true;
}

bool CxtFileIO::TakeShareLocks(bool readAccess, bool writeAccess, uint32_t flags) {
  const bool denyRead = (flags & ShareRead) == 0;
  const bool denyWrite = (flags & ShareWrite) == 0;
  // Shared locks need a descriptor open for reading: a write-only file gets a companion
  // descriptor on the same file that carries its locks.
  int lockFd = handle_;
  if (!readAccess) {
    const std::string self = "/proc/self/fd/" + std::to_string(handle_);
    do {
      lockFd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    } while (lockFd == -1 && errno == EINTR);
    if (lockFd == -1) return true;  // not readable: open without sharing rules
  }
  const struct {
    bool wanted;
    LockByte which;
  } marks[] = {{readAccess, kReading}, {writeAccess, kWriting}, {denyRead, kDenyRead},
               {denyWrite, kDenyWrite}};
  for (const auto& mark : marks) {
    if (mark.wanted && SetLock(lockFd, F_RDLCK, mark.which) != 0) {
      const int error = errno;
      if (lockFd != handle_) ::close(lockFd);
      // A file system without record locks: open without sharing rules rather than not at all.
      if (error == EINVAL || error == ENOLCK || error == EOPNOTSUPP) return true;
      return Fail(FileSystemError(error));
    }
  }
  const bool conflict = (readAccess && HeldByAnother(lockFd, kDenyRead)) ||
                        (writeAccess && HeldByAnother(lockFd, kDenyWrite)) ||
                        (denyRead && HeldByAnother(lockFd, kReading)) ||
                        (denyWrite && HeldByAnother(lockFd, kWriting));
  if (conflict) {
    for (const auto& mark : marks)
      if (mark.wanted) SetLock(lockFd, F_UNLCK, mark.which);
    if (lockFd != handle_) ::close(lockFd);
    return Fail(FileSystemError(EBUSY));
  }
  lockHandle_ = lockFd == handle_ ? kInvalidHandle : lockFd;
  return true;
}

bool CxtFileIO::Close() {
  if (handle_ == kInvalidHandle) {
    lastError_ = kFileOk;
    return true;
  }
  // The descriptor is released even when close reports an error, so it is never kept.
  if (lockHandle_ != kInvalidHandle) ::close(lockHandle_);
  lockHandle_ = kInvalidHandle;
  const int rc = ::close(handle_);
  const int error = errno;
  handle_ = kInvalidHandle;
  canRead_ = canWrite_ = false;
  if (rc != 0 && error != EINTR) return Fail(FileSystemError(error));
  lastError_ = kFileOk;
  return true;
}

size_t CxtFileIO::Read(void* buffer, size_t count) {
  if (handle_ == kInvalidHandle) {
    Fail(kFileNotOpen);
    return 0;
  }
  if (!canRead_) {
    Fail(kFileBadFlags);
    return 0;
  }
  auto* bytes = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(handle_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(kFileReadFailed);
      return 0;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  lastError_ = kFileOk;
  return done;
}

size_t CxtFileIO::Write(const void* buffer, size_t count) {
  if (handle_ == kInvalidHandle) {
    Fail(kFileNotOpen);
    return 0;
  }
  if (!canWrite_) {
    Fail(kFileBadFlags);
    return 0;
  }
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(handle_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(FileSystemError(errno));
      return done;
    }
    done += static_cast<size_t>(n);
  }
  lastError_ = kFileOk;
  return done;
}

bool CxtFileIO::Seek(int64_t offset, int origin) {
  if (handle_ == kInvalidHandle) return Fail(kFileNotOpen);
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return Fail(kFileBadOrigin);
  if (::lseek(handle_, static_cast<off_t>(offset), kWhence[origin]) < 0)
    return Fail(FileSystemError(errno));
  lastError_ = kFileOk;
  return true;
}

bool CxtFileIO::SeekToBegin() { return Seek(0, 0); }

bool CxtFileIO::SeekToEnd() { return Seek(0, 2); }

int64_t CxtFileIO::GetPosition() {
  if (handle_ == kInvalidHandle) {
    Fail(kFileNotOpen);
    return -1;
  }
  const off_t position = ::lseek(handle_, 0, SEEK_CUR);
  if (position < 0) {
    Fail(FileSystemError(errno));
    return -1;
  }
  lastError_ = kFileOk;
  return position;
}

int64_t CxtFileIO::GetLength() {
  if (handle_ == kInvalidHandle) {
    Fail(kFileNotOpen);
    return -1;
  }
  struct stat info {};
  if (fstat(handle_, &info) != 0) {
    Fail(FileSystemError(errno));
    return -1;
  }
  lastError_ = kFileOk;
  return info.st_size;
}

}  // namespace orbitane
