// Block buffering shared by the Merkle-Damgard digests (MD4, MD5, SHA-1, SHA-2): collects
// input into whole blocks for the compression function and counts the bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orbitane {

template <size_t BlockSize>
struct HashBlockBuffer {
  uint8_t block[BlockSize];
  size_t used = 0;
  uint64_t totalBytes = 0;

  // Calls transform(block) for every completed block.
  template <typename Transform>
  void Feed(const void* data, size_t size, Transform&& transform) {
    const auto* p = static_cast<const uint8_t*>(data);
    totalBytes += size;
    while (size > 0) {
      const size_t take = std::min(size, BlockSize - used);
      std::memcpy(block + used, p, take);
      used += take;
      p += take;
      size -= take;
      if (used == BlockSize) {
        transform(block);
        used = 0;
      }
    }
  }

  // Appends 0x80, zeros, and the bit length in lengthBytes bytes (big- or little-endian),
  // transforming the final block or blocks. The length field's upper part beyond 64 bits is 0.
  template <typename Transform>
  void Pad(size_t lengthBytes, bool bigEndian, Transform&& transform) {
    const uint64_t bits = totalBytes * 8;
    block[used++] = 0x80;
    if (used > BlockSize - lengthBytes) {
      std::memset(block + used, 0, BlockSize - used);
      transform(block);
      used = 0;
    }
    std::memset(block + used, 0, BlockSize - used);
    for (size_t i = 0; i < 8; ++i) {
      const auto b = static_cast<uint8_t>(bits >> (8 * i));
      if (bigEndian)
        block[BlockSize - 1 - i] = b;
      else
        block[BlockSize - lengthBytes + i] = b;
    }
    transform(block);
    used = 0;
  }
};

inline uint32_t RotateLeft32(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline uint32_t RotateRight32(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline uint64_t RotateRight64(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }
inline uint32_t LoadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t LoadBE32(const uint8_t* p) {
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
inline uint64_t LoadBE64(const uint8_t* p) { return uint64_t(LoadBE32(p)) << 32 | LoadBE32(p + 4); }
inline void StoreLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreBE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[3 - i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreBE64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[7 - i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace orbitane
