/*
 * Tests Uninstall against a sandboxed machine. The fixture creates files and folders on disk and
 * records them in a COneRecordedInstall the way setup does, then passes that record, a list of
 * protected folders and an UninstallScope to Uninstall, and checks what is left. The cases cover
 * desktop and autostart folders that are never removed and are matched without regard to case,
 * folders kept because they still hold unrecorded files, keep patterns, whole folder trees,
 * registry keys removed only once empty, and a file type whose MIME database must be rebuilt.
 * ProtectedFolders and IsInProtectedFolder are checked on their own against the environment
 * variables they read.
 */
#include "Install/Uncoil/logic/uninstall.h"

#include <gtest/gtest.h>

#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/protected_folders.h"
#include "platform/desktop_caches.h"
#include "platform/registry.h"
#include "Install/Uncoil/logic/uninstall_scope.h"
#include "tests/uncoil/sandbox.h"

namespace orbitane {
namespace {

using testing::Exists;
using testing::Sandbox;
using testing::ScopedEnv;

// A machine in a sandbox: install folder, menu, desktop and autostart folders, and a
// registry of its own.
class UninstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is redirected into the sandbox, so every key these tests create or delete stays
    // inside it.
    env_.Set("ORBITANE_REGISTRY_DIR", box_.Folder("registry"));
    install_ = box_.Path() + "Program Files/My App/";
    desktop_ = box_.Folder("Desktop");
    autostart_ = box_.Folder("autostart");
    group_ = box_.Path() + "applications/Orbitane/";
    // Four entries in the order ProtectedFolders returns them (config autostart, system autostart,
    // desktop, desktop), with the system autostart slot left empty here.
    protected_ = {autostart_, "", desktop_, desktop_};
  }

  // Writes a file and records it, as setup does.
  void AddFile(const std::string& path) {
    // Paths are kept absolute, but the sandbox helpers take them relative to the sandbox, so the
    // prefix is cut: box_.Path() + "Program Files/My App/orbitane" becomes "Program Files/My
    // App/orbitane".
    box_.File(path.substr(box_.Path().size()));
    install_record_.files.Add(new CFileInfo(path, 1));
  }
  void AddFolder(const std::string& folder) {
    box_.Folder(folder.substr(box_.Path().size()));
    // Only folders listed in createdFolders count as made by setup; the tests below show such a
    // folder goes only once it is empty.
    install_record_.createdFolders.push_back(folder);
  }

  // The sandbox's install folder, menu, desktop and autostart folders.
  UninstallScope Scope() const {
    UninstallScope scope;
    scope.installFolder = install_;
    // "DESKTOP/" is listed apart from desktop_ ("Desktop/") so that the case test has a scope
    // folder spelled in capitals.
    scope.entryFolders = {box_.Path() + "applications/", desktop_, autostart_, box_.Path() + "DESKTOP/"};
    return scope;
  }

  ScopedEnv env_;
  Sandbox box_;
  // Filled by Uninstall with the paths it refused; the file-type test prints the first one if the
  // list is not empty.
  std::vector<std::string> refused_;
  std::string install_, desktop_, autostart_, group_;
  std::vector<std::string> protected_;
  // Each test fills this record as setup would have written it, then hands it to Uninstall.
  COneRecordedInstall install_record_;
};

TEST_F(UninstallTest, RemovesRecordedFilesAndFoldersButNeverProtectedOnes) {
  // Program Files/ is recorded as created, yet it must survive because the install folder below it
  // survives.
  AddFolder(box_.Path() + "Program Files/");
  AddFolder(install_);
  AddFolder(install_ + "data/");
  AddFolder(box_.Path() + "applications/");
  AddFolder(group_);
  AddFile(install_ + "orbitane");
  AddFile(install_ + "data/VSOP87B-1.dat");
  AddFile(install_ + "data/Elp2000.dat");
  AddFile(group_ + "Orbitane.desktop");
  AddFile(desktop_ + "Orbitane.desktop");
  AddFile(autostart_ + "Orbitane.desktop");
  // The record file itself is not listed as a file; it is removed only through the pattern added
  // next.
  box_.File("Program Files/My App/Uncoil.unr");
  install_record_.filePatterns.push_back(install_ + "*.unr");

  Uninstall(install_record_, protected_, Scope(), &refused_);

  for (const auto& file : {install_ + "orbitane", install_ + "data/VSOP87B-1.dat",
                           group_ + "Orbitane.desktop", desktop_ + "Orbitane.desktop",
                           autostart_ + "Orbitane.desktop", install_ + "Uncoil.unr"})
    EXPECT_FALSE(Exists(file)) << file;
  // Recorded, created and left empty once their files are gone, these three folders are removed.
  EXPECT_FALSE(Exists(install_ + "data/"));
  EXPECT_FALSE(Exists(group_));
  EXPECT_FALSE(Exists(box_.Path() + "applications/"));
  // Emptied, but the desktop's own folders.
  EXPECT_TRUE(Exists(desktop_));
  EXPECT_TRUE(Exists(autostart_));
  // The install folder held the record until the patterns ran; the self-removal takes it.
  EXPECT_TRUE(Exists(install_));
  // Stays because the install folder inside it is still there.
  EXPECT_TRUE(Exists(box_.Path() + "Program Files/"));
}

