#include "common/hash_gost.h"

#include <algorithm>
#include <cstring>

#include "common/hash_block.h"
#include "common/hash_file.h"

namespace orbitane {
namespace {

// GOST 28147-89 S-boxes of the test parameter set of GOST R 34.11-94 (the set of the
// standard's own worked examples); row k substitutes the k-th 4-bit group from the bottom.
constexpr uint8_t kSBox[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

// Four combined tables: substitution of one byte of the word and the 11-bit rotation.
struct GostTables {
  uint32_t t[4][256];
};

constexpr GostTables kTables = [] {
  GostTables tables{};
  for (int k = 0; k < 4; ++k) {
    for (uint32_t b = 0; b < 256; ++b) {
      const uint32_t sub = (uint32_t(kSBox[2 * k + 1][b >> 4]) << 4 | kSBox[2 * k][b & 15]) << (8 * k);
      tables.t[k][b] = (sub << 11) | (sub >> 21);
    }
  }
  return tables;
}();

inline uint32_t RoundFunction(uint32_t x) {
  return kTables.t[0][x & 255] ^ kTables.t[1][(x >> 8) & 255] ^ kTables.t[2][(x >> 16) & 255] ^
         kTables.t[3][x >> 24];
}

// GOST 28147-89 encryption of one 64-bit block (least significant byte first) under a key.
void Encrypt(const uint8_t key[32], const uint8_t in[8], uint8_t out[8]) {
  uint32_t k[8];
  for (int i = 0; i < 8; ++i) k[i] = LoadLE32(key + 4 * i);
  uint32_t n1 = LoadLE32(in), n2 = LoadLE32(in + 4);
  for (int round = 0; round < 32; ++round) {
    const int j = round < 24 ? round % 8 : 31 - round;
    const uint32_t t = n2 ^ RoundFunction(n1 + k[j]);
    n2 = n1;
    n1 = t;
  }
  StoreLE32(out, n2);
  StoreLE32(out + 4, n1);
}

void XorBlocks(uint8_t* out, const uint8_t* a, const uint8_t* b) {
  for (int i = 0; i < 32; ++i) out[i] = a[i] ^ b[i];
}

// A(y4|y3|y2|y1) = (y1^y2)|y4|y3|y2 on 64-bit parts, y1 the lowest.
void TransformA(uint8_t y[32]) {
  uint8_t t[32];
  std::memcpy(t, y + 8, 24);
  for (int i = 0; i < 8; ++i) t[24 + i] = y[i] ^ y[8 + i];
  std::memcpy(y, t, 32);
}

// Byte permutation: byte i + 4k of the result is byte 8i + k of the source.
void TransformP(const uint8_t y[32], uint8_t out[32]) {
  for (int r = 0; r < 32; ++r) out[r] = y[8 * (r % 4) + r / 4];
}

// psi: shift down one 16-bit word, the new top word the sum of words 1, 2, 3, 4, 13 and 16.
void Psi(uint8_t y[32]) {
  const uint8_t lo = y[0] ^ y[2] ^ y[4] ^ y[6] ^ y[24] ^ y[30];
  const uint8_t hi = y[1] ^ y[3] ^ y[5] ^ y[7] ^ y[25] ^ y[31];
  std::memmove(y, y + 2, 30);
  y[30] = lo;
  y[31] = hi;
}

// The step function: hash = f(hash, m).
void Step(uint8_t hash[32], const uint8_t m[32]) {
  static constexpr uint8_t kC3[32] = {
      0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00,
      0x00, 0xff, 0xff, 0x00, 0xff, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0x00, 0xff};
  uint8_t keys[4][32], u[32], v[32], w[32];
  std::memcpy(u, hash, 32);
  std::memcpy(v, m, 32);
  XorBlocks(w, u, v);
  TransformP(w, keys[0]);
  for (int j = 1; j < 4; ++j) {
    TransformA(u);
    if (j == 2) XorBlocks(u, u, kC3);
    TransformA(v);
    TransformA(v);
    XorBlocks(w, u, v);
    TransformP(w, keys[j]);
  }
  uint8_t s[32];
  for (int i = 0; i < 4; ++i) Encrypt(keys[i], hash + 8 * i, s + 8 * i);
  for (int i = 0; i < 12; ++i) Psi(s);
  XorBlocks(s, s, m);
  Psi(s);
  XorBlocks(s, s, hash);
  for (int i = 0; i < 61; ++i) Psi(s);
  std::memcpy(hash, s, 32);
}

void AddToSum(uint8_t sum[32], const uint8_t m[32]) {
  unsigned carry = 0;
  for (int i = 0; i < 32; ++i) {
    carry += unsigned(sum[i]) + m[i];
    sum[i] = static_cast<uint8_t>(carry);
    carry >>= 8;
  }
}

void ProcessBlock(GostContext& ctx, const uint8_t m[32]) {
  Step(ctx.hash, m);
  AddToSum(ctx.sum, m);
}

}  // namespace

void GostInit(GostContext& ctx) { std::memset(&ctx, 0, sizeof ctx); }

void GostUpdate(GostContext& ctx, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  ctx.totalBytes += size;
  while (size > 0) {
    const size_t take = std::min(size, 32 - ctx.used);
    std::memcpy(ctx.block + ctx.used, p, take);
    ctx.used += take;
    p += take;
    size -= take;
    if (ctx.used == 32) {
      ProcessBlock(ctx, ctx.block);
      ctx.used = 0;
    }
  }
}

GostDigest GostFinal(GostContext& ctx) {
  if (ctx.used > 0) {
    std::memset(ctx.block + ctx.used, 0, 32 - ctx.used);
    ProcessBlock(ctx, ctx.block);
  }
  uint8_t length[32] = {};
  const uint64_t bits = ctx.totalBytes * 8;
  for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (8 * i));
  length[8] = static_cast<uint8_t>(ctx.totalBytes >> 61);
  Step(ctx.hash, length);
  Step(ctx.hash, ctx.sum);
  GostDigest d;
  std::memcpy(d.data(), ctx.hash, 32);
  return d;
}

GostDigest Gost(const void* data, size_t size) {
  GostContext ctx;
  GostInit(ctx);
  GostUpdate(ctx, data, size);
  return GostFinal(ctx);
}

bool GostFile(const std::string& path, int64_t offset, GostDigest& digest) {
  GostContext ctx;
  GostInit(ctx);
  const bool ok = FeedFileBlocks(path, offset, [&](const uint8_t* d, size_t n) { GostUpdate(ctx, d, n); });
  digest = GostFinal(ctx);
  return ok;
}

}  // namespace orbitane
