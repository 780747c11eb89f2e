/*
 * Turns a HashRequest into the hexadecimal text of a digest. ComputeHash checks the algorithm,
 * then the SHA-2 variant, then the source, in that order. CRC-32 takes its own checksum path,
 * while every other algorithm goes through DigestBytes, which fills a byte vector from the text or
 * from the file. HashBytesToText writes those bytes as lowercase hex, and ApplyOutputForm then
 * inserts blanks and raises case as the output form asks.
 */
#include "common/hash.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/hash_crc32.h"
#include "common/hash_gost.h"
#include "common/hash_md2.h"
#include "common/hash_md4.h"
#include "common/hash_md5.h"
#include "common/hash_sha1.h"
#include "common/hash_sha2.h"

namespace orbitane {
namespace {

// Pairs are made before upper-casing. An outputForm outside 2 to 4, including the default 0,
// leaves the lowercase text as it is.
std::string ApplyOutputForm(std::string text, int outputForm) {
  if (outputForm == kHashLowerPairs || outputForm == kHashUpperPairs) {
    std::string paired;
    paired.reserve(text.size() + text.size() / 2 + 1);
    for (size_t i = 0; i < text.size(); ++i) {
      paired += text[i];
      // A blank follows every second character, the last one included: "abcd" becomes "ab cd ".
      if (i % 2 == 1) paired += ' ';
    }
    text = std::move(paired);
  }
  if (outputForm == kHashUpper || outputForm == kHashUpperPairs) {
    // Only the letters a to f are raised, since the text holds nothing but hex digits and blanks.
    for (char& c : text)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

template <typename Digest>
std::vector<uint8_t> ToVector(const Digest& d) {
  return std::vector<uint8_t>(d.begin(), d.end());
}

// Digest bytes of the request's source; false when the source cannot be used.
bool DigestBytes(const HashRequest& r, std::vector<uint8_t>& bytes) {
  const bool text = r.source == kHashFromText;
  const void* data = r.input.data();
  const size_t size = r.input.size();
  bool ok = true;
  switch (r.algorithm) {
    case kHashGost: {
      GostDigest d;
      // A file that fails part way still yields a digest of what was fed, but ok goes false and
      // ComputeHash discards the bytes.
      if (text) d = Gost(data, size); else ok = GostFile(r.filePath, r.fileOffset, d);
      bytes = ToVector(d);
      break;
    }
    case kHashMd2: {
      CxtHashMD2::Digest d;
      if (text) d = CxtHashMD2::Compute(data, size); else ok = CxtHashMD2::ComputeFile(r.filePath, r.fileOffset, d);
      bytes = ToVector(d);
      break;
    }
    case kHashMd4: {
      Md4Digest d;
      if (text) d = Md4(data, size); else ok = Md4File(r.filePath, r.fileOffset, d);
      bytes = ToVector(d);
      break;
    }
    case kHashMd5: {
      Md5Digest d;
      if (text) d = Md5(data, size); else ok = Md5File(r.filePath, r.fileOffset, d);
      bytes = ToVector(d);
      break;
    }
    case kHashSha1: {
      Sha1Digest d;
      if (text) d = Sha1(data, size); else ok = Sha1File(r.filePath, r.fileOffset, d);
      bytes = ToVector(d);
      break;
    }
    case kHashSha2:
      if (text) bytes = Sha2(r.sha2Variant, data, size); else ok = Sha2File(r.sha2Variant, r.filePath, r.fileOffset, bytes);
      break;
  }
  return ok;
}

}  // namespace

std::string HashBytesToText(const uint8_t* bytes, size_t size, int outputForm) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High nibble first: byte 0x3F gives "3f".
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return ApplyOutputForm(std::move(text), outputForm);
}

bool ComputeHash(const HashRequest& request, std::string& out, int* error) {
  // Cleared first so that out stays empty on every failure path.
  out.clear();
  int code = kHashOk;
  if (request.algorithm < kHashCrc32 || request.algorithm > kHashSha2) {
    code = kHashBadAlgorithm;
  } else if (request.algorithm == kHashSha2 && (request.sha2Variant < kSha256 || request.sha2Variant > kSha512)) {
    // An unknown variant digests nothing: a failure, not an empty success.
    code = kHashBadAlgorithm;
  } else if (request.source != kHashFromText &&
             !(request.source == kHashFromFile && !request.filePath.empty())) {
    // Reached for an unknown source number, or for a file source whose path is empty.
    code = kHashNoSource;
  } else if (request.algorithm == kHashCrc32) {
    uint32_t crc = 0;
    if (request.source == kHashFromText) {
      // The text ends at its first zero byte for this checksum.
      crc = CxtHashCRC32::Compute(request.input.data(), std::strlen(request.input.c_str()));
    } else if (!CxtHashCRC32::ComputeFile(request.filePath, request.fileOffset, crc)) {
      code = kHashNoSource;
    }
    if (code == kHashOk) {
      char text[9];
      // %08x keeps leading zeros, so a CRC of 0x1234 prints as "00001234"; the ninth byte holds
      // the terminator.
      std::snprintf(text, sizeof text, "%08x", crc);
      out = ApplyOutputForm(text, request.outputForm);
    }
  } else {
    std::vector<uint8_t> bytes;
    if (DigestBytes(request, bytes))
      out = HashBytesToText(bytes.data(), bytes.size(), request.outputForm);
    else
      code = kHashNoSource;
  }
  // Written on success too, where it receives kHashOk.
  if (error != nullptr) *error = code;
  return code == kHashOk;
}

}  // namespace orbitane
