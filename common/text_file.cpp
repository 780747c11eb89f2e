#include "common/text_file.h"

#include <cerrno>

namespace orbitane {

CxtTextFile::~CxtTextFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

bool CxtTextFile::Open(const std::string& path, uint32_t flags) {
  const bool read = (flags & OpenRead) != 0;
  const bool write = (flags & OpenWrite) != 0;
  const bool always = (flags & OpenAlways) != 0;
  const bool truncate = (flags & Truncate) != 0;
  const bool shareRead = (flags & ShareRead) != 0;
  const bool shareWrite = (flags & ShareWrite) != 0;
  if ((read && write) || (!read && !write) || (read && shareWrite) ||
      (write && !always && !truncate) || (write && (shareRead || shareWrite))) {
    lastError_ = kFileBadFlags;
    return false;
  }
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  // Binary streams: the line-end translation is done here, so it is the same everywhere.
  const char* mode = "rb";
  if (write)
    mode = truncate ? "wb" : "ab";
  else if (always)
    mode = "a+b";
  errno = 0;
  stream_ = std::fopen(path.c_str(), mode);
  if (stream_ == nullptr) {
    lastError_ = FileSystemError(errno) + kFileTextOpen;
    return false;
  }
  openFlags_ = flags;
  lastError_ = kFileOk;
  return true;
}

bool CxtTextFile::Close() {
  if (stream_ == nullptr) return true;
  const int rc = std::fclose(stream_);
  stream_ = nullptr;
  if (rc != 0) {
    lastError_ = kFileCloseFailed;
    return false;
  }
  return true;
}

int CxtTextFile::ReadLine(std::string& out) {
  out.clear();
  if (stream_ == nullptr) {
    lastError_ = kFileNotOpen;
    return kReadFailed;
  }
  if ((openFlags_ & OpenRead) == 0) {
    lastError_ = kFileBadFlags;
    return kReadFailed;
  }
  // Like a text-mode fgets into a buffer of kLineBufferSize bytes: CR LF reads as LF,
  // and reading stops after a line feed or when the buffer is full.
  bool gotAny = false;
  while (out.size() < kLineBufferSize - 1) {
    int c = std::getc(stream_);
    if (c == EOF) break;
    gotAny = true;
    if (c == '\r') {
      const int next = std::getc(stream_);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, stream_);
      }
    }
    if (c == '\n') break;
    out.push_back(static_cast<char>(c));
  }
  // A line that exactly fills the buffer still ends here: its line feed is not a line of
  // its own, or every load and save of such a file would add an empty line.
  if (out.size() == kLineBufferSize - 1) {
    const int next = std::getc(stream_);
    if (next == '\r') {
      const int after = std::getc(stream_);
      if (after != '\n') {
        // A lone CR begins the next line: both go back (the C library keeps them).
        if (after != EOF) std::ungetc(after, stream_);
        std::ungetc('\r', stream_);
      }
    } else if (next != '\n' && next != EOF) {
      std::ungetc(next, stream_);
    }
  }
  if (std::ferror(stream_)) {
    out.clear();
    return kReadFailed;
  }
  if (!gotAny) return kEndOfFile;
  return kLineRead;
}

int CxtTextFile::WriteLine(std::string_view text) {
  if (stream_ == nullptr) {
    lastError_ = kFileNotOpen;
    return 1;
  }
  if ((openFlags_ & OpenWrite) == 0) {
    lastError_ = kFileBadFlags;
    return 1;
  }
  // Text mode on disk: every line feed, the one ending the line included, becomes CR LF.
  std::string bytes;
  bytes.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  bytes += "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) return 1;
  return 0;
}

}  // namespace orbitane
