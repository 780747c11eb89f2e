// The CRC a server may announce for an answer body: polynomial 0x04C11DB7 processed most
// significant bit first, initial value 0, no final inversion.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbitane {

class BodyCrc {
 public:
  BodyCrc();
  void Update(const void* data, size_t size);
  uint32_t Value() const { return value_; }

 private:
  std::array<uint32_t, 256> table_;
  uint32_t value_ = 0;
};

}  // namespace orbitane
