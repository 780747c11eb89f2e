// File digests against the rhash utility on random files, and the file edge cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/hash.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// The folder name includes the process id, so test processes running side by side do not share
// files. The folder is removed after each test.
class HashFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orbitane_hash_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The same seed always gives the same bytes, because each output of mt19937 keeps only its low 8
  // bits.
  std::string MakeFile(const std::string& name, size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(gen() & 0xFF);
    const auto path = (dir_ / name).string();
    // The temporary stream closes at the end of the statement, so rhash and ComputeHash see the
    // whole file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

// rhash's lowercase digests of a file, in the library's algorithm order.
std::vector<std::string> RhashDigests(const std::string& path) {
  // The path goes inside single quotes for the shell. The digests come back in the same order as
  // kAlgos, so index a pairs each digest with its algorithm.
  const std::string command =
      "rhash --printf='%{crc32} %{gost94} %{md4} %{md5} %{sha1} %{sha-256} %{sha-384} %{sha-512}\\n' '" + path + "'";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return {};
  std::string text;
  char buf[1024];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  ::pclose(p);
  // The output is split on whitespace. A count other than eight, including the empty result of a
  // failed popen, shows that rhash did not run properly.
  std::istringstream in(text);
  std::vector<std::string> digests;
  std::string d;
  while (in >> d) digests.push_back(d);
  return digests;
}

// The four output forms, derived independently from the lowercase text.
std::string Form(const std::string& lower, int form) {
  // Form 1 keeps the text, form 2 adds a space after each pair, form 3 uppercases and form 4 does
  // both: "9001" in form 4 becomes "90 01 ", trailing space included.
  std::string s;
  for (size_t i = 0; i < lower.size(); ++i) {
    char c = lower[i];
    if (form >= 3) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s += c;
    if ((form == 2 || form == 4) && i % 2 == 1) s += ' ';
  }
  return s;
}

// Only kHashSha2 uses variant, and 1, 2 and 3 line up with sha-256, sha-384 and sha-512 in the
// rhash command.
struct Algo {
  int algorithm;
  int variant;
};
// Same order as RhashDigests (MD2 has no oracle here; its published values are checked).
const Algo kAlgos[] = {{kHashCrc32, 0}, {kHashGost, 0}, {kHashMd4, 0}, {kHashMd5, 0},
                       {kHashSha1, 0},  {kHashSha2, 1}, {kHashSha2, 2}, {kHashSha2, 3}};

// 15 sizes times 8 algorithms times 4 forms make 480 comparisons.
TEST_F(HashFiles, AgreeWithRhashInEveryForm) {
  // Sizes around the 32, 64 and 128-byte blocks and the 4,096-byte read buffer.
  const size_t sizes[] = {0, 1, 31, 32, 33, 55, 56, 64, 111, 112, 128, 4095, 4096, 4097, 70001};
  // Seeds 1 to 15 give each size its own content.
  unsigned seed = 1;
  for (size_t size : sizes) {
    const auto path = MakeFile("f" + std::to_string(size), size, seed++);
    const auto expected = RhashDigests(path);
    // If rhash is missing, there is nothing to compare against, so the test stops here.
    ASSERT_EQ(expected.size(), std::size(kAlgos)) << "rhash did not run";
    for (size_t a = 0; a < std::size(kAlgos); ++a) {
      for (int form = 1; form <= 4; ++form) {
        HashRequest r;
        r.algorithm = kAlgos[a].algorithm;
        r.sha2Variant = kAlgos[a].variant;
        r.source = kHashFromFile;
        r.filePath = path;
        r.outputForm = form;
        std::string out;
        ASSERT_TRUE(ComputeHash(r, out));
        EXPECT_EQ(out, Form(expected[a], form)) << "size " << size << " algorithm " << r.algorithm << " variant "
                                                << r.sha2Variant << " form " << form;
      }
    }
  }
}

// rhash digests a copy of the tail, while ComputeHash reads the whole file from the offset, and
// the two must agree.
TEST_F(HashFiles, OffsetReadsTheTail) {
  const auto path = MakeFile("whole", 10000, 99);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Offset 1 skips a single byte, 4096 starts on the read-buffer edge, 9999 leaves one byte and
  // 10000 leaves none.
  for (int64_t offset : {int64_t{1}, int64_t{4096}, int64_t{9999}, int64_t{10000}}) {
    const auto tailPath = (dir_ / "tail").string();
    // The tail is the bytes from offset to the end, 10000 - offset of them.
    std::ofstream(tailPath, std::ios::binary).write(bytes.data() + offset, 10000 - offset);
    const auto expected = RhashDigests(tailPath);
    ASSERT_EQ(expected.size(), std::size(kAlgos));
    for (size_t a = 0; a < std::size(kAlgos); ++a) {
      HashRequest r;
      r.algorithm = kAlgos[a].algorithm;
      r.sha2Variant = kAlgos[a].variant;
      r.source = kHashFromFile;
      r.filePath = path;
      r.fileOffset = offset;
      r.outputForm = kHashLower;
      std::string out;
      ASSERT_TRUE(ComputeHash(r, out));
      EXPECT_EQ(out, expected[a]) << "offset " << offset << " algorithm " << r.algorithm;
    }
  }
  // An offset equal to the size digests nothing: the digest of the empty text.
  HashRequest r;
  r.algorithm = kHashMd2;
  r.source = kHashFromFile;
  r.filePath = path;
  r.fileOffset = 10000;
  r.outputForm = kHashLower;
  std::string out;
  ASSERT_TRUE(ComputeHash(r, out));
  // This is the same value the vector test expects for MD2 of the empty text.
  EXPECT_EQ(out, "8350e5a3e24c153df2275c9f80692773");
}

TEST_F(HashFiles, MissingFileOrBadOffsetFails) {
  // The loop covers each integer from kHashCrc32 through kHashSha2.
  for (int algorithm = kHashCrc32; algorithm <= kHashSha2; ++algorithm) {
    HashRequest r;
    r.algorithm = algorithm;
    // Variant 1 keeps the SHA-2 request valid, so it fails only because of the file.
    r.sha2Variant = 1;
    r.source = kHashFromFile;
    r.filePath = (dir_ / "missing").string();
    r.outputForm = kHashLower;
    std::string out = "stale";
    int error = 0;
    EXPECT_FALSE(ComputeHash(r, out, &error)) << algorithm;
    // A file that cannot be opened reports kHashNoSource and clears the "stale" output.
    EXPECT_EQ(error, kHashNoSource);
    EXPECT_TRUE(out.empty());

    r.filePath = MakeFile("small", 10, 5);
    // The same file with a negative offset also fails with kHashNoSource.
    r.fileOffset = -5;  // cannot be positioned
    EXPECT_FALSE(ComputeHash(r, out, &error)) << algorithm;
    EXPECT_EQ(error, kHashNoSource);
  }
}

// Files whose reading fails after opening: a folder, and a file whose first read reports
// an error (this process's memory, unmapped at offset 0). No digest of the empty input.
TEST_F(HashFiles, ReadErrorsFailInsteadOfHashingNothing) {
  // Both paths open but fail at the first read; each request must fail with empty output instead
  // of yielding the digest of zero bytes.
  for (const std::string& path : {std::string("/proc/self/mem"), dir_.string()}) {
    for (int algorithm = kHashCrc32; algorithm <= kHashSha2; ++algorithm) {
      HashRequest r;
      r.algorithm = algorithm;
      r.sha2Variant = 1;
      r.source = kHashFromFile;
      r.filePath = path;
      r.outputForm = kHashLower;
      std::string out = "stale";
      EXPECT_FALSE(ComputeHash(r, out)) << path << " " << algorithm << " gave " << out;
      EXPECT_TRUE(out.empty()) << path << " " << algorithm;
    }
  }
}

}  // namespace
}  // namespace orbitane
