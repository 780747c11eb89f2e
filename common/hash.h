// One entry point for the digests of the library: a request names the algorithm, the source
// (a text or a file from an offset) and the text form of the result.
#pragma once

#include <cstdint>
#include <string>

namespace orbitane {

enum HashAlgorithm : int {
  kHashCrc32 = 1,
  kHashGost = 2,
  kHashMd2 = 3,
  kHashMd4 = 4,
  kHashMd5 = 5,
  kHashSha1 = 6,
  kHashSha2 = 7,
};

enum HashOutputForm : int {
  kHashLower = 1,
  kHashLowerPairs = 2,  // every two characters followed by a blank
  kHashUpper = 3,
  kHashUpperPairs = 4,
};

enum HashSource : int { kHashFromText = 1, kHashFromFile = 2 };

// Failure codes of ComputeHash.
enum HashError : int { kHashOk = 0, kHashBadAlgorithm = 1, kHashNoSource = 23 };

struct HashRequest {
  std::string input;     // the text (source 1)
  std::string filePath;  // the file (source 2)
  int algorithm = 0;
  int outputForm = 0;
  int source = 0;
  int sha2Variant = 0;   // algorithm 7: 1 SHA-256, 2 SHA-384, 3 SHA-512
  int64_t fileOffset = 0;
};

// True when the digest was computed; out receives its text form (empty on failure).
// error, when given, receives the failure code.
bool ComputeHash(const HashRequest& request, std::string& out, int* error = nullptr);

// Text form of digest bytes: lowercase hexadecimal, then the output form applied.
std::string HashBytesToText(const uint8_t* bytes, size_t size, int outputForm);

}  // namespace orbitane
