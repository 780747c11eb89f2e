/*
 * Pins down the byte format and error rules of CxArchive. An archive built empty stores; one built
 * from bytes, or opened on a file for loading, reads. Integers are little-endian. String lengths
 * widen from one byte to a WORD to a DWORD, with 0xFF escaping each step. Wide strings add a
 * marker before the length, and object counts use the same widening. After a short read the
 * archive reports kEndOfFile, leaves the target unchanged and refuses every later read.
 */
#include "common/archive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orbitane {
namespace {

// Builds a byte vector from int literals, so tables can be written in hex.
std::vector<uint8_t> Bytes(std::initializer_list<int> l) {
  std::vector<uint8_t> v;
  for (int b : l) v.push_back(static_cast<uint8_t>(b));
  return v;
}

// Writes the string through CxArchive and returns the stored bytes.
std::vector<uint8_t> StoredString(const std::string& s) {
  CxArchive ar;
  EXPECT_TRUE(ar.WriteString(s));
  return ar.GetBuffer();
}

TEST(Archive, IntegersAreLittleEndianAndRoundTrip) {
  CxArchive out;
  out.WriteByte(0xAB);
  out.WriteWord(0x1234);
  out.WriteDword(0x89ABCDEF);
  out.WriteQword(0x0102030405060708ULL);
  out.WriteInt32(-2);
  out.WriteInt16(-3);
  out.WriteInt64(-4);
  out.WriteDouble(-1.5);
  out.WriteFloat(0.25f);
  out.WriteBool(true);
  out.WriteBool(false);
  ASSERT_TRUE(out.Ok());
  const auto& b = out.GetBuffer();
  // 43 bytes in all; each bool takes one byte, which the last two bytes show.
  ASSERT_EQ(b.size(), 1u + 2 + 4 + 8 + 4 + 2 + 8 + 8 + 4 + 2);
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 15),
            Bytes({0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 8, 7, 6, 5, 4, 3, 2, 1}));
  // -1.5 = 0xBFF8000000000000
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 29, b.begin() + 37), Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0xBF}));
  EXPECT_EQ(b[b.size() - 2], 1);
  EXPECT_EQ(b[b.size() - 1], 0);

  CxArchive in(b);
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  int32_t i32;
  int16_t i16;
  int64_t i64;
  double d;
  float f;
  bool t, u;
  ASSERT_TRUE(in.ReadByte(u8) && in.ReadWord(u16) && in.ReadDword(u32) && in.ReadQword(u64) &&
              in.ReadInt32(i32) && in.ReadInt16(i16) && in.ReadInt64(i64) && in.ReadDouble(d) &&
              in.ReadFloat(f) && in.ReadBool(t) && in.ReadBool(u));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(u32, 0x89ABCDEFu);
  EXPECT_EQ(u64, 0x0102030405060708ULL);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(i16, -3);
  EXPECT_EQ(i64, -4);
  EXPECT_EQ(d, -1.5);
  EXPECT_EQ(f, 0.25f);
  EXPECT_TRUE(t);
  EXPECT_FALSE(u);
  EXPECT_EQ(in.Remaining(), 0u);
}

