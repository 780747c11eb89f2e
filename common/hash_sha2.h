// SHA-2 message digests (FIPS 180): SHA-256, SHA-384 and SHA-512.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/hash_block.h"

namespace orbitane {

// Numbers as the digest request gives them.
enum Sha2Variant : int { kSha256 = 1, kSha384 = 2, kSha512 = 3 };

struct Sha2Context {
  int variant = 0;  // 0 until initialised with a known variant
  uint32_t state32[8];
  uint64_t state64[8];
  HashBlockBuffer<64> buffer64;
  HashBlockBuffer<128> buffer128;
};

// False for a variant outside 1 to 3; such a context digests nothing and yields no bytes.
bool Sha2Init(Sha2Context& ctx, int variant);
void Sha2Update(Sha2Context& ctx, const void* data, size_t size);
// 32, 48 or 64 bytes by variant.
std::vector<uint8_t> Sha2Final(Sha2Context& ctx);
std::vector<uint8_t> Sha2(int variant, const void* data, size_t size);
bool Sha2File(int variant, const std::string& path, int64_t offset, std::vector<uint8_t>& digest);

}  // namespace orbitane
