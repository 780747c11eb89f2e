#include "Install/Uncoil/logic/uncoil_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Install/Setup/record/record_install.h"
#include "platform/named_mutex.h"
#include "tests/uncoil/sandbox.h"

namespace orbitane {
namespace {

using testing::Exists;
using testing::Sandbox;
using testing::ScopedEnv;

class FakeUi : public UncoilUi {
 public:
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  bool Confirm(const std::string& applicationName) override {
    confirmedName = applicationName;
    ++confirmations;
    return answer;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  bool answer = true;
  int confirmations = 0;
  std::string confirmedName;
  std::vector<std::string> warnings, messages;
};

class RunUncoilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Set("ORBITANE_REGISTRY_DIR", box_.Folder("registry"));
    env_.Set("HOME", box_.Path());
    install_ = box_.Folder("Program Files/My App");
    uncoil_ = box_.File("Program Files/My App/uncoil");
    program_ = box_.File("Program Files/My App/orbitane");
    mutex_ = "UncoilRunTest-" + std::to_string(::getpid());
  }

  // A record as setup writes it, listing `file`, stored under `name`.
  void WriteRecord(const std::string& name, const std::string& file) {
    CxRecordInstall record;
    record.BeginInstallation();
    record.RecordFile(file);
    record.SetApplicationName("Orbitane 2");
    record.RecordFilePattern(install_ + "*.unr");
    record.RecordMutexName(mutex_);
    record.RecordMutexName("SetupQuillon");
    ASSERT_TRUE(record.StoreToFile(install_ + name));
  }

  // The records list "SetupQuillon", which a setup test elsewhere on the machine may hold
  // for a moment: a blocked run changes nothing and is tried again (at most ~30 s).
  UncoilOutcome Run() {
    UncoilOutcome outcome = UncoilOutcome::kBlocked;
    for (int attempt = 0; attempt < 300 && outcome == UncoilOutcome::kBlocked; ++attempt) {
      if (attempt > 0) ::usleep(100000);
      ui_.warnings.clear();
      outcome = RunUncoil(install_, uncoil_, ui_, [this](const std::string& path, const std::vector<std::string>&) {
        selfRemovalPath_ = path;
        return true;
      });
    }
    return outcome;
  }

  ScopedEnv env_;
  Sandbox box_;
  std::string install_, uncoil_, program_, mutex_, selfRemovalPath_;
  FakeUi ui_;
};

TEST_F(RunUncoilTest, ConfirmedRunRemovesWhatWasRecordedAndHandsOver) {
  WriteRecord("Uncoil.unr", program_);
  EXPECT_EQ(Run(), UncoilOutcome::kUninstalled);
  EXPECT_EQ(ui_.confirmedName, "Orbitane 2");
  EXPECT_TRUE(ui_.warnings.empty());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0], "Désinstallation terminée");
  EXPECT_FALSE(Exists(program_));
  EXPECT_FALSE(Exists(install_ + "Uncoil.unr"));
  EXPECT_TRUE(Exists(uncoil_));  // left to the self-removal
  EXPECT_EQ(selfRemovalPath_, uncoil_);
}

TEST_F(RunUncoilTest, CancelChangesNothing) {
  WriteRecord("Uncoil.unr", program_);
  ui_.answer = false;
  EXPECT_EQ(Run(), UncoilOutcome::kCancelled);
  EXPECT_TRUE(Exists(program_));
  EXPECT_TRUE(Exists(install_ + "Uncoil.unr"));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(selfRemovalPath_.empty());
}

TEST_F(RunUncoilTest, HeldMutexBlocks) {
  WriteRecord("Uncoil.unr", program_);
  for (const std::string& name : {mutex_, std::string("SetupQuillon")}) {
    FakeUi ui;
    {
      NamedMutex held;
      if (!held.Create(name)) {
        ASSERT_TRUE(held.AlreadyExists()) << name;  // held elsewhere: the same case
      }
      EXPECT_EQ(RunUncoil(install_, uncoil_, ui, nullptr), UncoilOutcome::kBlocked) << name;
    }
    EXPECT_EQ(ui.confirmations, 0);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], "Erreur. Un programme bloque la désinstallation");
    EXPECT_TRUE(Exists(program_));
  }
  // Once they are given back, the run goes ahead.
  EXPECT_EQ(Run(), UncoilOutcome::kUninstalled);
}

