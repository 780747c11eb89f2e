// MD4 message digest (RFC 1320).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/hash_block.h"

namespace orbitane {

using Md4Digest = std::array<uint8_t, 16>;

// State has no initialiser, so Md4Init must run before Md4Update. Holds four 32-bit chaining words
// and a buffer for the 64-byte block still being filled; Md4Final ends the digest.
struct Md4Context {
  uint32_t state[4];
  HashBlockBuffer<64> buffer;
};

void Md4Init(Md4Context& ctx);
void Md4Update(Md4Context& ctx, const void* data, size_t size);
Md4Digest Md4Final(Md4Context& ctx);
Md4Digest Md4(const void* data, size_t size);
bool Md4File(const std::string& path, int64_t offset, Md4Digest& digest);

}  // namespace orbitane
