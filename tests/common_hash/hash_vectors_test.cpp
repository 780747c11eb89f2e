// Published test values of every digest of the library.
#include <gtest/gtest.h>

#include <string>

#include "common/hash.h"

namespace orbitane {
namespace {

// The EXPECT sits inside, so a failed computation is recorded at once and the empty output then
// fails the comparison as well.
std::string Digest(int algorithm, const std::string& text, int variant = 0) {
  HashRequest r;
  r.algorithm = algorithm;
  r.source = kHashFromText;
  r.outputForm = kHashLower;
  r.input = text;
  r.sha2Variant = variant;
  std::string out;
  EXPECT_TRUE(ComputeHash(r, out));
  return out;
}

// variant is 0 except for kHashSha2, where 1, 2 and 3 give 64-, 96- and 128-digit results in the
// table below.
struct Vector {
  int algorithm;
  int variant;
  std::string input;
  const char* expected;
};

// 62 characters: the upper-case letters, the lower-case letters and the digits.
const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The lambda runs once at start-up and yields eight copies of "1234567890", 80 digits in all.
const std::string kDigits80 = [] {
  std::string s;
  for (int i = 0; i < 8; ++i) s += "1234567890";
  return s;
}();
// 56 bytes: with the 0x80 byte and the 8-byte length, padding needs 65 bytes, so the 64-byte block
// size forces a second block.
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// 112 bytes: plus the 0x80 byte and the 16-byte length this makes 129, so SHA-384 and SHA-512
// spill into a second 128-byte block.
const std::string k896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
// A million bytes pass through many blocks and read calls in a row.
const std::string kMillionA(1000000, 'a');

TEST(HashVectors, PublishedValues) {
  const Vector vectors[] = {
      // CRC-32/ISO-HDLC check value.
      {kHashCrc32, 0, "123456789", "cbf43926"},
      {kHashCrc32, 0, "", "00000000"},
      // RFC 1319.
      {kHashMd2, 0, "", "8350e5a3e24c153df2275c9f80692773"},
      {kHashMd2, 0, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
      {kHashMd2, 0, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
      {kHashMd2, 0, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
      {kHashMd2, 0, "abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b"},
      {kHashMd2, 0, kAlnum, "da33def2a42df13975352846c30338cd"},
      {kHashMd2, 0, kDigits80, "d5976f79d83d3a0dc9806c3c66f3efd8"},
      // RFC 1320.
      {kHashMd4, 0, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
      {kHashMd4, 0, "a", "bde52cb31de33e46245e05fbdbd6fb24"},
      {kHashMd4, 0, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
      {kHashMd4, 0, "message digest", "d9130a8164549fe818874806e1c7014b"},
      {kHashMd4, 0, "abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
      {kHashMd4, 0, kAlnum, "043f8582f241db351ce627e153e7f0e4"},
      {kHashMd4, 0, kDigits80, "e33b4ddc9c38f2199c3e7b164fcc0536"},
      // RFC 1321.
      {kHashMd5, 0, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {kHashMd5, 0, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {kHashMd5, 0, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {kHashMd5, 0, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {kHashMd5, 0, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {kHashMd5, 0, kAlnum, "d174ab98d277d9f5a5611c2c9f419d9f"},
      {kHashMd5, 0, kDigits80, "57edf4a22be3c955ac49da2e2107b67a"},
      // FIPS 180.
      {kHashSha1, 0, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {kHashSha1, 0, k448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {kHashSha1, 0, kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {kHashSha2, 1, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {kHashSha2, 1, k448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {kHashSha2, 1, kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {kHashSha2, 2, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {kHashSha2, 2, k896,
       "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
      {kHashSha2, 3, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce8"
       "0e2a9ac94fa54ca49f"},
      {kHashSha2, 3, k896,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd2"
       "6545e96e55b874be909"},
      // GOST R 34.11-94, test parameter set: the standard's two examples, then common messages.
      {kHashGost, 0, "This is message, length=32 bytes",
       "b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa"},
      {kHashGost, 0, "Suppose the original message has length = 50 bytes",
       "471aba57a60a770d3a76130635c1fbea4ef14de51f78b4ae57dd893b62f55208"},
      {kHashGost, 0, "", "ce85b99cc46752fffee35cab9a7b0278abb4c2d2055cff685af4912c49490f8d"},
      {kHashGost, 0, "abc", "f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d"},
      {kHashGost, 0, "message digest", "ad4434ecb18f2c99b60cbe59ec3d2469582b65273f48de72db2fde16a4889a4d"},
      {kHashGost, 0, "The quick brown fox jumps over the lazy dog",
       "77b7fa410c9ac58a25f49bca7d0468c9296529315eaca76bd1a10f376d1f4294"},
  };
  // The failure message gives the input size instead of the input, since the million-byte text
  // cannot be printed usefully.
  for (const auto& v : vectors)
    EXPECT_EQ(Digest(v.algorithm, v.input, v.variant), v.expected)
        << "algorithm " << v.algorithm << " variant " << v.variant << " input size " << v.input.size();
}

// The same MD5 digest is checked in all four forms; the pair forms put a space after every byte,
// the last one included.
TEST(HashVectors, OutputForms) {
  HashRequest r;
  r.algorithm = kHashMd5;
  r.source = kHashFromText;
  r.input = "abc";
  const struct {
    int form;
    const char* expected;
  } forms[] = {
      {kHashLower, "900150983cd24fb0d6963f7d28e17f72"},
      {kHashLowerPairs, "90 01 50 98 3c d2 4f b0 d6 96 3f 7d 28 e1 7f 72 "},
      {kHashUpper, "900150983CD24FB0D6963F7D28E17F72"},
      {kHashUpperPairs, "90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72 "},
  };
  for (const auto& f : forms) {
    r.outputForm = f.form;
    std::string out;
    ASSERT_TRUE(ComputeHash(r, out));
    EXPECT_EQ(out, f.expected);
  }
  // The CRC prints its most significant byte first: 0xe8b7be43 becomes "E8 B7 BE 43 ".
  r.outputForm = kHashUpperPairs;
  r.algorithm = kHashCrc32;
  r.input = "a";  // 0xe8b7be43
  std::string out;
  ASSERT_TRUE(ComputeHash(r, out));
  EXPECT_EQ(out, "E8 B7 BE 43 ");
}

TEST(HashVectors, ZeroByteInText) {
  // The explicit length keeps the bytes after the zero, which a C-string constructor would cut
  // off.
  const std::string withZero("abc\0def", 7);
  // The checksum stops at the zero byte; the digests take the whole text.
  EXPECT_EQ(Digest(kHashCrc32, withZero), Digest(kHashCrc32, "abc"));
  EXPECT_NE(Digest(kHashMd5, withZero), Digest(kHashMd5, "abc"));
  EXPECT_EQ(Digest(kHashMd5, withZero), "a5e4d5963ae44c1f4bfb37b1a3d55a3c");
  // Leading zeros are kept.
  EXPECT_EQ(Digest(kHashCrc32, std::string("\0", 1)), "00000000");
  // SHA-512 gives 64 bytes, so 128 hex digits.
  EXPECT_EQ(Digest(kHashSha2, "abc", 3).size(), 128u);
}

TEST(HashVectors, RequestErrors) {
  // Starting from "stale" shows that a failed request clears the output.
  std::string out = "stale";
  // Presetting -1 shows that ComputeHash writes the error code.
  int error = -1;
  HashRequest r;  // every number 0
  EXPECT_FALSE(ComputeHash(r, out, &error));
  EXPECT_EQ(error, kHashBadAlgorithm);
  EXPECT_TRUE(out.empty());

  // Algorithm 8 is refused like 0.
  r.algorithm = 8;
  r.source = kHashFromText;
  EXPECT_FALSE(ComputeHash(r, out, &error));
  EXPECT_EQ(error, kHashBadAlgorithm);

  r.algorithm = kHashMd5;
  // Source 3 is neither text nor file, so the request has no source.
  r.source = 3;
  EXPECT_FALSE(ComputeHash(r, out, &error));
  EXPECT_EQ(error, kHashNoSource);

  // A file source with an empty path is refused the same way.
  r.source = kHashFromFile;  // empty path
  EXPECT_FALSE(ComputeHash(r, out, &error));
  EXPECT_EQ(error, kHashNoSource);

  r.algorithm = kHashSha2;
  r.source = kHashFromText;
  // Variant 4 fails for kHashSha2; only the empty output is checked, not the error code.
  r.sha2Variant = 4;
  EXPECT_FALSE(ComputeHash(r, out, &error));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace orbitane
