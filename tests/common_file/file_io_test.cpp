// CxtFileIO: refused flags, creation rules, errors, reading, writing, seeking and sharing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/file_io.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder from mkdtemp, so no test sees another test's files, and TearDown
// removes the folder with everything in it.
class FileIO : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X characters in place.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orbitane-file-XXXXXX";
    // std::string::data() is writable here, so mkdtemp fills in the name inside pattern itself. A
    // failed ASSERT in SetUp stops the test before it runs.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The trailing slash lets file names be appended directly.
    folder_ = pattern + "/";
    path_ = folder_ + "file.bin";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before the code under test opens it.
  void WriteText(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string ReadText() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string folder_;
  std::string path_;
};

// Each combination must fail with kFileBadFlags before it touches the disk: no flags at all,
// sharing flags alone, and Truncate together with OpenRead or with OpenAlways.
TEST_F(FileIO, RefusedFlagCombinationsTouchNothing) {
  const uint32_t refused[] = {0u,
                              ShareRead | ShareWrite,
                              OpenRead | Truncate,
                              OpenRead | OpenWrite | Truncate,
                              OpenWrite | OpenAlways | Truncate,
                              OpenRead | OpenAlways | Truncate};
  WriteText("kept");
  const std::string missing = folder_ + "missing.bin";
  for (uint32_t flags : refused) {
    SCOPED_TRACE(flags);
    CxtFileIO file;
    EXPECT_FALSE(file.Open(path_, flags));
    EXPECT_EQ(file.lastError(), kFileBadFlags);
    // Adding OpenAlways on a missing path must not create the file, which the check at the end
    // confirms; the unchanged "kept" shows that no truncation happened either.
    EXPECT_FALSE(file.Open(missing, flags | OpenAlways));
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(ReadText(), "kept");
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(FileIO, CreationRules) {
  struct Case {
    uint32_t flags;
    bool exists;
    bool opens;
    uint32_t error;
    const char* contentAfter;  // nullptr: no file afterwards
  };
  const uint32_t ee = FileSystemError(EEXIST), en = FileSystemError(ENOENT);
  // Plain OpenWrite only creates, and fails with EEXIST on an existing file. OpenAlways opens
  // either way, and writing empties the file. Truncate requires the file to exist: {OpenWrite |
  // Truncate, false} fails with ENOENT and leaves no file. OpenRead alone also requires the file
  // to exist.
  const Case cases[] = {
      {OpenWrite, true, false, ee, "data"},
      {OpenWrite, false, true, 0, ""},
      {OpenWrite | OpenAlways, true, true, 0, ""},
      {OpenWrite | OpenAlways, false, true, 0, ""},
      {OpenWrite | Truncate, true, true, 0, ""},
      {OpenWrite | Truncate, false, false, en, nullptr},
      {OpenRead, true, true, 0, "data"},
      {OpenRead, false, false, en, nullptr},
      {OpenRead | OpenAlways, true, true, 0, "data"},
      {OpenRead | OpenAlways, false, true, 0, ""},
      {OpenRead | OpenWrite, true, false, ee, "data"},
      {OpenRead | OpenWrite | OpenAlways, true, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " exists " << c.exists);
    // Each case starts with no file, so the exists field alone decides what is on disk.
    fs::remove(path_);
    if (c.exists) WriteText("data");
    CxtFileIO file;
    EXPECT_EQ(file.Open(path_, c.flags | ShareRead | ShareWrite), c.opens);
    EXPECT_EQ(file.lastError(), c.error);
    // The file is closed before its contents are read back, so the check sees the final state.
    file.Close();
    if (c.contentAfter) {
      EXPECT_EQ(ReadText(), c.contentAfter);
    } else {
      EXPECT_FALSE(fs::exists(path_));
    }
  }
}

// Opening for writing empties a regular file only: a device or a pipe is written as it is
// (emptying one fails, and once made every such output fail); a full device fails at the
// write, and says so.
TEST_F(FileIO, DevicesAndPipesAreWrittenWithoutTruncation) {
  // The FIFO sits inside the per-test folder, so TearDown removes it as well.
  const std::string fifo = folder_ + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A non-blocking read end opened first keeps the write opens below from blocking while they wait
  // for a reader; it also collects what they write.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const struct {
    std::string path;
    bool written;
  } cases[] = {{"/dev/null", true}, {fifo, true}, {"/dev/full", false}};
  for (const auto& c : cases) {
    // Both writing flag sets are tried on each device, and neither may empty it.
    for (uint32_t flags : {OpenWrite | OpenAlways, OpenWrite | Truncate}) {
      CxtFileIO file;
      ASSERT_TRUE(file.Open(c.path, flags)) << c.path << " " << file.lastError();
      // /dev/full accepts the open but fails every write with ENOSPC; the test expects that error
      // to reach lastError.
      EXPECT_EQ(file.Write("abc", 3) == 3, c.written) << c.path;
      if (!c.written) {
        EXPECT_EQ(file.lastError(), FileSystemError(ENOSPC));
      }
      EXPECT_TRUE(file.Close());
    }
  }
  char buffer[8] = {};
  // The FIFO was opened twice and got "abc" each time, so 6 bytes wait. The 8-byte buffer would
  // reveal any extra byte.
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 6);
  ::close(reader);
  // A regular file is still emptied.
  WriteText("longer text");
  CxtFileIO file;
  // On an existing regular file, OpenWrite | OpenAlways empties it first, so "ab" is left with no
  // tail of "longer text".
  ASSERT_TRUE(file.Open(path_, OpenWrite | OpenAlways));
  EXPECT_EQ(file.Write("ab", 2), 2u);
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadText(), "ab");
}

