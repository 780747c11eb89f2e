/*
 * CRC-32 through a 256-entry table built at compile time. Update folds one byte per lookup into
 * the running register, and Compute and ComputeFile each use a fresh object whose register starts
 * at all ones.
 */
#include "common/hash_crc32.h"

#include <array>

#include "common/hash_file.h"

namespace orbitane {
namespace {

constexpr std::array<uint32_t, 256> kTable = [] {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Each entry is its byte shifted through eight steps of the reflected polynomial.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}();

}  // namespace

void CxtHashCRC32::Update(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t c = register_;
  for (size_t i = 0; i < size; ++i) c = kTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  register_ = c;
}

uint32_t CxtHashCRC32::Compute(const void* data, size_t size) {
  CxtHashCRC32 crc;
  crc.Update(data, size);
  return crc.Value();
}

bool CxtHashCRC32::ComputeFile(const std::string& path, int64_t offset, uint32_t& crc) {
  CxtHashCRC32 h;
  const bool ok = FeedFileBlocks(path, offset, [&](const uint8_t* d, size_t n) { h.Update(d, n); });
  // crc is set even when the file failed; only the return value tells whether it may be used.
  crc = h.Value();
  return ok;
}

}  // namespace orbitane
