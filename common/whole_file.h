// Whole files read and replaced safely: the one way the programs read a file of outside data
// into memory and replace a file they own. Errors are errno values (0 for success).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbitane {

// Reads the whole of a regular file of at most maxBytes. Refused without blocking: anything
// that is not a regular file (a folder, a FIFO, a device: EINVAL), a file larger than maxBytes
// (EFBIG). A symbolic link is followed unless noFollow is set (then ELOOP).
int ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out,
                  bool noFollow = false);
int ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out,
                  bool noFollow = false);

struct ReplaceOptions {
  // Mode of a file that did not exist (an existing file keeps its own).
  mode_t newFileMode = 0644;
  // A target that is a symbolic link: replace the file it points to (true), or refuse with
  // ELOOP (false, for files written into folders that others may plant links in).
  bool followLink = true;
  // An existing target without write permission is refused with EACCES, as the user marked it.
  bool refuseReadOnly = true;
};

// Replaces path's contents with size bytes: a uniquely named temporary file beside it
// (O_EXCL | O_NOFOLLOW), written, flushed to disk, renamed over the target, then the folder
// flushed. Readers, a crash or a power loss see the old file or the new one, never a part.
// An existing target that is not a regular file is refused (EINVAL).
int ReplaceWholeFile(const std::string& path, const void* data, size_t size,
                     const ReplaceOptions& options = {});
inline int ReplaceWholeFile(const std::string& path, const std::string& text,
                            const ReplaceOptions& options = {}) {
  return ReplaceWholeFile(path, text.data(), text.size(), options);
}

// Writes an output the user named (an export, a page): a regular file, or a name not yet
// taken, is replaced as ReplaceWholeFile does (links followed, a read-only file refused); an
// existing device or pipe (/dev/null, /dev/stdout, a FIFO) is written as it is, without
// being created or emptied. A folder is refused (EISDIR). Every write error counts,
// including one reported at close. The options apply to a replaced file.
int WriteOutputFile(const std::string& path, const void* data, size_t size,
                    const ReplaceOptions& options = {});
inline int WriteOutputFile(const std::string& path, const std::string& text,
                           const ReplaceOptions& options = {}) {
  return WriteOutputFile(path, text.data(), text.size(), options);
}
// A file written piece by piece: CreateTemporaryBeside makes the uniquely named temporary
// file beside target (O_EXCL | O_NOFOLLOW, the given mode); FinishReplacement flushes and
// closes fd, renames the temporary over target (a link there is replaced, never followed)
// and flushes the folder. On any error the temporary is removed. A caller that gives up in
// between closes fd and unlinks the temporary itself.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporary, int& fd);
int FinishReplacement(int fd, const std::string& temporary, const std::string& target);

// Writes all of size bytes to fd, retrying after interruptions and short writes.
int WriteAllBytes(int fd, const void* data, size_t size);

}  // namespace orbitane
