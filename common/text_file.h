// A line-oriented text file over the C run-time's buffered streams.
//
// Lines end with a carriage return and line feed on disk, as the settings and script
// files have always been written; reading turns each such pair back into a line feed.
// Failures are results: a boolean or count, and a last-error value (common/file_flags.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/file_flags.h"

namespace orbitane {

class CxtTextFile {
 public:
  // ReadLine results.
  enum ReadResult : int { kLineRead = 0, kReadFailed = 1, kEndOfFile = 2 };
  // At most this many characters come from one ReadLine; a longer line arrives in pieces.
  static constexpr size_t kLineBufferSize = 16384;

  CxtTextFile() = default;
  virtual ~CxtTextFile();
  CxtTextFile(const CxtTextFile&) = delete;
  CxtTextFile& operator=(const CxtTextFile&) = delete;

  // Flags: OpenRead, or OpenWrite with OpenAlways and/or Truncate, or OpenRead with
  // OpenAlways (read and append). Any other mix is refused with error 1.
  virtual bool Open(const std::string& path, uint32_t flags);
  virtual bool Close();

  // One line without its line feed: kLineRead, kReadFailed or kEndOfFile.
  int ReadLine(std::string& out);
  // The text followed by a line feed: 0 on success, 1 on failure.
  int WriteLine(std::string_view text);

  bool IsOpen() const { return stream_ != nullptr; }
  uint32_t LastError() const { return lastError_; }
  uint32_t OpenFlags() const { return openFlags_; }

 private:
  std::FILE* stream_ = nullptr;
  uint32_t lastError_ = 0;
  uint32_t openFlags_ = 0;
};

}  // namespace orbitane
