/*
 * Tests CxtTextFile on real files in a temporary folder. It covers which flag mixes Open refuses,
 * how an OS error is encoded, lines written with CR LF, and lines read back across LF, lone CR, a
 * missing final break and overlong lines. It also covers calls on a closed object. ReadAll reads
 * until ReadLine stops returning kLineRead, and the read must end with kEndOfFile, not a failure.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace orbitane {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::vector<std::string> ReadAll(const std::string& path) {
  CxtTextFile file;
  std::vector<std::string> lines;
  EXPECT_TRUE(file.Open(path, OpenRead));
  std::string line;
  int rc;
  while ((rc = file.ReadLine(line)) == CxtTextFile::kLineRead) lines.push_back(line);
  EXPECT_EQ(rc, CxtTextFile::kEndOfFile);
  return lines;
}

TEST(TextFile, RefusesFlagMixes) {
  TempDir dir;
  const struct {
    uint32_t flags;
  } refused[] = {{OpenWrite}, {OpenRead | OpenWrite | Truncate}, {OpenRead | ShareWrite},
                 {OpenWrite | Truncate | ShareRead}, {OpenWrite | OpenAlways | ShareWrite}, {0}};
  // Each refused mix, including no flags at all, must fail with kFileBadFlags and leave the file
  // closed.
  for (const auto& c : refused) {
    CxtTextFile file;
    EXPECT_FALSE(file.Open(dir.File("x.txt"), c.flags)) << std::hex << c.flags;
    EXPECT_EQ(file.LastError(), kFileBadFlags) << std::hex << c.flags;
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST(TextFile, MissingFileKeepsErrnoInUpperBits) {
  TempDir dir;
  CxtTextFile file;
  EXPECT_FALSE(file.Open(dir.File("missing.txt"), OpenRead));
  // The errno value sits in the upper bits through FileSystemError, added to the kFileTextOpen
  // code.
  EXPECT_EQ(file.LastError(), FileSystemError(ENOENT) + kFileTextOpen);
}

TEST(TextFile, WritesCrLfAndReadsThemBack) {
  TempDir dir;
  const std::string path = dir.File("t.txt");
  {
    CxtTextFile file;
    ASSERT_TRUE(file.Open(path, OpenWrite | Truncate));
    EXPECT_EQ(file.WriteLine("première"), 0);
    EXPECT_EQ(file.WriteLine(""), 0);
    EXPECT_EQ(file.WriteLine("a=b"), 0);
    std::string ignored;
    // A file opened only for writing refuses ReadLine with kReadFailed and kFileBadFlags.
    EXPECT_EQ(file.ReadLine(ignored), CxtTextFile::kReadFailed);  // not open for reading
    EXPECT_EQ(file.LastError(), kFileBadFlags);
    EXPECT_TRUE(file.Close());
  }
  EXPECT_EQ(ReadBytes(path), "première\r\n\r\na=b\r\n");
  EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"première", "", "a=b"}));
  {
    CxtTextFile file;  // OpenAlways without Truncate appends
    ASSERT_TRUE(file.Open(path, OpenWrite | OpenAlways));
    EXPECT_EQ(file.WriteLine("fin"), 0);
  }
  EXPECT_EQ(ReadAll(path).back(), "fin");
}

TEST(TextFile, LastLineWithoutLineFeedAndLoneCarriageReturn) {
  TempDir dir;
  const std::string path = dir.File("t.txt");
  WriteBytes(path, "a\nb\r\nc\rd\r\ne");
  // A lone CR does not end a line, so "c\rd" stays one line. The last line "e" counts without a
  // final break.
  EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"a", "b", "c\rd", "e"}));
  WriteBytes(path, "");
  EXPECT_TRUE(ReadAll(path).empty());
}

TEST(TextFile, LongLineArrivesInPieces) {
  TempDir dir;
  const std::string path = dir.File("long.txt");
  WriteBytes(path, std::string(20000, 'x') + "\r\nnext\r\n");
  const auto lines = ReadAll(path);
  ASSERT_EQ(lines.size(), 3u);
  // A 20000-character line arrives as 16383 characters, then the remaining 3617.
  EXPECT_EQ(lines[0].size(), 16383u);
  EXPECT_EQ(lines[1].size(), 3617u);
  EXPECT_EQ(lines[2], "next");
}

TEST(TextFile, ClosedFileReportsNotOpen) {
  CxtTextFile file;
  std::string line = "left over";
  // A failed read clears the output line. WriteLine returns 1 on failure, against 0 on success.
  EXPECT_EQ(file.ReadLine(line), CxtTextFile::kReadFailed);
  EXPECT_EQ(file.LastError(), kFileNotOpen);
  EXPECT_EQ(line, "");
  EXPECT_EQ(file.WriteLine("x"), 1);
  EXPECT_EQ(file.LastError(), kFileNotOpen);
}

}  // namespace
}  // namespace orbitane
