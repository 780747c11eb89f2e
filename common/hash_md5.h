// MD5 message digest (RFC 1321).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/hash_block.h"

namespace orbitane {

using Md5Digest = std::array<uint8_t, 16>;

// State has no initialiser, so Md5Init must run before Md5Update. Holds four 32-bit chaining words
// and a buffer for the 64-byte block still being filled; Md5Final ends the digest.
struct Md5Context {
  uint32_t state[4];
  HashBlockBuffer<64> buffer;
};

void Md5Init(Md5Context& ctx);
void Md5Update(Md5Context& ctx, const void* data, size_t size);
Md5Digest Md5Final(Md5Context& ctx);
Md5Digest Md5(const void* data, size_t size);
bool Md5File(const std::string& path, int64_t offset, Md5Digest& digest);

}  // namespace orbitane
