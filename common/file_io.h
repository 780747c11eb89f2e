// Binary file over a system file descriptor. Errors are results: every operation returns a
// boolean or a count and leaves a numeric last-error value (see common/file_flags.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_flags.h"

namespace orbitane {

class CxtFileIO {
 public:
  static constexpr int kInvalidHandle = -1;

  CxtFileIO() = default;
  CxtFileIO(const CxtFileIO&) = delete;
  CxtFileIO& operator=(const CxtFileIO&) = delete;
  virtual ~CxtFileIO();

  // Opens (closing any open file first). Creation rule, by flags:
  //   OpenWrite               create a new file, fail if it exists
  //   OpenWrite + OpenAlways  create the file, emptying any existing one
  //   OpenWrite + Truncate    open an existing file and empty it, fail if missing
  //   OpenRead                open an existing file, fail if missing
  //   OpenRead + OpenAlways   open the file, creating it if missing
  // Refused with kFileBadFlags: no direction, OpenRead + Truncate, OpenAlways + Truncate.
  // Sharing: a file opened without ShareRead refuses later readers opened through this class
  // (and cannot be opened while one is open); the same for ShareWrite and writers.
  virtual bool Open(const std::string& path, uint32_t flags);
  virtual bool Close();
  virtual bool SeekToBegin();
  virtual bool SeekToEnd();

  // Reads up to count bytes; returns the number read (short only at the end of the file).
  size_t Read(void* buffer, size_t count);
  // Writes count bytes; returns the number written.
  size_t Write(const void* buffer, size_t count);
  // origin: 0 from the start, 1 from the current position, 2 from the end.
  bool Seek(int64_t offset, int origin);
  // Current position, or -1 (with the last error set) on failure.
  int64_t GetPosition();
  // Size of the open file, or -1 (with the last error set) on failure.
  int64_t GetLength();

  bool IsOpen() const { return handle_ != kInvalidHandle; }
  int handle() const { return handle_; }
  uint32_t lastError() const { return lastError_; }

 private:
  bool Fail(uint32_t error);
  bool TakeShareLocks(bool readAccess, bool writeAccess, uint32_t flags);

  int handle_ = kInvalidHandle;
  int lockHandle_ = kInvalidHandle;  // carries the sharing locks of a write-only file
  uint32_t lastError_ = kFileOk;
  bool canRead_ = false;
  bool canWrite_ = false;
};

}  // namespace orbitane
