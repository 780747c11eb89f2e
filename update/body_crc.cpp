/*
 * Builds a 256-entry lookup table for each object by shifting each byte through eight polynomial
 * steps. Update then folds input into value_ one byte at a time, continuing across calls.
 */
#include "update/body_crc.h"

namespace orbitane {

BodyCrc::BodyCrc() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 24;
    for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
    table_[i] = c;
  }
}

void BodyCrc::Update(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) value_ = (value_ << 8) ^ table_[((value_ >> 24) ^ p[i]) & 0xFF];
}

}  // namespace orbitane
