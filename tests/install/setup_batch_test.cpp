// setup-batch end to end: the program copied into a sandbox beside its script and
// package, run as a separate process.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "Install/Setup/record/record_install.h"
#include "platform/named_mutex.h"
#include "platform/registry.h"
#include "tests/install/sandbox.h"

namespace orbitane {
namespace {

using test::Sandbox;

// Status -1 stands for popen failing or the child not exiting normally; output holds stdout and
// stderr together.
struct Result {
  int status = -1;
  std::string output;
};

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media_ = box_.Root() + "media/";
    std::filesystem::create_directories(media_);
    // SETUP_BATCH_PATH is the built program. The copy runs from media_, with Setup.ini and Package
    // beside it.
    std::filesystem::copy_file(SETUP_BATCH_PATH, media_ + "setup-batch");
    // The process id suffix keeps this mutex name apart from that of any other test process.
    mutex_ = "OrbitaneBatchTest." + std::to_string(getpid());
    // The script uses CRLF line ends, and its DefaultDir is an absolute path under target with no
    // final '/'.
    Sandbox::WriteFile(media_ + "Setup.ini",
                       "[Info]\r\nMutex=" + mutex_ + "\r\nApp=Orbitane\r\nDefaultDir=" + box_.Root() +
                           "target/Orbitane\r\nRegistryPath=Velquor\\\r\nRegistryKey=Orbitane\r\n"
                           "[Decomp]\r\nSetFile=Package/*.*\r\n[Keys]\r\nFile=Orbitane.ini\r\nLI=1\r\n"
                           "[ShortCut]\r\nGrp=Velquor\r\n[ShortcutAppli]\r\nName=Orbitane\r\nCmd=orbitane\r\n"
                           "[ShortcutUncoil]\r\nName=Désinstaller\r\nCmd=uncoil\r\n");
    Sandbox::WriteFile(media_ + "Package/orbitane", "program");
    Sandbox::WriteFile(media_ + "Package/uncoil", "uninstaller");
    Sandbox::WriteFile(media_ + "Package/Orbitane.ini", "[Info]\r\nData=data/\r\n");
    // An empty folder in the package, which the install must still create.
    std::filesystem::create_directories(media_ + "Package/data");
  }

  Result Run(const std::string& args = "") {
    Result r;
    // The program path is single-quoted, but args are pasted in raw, so callers quote their own
    // paths.
    const std::string command = "'" + media_ + "setup-batch' " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return r;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    // A child ended by a signal also gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  Sandbox box_;
  std::string media_;
  std::string mutex_;
};

TEST_F(BatchTest, InstallsIntoTheScriptFolderOrTheChosenOne) {
  Result r = Run();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "Orbitane : Installation réussie\n");
  const std::string folder = box_.Root() + "target/Orbitane/";
  EXPECT_EQ(Sandbox::ReadFile(folder + "orbitane"), "program");
  EXPECT_TRUE(std::filesystem::is_directory(folder + "data"));
  CxRecordInstall record;
  ASSERT_TRUE(record.LoadFromFile(folder + "Uncoil.unr"));
  // The record in the install folder lists the script's mutex name, followed by SetupQuillon.
  EXPECT_EQ(record.Current()->mutexNames, (std::vector<std::string>{mutex_, "SetupQuillon"}));
  Registry machine(kHkeyLocalMachine, box_.RegistryFolder());
  std::string value;
  ASSERT_TRUE(machine.GetValue("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orbitane",
                               "UninstallString", &value));
  // The uninstall command is the quoted path of uncoil in the install folder.
  EXPECT_EQ(value, "\"" + folder + "uncoil\"");
  // The uninstall shortcut is a .desktop file named after its Name, in the Grp folder under the
  // menu folder for this user.
  EXPECT_TRUE(std::filesystem::exists(box_.ProgramsFolder() + "Velquor/Désinstaller.desktop"));
  // The copied Orbitane.ini gains an LI= line preceded by CRLF, as LI=1 asks.
  EXPECT_NE(Sandbox::ReadFile(folder + "Orbitane.ini").find("\r\nLI="), std::string::npos);

  // A folder typed without its final '/' is the folder itself.
  r = Run("--dir '" + box_.Root() + "elsewhere/Orb'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(box_.Root() + "elsewhere/Orb/Uncoil.unr"));
  EXPECT_FALSE(std::filesystem::exists(box_.Root() + "elsewhere/OrbUncoil.unr"));
  // InstallDir, under RegistryPath plus RegistryKey, holds the chosen folder with the '/' added.
  ASSERT_TRUE(machine.GetValue("Software\\Velquor\\Orbitane", "InstallDir", &value));
  EXPECT_EQ(value, box_.Root() + "elsewhere/Orb/");
}

TEST_F(BatchTest, RunningSetupOrApplicationEndsSilently) {
  // Holding either the setup mutex or the application's makes the program exit with 3, print
  // nothing and install nothing.
  for (const std::string& name : {std::string("SetupQuillon"), mutex_}) {
    NamedMutex held;  // in the sandbox's own namespace, which the program shares
    ASSERT_TRUE(held.Create(name)) << name;
    Result r = Run();
    EXPECT_EQ(r.status, 3) << name;
    EXPECT_EQ(r.output, "") << name;
    EXPECT_FALSE(std::filesystem::exists(box_.Root() + "target/Orbitane")) << name;
  }
  // The application's name held outside the sandbox's namespace does not stop it.
  const std::string space = std::getenv("ORBITANE_MUTEX_NAMESPACE");
  unsetenv("ORBITANE_MUTEX_NAMESPACE");
  NamedMutex outside;
  // The result is kept and asserted only after the namespace variable is restored, so a failing
  // ASSERT cannot leave it unset.
  const bool held = outside.Create(mutex_);
  setenv("ORBITANE_MUTEX_NAMESPACE", space.c_str(), 1);
  ASSERT_TRUE(held);
  // The program runs in the sandbox namespace, so it does not see the mutex held outside it.
  EXPECT_EQ(Run().status, 0);
}

TEST_F(BatchTest, BadScriptAndBadArgumentsAreReported) {
  std::string script = Sandbox::ReadFile(media_ + "Setup.ini");
  Sandbox::WriteFile(media_ + "Setup.ini", script.substr(0, script.find("[ShortcutUncoil]")));
  Result r = Run();
  // A script missing a section exits with 2 and this message; an unknown option exits with 64.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "Erreur : Fichier de paramétrage incorrect\n");
  r = Run("--what");
  EXPECT_EQ(r.status, 64);
}

TEST_F(BatchTest, FailedCopyReportsTheFailure) {
  // The install folder's place is taken by a file.
  Sandbox::WriteFile(box_.Root() + "blocked", "x");
  Result r = Run("--dir '" + box_.Root() + "blocked/Orbitane/'");
  // A copy failure exits with 1 and reports the failure under the application's name.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Orbitane : Installation échouée\n");
}

}  // namespace
}  // namespace orbitane
