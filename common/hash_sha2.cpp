/*
 * Computes SHA-256, SHA-384 and SHA-512 behind one context chosen by a variant number. SHA-256
 * works on 64-byte blocks through state32, buffer64 and Transform256. The other two share 128-byte
 * blocks through state64, buffer128 and Transform512, and differ only in their starting words and
 * output length. Sha2Init picks the variant, Sha2Update sends each full block from the matching
 * buffer to its transform, and Sha2Final pads, runs the last blocks and writes the state
 * big-endian. A context whose variant stayed 0 ignores input and finishes with an empty digest.
 */
#include "common/hash_sha2.h"

#include "common/hash_file.h"

namespace orbitane {
namespace {

// SHA-256 round constants from FIPS 180, one per round and indexed by the round number in
// Transform256.
constexpr uint32_t kK256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// SHA-384/512 round constants from FIPS 180: 80 of them, one per round of Transform512.
constexpr uint64_t kK512[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

// One SHA-256 compression. It expands the block's 16 big-endian words to a 64-word schedule, then
// runs 64 rounds, each using one kK256 constant and one schedule word. Finally it adds the eight
// working words back into s, so each block builds on the state left by the previous one.
void Transform256(uint32_t s[8], const uint8_t block[64]) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) w[i] = LoadBE32(block + 4 * i);
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = RotateRight32(w[i - 15], 7) ^ RotateRight32(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = RotateRight32(w[i - 2], 17) ^ RotateRight32(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (RotateRight32(e, 6) ^ RotateRight32(e, 11) ^ RotateRight32(e, 25)) +
                        ((e & f) ^ (~e & g)) + kK256[i] + w[i];
    const uint32_t t2 = (RotateRight32(a, 2) ^ RotateRight32(a, 13) ^ RotateRight32(a, 22)) +
                        ((a & b) ^ (a & c) ^ (b & c));
    // Every word moves one place per round and only e and a take fresh values. The comma sequence
    // must keep this left-to-right order so that each old value is read before it is overwritten.
    h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
  }
  s[0] += a, s[1] += b, s[2] += c, s[3] += d, s[4] += e, s[5] += f, s[6] += g, s[7] += h;
}

// Same structure as Transform256 on 64-bit words: a 128-byte block, an 80-word schedule and 80
// rounds with kK512, with other rotation amounts. It serves both SHA-384 and SHA-512.
void Transform512(uint64_t s[8], const uint8_t block[128]) {
  uint64_t w[80];
  for (int i = 0; i < 16; ++i) w[i] = LoadBE64(block + 8 * i);
  for (int i = 16; i < 80; ++i) {
    const uint64_t s0 = RotateRight64(w[i - 15], 1) ^ RotateRight64(w[i - 15], 8) ^ (w[i - 15] >> 7);
    const uint64_t s1 = RotateRight64(w[i - 2], 19) ^ RotateRight64(w[i - 2], 61) ^ (w[i - 2] >> 6);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint64_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
  for (int i = 0; i < 80; ++i) {
    const uint64_t t1 = h + (RotateRight64(e, 14) ^ RotateRight64(e, 18) ^ RotateRight64(e, 41)) +
                        ((e & f) ^ (~e & g)) + kK512[i] + w[i];
    const uint64_t t2 = (RotateRight64(a, 28) ^ RotateRight64(a, 34) ^ RotateRight64(a, 39)) +
                        ((a & b) ^ (a & c) ^ (b & c));
    h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
  }
  s[0] += a, s[1] += b, s[2] += c, s[3] += d, s[4] += e, s[5] += f, s[6] += g, s[7] += h;
}

}  // namespace

// SHA-384 and SHA-512 differ here only in the starting words loaded into state64; the transform
// and padding are shared.
bool Sha2Init(Sha2Context& ctx, int variant) {
  static constexpr uint32_t kInit256[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  static constexpr uint64_t kInit384[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                           0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                           0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
  static constexpr uint64_t kInit512[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                           0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                           0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
  // Both buffers are cleared whatever the variant, since a reused context may have been fed under
  // another one.
  ctx.buffer64 = {};
  ctx.buffer128 = {};
  // Variant is zeroed before the switch, so a rejected number leaves a context that Sha2Update and
  // Sha2Final treat as empty, not one still holding an earlier variant.
  ctx.variant = 0;
  switch (variant) {
    case kSha256:
      for (int i = 0; i < 8; ++i) ctx.state32[i] = kInit256[i];
      break;
    case kSha384:
      for (int i = 0; i < 8; ++i) ctx.state64[i] = kInit384[i];
      break;
    case kSha512:
      for (int i = 0; i < 8; ++i) ctx.state64[i] = kInit512[i];
      break;
    default:
      return false;
  }
  // Variant is set only after the state is loaded, so a nonzero variant always means a fully
  // initialised context.
  ctx.variant = variant;
  return true;
}

// Variant 0 falls through both branches and the data is dropped; variants 2 and 3 both go to the
// 128-byte buffer.
void Sha2Update(Sha2Context& ctx, const void* data, size_t size) {
  if (ctx.variant == kSha256)
    ctx.buffer64.Feed(data, size, [&](const uint8_t* b) { Transform256(ctx.state32, b); });
  else if (ctx.variant != 0)
    ctx.buffer128.Feed(data, size, [&](const uint8_t* b) { Transform512(ctx.state64, b); });
}

std::vector<uint8_t> Sha2Final(Sha2Context& ctx) {
  std::vector<uint8_t> d;
  if (ctx.variant == kSha256) {
    // The first argument matches the length field the standard puts at the end of the last block:
    // 8 bytes for 64-byte blocks here, 16 for 128-byte blocks below.
    ctx.buffer64.Pad(8, true, [&](const uint8_t* b) { Transform256(ctx.state32, b); });
    d.resize(32);
    for (int i = 0; i < 8; ++i) StoreBE32(d.data() + 4 * i, ctx.state32[i]);
  } else if (ctx.variant != 0) {
    ctx.buffer128.Pad(16, true, [&](const uint8_t* b) { Transform512(ctx.state64, b); });
    uint8_t full[64];
    for (int i = 0; i < 8; ++i) StoreBE64(full + 8 * i, ctx.state64[i]);
    // SHA-384 keeps only the first six state words, 6 x 8 = 48 bytes; SHA-512 keeps all eight, 64
    // bytes.
    d.assign(full, full + (ctx.variant == kSha384 ? 48 : 64));
  }
  return d;
}

// Init's result is not checked. An unknown variant makes Update drop the data and Final return an
// empty vector, and that empty result is how the caller can tell.
std::vector<uint8_t> Sha2(int variant, const void* data, size_t size) {
  Sha2Context ctx;
  Sha2Init(ctx, variant);
  Sha2Update(ctx, data, size);
  return Sha2Final(ctx);
}

bool Sha2File(int variant, const std::string& path, int64_t offset, std::vector<uint8_t>& digest) {
  Sha2Context ctx;
  Sha2Init(ctx, variant);
  // With an unknown variant the file is still read but every chunk is dropped, so the returned
  // flag speaks only for the reading and digest comes back empty.
  const bool ok = FeedFileBlocks(path, offset, [&](const uint8_t* d, size_t n) { Sha2Update(ctx, d, n); });
  digest = Sha2Final(ctx);
  return ok;
}

}  // namespace orbitane