TEST_F(FileIO, ReadsWritesAndSeeksIn64Bits) {
  CxtFileIO file;
  ASSERT_TRUE(file.Open(path_, OpenRead | OpenWrite | OpenAlways));
  EXPECT_EQ(file.Write("0123456789", 10), 10u);
  // The origins 0, 1 and 2 act as begin, current and end here: -4 from the end of a 10-byte file
  // is position 6.
  EXPECT_TRUE(file.Seek(-4, 2));
  char buffer[16] = {};
  // Asking for 16 bytes at position 6 returns the 4 that remain.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);  // short only at the end
  EXPECT_STREQ(buffer, "6789");
  EXPECT_TRUE(file.SeekToBegin());
  // Moving 2 from the current position after SeekToBegin gives position 2, so the next 3 bytes
  // read are "234".
  EXPECT_TRUE(file.Seek(2, 1));
  EXPECT_EQ(file.Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "234");
  EXPECT_TRUE(file.SeekToEnd());
  EXPECT_EQ(file.GetPosition(), 10);
  // 5 << 30 is 5,368,709,120, above 2^32 = 4,294,967,296, so a 32-bit offset would wrap. Seeking
  // past the end leaves the length at 10.
  const int64_t far = int64_t{5} << 30;  // beyond 32 bits
  EXPECT_TRUE(file.Seek(far, 0));
  EXPECT_EQ(file.GetPosition(), far);
  EXPECT_EQ(file.GetLength(), 10);
  // Origin 3 is outside 0 to 2 and gets the class's own code. A negative absolute position (next)
  // is passed on as the system's EINVAL.
  EXPECT_FALSE(file.Seek(3, 3));
  EXPECT_EQ(file.lastError(), kFileBadOrigin);
  EXPECT_FALSE(file.Seek(-1, 0));
  EXPECT_EQ(file.lastError(), FileSystemError(EINVAL));
  EXPECT_TRUE(file.Close());
}

