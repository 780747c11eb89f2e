/*
 * Exercises PackageFileList. Scan walks a source tree and collects the files matching a pattern as
 * entries (source, destination and size), along with folders that hold no files and the total byte
 * count. Copy goes through the entries in order, reading blocks of kBlockSize and reporting the
 * running total to an InstallProgress after each read. It records each finished file and each
 * folder it makes in an optional CxRecordInstall, and it stops at the first error, or after the
 * current file once a cancel is requested. PackagePatternMatches and ProgressPosition are tested
 * directly.
 */
#include "Install/Setup/package_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Install/Setup/install_progress.h"
#include "Install/Setup/record/record_install.h"
#include "tests/install/sandbox.h"

namespace orbitane {
namespace {

using test::Sandbox;

// Logs each report and error. When cancelAfter is n > 0 and list is set, it requests a cancel on
// exactly the nth report.
class Recorder : public InstallProgress {
 public:
  void OnBytesCopied(uint32_t bytes, bool byBlock) override {
    reports.emplace_back(bytes, byBlock);
    if (cancelAfter > 0 && reports.size() == cancelAfter && list != nullptr) list->RequestCancel();
  }
  void OnCopyError(uint32_t code, const std::string& text) override { errors.emplace_back(code, text); }

  std::vector<std::pair<uint32_t, bool>> reports;
  std::vector<std::pair<uint32_t, std::string>> errors;
  size_t cancelAfter = 0;
  PackageFileList* list = nullptr;
};

class PackageTest : public ::testing::Test {
 protected:
  std::string Src() const { return box_.Root() + "src/"; }
  std::string Dst() const { return box_.Root() + "dst/"; }
  void Put(const std::string& relative, size_t size, char fill = 'x') {
    Sandbox::WriteFile(Src() + relative, std::string(size, fill));
  }
  Sandbox box_;
};

TEST_F(PackageTest, ScanListsMatchingFilesOfTheWholeTree) {
  Put("orbitane", 10);
  Put("Orbitane.ini", 3);
  Put("data/orbitane1.htm", 5);
  Put("data/img/moon.png", 7);
  std::filesystem::create_directories(Src() + "empty");
  Put("only-ini/a.ini", 1);
  PackageFileList list;
  list.Scan(Src(), "*.*", Dst());
  std::vector<std::string> dests;
  for (const auto& e : list.Entries()) dests.push_back(e.destination.substr(Dst().size()));
  EXPECT_EQ(dests, (std::vector<std::string>{"Orbitane.ini", "orbitane", "data/orbitane1.htm", "data/img/moon.png",
                                             "only-ini/a.ini"}));
  EXPECT_EQ(list.Entries()[1].source, Src() + "orbitane");
  EXPECT_EQ(list.Entries()[1].size, 10u);
  // Only the folder with no files at all is kept as an extra folder, with a trailing slash;
  // folders that get files are made during the copy.
  EXPECT_EQ(list.ExtraFolders(), std::vector<std::string>{Dst() + "empty/"});
  // 10 + 3 + 5 + 7 + 1 = 26 bytes.
  EXPECT_EQ(list.TotalBytes(), 26u);

  // A pattern of one file name takes that file from each folder; folders with no
  // matching file bring nothing, but are still visited.
  Put("data/Orbitane.ini", 2);
  // Scanning again replaces the previous entries rather than adding to them.
  list.Scan(Src(), "Orbitane.ini", Dst());
  dests.clear();
  for (const auto& e : list.Entries()) dests.push_back(e.destination.substr(Dst().size()));
  EXPECT_EQ(dests, (std::vector<std::string>{"Orbitane.ini", "data/Orbitane.ini"}));
  // data/img and only-ini hold files that do not match, yet they are not extra folders; only the
  // truly empty folder is.
  EXPECT_EQ(list.ExtraFolders(), std::vector<std::string>{Dst() + "empty/"});
  // The pattern may carry a folder part.
  list.Scan(box_.Root(), "src/data/*.htm", Dst());
  ASSERT_EQ(list.Entries().size(), 1u);
  // The destination is relative to the pattern's folder part, so src/data/ is removed from the
  // path.
  EXPECT_EQ(list.Entries()[0].destination, Dst() + "orbitane1.htm");
}

// '*' matches any run of characters, including a leading dot, but not an empty name. '?' matches
// exactly one character. Matching is case-sensitive, a backslash is an ordinary character, and an
// empty pattern matches nothing.
TEST_F(PackageTest, PatternMatching) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "orbitane", true}, {"*.*", "a.b", true}, {"*", ".hidden", true}, {"*.ini", "Orbitane.ini", true},
      {"*.ini", "Orbitane.INI", false}, {"orbit?ne", "orbitane", true}, {"orbit?ne", "orbitne", false},
      {"a\\b", "a\\b", true}, {"", "a", false}, {"*", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PackagePatternMatches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(PackageTest, CopyByBlocksReportsEachBlockAndRecordsEachFile) {
  Put("empty.bin", 0);
  Put("exact.bin", PackageFileList::kBlockSize, 'e');
  Put("sub/more.bin", PackageFileList::kBlockSize + 3, 'm');
  // The permission bits must carry over to the copy, as checked below.
  chmod((Src() + "exact.bin").c_str(), 0755);
  PackageFileList list;
  CxRecordInstall record;
  record.BeginInstallation();
  list.SetRecord(&record);
  list.Scan(Src(), "*", Dst());
  Recorder progress;
  ASSERT_TRUE(list.Copy(&progress));
  EXPECT_TRUE(progress.errors.empty());
  const uint32_t block = PackageFileList::kBlockSize;
  // 0 bytes: one report; exactly one block: two (the second read gives nothing);
  // one block and 3 bytes: two.
  EXPECT_EQ(progress.reports, (std::vector<std::pair<uint32_t, bool>>{
                                  {0, true}, {block, true}, {block, true}, {2 * block, true}, {2 * block + 3, true}}));
  EXPECT_EQ(Sandbox::ReadFile(Dst() + "exact.bin"), std::string(block, 'e'));
  EXPECT_EQ(Sandbox::ReadFile(Dst() + "sub/more.bin"), std::string(block + 3, 'm'));
  EXPECT_TRUE(std::filesystem::exists(Dst() + "empty.bin"));
  EXPECT_EQ(std::filesystem::file_size(Dst() + "empty.bin"), 0u);
  // Programs stay executable.
  struct stat st {};
  ASSERT_EQ(stat((Dst() + "exact.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  const COneRecordedInstall* install = record.Current();
  // Each file is recorded with its size at copy time, in scan order.
  ASSERT_EQ(install->files.GetCount(), 3);
  EXPECT_EQ(install->files[0]->path, Dst() + "empty.bin");
  EXPECT_EQ(install->files[0]->size, 0u);
  EXPECT_EQ(install->files[2]->path, Dst() + "sub/more.bin");
  EXPECT_EQ(install->files[2]->size, block + 3);
  // Destination folders made below the install folder are recorded for the uninstaller.
  EXPECT_EQ(install->createdFolders, (std::vector<std::string>{Dst(), Dst() + "sub/"}));
}

TEST_F(PackageTest, ReadOnlyDestinationIsOverwrittenAndLeftWritable) {
  Put("Orbitane.ini", 4, 'n');
  Sandbox::WriteFile(Dst() + "Orbitane.ini", "old contents");
  chmod((Dst() + "Orbitane.ini").c_str(), 0444);
  chmod((Src() + "Orbitane.ini").c_str(), 0444);  // a read-only package file too
  PackageFileList list;
  list.Scan(Src(), "*.*", Dst());
  // A read-only destination is replaced, and the copy ends up writable for the user even though
  // the source is 0444.
  ASSERT_TRUE(list.Copy(nullptr));
  EXPECT_EQ(Sandbox::ReadFile(Dst() + "Orbitane.ini"), "nnnn");
  struct stat st {};
  ASSERT_EQ(stat((Dst() + "Orbitane.ini").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(PackageTest, EmptyFoldersAreMadeAndOtherFoldersOnlyWhenTheyGetFiles) {
  std::filesystem::create_directories(Src() + "empty/deeper");
  Put("docs/readme.txt", 1);
  Put("a.ini", 1);
  PackageFileList list;
  list.Scan(Src(), "*.ini", Dst());
  ASSERT_TRUE(list.Copy(nullptr));
  // empty/deeper holds no files, so it is made even though nothing matched there; docs held only
  // files that did not match, so it is not made.
  EXPECT_TRUE(std::filesystem::is_directory(Dst() + "empty/deeper"));
  EXPECT_FALSE(std::filesystem::exists(Dst() + "docs"));
  EXPECT_TRUE(std::filesystem::exists(Dst() + "a.ini"));
}

TEST_F(PackageTest, CancelLetsTheCurrentFileFinishAndSkipsTheRest) {
  const size_t big = 2 * PackageFileList::kBlockSize + 10;
  Put("a.bin", big, 'a');
  Put("b.bin", 5, 'b');
  Put("c.bin", 5, 'c');
  PackageFileList list;
  CxRecordInstall record;
  record.BeginInstallation();
  list.SetRecord(&record);
  list.Scan(Src(), "*", Dst());
  Recorder progress;
  // a.bin needs three reads (block, block, 10 bytes), so the cancel on the first report leaves two
  // more reports for the same file.
  progress.cancelAfter = 1;  // cancel while the first block of a.bin is reported
  progress.list = &list;
  // A cancel is not a failure: Copy returns true and records only the finished file.
  EXPECT_TRUE(list.Copy(&progress));
  EXPECT_EQ(Sandbox::ReadFile(Dst() + "a.bin"), std::string(big, 'a'));
  EXPECT_FALSE(std::filesystem::exists(Dst() + "b.bin"));
  EXPECT_FALSE(std::filesystem::exists(Dst() + "c.bin"));
  EXPECT_EQ(record.Current()->files.GetCount(), 1);
  EXPECT_EQ(progress.reports.size(), 3u);
}

TEST_F(PackageTest, FirstFailingFileStopsTheCopyWithItsText) {
  Put("a.bin", 3);
  Put("b.bin", 3);
  Put("c.bin", 3);
  PackageFileList list;
  CxRecordInstall record;
  record.BeginInstallation();
  list.SetRecord(&record);
  list.Scan(Src(), "*", Dst());
  // The destination of b.bin is a folder: it cannot be opened for writing.
  std::filesystem::create_directories(Dst() + "b.bin");
  Recorder progress;
  EXPECT_FALSE(list.Copy(&progress));
  ASSERT_EQ(progress.errors.size(), 1u);
  EXPECT_EQ(progress.errors[0].first, kCopyErrorOpenDestination);
  // The text lists the source, destination and size, then "N° 0", then the errno, here EISDIR.
  EXPECT_EQ(progress.errors[0].second, "File src: " + Src() + "b.bin | File dest: " + Dst() +
                                           "b.bin | Size: 3 | N° 0| err=" + std::to_string(EISDIR));
  EXPECT_TRUE(std::filesystem::exists(Dst() + "a.bin"));
  EXPECT_FALSE(std::filesystem::exists(Dst() + "c.bin"));
  EXPECT_EQ(record.Current()->files.GetCount(), 1);

  // A source gone since the scan cannot be opened.
  std::filesystem::remove(Dst() + "b.bin");
  // Copy on the same list starts again from the first entry, so the missing a.bin is now the first
  // failure.
  std::filesystem::remove(Src() + "a.bin");
  Recorder again;
  EXPECT_FALSE(list.Copy(&again));
  ASSERT_EQ(again.errors.size(), 1u);
  EXPECT_EQ(again.errors[0].first, kCopyErrorOpenSource);
}

// ProgressPosition divides the total by 512 to get bytes per step, then divides done by that.
// Below 512 bytes the step is 0 and the result stays 0. For 0xFFFFFFFF, a step of 8,388,607 still
// gives 512.
TEST(ProgressPositionTest, OneStepPerFiveHundredTwelfthOfThePackage) {
  EXPECT_EQ(ProgressPosition(0, 511), 0u);
  EXPECT_EQ(ProgressPosition(511, 511), 0u);  // under 512 bytes the bar stays at 0
  EXPECT_EQ(ProgressPosition(1, 1024), 0u);   // 1,024 bytes: one step per 2 bytes
  EXPECT_EQ(ProgressPosition(2, 1024), 1u);
  EXPECT_EQ(ProgressPosition(1024, 1024), 512u);
  EXPECT_EQ(ProgressPosition(1000, 1100), 500u);  // 1,100 / 512 = 2 bytes per step
  EXPECT_EQ(ProgressPosition(0xFFFFFFFFu, 0xFFFFFFFFu), 512u);
}

// A symlinked folder is not entered, so a link back to the source cannot make the scan loop; only
// a.bin is found.
TEST_F(PackageTest, LinkedFoldersAreNotFollowed) {
  Put("a.bin", 1);
  std::filesystem::create_directory_symlink(Src(), Src() + "loop");
  PackageFileList list;
  list.Scan(Src(), "*", Dst());
  ASSERT_EQ(list.Entries().size(), 1u);
  EXPECT_EQ(list.Entries()[0].destination, Dst() + "a.bin");
}

}  // namespace
}  // namespace orbitane
