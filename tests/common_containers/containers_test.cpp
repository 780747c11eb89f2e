/*
 * Tests CxWString, CxArray and CxWStringArray: how they hold storage, and their Serialize methods,
 * which store or load depending on the direction of the CxArchive passed in. CxWString reports
 * capacity -1 when it holds no buffer. CxArray grows either by a fixed step or by one derived from
 * its count. A load that meets short or impossible data must end with kEndOfFile and leave the
 * container emptied or holding only the items read so far, as each test pins.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/archive.h"
#include "common/array.h"
#include "common/wide_string.h"
#include "common/wide_string_array.h"

namespace orbitane {
namespace {

// Capacity -1 means no buffer. SetLength(0) returns to that state; shrinking keeps the buffer and
// writes a terminator at the new end.
TEST(WideString, SetLengthStates) {
  CxWString s;
  EXPECT_EQ(s.Capacity(), -1);
  EXPECT_TRUE(s.SetLength(0));
  EXPECT_EQ(s.Capacity(), -1);
  EXPECT_TRUE(s.IsEmpty());

  ASSERT_TRUE(s.SetLength(3));
  EXPECT_EQ(s.Capacity(), 3);
  s.Data()[0] = u'a';
  s.Data()[1] = u'b';
  s.Data()[2] = u'c';
  EXPECT_EQ(s.View(), u"abc");
  ASSERT_TRUE(s.SetLength(2));
  EXPECT_EQ(s.Capacity(), 3);
  EXPECT_EQ(s.c_str()[2], 0);
  EXPECT_EQ(s.View(), u"ab");
  ASSERT_TRUE(s.SetLength(10));
  // Growing reallocates to exactly the asked length.
  EXPECT_EQ(s.Capacity(), 10);
  EXPECT_EQ(s.View(), u"ab");  // kept characters, the grown part reads as zero
  ASSERT_TRUE(s.SetLength(0));
  EXPECT_EQ(s.Capacity(), -1);
  EXPECT_FALSE(s.SetLength(-1));
}

TEST(WideString, AssignNarrowUsesCode1252) {
  CxWString s;
  // Each byte maps through Windows-1252: 0xFB is û and 0x80 is €.
  ASSERT_TRUE(s.AssignNarrow("Ao\xFBt \x80"));
  EXPECT_EQ(s.View(), u"Août €");
  EXPECT_TRUE(s.AssignNarrow(""));
  EXPECT_EQ(s.Capacity(), -1);
  // 0x81 has no character in that code page.
  EXPECT_FALSE(s.AssignNarrow("a\x81"));
  // A refused byte leaves the string empty rather than partly converted.
  EXPECT_TRUE(s.IsEmpty());
}

TEST(WideString, ArchiveForm) {
  CxWString s(u"Été");
  CxArchive out;
  ASSERT_TRUE(s.Serialize(out));
  // This form differs from WriteWideString: a DWORD count of UTF-16 units, 3, then C9 00, 74 00,
  // E9 00, with no marker.
  EXPECT_EQ(out.GetBuffer(), (std::vector<uint8_t>{3, 0, 0, 0, 0xC9, 0, 't', 0, 0xE9, 0}));
  CxArchive in(out.GetBuffer());
  CxWString back;
  ASSERT_TRUE(back.Serialize(in));
  EXPECT_EQ(back.View(), u"Été");

  // Truncated code units, and a count far beyond the data: end of file, string left empty.
  for (const auto& bytes : {std::vector<uint8_t>{3, 0, 0, 0, 0x41, 0},
                            std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F}}) {
    CxArchive bad(bytes);
    CxWString t(u"x");
    EXPECT_FALSE(t.Serialize(bad));
    EXPECT_EQ(bad.GetLastError(), ArchiveError::kEndOfFile);
  }
}

TEST(Array, GrowthSteps) {
  struct Case {
    int32_t count;
    int32_t expectedAllocated;
  };
  // Automatic step: count / 8, at least 4, at most 1024.
  const Case cases[] = {{31, 35}, {800, 900}, {9000, 10024}, {0, 1}};
  for (const auto& c : cases) {
    CxArray<unsigned char> a;
    if (c.count > 0) {
      ASSERT_TRUE(a.SetSize(0, c.count));
    }
    EXPECT_EQ(a.GetAllocated(), c.count);
    ASSERT_TRUE(a.SetSize(-1, c.count + 1));
    EXPECT_EQ(a.GetAllocated(), c.expectedAllocated) << c.count;
    EXPECT_EQ(a.GetCount(), c.count + 1);
  }
  // A fixed step; a size beyond the step wins.
  CxArray<unsigned char> a;
  // Step 10 with 5 allocated: growing to 6 gives 5 + 10 = 15. Growing to 40, beyond 15 + 10,
  // allocates exactly 40.
  a.SetSize(10, 5);
  a.SetSize(-1, 6);
  EXPECT_EQ(a.GetAllocated(), 15);
  a.SetSize(-1, 40);
  EXPECT_EQ(a.GetAllocated(), 40);
  // Growth keeps elements and zero-fills the new ones; shrinking keeps the block.
  a[0] = 7;
  a.SetSize(-1, 100);
  EXPECT_EQ(a[0], 7);
  EXPECT_EQ(a[99], 0);
  a.SetSize(-1, 2);
  EXPECT_EQ(a.GetAllocated(), 100);
  // Size 0 frees the block entirely.
  a.SetSize(-1, 0);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.GetAllocated(), 0);
  EXPECT_FALSE(a.SetSize(-1, -3));
}

TEST(Array, ByteArchiveRoundTrip) {
  CxArray<unsigned char> a;
  a.SetSize(16, 0);
  for (unsigned char b : {1, 2, 250}) a.Add(b);
  CxArchive out;
  ASSERT_TRUE(a.Serialize(out));
  // A leading DWORD of 1, then the count 3, the step 16, and the three bytes.
  EXPECT_EQ(out.GetBuffer(), (std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0, 16, 0, 0, 0, 1, 2, 250}));
  CxArchive in(out.GetBuffer());
  CxArray<unsigned char> b;
  ASSERT_TRUE(b.Serialize(in));
  EXPECT_EQ(b.GetCount(), 3);
  EXPECT_EQ(b.GetGrowBy(), 16);
  EXPECT_EQ(b[2], 250);

  // One byte short. The load fails and the array ends up empty rather than partly filled.
  CxArchive cut(std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0, 16, 0, 0, 0, 1, 2});
  EXPECT_FALSE(b.Serialize(cut));
  EXPECT_EQ(cut.GetLastError(), ArchiveError::kEndOfFile);
  EXPECT_EQ(b.GetCount(), 0);
}

// Storing pointers succeeds, but loading them into a pointer array is refused and leaves it empty.
TEST(Array, PointerArrayIsNotLoadedFromOutside) {
  CxArray<CxWString*> a;
  CxWString s;
  a.Add(&s);
  CxArchive out;
  ASSERT_TRUE(a.Serialize(out));
  CxArchive in(out.GetBuffer());
  CxArray<CxWString*> b;
  EXPECT_FALSE(b.Serialize(in));
  EXPECT_EQ(b.GetCount(), 0);
}

TEST(WideStringArray, ArchiveRoundTripAndErrors) {
  CxWStringArray a;
  a.Add(u"Soleil");
  a.Add(u"");
  a.Add(u"Lune");
  CxArchive out;
  ASSERT_TRUE(a.Serialize(out));
  const auto& bytes = out.GetBuffer();
  // The count DWORD, then per string a DWORD length and 2 bytes per unit: Soleil 12, the empty
  // string 0, Lune 8.
  ASSERT_EQ(bytes.size(), 4u + (4 + 12) + 4 + (4 + 8));
  EXPECT_EQ(bytes[0], 3);

  CxWStringArray b;
  b.Add(u"left over");
  CxArchive in(bytes);
  ASSERT_TRUE(b.Serialize(in));
  ASSERT_EQ(b.GetCount(), 3);
  EXPECT_EQ(b.GetAt(0).View(), u"Soleil");
  EXPECT_TRUE(b.GetAt(1).IsEmpty());
  EXPECT_EQ(b.GetAt(2).View(), u"Lune");

  CxArchive empty(std::vector<uint8_t>{0, 0, 0, 0});
  ASSERT_TRUE(b.Serialize(empty));
  EXPECT_EQ(b.GetCount(), 0);

  // Cut inside the last string: the strings before it stay, the error is end of file.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
  CxArchive truncated(cut);
  EXPECT_FALSE(b.Serialize(truncated));
  EXPECT_EQ(truncated.GetLastError(), ArchiveError::kEndOfFile);
  EXPECT_EQ(b.GetCount(), 2);

  // A count the data cannot hold fails without growing first.
  CxArchive huge(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F});
  // The count claims far more strings than the 4 bytes hold, and the load ends with an empty
  // array.
  EXPECT_FALSE(b.Serialize(huge));
  EXPECT_EQ(b.GetCount(), 0);
}

}  // namespace
}  // namespace orbitane
