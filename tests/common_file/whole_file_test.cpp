// Whole files: what the reader refuses, and what a replacement leaves behind whatever stood at
// the target.
#include "common/whole_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/temp_folder.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

TEST(WholeFileRead, RefusesWhatIsNotARegularFileOfSaneSize) {
  test::TempFolder t;
  const std::string fifo = t.path() + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Put(t.path() + "big", std::string(101, 'x'));
  Put(t.path() + "ok", std::string(100, 'y'));
  ASSERT_EQ(symlink((t.path() + "ok").c_str(), (t.path() + "link").c_str()), 0);

  struct Case {
    std::string path;
    bool noFollow;
    int error;
  } cases[] = {
      {fifo, false, EINVAL},                 // would hang a blocking reader
      {t.path(), false, EINVAL},             // a folder
      {"/dev/zero", false, EINVAL},          // endless
      {t.path() + "big", false, EFBIG},      // one byte over the cap
      {t.path() + "missing", false, ENOENT},
      {t.path() + "link", true, ELOOP},
      {t.path() + "link", false, 0},
      {t.path() + "ok", false, 0},
  };
  for (const Case& c : cases) {
    std::string text = "stale";
    EXPECT_EQ(ReadWholeFile(c.path, 100, text, c.noFollow), c.error) << c.path;
    EXPECT_EQ(text, c.error == 0 ? std::string(100, 'y') : std::string()) << c.path;
  }
}

TEST(WholeFileReplace, KeepsModeFollowsOrRefusesLinksAndLeavesNoTemporary) {
  test::TempFolder t;
  const std::string doc = t.path() + "doc";
  Put(doc, "old");
  ASSERT_EQ(chmod(doc.c_str(), 0640), 0);
  EXPECT_EQ(ReplaceWholeFile(doc, std::string("new")), 0);
  EXPECT_EQ(Slurp(doc), "new");
  EXPECT_EQ(ModeOf(doc) & 07777, 0640u);

  // Through a link to the target: the target changes, the link stays a link.
  const std::string link = t.path() + "link";
  ASSERT_EQ(symlink(doc.c_str(), link.c_str()), 0);
  EXPECT_EQ(ReplaceWholeFile(link, std::string("via link")), 0);
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(Slurp(doc), "via link");

  // The same link refused where links must not be followed.
  ReplaceOptions strict;
  strict.followLink = false;
  EXPECT_EQ(ReplaceWholeFile(link, std::string("x"), strict), ELOOP);
  EXPECT_EQ(Slurp(doc), "via link");

  // Not a regular file.
  EXPECT_EQ(ReplaceWholeFile(t.path(), std::string("x")), EINVAL);

  // Only the files the test made remain: no temporary left beside them.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(t.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

TEST(WholeFileReplace, ReadOnlyTargetRefusedUnlessAllowed) {
  test::TempFolder t;
  const std::string doc = t.path() + "doc";
  Put(doc, "kept");
  ASSERT_EQ(chmod(doc.c_str(), 0444), 0);
  EXPECT_EQ(ReplaceWholeFile(doc, std::string("lost")), EACCES);
  EXPECT_EQ(Slurp(doc), "kept");
  ReplaceOptions allow;
  allow.refuseReadOnly = false;
  EXPECT_EQ(ReplaceWholeFile(doc, std::string("new"), allow), 0);
  EXPECT_EQ(Slurp(doc), "new");
  EXPECT_EQ(ModeOf(doc) & 07777, 0444u);
}

TEST(WholeFileReplace, NewFileGetsTheRequestedModeAndAMissingFolderIsReported) {
  test::TempFolder t;
  const std::string fresh = t.path() + "fresh";
  ReplaceOptions exec;
  exec.newFileMode = 0700;
  EXPECT_EQ(ReplaceWholeFile(fresh, std::string("#!/bin/sh\n"), exec), 0);
  EXPECT_EQ(ModeOf(fresh) & 0700, 0700u);

  // A missing folder is reported, not created.
  EXPECT_EQ(ReplaceWholeFile(t.path() + "no/such", std::string("x")), ENOENT);
}

// Outputs the user names: devices and pipes written as they are, files replaced whole, and
// every failure reported, a full device included.
TEST(WholeFileOutput, DevicesPipesFilesAndFailures) {
  test::TempFolder t;
  const std::string fifo = t.path() + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader on the FIFO, so that the writer's open does not wait for one.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string file = t.path() + "out.csv";
  Put(file, "old export");
  const std::string readOnly = t.path() + "kept.csv";
  Put(readOnly, "kept");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {"/dev/null", 0},
      {fifo, 0},
      {file, 0},
      {t.path() + "new.csv", 0},
      {"/dev/full", ENOSPC},  // a full disk: the write fails and says so
      {t.path(), EISDIR},
      {readOnly, EACCES},
      {t.path() + "no/such.csv", ENOENT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WriteOutputFile(c.path, std::string("rows\n")), c.error) << c.path;
  char buffer[16] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "rows\n");
  close(reader);
  EXPECT_EQ(Slurp(file), "rows\n");
  EXPECT_EQ(Slurp(t.path() + "new.csv"), "rows\n");
  EXPECT_EQ(Slurp(readOnly), "kept");
}

}  // namespace
}  // namespace orbitane
