/*
 * MD4 digest. Md4Init sets the four chaining words. Md4Update feeds input through the block
 * buffer, which runs Md4Transform on each full 64-byte block. Md4Final pads with an 8-byte
 * little-endian bit length and writes the state out little-endian. Md4 and Md4File run that
 * sequence over a buffer or a file.
 */
#include "common/hash_md4.h"

#include "common/hash_file.h"

namespace orbitane {
namespace {

void Md4Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  // The block is read as sixteen little-endian words.
  for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  auto f = [](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); };
  auto g = [](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); };
  auto h = [](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; };
  static constexpr int kR1[4] = {3, 7, 11, 19}, kR2[4] = {3, 5, 9, 13}, kR3[4] = {3, 9, 11, 15};
  // Round 2 takes the words column by column (0, 4, 8, 12, then 1, 5, ...); round 3 takes them in
  // bit-reversed index order.
  static constexpr int kOrder2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
  static constexpr int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  uint32_t* v[4] = {&a, &b, &c, &d};
  // Each step updates one of a, d, c, b in turn, rotating the roles.
  for (int i = 0; i < 16; ++i) {
    // For i % 4 = 0, 1, 2, 3 the target is a, d, c, b, and p, q, r are the three words after it in
    // the cycle a, b, c, d. For example, step 1 updates d from a, b and c.
    uint32_t& t = *v[(4 - i % 4) % 4];
    const uint32_t p = *v[(5 - i % 4) % 4], q = *v[(6 - i % 4) % 4], r = *v[(7 - i % 4) % 4];
    t = RotateLeft32(t + f(p, q, r) + x[i], kR1[i % 4]);
  }
  for (int i = 0; i < 16; ++i) {
    uint32_t& t = *v[(4 - i % 4) % 4];
    const uint32_t p = *v[(5 - i % 4) % 4], q = *v[(6 - i % 4) % 4], r = *v[(7 - i % 4) % 4];
    t = RotateLeft32(t + g(p, q, r) + x[kOrder2[i]] + 0x5A827999u, kR2[i % 4]);
  }
  for (int i = 0; i < 16; ++i) {
    uint32_t& t = *v[(4 - i % 4) % 4];
    const uint32_t p = *v[(5 - i % 4) % 4], q = *v[(6 - i % 4) % 4], r = *v[(7 - i % 4) % 4];
    t = RotateLeft32(t + h(p, q, r) + x[kOrder3[i]] + 0x6ED9EBA1u, kR3[i % 4]);
  }
  // Adding the words saved at entry chains each block's result onto the previous state.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md4Init(Md4Context& ctx) {
  ctx.state[0] = 0x67452301u;
  ctx.state[1] = 0xEFCDAB89u;
  ctx.state[2] = 0x98BADCFEu;
  ctx.state[3] = 0x10325476u;
  ctx.buffer = {};
}

void Md4Update(Md4Context& ctx, const void* data, size_t size) {
  ctx.buffer.Feed(data, size, [&](const uint8_t* b) { Md4Transform(ctx.state, b); });
}

Md4Digest Md4Final(Md4Context& ctx) {
  ctx.buffer.Pad(8, false, [&](const uint8_t* b) { Md4Transform(ctx.state, b); });
  Md4Digest d;
  for (int i = 0; i < 4; ++i) StoreLE32(d.data() + 4 * i, ctx.state[i]);
  return d;
}

Md4Digest Md4(const void* data, size_t size) {
  Md4Context ctx;
  Md4Init(ctx);
  Md4Update(ctx, data, size);
  return Md4Final(ctx);
}

bool Md4File(const std::string& path, int64_t offset, Md4Digest& digest) {
  Md4Context ctx;
  Md4Init(ctx);
  const bool ok = FeedFileBlocks(path, offset, [&](const uint8_t* d, size_t n) { Md4Update(ctx, d, n); });
  // The digest is produced even after a failed read; the caller must check the return value.
  digest = Md4Final(ctx);
  return ok;
}

}  // namespace orbitane
