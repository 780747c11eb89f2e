// SHA-1 message digest (FIPS 180).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/hash_block.h"

namespace orbitane {

using Sha1Digest = std::array<uint8_t, 20>;

// State has no initialiser, so Sha1Init must run before Sha1Update. Holds five 32-bit chaining
// words and a 64-byte block buffer; Sha1Final ends the digest.
struct Sha1Context {
  uint32_t state[5];
  HashBlockBuffer<64> buffer;
};

void Sha1Init(Sha1Context& ctx);
void Sha1Update(Sha1Context& ctx, const void* data, size_t size);
Sha1Digest Sha1Final(Sha1Context& ctx);
Sha1Digest Sha1(const void* data, size_t size);
// Returns false when the file could not be read through; digest is assigned either way.
bool Sha1File(const std::string& path, int64_t offset, Sha1Digest& digest);

}  // namespace orbitane
