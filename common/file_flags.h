// Open flags and last-error values shared by the binary file and the text file classes.
#pragma once

#include <cstdint>

namespace orbitane {

// One 32-bit word of open flags.
enum FileOpenFlags : uint32_t {
  OpenRead = 0x00001,
  OpenWrite = 0x00002,
  ShareRead = 0x00100,
  ShareWrite = 0x00200,
  OpenAlways = 0x10000,  // create the file if it is missing
  Truncate = 0x20000,    // empty the file on opening
};

// Last-error values kept by the file classes.
enum FileError : uint32_t {
  kFileOk = 0,
  kFileBadFlags = 1,      // flags not allowed, or not open in the direction asked
  kFileTextOpen = 2,      // text open failed; errno in the upper 16 bits
  kFileNotOpen = 3,
  kFileBadOrigin = 4,     // seek origin not 0, 1 or 2
  kFileReadFailed = 5,
  kFileCloseFailed = 8,   // closing a stream failed
};

// A failed system call: errno kept in the upper 16 bits.
constexpr uint32_t FileSystemError(int errorNumber) {
  return static_cast<uint32_t>(errorNumber) << 16;
}

// A failed text-file open: errno in the upper 16 bits, 2 in the lower.
constexpr uint32_t FileTextOpenError(int errorNumber) {
  return FileSystemError(errorNumber) + kFileTextOpen;
}

}  // namespace orbitane
