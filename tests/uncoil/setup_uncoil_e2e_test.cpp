// Installing with setup-batch and uninstalling with the installed uncoil, both as real
// processes in a sandboxed machine (home, XDG folders, registry, temporary folder with a
// blank in its name): afterwards the machine is as it was before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "Install/Setup/record/record_install.h"
#include "platform/named_mutex.h"
#include "platform/registry.h"
#include "tests/install/sandbox.h"
#include "tests/uncoil/machine_state.h"
#include "tests/uncoil/program_runner.h"
#include "tests/uncoil/sandbox.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;
using testing::DumpRegistry;
using testing::ListTree;
using testing::Exists;
using testing::WaitFor;

class SetupUncoilTest : public ::testing::Test {
 protected:
  // TMPDIR points at a folder with a blank in its name, and xdg-open is replaced by a program that
  // exits 0.
  void SetUp() override {
    root_ = box_.Root();
    temp_ = root_ + "tmp dir/";
    fs::create_directories(temp_);
    box_.Set("TMPDIR", temp_);
    box_.AddProgram("xdg-open", "exit 0\n");  // the menu folder is not opened in tests
    fs::create_directories(root_ + "Program Files");
    // Two levels that do not exist yet: setup makes both and the uninstaller removes both.
    install_ = root_ + "Program Files/Velquor 'V'/My 'App' 2/";

    media_ = root_ + "media/";
    fs::create_directories(media_ + "Package/data");
    // SETUP_BATCH_PATH and UNCOIL_PATH are macros naming the built programs; they are copied as
    // installation media.
    fs::copy_file(SETUP_BATCH_PATH, media_ + "setup-batch");
    fs::copy_file(UNCOIL_PATH, media_ + "Package/uncoil");
    // The pid in the mutex name keeps two test processes from sharing one mutex.
    mutex_ = "SetupUncoilTest." + std::to_string(::getpid());
    // The installer reads this CRLF-separated Setup.ini for its mutex, default folder, registry
    // path and key, file set and shortcuts.
    test::Sandbox::WriteFile(
        media_ + "Setup.ini",
        "[Info]\r\nMutex=" + mutex_ + "\r\nApp=Orbitane\r\nDefaultDir=$PROGRAMFILES$Orbitane\r\n"
        "RegistryPath=Velquor\\\r\nRegistryKey=Orbitane\r\n[Decomp]\r\nSetFile=Package/*.*\r\n"
        "[Keys]\r\nFile=Orbitane.ini\r\nLI=1\r\n[ShortCut]\r\nGrp=Velquor\\Orbitane\r\n"
        "[ShortcutAppli]\r\nName=Orbitane\r\nCmd=orbitane\r\n"
        "[ShortcutUncoil]\r\nName=Désinstaller Orbitane\r\nCmd=uncoil\r\n");
    test::Sandbox::WriteFile(media_ + "Package/orbitane", "program");
    test::Sandbox::WriteFile(media_ + "Package/Orbitane.ini", "[Info]\r\nData=data/\r\n");
    test::Sandbox::WriteFile(media_ + "Package/data/Elp2000.dat", "series");
  }

  // Exit codes that mean "another setup or the software runs" (see RunProgramWhenFree).
  static constexpr int kSetupBusy = 3;
  // Exit code 2 is also what RefusedWhileTheInstalledSoftwareRuns expects when the mutex is held.
  static constexpr int kUncoilBlocked = 2;

  // Retries while the program exits with busyCode. Standard error goes to root_/stderr.txt, which
  // Machine leaves out of its listing.
  testing::ProgramResult Run(const std::vector<std::string>& argv, int busyCode) {
    return testing::RunProgramWhenFree(argv, {}, root_ + "stderr.txt", busyCode);
  }
  testing::ProgramResult Uncoil() { return Run({install_ + "uncoil", "--yes"}, kUncoilBlocked); }

  // Requires exit 0, the installed uncoil and a record loaded from Uncoil.unr with a current
  // installation; later checks rely on record_.
  void Install() {
    testing::ProgramResult r = Run({media_ + "setup-batch", "--dir", install_}, kSetupBusy);
    ASSERT_EQ(r.exitCode, 0) << r.errorText;
    ASSERT_TRUE(Exists(install_ + "uncoil"));
    ASSERT_TRUE(record_.LoadFromFile(install_ + "Uncoil.unr"));
    ASSERT_NE(record_.Current(), nullptr);
  }