TEST_F(FileIO, ErrorsOfAClosedFileAndOfTheWrongDirection) {
  CxtFileIO file;
  char buffer[4];
  // A never-opened object reports kFileNotOpen for Read and Seek, yet Close still succeeds.
  EXPECT_EQ(file.Read(buffer, 4), 0u);
  EXPECT_EQ(file.lastError(), kFileNotOpen);
  EXPECT_FALSE(file.Seek(0, 0));
  EXPECT_EQ(file.lastError(), kFileNotOpen);
  EXPECT_TRUE(file.Close());

  WriteText("abcd");
  ASSERT_TRUE(file.Open(path_, OpenRead));
  // Writing through a read-only handle, or reading through a write-only one (below), fails with
  // kFileBadFlags and transfers 0 bytes.
  EXPECT_EQ(file.Write("x", 1), 0u);
  EXPECT_EQ(file.lastError(), kFileBadFlags);
  ASSERT_TRUE(file.Open(path_, OpenWrite | Truncate));  // closes the first one
  EXPECT_EQ(file.Read(buffer, 4), 0u);
  EXPECT_EQ(file.lastError(), kFileBadFlags);

  CxtFileIO folder;
  // Opening a folder for reading fails with EISDIR.
  EXPECT_FALSE(folder.Open(folder_, OpenRead));
  EXPECT_EQ(folder.lastError(), FileSystemError(EISDIR));
}

TEST_F(FileIO, SharingFlagsRefuseConflictingOpens) {
  // R opens an existing file only, W empties an existing one, and RW opens either way; SR and SW
  // let later opens read or write alongside.
  constexpr uint32_t R = OpenRead, W = OpenWrite | Truncate, RW = OpenRead | OpenWrite | OpenAlways;
  constexpr uint32_t SR = ShareRead, SW = ShareWrite;
  const struct {
    uint32_t first, second;
    bool secondOpens;
  } cases[] = {
      {R, R | SR | SW, false},            // the first refuses readers
      {R | SR, R | SR, true},             // readers side by side
      {R | SR, W | SR | SW, false},       // the first refuses writers
      {R | SR | SW, W | SR | SW, true},
      {R | SR | SW, R | SR, true},        // refusing writers is fine while none writes
      {RW | SR, R | SR, false},           // ... but not while one does
      {RW | SR, R | SR | SW, true},
      {W | SR | SW, R | SR, false},       // a write-only file is a writer too
      {W | SR, W | SR | SW, false},       // the first refuses other writers
      {W | SW, W | SW, true},             // two writers that share writing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
    WriteText("shared");
    CxtFileIO first, second;
    ASSERT_TRUE(first.Open(path_, c.first));
    // Both W and RW empty the file when they open it for writing, so the text is written back;
    // that way the check after a refused second open can tell it emptied nothing.
    if (c.first & OpenWrite) {  // the first emptied it: put the contents back
      ASSERT_EQ(first.Write("shared", 6), 6u);
    }
    EXPECT_EQ(second.Open(path_, c.second), c.secondOpens);
    if (!c.secondOpens) {
      // A conflict with the first open's sharing flags is reported as EBUSY.
      EXPECT_EQ(second.lastError(), FileSystemError(EBUSY));
      EXPECT_EQ(ReadText(), "shared");  // a refused truncation empties nothing
    }
    first.Close();
    // Once the first is closed the same request succeeds, which shows the refusal came only from
    // the first open.
    EXPECT_TRUE(second.Open(path_, c.second)) << "once the first is closed";
  }
}

TEST_F(FileIO, SharingHoldsAcrossProcesses) {
  WriteText("data");
  CxtFileIO mine;
  ASSERT_TRUE(mine.Open(path_, OpenRead));  // refuses every other open
  // After fork the child holds a copy of this process, including mine; the refusal must still
  // reach it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child uses _exit, so it runs no destructors, no TearDown that would delete the folder, and
  // no test reporting.
  if (child == 0) {
    CxtFileIO theirs;
    _exit(theirs.Open(path_, OpenRead | ShareRead | ShareWrite) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit status 0 means the child's open was refused, as mine allows no sharing.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got in";
}

}  // namespace
}  // namespace orbitane
