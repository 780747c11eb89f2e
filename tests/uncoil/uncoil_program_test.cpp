// The uncoil program itself, unattended (--yes), on a record written the way setup writes
// it: what it removes, what it refuses, and its own removal after it has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Install/Setup/record/record_install.h"
#include "platform/named_mutex.h"
#include "tests/uncoil/program_runner.h"
#include "tests/uncoil/sandbox.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;
using testing::Exists;
using testing::Sandbox;
using testing::WaitFor;

class UncoilProgramTest : public ::testing::Test {
 protected:
  // Copies the built uncoil into an install folder whose name holds quotes and a blank, creates
  // the program and a data file, then writes Uncoil.unr the way setup does.
  void SetUp() override {
    temp_ = box_.Folder("my temp 'dir'");
    install_ = box_.Folder("Program Files/My 'App' x");
    uncoil_ = install_ + "uncoil";
    fs::copy_file(std::string(ORBITANE_BIN_DIR) + "uncoil", uncoil_);
    program_ = box_.File("Program Files/My 'App' x/orbitane");
    data_ = box_.File("Program Files/My 'App' x/data/Elp2000.dat");
    mutex_ = "UncoilProgramTest-" + std::to_string(::getpid());

    CxRecordInstall record;
    record.BeginInstallation();
    // Program Files/ is recorded too, so once the install folder is gone the self-removal takes it
    // while it is empty.
    record.RecordFolder(box_.Path() + "Program Files/");
    record.RecordFolder(install_);
    record.RecordFolder(install_ + "data/");
    record.RecordFile(program_);
    record.RecordFile(data_);
    record.RecordFile(uncoil_);
    record.SetApplicationName("Orbitane");
    // The *.unr pattern is how uncoil removes its own record.
    record.RecordFilePattern(install_ + "*.unr");
    record.RecordMutexName(mutex_);
    // Listing "SetupQuillon" means another setup on the machine can also block uncoil with code 2.
    record.RecordMutexName("SetupQuillon");
    ASSERT_TRUE(record.StoreToFile(install_ + "Uncoil.unr"));
  }

  // Runs uncoil; unless `once`, again while a setup elsewhere on the machine blocks it
  // (the record lists "SetupQuillon", see RunProgramWhenFree).
  testing::ProgramResult RunUncoil(bool once = false) {
    // HOME, TMPDIR and the registry folder all point inside the sandbox, so nothing outside it is
    // touched.
    std::vector<std::pair<std::string, std::string>> env = {
        {"HOME", box_.Path()}, {"TMPDIR", temp_}, {"ORBITANE_REGISTRY_DIR", box_.Folder("registry")}};
    std::string errors = box_.Path() + "stderr.txt";
    return once ? testing::RunProgram({uncoil_, "--yes"}, env, errors)
                : testing::RunProgramWhenFree({uncoil_, "--yes"}, env, errors, 2);
  }

  bool ScriptsGone() const {
    for (const auto& entry : fs::directory_iterator(temp_))
      if (entry.path().filename().string().rfind("~AT", 0) == 0) return false;
    return true;
  }

  Sandbox box_;
  std::string temp_, install_, uncoil_, program_, data_, mutex_;
};

TEST_F(UncoilProgramTest, RemovesEverythingAndItselfOnceEnded) {
  testing::ProgramResult r = RunUncoil();
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.errorText, "Désinstallation terminée\n");
  // These files are gone as soon as uncoil exits; the executable and the install folder go later
  // through the scripts, hence WaitFor.
  EXPECT_FALSE(Exists(program_));
  EXPECT_FALSE(Exists(data_));
  EXPECT_TRUE(WaitFor([&] { return !Exists(install_) && ScriptsGone(); }));
  EXPECT_FALSE(Exists(uncoil_));
  EXPECT_TRUE(ScriptsGone());
  // The parent was created by the installation too: once the install folder is gone the
  // self-removal takes it, empty as it is.
  EXPECT_TRUE(WaitFor([&] { return !Exists(box_.Path() + "Program Files/"); }));
}

TEST_F(UncoilProgramTest, FileWrittenByTheApplicationKeepsTheFolder) {
  // Orbitane.ini is not in the record, so it stays and keeps the install folder.
  std::string userFile = box_.File("Program Files/My 'App' x/Orbitane.ini", "[Info]\n");
  testing::ProgramResult r = RunUncoil();
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_TRUE(WaitFor([&] { return !Exists(uncoil_) && ScriptsGone(); }));
  EXPECT_FALSE(Exists(program_));
  EXPECT_FALSE(Exists(install_ + "Uncoil.unr"));
  EXPECT_EQ(testing::ReadBytes(userFile), "[Info]\n");
}

TEST_F(UncoilProgramTest, RefusesWhileTheSoftwareRuns) {
  NamedMutex held;
  ASSERT_TRUE(held.Create(mutex_));
  // Run once: retrying would keep hitting code 2 for as long as this test holds the mutex.
  testing::ProgramResult r = RunUncoil(true);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.errorText, "Erreur. Un programme bloque la désinstallation\n");
  EXPECT_TRUE(Exists(program_));
  EXPECT_TRUE(Exists(uncoil_));
  EXPECT_TRUE(Exists(install_ + "Uncoil.unr"));
  // The refusal comes before any script is written to the temporary folder.
  EXPECT_TRUE(ScriptsGone());
}

TEST_F(UncoilProgramTest, RefusesWithoutRecord) {
  // Without a record, uncoil exits with 1 and removes nothing.
  fs::remove(install_ + "Uncoil.unr");
  testing::ProgramResult r = RunUncoil();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errorText, "Erreur. Désinstallation impossible.\n");
  EXPECT_TRUE(Exists(program_));
  EXPECT_TRUE(Exists(uncoil_));
}

}  // namespace
}  // namespace orbitane