TEST_F(RunUncoilTest, MissingOrDamagedRecordIsRefused) {
  EXPECT_EQ(Run(), UncoilOutcome::kCannotUninstall);
  ASSERT_EQ(ui_.warnings.size(), 1u);
  EXPECT_EQ(ui_.warnings[0], "Erreur. Désinstallation impossible.");

  // Cut inside the installation (before its mutex names): not trusted either.
  WriteRecord("Uncoil.unr", program_);
  std::string bytes = testing::ReadBytes(install_ + "Uncoil.unr");
  box_.File("Program Files/My App/Uncoil.unr", bytes.substr(0, bytes.size() - 30));
  EXPECT_EQ(Run(), UncoilOutcome::kCannotUninstall);
  // Cut before the installations.
  box_.File("Program Files/My App/Uncoil.unr", bytes.substr(0, 3));
  EXPECT_EQ(Run(), UncoilOutcome::kCannotUninstall);
  EXPECT_EQ(ui_.confirmations, 0);
  EXPECT_TRUE(Exists(program_));

  // A folder that merely carries the name is no record.
  std::filesystem::remove(install_ + "Uncoil.unr");
  box_.Folder("Program Files/My App/A.unr");
  EXPECT_EQ(Run(), UncoilOutcome::kCannotUninstall);

  // Nor is there a record when the folder itself is missing.
  EXPECT_EQ(RunUncoil(box_.Path() + "nowhere/", "", ui_, nullptr), UncoilOutcome::kCannotUninstall);
}

TEST_F(RunUncoilTest, FirstRecordByNameIsUsed) {
  std::string other = box_.File("Program Files/My App/other.txt");
  WriteRecord("b.unr", other);
  WriteRecord("a.unr", program_);
  EXPECT_EQ(Run(), UncoilOutcome::kUninstalled);
  EXPECT_FALSE(Exists(program_));
  EXPECT_TRUE(Exists(other));
  // Both go with the recorded pattern.
  EXPECT_FALSE(Exists(install_ + "a.unr"));
  EXPECT_FALSE(Exists(install_ + "b.unr"));
}

TEST_F(RunUncoilTest, RecordWithoutInstallationNamesNoFolderAndIsRefused) {
  CxRecordInstall empty;
  ASSERT_TRUE(empty.StoreToFile(install_ + "Uncoil.unr"));
  EXPECT_EQ(Run(), UncoilOutcome::kCannotUninstall);
  EXPECT_EQ(ui_.confirmations, 0);
  EXPECT_TRUE(Exists(program_));
  EXPECT_TRUE(Exists(install_ + "Uncoil.unr"));
}

// A record copied in from another installation names that one's folder: it is never
// taken for this folder's, even when it comes first by name.
TEST_F(RunUncoilTest, ForeignRecordIsNotTaken) {
  const std::string elsewhere = box_.Folder("Elsewhere");
  const std::string victim = box_.File("Elsewhere/orbitane", "keep");
  {
    CxRecordInstall foreign;
    foreign.BeginInstallation();
    foreign.RecordFile(victim);
    foreign.SetApplicationName("Autre");
    foreign.RecordFilePattern(elsewhere + "*.unr");
    ASSERT_TRUE(foreign.StoreToFile(install_ + "a.unr"));
  }
  EXPECT_EQ(Run(), UncoilOutcome::kCannotUninstall);
  EXPECT_EQ(testing::ReadBytes(victim), "keep");

  WriteRecord("b.unr", program_);
  EXPECT_EQ(Run(), UncoilOutcome::kUninstalled);
  EXPECT_EQ(ui_.confirmedName, "Orbitane 2");
  EXPECT_FALSE(Exists(program_));
  EXPECT_EQ(testing::ReadBytes(victim), "keep");
}

}  // namespace
}  // namespace orbitane