// The protected list spells "desktop/" in lower case while the file lies under "DESKTOP/sub/": the
// file goes, but its emptied folder is kept because the match ignores case.
TEST_F(UninstallTest, ProtectionIgnoresCase) {
  std::string desktopFile = box_.File("DESKTOP/sub/Orbitane.desktop");
  install_record_.files.Add(new CFileInfo(desktopFile, 1));
  Uninstall(install_record_, {box_.Path() + "desktop/"}, Scope(), &refused_);
  EXPECT_FALSE(Exists(desktopFile));
  EXPECT_TRUE(Exists(box_.Path() + "DESKTOP/sub/"));
}

// user.ini was never recorded, so data/ is not empty and is kept, and so are the install folder
// and Program Files/ above it, even though all three were recorded as created.
TEST_F(UninstallTest, FolderHoldingAnApplicationFileStaysWithItsParents) {
  AddFolder(box_.Path() + "Program Files/");
  AddFolder(install_);
  AddFolder(install_ + "data/");
  AddFile(install_ + "data/Elp2000.dat");
  std::string userFile = box_.File("Program Files/My App/data/user.ini", "mine");

  Uninstall(install_record_, protected_, Scope(), &refused_);

  EXPECT_FALSE(Exists(install_ + "data/Elp2000.dat"));
  EXPECT_EQ(testing::ReadBytes(userFile), "mine");
  EXPECT_TRUE(Exists(install_));
  EXPECT_TRUE(Exists(box_.Path() + "Program Files/"));
}

// kRecordSizeNotFound marks a file setup recorded but did not find; it counts as already deleted,
// and its folder, though never recorded as created, is still removed once empty.
TEST_F(UninstallTest, MissingRecordedFileCountsAsDeletedAndItsEmptyFolderGoes) {
  std::string folder = box_.Folder("Program Files/My App/gone");
  install_record_.files.Add(new CFileInfo(folder + "never.txt", kRecordSizeNotFound));
  Uninstall(install_record_, protected_, Scope(), &refused_);
  EXPECT_FALSE(Exists(folder));
}

TEST_F(UninstallTest, KeepListsAreHonoured) {
  AddFolder(install_);
  AddFolder(install_ + "conf.d/");
  AddFile(install_ + "settings.ini");
  AddFile(install_ + "orbitane.bin");
  install_record_.keepFilePatterns = {"*.ini"};
  install_record_.keepFolderPatterns = {"*.d"};
  Uninstall(install_record_, protected_, Scope(), &refused_);
  EXPECT_TRUE(Exists(install_ + "settings.ini"));
  EXPECT_FALSE(Exists(install_ + "orbitane.bin"));
  EXPECT_TRUE(Exists(install_ + "conf.d/"));  // empty, but kept by name
}

// A folder tree goes with every file in it, though none of those files was recorded.
TEST_F(UninstallTest, FolderTreesGoWithEverythingInThem) {
  box_.File("Program Files/My App/cache/a/b.bin");
  install_record_.folderTrees.push_back(install_ + "cache/");
  Uninstall(install_record_, protected_, Scope(), &refused_);
  EXPECT_FALSE(Exists(install_ + "cache/"));
}

