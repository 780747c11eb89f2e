// MD2 message digest (RFC 1319).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orbitane {

class CxtHashMD2 {
 public:
  using Digest = std::array<uint8_t, 16>;

  CxtHashMD2() { Reset(); }
  virtual ~CxtHashMD2() = default;

  void Reset();
  void Update(const void* data, size_t size);
  // Pads, finishes and returns the digest; the object must be Reset before reuse.
  Digest Final();

  static Digest Compute(const void* data, size_t size);
  static bool ComputeFile(const std::string& path, int64_t offset, Digest& digest);

 private:
  void Transform(const uint8_t block[16]);

  uint8_t state_[48];
  uint8_t checksum_[16];
  uint8_t buffer_[16];
  size_t used_ = 0;
};

}  // namespace orbitane
