// GOST R 34.11-94 message digest, with the S-boxes of the standard's test parameter set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orbitane {

using GostDigest = std::array<uint8_t, 32>;

struct GostContext {
  uint8_t hash[32];    // chaining value, least significant byte first
  uint8_t sum[32];     // sum of the message blocks modulo 2^256
  uint64_t totalBytes;
  uint8_t block[32];
  size_t used;
};

void GostInit(GostContext& ctx);
void GostUpdate(GostContext& ctx, const void* data, size_t size);
GostDigest GostFinal(GostContext& ctx);
GostDigest Gost(const void* data, size_t size);
bool GostFile(const std::string& path, int64_t offset, GostDigest& digest);

}  // namespace orbitane