// Keys setup created are removed only when they hold nothing more; values setup wrote are always
// deleted.
TEST_F(UninstallTest, RegistryKeysGoOnlyWhenEmpty) {
  Registry hklm(kHkeyLocalMachine);
  const std::string app = "SOFTWARE\\Velquor\\Orbitane";
  const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orbitane";
  ASSERT_TRUE(hklm.CreateKey(app));
  ASSERT_TRUE(hklm.SetValue(app, "InstallDir", install_));
  ASSERT_TRUE(hklm.CreateKey(entry));
  for (const char* name : {"UninstallString", "DisplayName", "InstallLocation"})
    ASSERT_TRUE(hklm.SetValue(entry, name, "x"));
  // What setup recorded.
  install_record_.createdKeys.Add(new CKeyString("SOFTWARE\\Velquor", kRecordRootLocalMachine));
  install_record_.createdKeys.Add(new CKeyString(app, kRecordRootLocalMachine));
  install_record_.createdKeys.Add(new CKeyString(entry, kRecordRootLocalMachine));
  // Value paths name their key with a trailing backslash.
  install_record_.values.Add(new CKeyValue("InstallDir", app + "\\", kRecordRootLocalMachine));
  for (const char* name : {"UninstallString", "DisplayName", "InstallLocation"})
    install_record_.values.Add(new CKeyValue(name, entry + "\\", kRecordRootLocalMachine));
  // The child key is listed before its parent.
  install_record_.keysToDelete.Add(new CKeyString(app, kRecordRootLocalMachine));
  install_record_.keysToDelete.Add(new CKeyString("SOFTWARE\\Velquor", kRecordRootLocalMachine));
  // Added by the application afterwards.
  ASSERT_TRUE(hklm.SetValue(app, "LastBody", "Lune"));

  // First run: InstallDir goes, but LastBody keeps the application key and so its parent; the
  // uninstall entry loses its three recorded values and, now empty, goes, while the unrecorded
  // Uninstall key above it stays.
  Uninstall(install_record_, protected_, Scope(), &refused_);

  std::string data;
  EXPECT_FALSE(hklm.GetValue(app, "InstallDir", &data));
  EXPECT_TRUE(hklm.GetValue(app, "LastBody", &data));
  EXPECT_EQ(data, "Lune");
  EXPECT_TRUE(hklm.KeyExists("SOFTWARE\\Velquor"));
  EXPECT_FALSE(hklm.KeyExists(entry));
  EXPECT_TRUE(hklm.KeyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));

  // Once the application's value is gone too, a second run clears the rest.
  ASSERT_TRUE(hklm.DeleteValue(app, "LastBody"));
  // With LastBody gone the application key is empty and goes, then SOFTWARE\Velquor is empty and
  // goes; SOFTWARE was never recorded and stays.
  Uninstall(install_record_, protected_, Scope(), &refused_);
  EXPECT_FALSE(hklm.KeyExists(app));
  EXPECT_FALSE(hklm.KeyExists("SOFTWARE\\Velquor"));
  EXPECT_TRUE(hklm.KeyExists("SOFTWARE"));
}

// A record into which no installation was begun or loaded gives Uninstall nothing to do.
TEST_F(UninstallTest, RecordWithoutInstallationChangesNothing) {
  std::string file = box_.File("Program Files/My App/orbitane");
  CxRecordInstall record;  // nothing loaded: no current installation
  Uninstall(record, install_, nullptr);
  EXPECT_TRUE(Exists(file));
}

