/*
 * Exercises the removal helpers on real files inside a Sandbox. DeleteMatching handles a wildcard
 * pattern in one folder, RemoveFolderTree a whole tree, and RemoveFolderIfNoFiles and
 * RemoveEmptyFolder single folders; IsFolderEmpty and FolderOf are covered too. Each test builds
 * its own files, calls one helper, then checks both its return value and what Exists still sees
 * afterwards. Permission cases lock a folder with chmod 0555 and are skipped under root. The
 * Sandbox destructor gives write rights back, so its cleanup still removes everything.
 */
#include "Install/Uncoil/logic/removal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/uncoil/sandbox.h"

namespace orbitane {
namespace {

using testing::Exists;
using testing::Sandbox;

TEST(DeleteMatchingTest, DeletesEveryMatchAndNothingElse) {
  Sandbox box;
  std::string a = box.File("App/Uncoil.unr");
  std::string b = box.File("App/Old.unr");
  std::string keep = box.File("App/notes.txt");
  std::string sub = box.File("App/sub/deep.unr");
  EXPECT_TRUE(DeleteMatching(box.Path() + "App/*.unr"));
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_TRUE(Exists(keep));
  EXPECT_TRUE(Exists(sub));  // the search does not go into subfolders
}

TEST(DeleteMatchingTest, StarDotStarTakesNamesWithoutExtension) {
  Sandbox box;
  std::string a = box.File("App/README");
  std::string b = box.File("App/a.txt");
  // Unlike MatchName on its own, where "*.*" rejects a name without an extension, DeleteMatching
  // with "*.*" removes README as well.
  EXPECT_TRUE(DeleteMatching(box.Path() + "App/*.*"));
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
}

// Each path resolves to nothing, yet the call reports success; a folder in the pattern that does
// not exist counts the same way.
TEST(DeleteMatchingTest, MissingFilesCountAsDeleted) {
  Sandbox box;
  EXPECT_TRUE(DeleteMatching(box.Path() + "nothing.txt"));
  EXPECT_TRUE(DeleteMatching(box.Path() + "*.none"));
  EXPECT_TRUE(DeleteMatching(box.Path() + "no folder/*.txt"));
}

TEST(DeleteMatchingTest, ReadOnlyFileIsDeleted) {
  Sandbox box;
  std::string f = box.File("App/ro.txt");
  // 0444 takes away write rights on the file only; deleting it depends on the folder's rights, so
  // it still succeeds.
  ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
  EXPECT_TRUE(DeleteMatching(f));
  EXPECT_FALSE(Exists(f));
}

// Both the wildcard and the literal path land on a folder; DeleteMatching does not delete it and
// returns false.
TEST(DeleteMatchingTest, AMatchingFolderFails) {
  Sandbox box;
  std::string folder = box.Folder("App/logs.d");
  EXPECT_FALSE(DeleteMatching(box.Path() + "App/*.d"));
  EXPECT_FALSE(DeleteMatching(box.Path() + "App/logs.d"));
  EXPECT_TRUE(Exists(folder));
}

TEST(DeleteMatchingTest, FileInLockedFolderFailsAndStops) {
  // Root ignores folder permissions, so the locked folder could not make the call fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root deletes in any folder";
  Sandbox box;
  std::string f = box.File("App/a.txt");
  std::string folder = box.Path() + "App";
  // 0555 on App takes away write rights on the folder, so unlinking a.txt inside it fails.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  EXPECT_FALSE(DeleteMatching(box.Path() + "App/*.txt"));
  EXPECT_TRUE(Exists(f));
}

// Exists uses symlink_status, so it reports on the link itself, not on its target.
TEST(DeleteMatchingTest, LinkIsRemovedNotItsTarget) {
  Sandbox box;
  std::string target = box.File("elsewhere/precious.txt");
  std::string link = box.Path() + "App/link.txt";
  box.Folder("App");
  std::filesystem::create_symlink(target, link);
  EXPECT_TRUE(DeleteMatching(box.Path() + "App/*.txt"));
  EXPECT_FALSE(Exists(link));
  EXPECT_TRUE(Exists(target));
}

// Every helper refuses empty, relative and root paths; the /tmp check confirms nothing outside the
// sandbox went away.
TEST(RemovalGuardTest, EmptyRelativeAndRootPathsAreRefused) {
  for (const char* path : {"", "App/*.txt", "*.unr", "/", "//"}) {
    EXPECT_FALSE(DeleteMatching(path)) << path;
    EXPECT_FALSE(RemoveFolderTree(path)) << path;
    EXPECT_FALSE(RemoveFolderIfNoFiles(path)) << path;
    EXPECT_FALSE(RemoveEmptyFolder(path)) << path;
  }
  EXPECT_TRUE(Exists("/tmp"));
}

TEST(IsFolderEmptyTest, SeesFilesAndFolders) {
  Sandbox box;
  std::string empty = box.Folder("empty");
  std::string withFile = box.Folder("withFile");
  box.File("withFile/a");
  std::string withFolder = box.Folder("withFolder/sub");
  EXPECT_TRUE(IsFolderEmpty(empty));
  // A folder path without the trailing '/' is accepted too.
  EXPECT_TRUE(IsFolderEmpty(box.Path() + "empty"));  // without the final '/'
  EXPECT_FALSE(IsFolderEmpty(withFile));
  EXPECT_FALSE(IsFolderEmpty(box.Path() + "withFolder/"));
  // A missing folder counts as not empty.
  EXPECT_FALSE(IsFolderEmpty(box.Path() + "missing/"));
}

TEST(RemoveFolderIfNoFilesTest, Cases) {
  Sandbox box;
  // Missing: nothing to do.
  EXPECT_TRUE(RemoveFolderIfNoFiles(box.Path() + "missing/"));
  // Empty: removed.
  std::string empty = box.Folder("empty");
  EXPECT_TRUE(RemoveFolderIfNoFiles(empty));
  EXPECT_FALSE(Exists(empty));
  // Holding a file: kept, and that is no failure.
  std::string withFile = box.Folder("withFile");
  box.File("withFile/user.ini");
  EXPECT_TRUE(RemoveFolderIfNoFiles(withFile));
  EXPECT_TRUE(Exists(withFile));
  // Holding only a folder: the removal is tried and fails while the subfolder stays.
  std::string parent = box.Folder("parent/child");
  // The helper does not recurse: parent/ still holds child/, so removing it fails and false comes
  // back.
  EXPECT_FALSE(RemoveFolderIfNoFiles(box.Path() + "parent/"));
  EXPECT_TRUE(Exists(parent));
  // A link counts as a file.
  std::string withLink = box.Folder("withLink");
  // Folder returns a path with a trailing '/', so the link is created as withLink/l, inside the
  // folder, and makes it non-empty.
  std::filesystem::create_directory_symlink(box.Path() + "parent", withLink + "l");
  EXPECT_TRUE(RemoveFolderIfNoFiles(withLink));
  EXPECT_TRUE(Exists(withLink + "l"));
}

TEST(RemoveFolderTreeTest, RemovesEverythingBelow) {
  Sandbox box;
  box.File("tree/a.txt");
  box.File("tree/sub/b.txt");
  // A read-only file deep in the tree shows that removal does not depend on each file's own
  // rights.
  std::string ro = box.File("tree/sub/deeper/ro.dat");
  ::chmod(ro.c_str(), 0444);
  box.Folder("tree/empty");
  EXPECT_TRUE(RemoveFolderTree(box.Path() + "tree/"));
  EXPECT_FALSE(Exists(box.Path() + "tree"));
  // A second call on a tree that is already gone returns true.
  EXPECT_TRUE(RemoveFolderTree(box.Path() + "tree/"));  // gone already: nothing to do
}

TEST(RemoveFolderTreeTest, LinksAreNotFollowed) {
  Sandbox box;
  std::string precious = box.File("outside/precious.txt");
  box.Folder("tree");
  // The directory link inside tree points outside it; only the link may go, and
  // outside/precious.txt must stay.
  std::filesystem::create_directory_symlink(box.Path() + "outside", box.Path() + "tree/link");
  EXPECT_TRUE(RemoveFolderTree(box.Path() + "tree"));
  EXPECT_FALSE(Exists(box.Path() + "tree"));
  EXPECT_TRUE(Exists(precious));
}

TEST(RemoveFolderTreeTest, StopsAtFirstFailure) {
  if (::geteuid() == 0) GTEST_SKIP() << "root deletes in any folder";
  Sandbox box;
  std::string locked = box.Folder("tree/locked");
  std::string f = box.File("tree/locked/f.txt");
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  // locked/ cannot lose its entries, so the tree removal returns false and f.txt stays.
  EXPECT_FALSE(RemoveFolderTree(box.Path() + "tree/"));
  EXPECT_TRUE(Exists(f));
}

TEST(RemoveFolderTreeTest, AFileIsNoTree) {
  Sandbox box;
  std::string f = box.File("file.txt");
  // Given a plain file, RemoveFolderTree returns false and leaves the file in place.
  EXPECT_FALSE(RemoveFolderTree(f));
  EXPECT_TRUE(Exists(f));
}

TEST(FolderOfTest, KeepsTheFinalSlash) {
  // FolderOf cuts after the last '/' and keeps it. A path already ending in '/' comes back
  // unchanged, and a path without any '/' gives an empty string.
  EXPECT_EQ(FolderOf("/opt/App/uncoil"), "/opt/App/");
  EXPECT_EQ(FolderOf("/opt/App/"), "/opt/App/");
  EXPECT_EQ(FolderOf("uncoil"), "");
}

}  // namespace
}  // namespace orbitane
