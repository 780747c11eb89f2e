/*
 * Computes SHA-1 digests. Sha1Init loads the five standard starting words and empties the block
 * buffer. Sha1Update lets the context's buffer collect input and hand each complete 64-byte block
 * to Sha1Transform. Sha1Final pads the tail, runs the last blocks and writes the five words out
 * big-endian. Sha1 and Sha1File run that same sequence over a memory range or over a file.
 */
#include "common/hash_sha1.h"

#include "common/hash_file.h"

namespace orbitane {
namespace {

// One compression. It expands the block's 16 big-endian words to an 80-word schedule, each new
// word being the XOR of four earlier ones rotated by one. It then runs 80 rounds in four groups of
// 20, each group with its own mixing function and constant.
void Sha1Transform(uint32_t state[5], const uint8_t block[64]) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) w[i] = LoadBE32(block + 4 * i);
  for (int i = 16; i < 80; ++i) w[i] = RotateLeft32(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d), k = 0x5A827999u;
    } else if (i < 40) {
      f = b ^ c ^ d, k = 0x6ED9EBA1u;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d, k = 0xCA62C1D6u;
    }
    const uint32_t t = RotateLeft32(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = RotateLeft32(b, 30);
    b = a;
    a = t;
  }
  // Adding the round result to the state, rather than replacing it, chains each block onto
  // everything hashed before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void Sha1Init(Sha1Context& ctx) {
  const uint32_t init[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  for (int i = 0; i < 5; ++i) ctx.state[i] = init[i];
  ctx.buffer = {};
}

void Sha1Update(Sha1Context& ctx, const void* data, size_t size) {
  ctx.buffer.Feed(data, size, [&](const uint8_t* b) { Sha1Transform(ctx.state, b); });
}

Sha1Digest Sha1Final(Sha1Context& ctx) {
  ctx.buffer.Pad(8, true, [&](const uint8_t* b) { Sha1Transform(ctx.state, b); });
  Sha1Digest d;
  for (int i = 0; i < 5; ++i) StoreBE32(d.data() + 4 * i, ctx.state[i]);
  return d;
}

Sha1Digest Sha1(const void* data, size_t size) {
  Sha1Context ctx;
  Sha1Init(ctx);
  Sha1Update(ctx, data, size);
  return Sha1Final(ctx);
}

bool Sha1File(const std::string& path, int64_t offset, Sha1Digest& digest) {
  Sha1Context ctx;
  Sha1Init(ctx);
  const bool ok = FeedFileBlocks(path, offset, [&](const uint8_t* d, size_t n) { Sha1Update(ctx, d, n); });
  // The digest is assigned even when reading the file failed, so the returned flag is what tells
  // whether it covers the whole file.
  digest = Sha1Final(ctx);
  return ok;
}

}  // namespace orbitane