// Lengths up to 254 fit in one byte. 0xFF then announces a WORD, which holds up to 65533. A WORD
// of 0xFFFF announces a DWORD, so 65534 (0xFFFE) already needs the DWORD. 70000 = 0x11170 is
// stored as 70 11 01 00.
TEST(Archive, StringLengthPrefixes) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  };
  const Case cases[] = {
      {0, Bytes({0x00})},
      {3, Bytes({0x03})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {65533, Bytes({0xFF, 0xFD, 0xFF})},
      {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    const std::string s(c.length, 'x');
    const auto stored = StoredString(s);
    ASSERT_EQ(stored.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + c.prefix.size()), c.prefix) << c.length;
    CxArchive in(stored);
    std::string back;
    ASSERT_TRUE(in.ReadString(back)) << c.length;
    EXPECT_EQ(back, s);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(Archive, WideStringsCarryTheUnicodeMarker) {
  CxArchive out;
  ASSERT_TRUE(out.WriteWideString(u"é€"));
  // FF followed by the WORD 0xFFFE is the marker. Then comes the usual length prefix counting
  // UTF-16 units (2), then E9 00 for é and AC 20 for €.
  EXPECT_EQ(out.GetBuffer(), Bytes({0xFF, 0xFE, 0xFF, 0x02, 0xE9, 0x00, 0xAC, 0x20}));

  // Either reader accepts either form.
  CxArchive in(out.GetBuffer());
  std::string narrow;
  ASSERT_TRUE(in.ReadString(narrow));
  EXPECT_EQ(narrow, "é€");

  CxArchive narrowOut;
  narrowOut.WriteString("Août");
  CxArchive in2(narrowOut.GetBuffer());
  std::u16string wide;
  ASSERT_TRUE(in2.ReadWideString(wide));
  EXPECT_EQ(wide, u"Août");

  // Older 8-bit text in Windows-1252 is not lost.
  CxArchive in3(Bytes({0x02, 0xE9, 0x80}));
  ASSERT_TRUE(in3.ReadWideString(wide));
  EXPECT_EQ(wide, u"é€");

  // A long wide string uses the WORD prefix after the marker.
  CxArchive longOut;
  longOut.WriteWideString(std::u16string(300, u'a'));
  // FF FE FF marks wide text, then FF FF escapes to a WORD, and 0x012C = 300.
  EXPECT_EQ(std::vector<uint8_t>(longOut.GetBuffer().begin(), longOut.GetBuffer().begin() + 6),
            Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
  CxArchive in4(longOut.GetBuffer());
  ASSERT_TRUE(in4.ReadWideString(wide));
  EXPECT_EQ(wide.size(), 300u);
}

// Counts use a WORD up to 0xFFFE. 0xFFFF escapes to a DWORD, so 0x12345 becomes FF FF 45 23 01 00.
TEST(Archive, ObjectCounts) {
  CxArchive out;
  out.WriteCount(5);
  out.WriteCount(0xFFFE);
  out.WriteCount(0x12345);
  EXPECT_EQ(out.GetBuffer(), Bytes({5, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}));
  CxArchive in(out.GetBuffer());
  uint32_t a, b, c;
  ASSERT_TRUE(in.ReadCount(a) && in.ReadCount(b) && in.ReadCount(c));
  EXPECT_EQ(a, 5u);
  EXPECT_EQ(b, 0xFFFEu);
  EXPECT_EQ(c, 0x12345u);
}

TEST(Archive, TruncatedDataIsAnEndOfFileError) {
  const std::vector<std::vector<uint8_t>> truncated = {
      {},                          // nothing at all
      Bytes({0x05, 'a', 'b'}),     // text shorter than its prefix
      Bytes({0xFF, 0x10}),         // prefix cut inside its WORD
      Bytes({0xFF, 0xFF, 0xFF, 1}),  // prefix cut inside its DWORD
      Bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10}),  // claims 256 MiB
      Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00}),        // wide text cut
  };
  for (const auto& data : truncated) {
    CxArchive in(data);
    // The target is preset so the test can prove that a failed read leaves it untouched.
    std::string s = "unchanged";
    EXPECT_FALSE(in.ReadString(s));
    EXPECT_EQ(in.GetLastError(), ArchiveError::kEndOfFile);
    EXPECT_EQ(s, "unchanged");
    // The error sticks: later reads fail without reading.
    uint8_t b;
    EXPECT_FALSE(in.ReadByte(b));
  }
  CxArchive in(Bytes({1, 2, 3}));
  uint32_t d;
  EXPECT_FALSE(in.ReadDword(d));
  EXPECT_EQ(in.GetLastError(), ArchiveError::kEndOfFile);
}

TEST(Archive, WrongDirectionIsAnError) {
  CxArchive out;
  uint8_t b;
  EXPECT_FALSE(out.ReadByte(b));
  EXPECT_EQ(out.GetLastError(), ArchiveError::kWrongMode);
  CxArchive in(Bytes({1}));
  EXPECT_FALSE(in.WriteByte(1));
  EXPECT_EQ(in.GetLastError(), ArchiveError::kWrongMode);
}

// The path includes the process id so that concurrent test runs do not share a file.
TEST(Archive, FileRoundTripAndMissingFile) {
  const auto path = (std::filesystem::temp_directory_path() / ("archive_test_" + std::to_string(::getpid()))).string();
  {
    CxArchive out;
    ASSERT_TRUE(out.OpenFileForStoring(path));
    out.WriteDword(1);
    out.WriteString("Orbitane");
    ASSERT_TRUE(out.Close());
  }
  // 13 bytes: the DWORD, a one-byte length and the 8 characters of "Orbitane".
  EXPECT_EQ(std::filesystem::file_size(path), 4u + 1 + 8);
  CxArchive in;
  ASSERT_TRUE(in.OpenFileForLoading(path));
  uint32_t v;
  std::string s;
  ASSERT_TRUE(in.ReadDword(v) && in.ReadString(s));
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(s, "Orbitane");
  EXPECT_FALSE(in.ReadDword(v));
  EXPECT_EQ(in.GetLastError(), ArchiveError::kEndOfFile);
  std::filesystem::remove(path);

  CxArchive missing;
  EXPECT_FALSE(missing.OpenFileForLoading(path));
  EXPECT_EQ(missing.GetLastError(), ArchiveError::kFileOpen);
  // A failed open leaves an archive on which reads keep failing.
  EXPECT_FALSE(missing.ReadDword(v));

  CxArchive badDir;
  EXPECT_FALSE(badDir.OpenFileForStoring("/nonexistent-dir/x.bin"));
  EXPECT_FALSE(badDir.WriteDword(1));
}

}  // namespace
}  // namespace orbitane