  // True once no file starting with "~AT" is left in the temporary folder and the installed uncoil
  // is gone.
  bool ChainEnded() const {
    for (const auto& entry : fs::directory_iterator(temp_))
      if (entry.path().filename().string().rfind("~AT", 0) == 0) return false;
    return !Exists(install_ + "uncoil");
  }

  std::set<std::string> Machine() const {
    std::set<std::string> tree = ListTree(root_, root_ + "registry/");
    // Each Run rewrites stderr.txt, so it is not part of the state compared before and after.
    tree.erase("stderr.txt");
    return tree;
  }

  test::Sandbox box_;
  std::string root_, temp_, install_, media_, mutex_;
  CxRecordInstall record_;
};

TEST_F(SetupUncoilTest, UninstallLeavesTheMachineAsBeforeInstalling) {
  // Snapshots taken before installing; the test ends by comparing against them.
  std::set<std::string> filesBefore = Machine();
  std::set<std::string> registryBefore = DumpRegistry();

  Install();
  const COneRecordedInstall& install = *record_.Current();
  // More than 4 files and 3 registry values show the installation really left something to undo.
  EXPECT_GT(install.files.GetCount(), 4);
  EXPECT_GT(install.values.GetCount(), 3);
  EXPECT_NE(DumpRegistry(), registryBefore);

  testing::ProgramResult r = Uncoil();
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.errorText, "Désinstallation terminée\n");
  EXPECT_TRUE(WaitFor([&] { return ChainEnded() && !Exists(install_); }));
  // Setup created "Velquor 'V'" as well, so it goes once it is empty.
  EXPECT_TRUE(WaitFor([&] { return !Exists(root_ + "Program Files/Velquor 'V'/"); }));

  for (int32_t i = 0; i < install.files.GetCount(); ++i)
    EXPECT_FALSE(Exists(install.files[i]->path)) << install.files[i]->path;
  for (const std::string& folder : install.createdFolders) EXPECT_FALSE(Exists(folder)) << folder;
  EXPECT_EQ(Machine(), filesBefore);
  EXPECT_EQ(DumpRegistry(), registryBefore);
}

TEST_F(SetupUncoilTest, FileWrittenByTheApplicationKeepsItsFolders) {
  Install();
  std::string userFile = install_ + "data/positions.orbx";
  test::Sandbox::WriteFile(userFile, "document");

  testing::ProgramResult r = Uncoil();
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_TRUE(WaitFor([&] { return ChainEnded(); }));
  // Give the chain's last step a moment: the folder must still be there afterwards.
  EXPECT_FALSE(WaitFor([&] { return !Exists(install_); }, std::chrono::milliseconds(500)));

  EXPECT_EQ(test::Sandbox::ReadFile(userFile), "document");
  EXPECT_FALSE(Exists(install_ + "orbitane"));
  EXPECT_FALSE(Exists(install_ + "data/Elp2000.dat"));
  EXPECT_FALSE(Exists(install_ + "Orbitane.ini"));
  EXPECT_FALSE(Exists(install_ + "Uncoil.unr"));
  std::set<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(install_)) left.insert(entry.path().string());
  // Only the data folder and the user's file remain in the install folder.
  EXPECT_EQ(left, (std::set<std::string>{install_ + "data", userFile}));
}

TEST_F(SetupUncoilTest, RefusedWhileTheInstalledSoftwareRuns) {
  Install();
  testing::ProgramResult r;
  {
    // The running application holds the script's mutex.
    NamedMutex held;
    ASSERT_TRUE(held.Create(mutex_));
    // RunProgram, not RunProgramWhenFree: retrying on code 2 would only loop while the mutex is
    // held. The mutex is released when the scope ends.
    r = testing::RunProgram({install_ + "uncoil", "--yes"}, {}, root_ + "stderr.txt");
  }
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Exists(install_ + "orbitane"));
  EXPECT_TRUE(Exists(install_ + "Uncoil.unr"));
  EXPECT_TRUE(Exists(install_ + "uncoil"));
}

}  // namespace
}  // namespace orbitane
