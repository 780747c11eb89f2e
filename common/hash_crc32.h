// CRC-32 (ISO-HDLC: reflected polynomial 0xEDB88320, initial value all ones, final inversion).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orbitane {

class CxtHashCRC32 {
 public:
  CxtHashCRC32() = default;
  virtual ~CxtHashCRC32() = default;

  void Reset() { register_ = 0xFFFFFFFFu; }
  void Update(const void* data, size_t size);
  uint32_t Value() const { return register_ ^ 0xFFFFFFFFu; }

  static uint32_t Compute(const void* data, size_t size);
  // CRC of a file from a byte offset; false when the file cannot be opened or positioned.
  static bool ComputeFile(const std::string& path, int64_t offset, uint32_t& crc);

 private:
  uint32_t register_ = 0xFFFFFFFFu;
};

}  // namespace orbitane
