#include "common/hash_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orbitane {

bool FeedFileBlocks(const std::string& path, int64_t offset,
                    const std::function<void(const uint8_t* data, size_t size)>& feed) {
  if (path.empty()) return false;
  // Non-blocking open: a FIFO without a writer must not hold the caller.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
      (offset != 0 && lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(-1))) {
    close(fd);
    return false;
  }
  // Reads of a regular file do not block; other files (pipes, devices) read as they come.
  if (!S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  uint8_t block[4096];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A read error is a failure, never the digest of what came before it.
      ok = false;
      break;
    }
    if (n == 0) break;
    feed(block, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

}  // namespace orbitane
