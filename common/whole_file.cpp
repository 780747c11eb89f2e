/*
 * Reads and replaces whole files with POSIX calls. ReadInto serves both ReadWholeFile overloads:
 * it opens without blocking, checks the open descriptor with fstat, then reads to the end while
 * allowing the file to grow. Every replacement goes through a temporary that CreateTemporary makes
 * beside the target. ReplaceWholeFile resolves the target, writes the temporary and gives it the
 * old mode, and FinishReplacement then syncs, closes, renames and syncs the folder.
 * CreateTemporaryBeside exposes the first step for callers that write piece by piece.
 * WriteOutputFile sends regular files and new names to ReplaceWholeFile and writes devices and
 * pipes directly.
 */
#include "common/whole_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace orbitane {
namespace {

template <typename Buffer>
int ReadInto(const std::string& path, size_t maxBytes, Buffer& out, bool noFollow) {
  // Cleared first so that every early return leaves out empty.
  out.clear();
  // Non-blocking so that opening a FIFO without a writer returns at once; fstat then
  // refuses it before any read.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (noFollow) flags |= O_NOFOLLOW;
  const int fd = open(path.c_str(), flags);
  if (fd < 0) return errno;
  struct stat st {};
  int e = 0;
  // fstat checks the descriptor that was opened, not the name a second time.
  if (fstat(fd, &st) != 0) {
    e = errno;
  } else if (!S_ISREG(st.st_mode)) {
    e = EINVAL;
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    e = EFBIG;
  }
  if (e == 0) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // The file may grow while it is read: grow the buffer up to one byte past the cap.
    while (e == 0) {
      // Trace with a 10-byte file and a cap of 100: ten bytes are read, then the buffer grows to
      // min(10 + 65536, 101) = 101. A read of 0 trims it back to 10. If the file had reached 101
      // bytes, the full buffer would exceed the cap and the result would be EFBIG.
      if (done == out.size()) {
        if (out.size() > maxBytes) {
          e = EFBIG;
          break;
        }
        const size_t grown = out.size() + 65536;
        out.resize(grown > maxBytes + 1 ? maxBytes + 1 : grown);
      }
      const ssize_t n = read(fd, &out[done], out.size() - done);
      if (n < 0) {
        // An interrupted read loops again with e still 0.
        if (errno != EINTR) e = errno;
      } else if (n == 0) {
        break;
      } else {
        done += static_cast<size_t>(n);
      }
    }
    // On an error the caller gets no partial data.
    out.resize(e == 0 ? done : 0);
  }
  close(fd);
  return e;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "conf" gives ".", "/conf" gives "/", and "a/conf" gives "a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A temporary name of our own beside the target: exclusive creation never follows or
// reuses what another user planted there.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name, int& fd) {
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint64_t random = 0;
    // A short result that sets no errno still fails, as EIO.
    if (getrandom(&random, sizeof random, 0) != sizeof random) return errno ? errno : EIO;
    char suffix[24];
    // Forty-eight random bits as twelve hex digits, so "dir/conf" gets a name of the form
    // "dir/.conf.<digits>.tmp".
    std::snprintf(suffix, sizeof suffix, ".%012llx",
                  static_cast<unsigned long long>(random & 0xFFFFFFFFFFFFULL));
    name = folder + "/." + base + suffix + ".tmp";
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return 0;
    // Only a name collision is retried; after 100 of them the result is EEXIST.
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

int ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out,
                  bool noFollow) {
  return ReadInto(path, maxBytes, out, noFollow);
}

int ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, bool noFollow) {
  return ReadInto(path, maxBytes, out, noFollow);
}

int WriteAllBytes(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int ReplaceWholeFile(const std::string& path, const void* data, size_t size,
                     const ReplaceOptions& options) {
  if (path.empty()) return ENOENT;
  std::string target = path;
  struct stat st {};
  bool exists = false;
  // lstat sees a link as a link, which lets followLink decide between refusing and resolving.
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      if (!options.followLink) return ELOOP;
      // realpath resolves the whole chain, so the temporary goes beside the final file and the
      // rename replaces that file, leaving the link in place.
      char* resolved = realpath(path.c_str(), nullptr);
      if (resolved == nullptr) return errno;
      target = resolved;
      std::free(resolved);
      if (stat(target.c_str(), &st) != 0) return errno;
    }
    if (!S_ISREG(st.st_mode)) return EINVAL;
    exists = true;
    if (options.refuseReadOnly &&
        ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0))
      return EACCES;
  } else if (errno != ENOENT) {
    return errno;
  }

  std::string temporary;
  int fd = -1;
  // An existing target's temporary starts at 0600 and takes the old mode only after the write. A
  // new file is created with newFileMode.
  int e = CreateTemporary(target, exists ? 0600 : options.newFileMode, temporary, fd);
  if (e != 0) return e;
  e = WriteAllBytes(fd, data, size);
  if (e == 0 && exists) {
    // Masking with 07777 keeps the permission bits along with the setuid, setgid and sticky bits.
    if (fchmod(fd, st.st_mode & 07777) != 0) e = errno;
    // Root replacing another user's file gives it back to its owner; a plain user cannot,
    // and then keeps the file as their own, as any editor would.
    if (e == 0 && geteuid() == 0 && (st.st_uid != 0 || st.st_gid != 0))
      (void)fchown(fd, st.st_uid, st.st_gid);
  }
  // The target is untouched; only the temporary is removed.
  if (e != 0) {
    close(fd);
    unlink(temporary.c_str());
    return e;
  }
  return FinishReplacement(fd, temporary, target);
}

int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporary, int& fd) {
  fd = -1;
  if (target.empty()) return ENOENT;
  return CreateTemporary(target, mode, temporary, fd);
}

int FinishReplacement(int fd, const std::string& temporary, const std::string& target) {
  int e = 0;
  // The data reaches the disk before the rename makes it visible under the target's name.
  if (fsync(fd) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  // rename swaps the name in one step; a link at the target is replaced, not followed.
  if (e == 0 && rename(temporary.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(temporary.c_str());
    return e;
  }
  // Syncing the folder makes the rename itself durable.
  const int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (fsync(dir) != 0) e = errno;
    close(dir);
  }
  return e;
}

int WriteOutputFile(const std::string& path, const void* data, size_t size,
                    const ReplaceOptions& options) {
  struct stat st {};
  if (path.empty()) return ENOENT;
  // On any stat failure, ReplaceWholeFile runs its own lstat and either creates the file or
  // reports the error.
  const int found = options.followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
  if (found != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
    return ReplaceWholeFile(path, data, size, options);
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // A device or a pipe: opened for writing only, never created, never truncated.
  int fd;
  // An open interrupted by a signal is retried.
  do {
    fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int e = WriteAllBytes(fd, data, size);
  // An EINTR from close is not counted as a write error.
  if (close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
  return e;
}

}  // namespace orbitane