// The file type and icons setup placed in a data folder: the definition and the icons go
// with the folders setup made for them; a MIME folder setup made goes whole with the
// database built from the definition; one that was there before keeps its other types
// and is rebuilt without this one. Only folders down from "mime/" and "icons/" may go.
TEST_F(UninstallTest, FileTypeAndIconsGoAndTheDatabaseFollows) {
  const std::string data = box_.Folder("share");
  const std::string other = box_.Folder("other share");
  // A definition of one type with the glob "*.orbx"; each database built from it must then mention
  // "orbx".
  const std::string xml = "<?xml version=\"1.0\"?><mime-info "
                          "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\"><mime-type "
                          "type=\"application/x-orbitane-document\"><glob pattern=\"*.orbx\"/></mime-type></mime-info>";
  // Setup made share/mime/ and the icon folders...
  for (const char* folder : {"mime/", "mime/packages/", "icons/", "icons/hicolor/", "icons/hicolor/48x48/",
                             "icons/hicolor/48x48/apps/"})
    AddFolder(data + folder);
  AddFile(data + "mime/packages/orbitane.xml");
  // AddFile wrote an empty file; it is overwritten with the definition so that the database build
  // has something to read.
  box_.File("share/mime/packages/orbitane.xml", xml);
  AddFile(data + "icons/hicolor/48x48/apps/orbitane.png");
  // ...and found other share/mime/ with another type in it.
  box_.File("other share/mime/packages/other.xml",
            "<?xml version=\"1.0\"?><mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
            "<mime-type type=\"application/x-other\"><glob pattern=\"*.oth\"/></mime-type></mime-info>");
  // In the other share only the definition file is recorded, not its mime/ folders, so that folder
  // tree was already there before setup.
  AddFile(other + "mime/packages/orbitane.xml");
  box_.File("other share/mime/packages/orbitane.xml", xml);
  // Both databases are built before uninstalling, so the globs2 files exist and can be checked
  // afterwards.
  ASSERT_TRUE(RefreshMimeDatabase(data + "mime/"));
  ASSERT_TRUE(RefreshMimeDatabase(other + "mime/"));
  ASSERT_NE(testing::ReadBytes(data + "mime/globs2").find("orbx"), std::string::npos);

  UninstallScope scope = Scope();
  for (const std::string& d : {data, other}) {
    scope.dataFolders.push_back(d);
    // Only folders from mime/packages/ and icons/ down are listed as places where recorded folders
    // may be removed.
    scope.mimeIconFolders.push_back(d + "mime/packages/");
    scope.mimeIconFolders.push_back(d + "icons/");
  }
  Uninstall(install_record_, protected_, scope, &refused_);
  // The message argument is only evaluated when the expectation fails, that is, when refused_ has
  // at least one entry.
  EXPECT_TRUE(refused_.empty()) << refused_[0];
  EXPECT_FALSE(Exists(data + "mime/"));
  EXPECT_FALSE(Exists(data + "icons/"));
  EXPECT_TRUE(Exists(data));
  // In the other share only the recorded definition goes; the database is rebuilt from what
  // remains, so "orbx" disappears and "oth" stays.
  EXPECT_FALSE(Exists(other + "mime/packages/orbitane.xml"));
  EXPECT_TRUE(Exists(other + "mime/packages/other.xml"));
  const std::string globs = testing::ReadBytes(other + "mime/globs2");
  EXPECT_EQ(globs.find("orbx"), std::string::npos) << globs;
  EXPECT_NE(globs.find("oth"), std::string::npos) << globs;

  // A data folder itself, or a folder beside "mime/" and "icons/", is never one of them.
  EXPECT_FALSE(CreatedFolderInScope(scope, data));
  EXPECT_FALSE(CreatedFolderInScope(scope, data + "applications2/"));
  EXPECT_TRUE(CreatedFolderInScope(scope, data + "icons/hicolor/"));
}

// ProtectedFolders is built from HOME, XDG_CONFIG_HOME and XDG_CONFIG_DIRS; here "/etc/xdg", the
// second entry of XDG_CONFIG_DIRS, does not appear among the four results.
TEST(ProtectedFoldersTest, DesktopAndAutostartOfTheUser) {
  Sandbox box;
  ScopedEnv env;
  env.Set("HOME", box.Path());
  env.Set("XDG_CONFIG_HOME", box.Path() + "config");
  env.Set("XDG_CONFIG_DIRS", box.Path() + "system xdg:/etc/xdg");
  std::vector<std::string> folders = ProtectedFolders();
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_EQ(folders[0], box.Path() + "config/autostart/");
  EXPECT_EQ(folders[1], box.Path() + "system xdg/autostart/");
  EXPECT_EQ(folders[2], box.Path() + "Desktop/");
  EXPECT_EQ(folders[3], box.Path() + "Desktop/");
  // The match ignores case and respects folder boundaries: "desktop/Sub/" lies inside, "Desktop2/"
  // and "Desk" do not.
  EXPECT_TRUE(IsInProtectedFolder(box.Path() + "Desktop/", folders));
  EXPECT_TRUE(IsInProtectedFolder(box.Path() + "desktop/Sub/", folders));
  EXPECT_FALSE(IsInProtectedFolder(box.Path() + "Desktop2/", folders));
  EXPECT_FALSE(IsInProtectedFolder(box.Path() + "Desk", folders));
}

}  // namespace
}  // namespace orbitane
