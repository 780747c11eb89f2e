// Helpers shared by the fuzz targets: a scratch folder of the process, files written from
// the fuzzer's bytes, a reader that draws values from those bytes, and a check that stops
// the run (as a crash the fuzzer records) when a property of the code under test fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orbitane::fuzz {

// A folder of its own for this process in the temporary folder (made once, ends with '/',
// removed at exit).
const std::string& ScratchFolder();

// Writes the bytes to ScratchFolder() + name and returns the path.
std::string WriteScratchFile(const std::string& name, const void* data, size_t size);

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Draws values from the fuzzer's bytes, front to back; once they run out every draw
// answers zero (and Exhausted() turns true), so a target can stop on its own.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Exhausted() const { return pos_ >= size_; }
  size_t Remaining() const { return Exhausted() ? 0 : size_ - pos_; }
  uint8_t Byte() { return Exhausted() ? 0 : data_[pos_++]; }
  uint32_t Uint32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  double Double() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
    double d;
    static_assert(sizeof d == sizeof v);
    __builtin_memcpy(&d, &v, sizeof d);
    return d;
  }
  // A string of up to maxLength bytes: a length byte, then the bytes.
  std::string String(size_t maxLength) {
    size_t length = Byte() % (maxLength + 1);
    if (length > Remaining()) length = Remaining();
    std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return s;
  }
  // Everything that is left.
  std::string_view Rest() {
    std::string_view rest(reinterpret_cast<const char*>(data_ + pos_), Remaining());
    pos_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A broken property: reported and the process aborted, so the fuzzer keeps the input.
[[noreturn]] inline void PropertyFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace orbitane::fuzz

#define FUZZ_REQUIRE(cond) \
  ((cond) ? static_cast<void>(0) : ::orbitane::fuzz::PropertyFailed(#cond, __FILE__, __LINE__))
