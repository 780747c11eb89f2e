/*
 * Runs InstallationRun over a small package built inside a Sandbox, which supplies the folders,
 * the registry store, the Programs folder and an xdg-open script. Each test then checks what
 * landed on disk: copied files, registry values, desktop entries, the edited settings file and the
 * uninstall record Uncoil.unr. Runs go either through the blocking Run or through Start followed
 * by WaitFinished. The Progress listener keeps every callback it receives and can cancel the run
 * from inside a copy report. UninstallString and WriteRegistryValue are also tested directly.
 */
#include "Install/Setup/installation_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <regex>

#include "Install/Setup/install_progress.h"
#include "platform/registry.h"
#include "tests/install/sandbox.h"
#include "tests/support/wait_for.h"

namespace orbitane {
namespace {

using test::Sandbox;

// The settings file as shipped, with CRLF line ends and two sections. The install inserts keys
// into [Info], and its unedited size (sizeof minus the terminating NUL) is what the record keeps.
constexpr char kSettings[] =
    "; Orbitane settings\r\n[Info]\r\nData=data/\r\nUrlSplash=http://127.0.0.1/\r\n\r\n[Other]\r\nX=1\r\n";

// Keeps the last cumulative byte count, every error text, each busy toggle and the outcome.
// finished stays -1 until OnFinished runs, then becomes 1 on success or 0 on failure.
class Progress : public InstallProgress {
 public:
  void OnBytesCopied(uint32_t bytes, bool) override {
    last = bytes;
    // With cancelAtFirstBlock set, every block report asks for a cancel, starting with the first
    // one, so the cancel lands while the first file is still being copied.
    if (run != nullptr && cancelAtFirstBlock) run->RequestCancel();
  }
  void OnCopyError(uint32_t, const std::string& text) override { errors.push_back(text); }
  void OnBusy(bool busy) override { busyCalls.push_back(busy); }
  void OnFinished(bool success) override { finished = success ? 1 : 0; }

  uint32_t last = 0;
  std::vector<std::string> errors;
  std::vector<bool> busyCalls;
  int finished = -1;
  InstallationRun* run = nullptr;
  bool cancelAtFirstBlock = false;
};

// SetUp writes a package of two programs, the settings file and one file in a data/ subfolder, and
// a script that copies everything under Package/.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_.moduleFolder = box_.Root() + "media/";
    script_.mutexName = "OrbitaneTestMutex";
    script_.applicationName = "Orbitane";
    // The install folder sits two levels below target/, so the run must create Velquor/ and the
    // install folder itself, and the record lists both.
    script_.installFolder = box_.Root() + "target/Velquor/Orbitane/";
    script_.registryPath = "Velquor\\";
    script_.registryKey = "Orbitane";
    script_.sourcePattern = "Package/*.*";
    script_.settingsFile = "Orbitane.ini";
    // With this flag on, an LI key is written into the settings file; the settings file test below
    // turns it off.
    script_.writeInstallId = true;
    script_.groupName = "Velquor/Orbitane";
    script_.appShortcutName = "Orbitane";
    script_.appShortcutTarget = "orbitane";
    script_.uninstallShortcutName = "Désinstaller Orbitane";
    script_.uninstallShortcutTarget = "uncoil";
    const std::string pkg = script_.moduleFolder + "Package/";
    Sandbox::WriteFile(pkg + "orbitane", "#!/bin/sh\n");
    Sandbox::WriteFile(pkg + "uncoil", "#!/bin/sh\n");
    Sandbox::WriteFile(pkg + "Orbitane.ini", kSettings);
    Sandbox::WriteFile(pkg + "data/orbitane1.htm", std::string(1000, 'h'));
    // Records the folder it is asked to open, whole or not at all: written under another
    // name and renamed, so the test never reads a file that exists but is still empty.
    box_.AddProgram("xdg-open", "printf '%s' \"$1\" > \"" + box_.Root() + "opened.tmp\" && mv \"" +
                                    box_.Root() + "opened.tmp\" \"" + box_.Root() + "opened\"\n");
  }

  std::string Folder() const { return script_.installFolder; }
  // The folder that receives the desktop entries, inside the sandbox's Programs folder.
  std::string Group() const { return box_.ProgramsFolder() + "Velquor/Orbitane/"; }

  Sandbox box_;
  SetupScript script_;
};

TEST_F(RunTest, InstallsAndRecordsEverything) {
  Progress progress;
  InstallationRun run;
  ASSERT_TRUE(run.Run(script_, &progress)) << (progress.errors.empty() ? "" : progress.errors[0]);
  // Reports are cumulative, so the last one equals the whole package size.
  EXPECT_EQ(progress.last, run.Files().totalBytes());
  // Exactly one busy period, entered once and left once.
  EXPECT_EQ(progress.busyCalls, (std::vector<bool>{true, false}));

  // Files.
  EXPECT_EQ(Sandbox::ReadFile(Folder() + "data/orbitane1.htm"), std::string(1000, 'h'));
  // Registry.
  Registry machine(kHkeyLocalMachine, box_.RegistryFolder());
  std::string value;
  ASSERT_TRUE(machine.GetValue("Software\\Velquor\\Orbitane", "InstallDir", &value));
  EXPECT_EQ(value, Folder());
  const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orbitane";
  ASSERT_TRUE(machine.GetValue(uninstall, "UninstallString", &value));
  // The uninstaller path is stored inside double quotes; see UninstallString below.
  EXPECT_EQ(value, "\"" + Folder() + "uncoil\"");
  ASSERT_TRUE(machine.GetValue(uninstall, "DisplayName", &value));
  EXPECT_EQ(value, "Orbitane");
  ASSERT_TRUE(machine.GetValue(uninstall, "InstallLocation", &value));
  EXPECT_EQ(value, Folder());
  // Shortcuts.
  const std::string entry = Sandbox::ReadFile(Group() + "Orbitane.desktop");
  // Exec quotes the program path, while Path holds the folder unquoted and keeps its trailing
  // slash.
  EXPECT_NE(entry.find("Exec=\"" + Folder() + "orbitane\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Path=" + Folder() + "\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Group() + "Désinstaller Orbitane.desktop"));
  // Settings file: the two keys at the end of [Info], just before the next header;
  // every other line as it was.
  const std::string settings = Sandbox::ReadFile(Folder() + "Orbitane.ini");
  std::smatch m;
  // The LI value must be 36 characters of uppercase hex digits or dashes. Mutex and LI come after
  // the blank line, right before [Other], and [Other] is left untouched.
  ASSERT_TRUE(std::regex_match(settings, m,
                               std::regex("; Orbitane settings\r\n\\[Info\\]\r\nData=data/\r\nUrlSplash=http://"
                                          "127.0.0.1/\r\n\r\nMutex=OrbitaneTestMutex\r\nLI=([0-9A-F-]{36})\r\n"
                                          "\\[Other\\]\r\nX=1\r\n")))
      << settings;
  // The group was shown.
  ASSERT_TRUE(test::WaitFor([&] { return std::filesystem::exists(box_.Root() + "opened"); }))
      << "the stand-in xdg-open never recorded the folder it was asked to open";
  // The script writes its first argument into "opened", so this shows the desktop-entry folder was
  // the one opened.
  EXPECT_EQ(Sandbox::ReadFile(box_.Root() + "opened"), Group());

  // The record on disk.
  CxRecordInstall record;
  ASSERT_TRUE(record.LoadFromFile(Folder() + "Uncoil.unr"));
  const COneRecordedInstall* r = record.Current();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->applicationName, "Orbitane");
  EXPECT_EQ(record.ApplicationName(), "Orbitane");
  std::vector<std::string> files;
  // The order is the copy order: the settings file, the two programs, the data file, then the two
  // desktop entries written after the copy.
  for (int i = 0; i < r->files.GetCount(); ++i) files.push_back(r->files[i]->path);
  EXPECT_EQ(files, (std::vector<std::string>{Folder() + "Orbitane.ini", Folder() + "orbitane", Folder() + "uncoil",
                                             Folder() + "data/orbitane1.htm", Group() + "Orbitane.desktop",
                                             Group() + "Désinstaller Orbitane.desktop"}));
  // Sizes are those at recording time (the settings file grew afterwards).
  EXPECT_EQ(r->files[0]->size, sizeof kSettings - 1);
  std::vector<std::string> values;
  // keyPath ends with a backslash, so joining it with the value name gives the full value path.
  for (int i = 0; i < r->values.GetCount(); ++i) values.push_back(r->values[i]->keyPath + r->values[i]->valueName);
  EXPECT_EQ(values, (std::vector<std::string>{"Software\\Velquor\\Orbitane\\InstallDir", uninstall + "\\UninstallString",
                                              uninstall + "\\DisplayName", uninstall + "\\InstallLocation"}));
  std::vector<std::string> created;
  for (int i = 0; i < r->createdKeys.GetCount(); ++i) created.push_back(r->createdKeys[i]->path);
  // Each missing key level is recorded, the parent before the child.
  EXPECT_EQ(created, (std::vector<std::string>{"Software\\Velquor", "Software\\Velquor\\Orbitane", uninstall}));
  // Two keys are listed for deletion: the application key and the vendor key (with a trailing
  // backslash) under the root value checked below.
  ASSERT_EQ(r->keysToDelete.GetCount(), 2);
  EXPECT_EQ(r->keysToDelete[0]->path, "Software\\Velquor\\Orbitane");
  EXPECT_EQ(r->keysToDelete[1]->path, "Software\\Velquor\\");
  EXPECT_EQ(r->keysToDelete[1]->root, 0x80000002u);
  // Install folders below target/ and the group folders below the Programs folder, parent
  // first; the folders that existed are not listed.
  std::vector<std::string> expectedFolders = {box_.Root() + "target/Velquor/", Folder(), Folder() + "data/"};
  // The Programs folder itself did not exist in the sandbox, so it is recorded as created too.
  expectedFolders.push_back(box_.ProgramsFolder());
  expectedFolders.push_back(box_.ProgramsFolder() + "Velquor/");
  expectedFolders.push_back(Group());
  EXPECT_EQ(r->createdFolders, expectedFolders);
  // The uninstaller also removes any *.unr file in the install folder.
  EXPECT_EQ(r->filePatterns, std::vector<std::string>{Folder() + "*.unr"});
  // The script's mutex name comes first, then the fixed name the installer adds.
  EXPECT_EQ(r->mutexNames, (std::vector<std::string>{"OrbitaneTestMutex", "SetupQuillon"}));
}

// Folders and keys that already exist before the run must not be recorded, so the uninstaller will
// not delete them.
TEST_F(RunTest, ExistingFolderAndKeysAreNotRecorded) {
  std::filesystem::create_directories(Folder());
  Registry machine(kHkeyLocalMachine, box_.RegistryFolder());
  ASSERT_TRUE(machine.CreateKey("Software\\Velquor"));
  std::filesystem::create_directories(Group());
  InstallationRun run;
  // A null progress is accepted.
  ASSERT_TRUE(run.Run(script_, nullptr));
  const COneRecordedInstall* r = run.Record().Current();
  // Only the package's subfolder, which this run made.
  EXPECT_EQ(r->createdFolders, std::vector<std::string>{Folder() + "data/"});
  // The vendor key already existed, so only the application key and the uninstall key were
  // created.
  ASSERT_EQ(r->createdKeys.GetCount(), 2);
  EXPECT_EQ(r->createdKeys[0]->path, "Software\\Velquor\\Orbitane");
}

TEST_F(RunTest, InstallIdOffLeavesTheSettingsFileByteForByte) {
  script_.writeInstallId = false;
  InstallationRun run;
  ASSERT_TRUE(run.Run(script_, nullptr));
  // With writeInstallId off the settings file is not rewritten at all, yet the record is still
  // written.
  EXPECT_EQ(Sandbox::ReadFile(Folder() + "Orbitane.ini"), kSettings);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "Uncoil.unr"));
}

TEST_F(RunTest, CancelDuringCopyWritesNoValueOrShortcutButARecordOfTheCopy) {
  Progress progress;
  InstallationRun run;
  progress.run = &run;
  progress.cancelAtFirstBlock = true;
  // Start returns at once; the copy runs until WaitFinished reports the end.
  run.Start(script_, &progress);
  ASSERT_TRUE(run.WaitFinished(std::chrono::seconds(20)));
  EXPECT_FALSE(run.Succeeded());
  EXPECT_TRUE(run.CancelRequested());
  // The first file was finished, the others were skipped.
  EXPECT_TRUE(std::filesystem::exists(Folder() + "Orbitane.ini"));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "orbitane"));
  Registry machine(kHkeyLocalMachine, box_.RegistryFolder());
  // Registry values and shortcuts come after the copy, and a cancel skips them, so none of the
  // keys exist.
  EXPECT_FALSE(machine.KeyExists("Software\\Velquor"));
  EXPECT_FALSE(std::filesystem::exists(Group()));
  EXPECT_FALSE(std::filesystem::exists(box_.Root() + "opened"));
  // The record written before the copy names every file the copy could write, so the
  // uninstaller removes what was copied.
  CxRecordInstall record;
  // The record is written before any copy starts, so even a cancelled run leaves it naming the
  // files it planned to copy.
  ASSERT_TRUE(record.LoadFromFile(Folder() + "Uncoil.unr"));
  std::vector<std::string> files;
  for (int i = 0; i < record.Current()->files.GetCount(); ++i) files.push_back(record.Current()->files[i]->path);
  EXPECT_NE(std::find(files.begin(), files.end(), Folder() + "Orbitane.ini"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), Folder() + "orbitane"), files.end());
  run.WaitFinished(std::chrono::seconds(1));
}

// Each case edits a fresh copy of the script and must make Run return false. The sandbox is shared
// across cases, so a file written by one case stays there for the next.
TEST_F(RunTest, FailuresStopTheRunAndLeaveOnlyWhatTheRecordNames) {
  struct Case {
    const char* what;
    void (*change)(SetupScript&, const Sandbox&);
  } cases[] = {
      {"empty install folder", [](SetupScript& s, const Sandbox&) { s.installFolder = ""; }},
      {"relative install folder", [](SetupScript& s, const Sandbox&) { s.installFolder = "relative/"; }},
      {"install folder under a file",
       [](SetupScript& s, const Sandbox& b) {
         // A plain file stands where a folder must be made, so creating the install folder fails.
         Sandbox::WriteFile(b.Root() + "target/file", "x");
         s.installFolder = b.Root() + "target/file/sub/";
       }},
      {"settings file not in the package", [](SetupScript& s, const Sandbox&) { s.settingsFile = "Missing.ini"; }},
      {"registry store damaged",
       [](SetupScript&, const Sandbox& b) { Sandbox::WriteFile(b.RegistryFolder() + "HKEY_LOCAL_MACHINE.reg", "?"); }},
  };
  for (const auto& c : cases) {
    SetupScript script = script_;
    c.change(script, box_);
    InstallationRun run;
    Progress progress;
    EXPECT_FALSE(run.Run(script, &progress)) << c.what;
    // Whatever the run left in the install folder is named by a record there.
    if (!script.installFolder.empty() && script.installFolder[0] == '/' &&
        std::filesystem::exists(script.installFolder + "orbitane")) {
      CxRecordInstall record;
      // If the copy got as far as a program, a record naming at least the four package files must
      // exist.
      ASSERT_TRUE(record.LoadFromFile(script.installFolder + "Uncoil.unr")) << c.what;
      EXPECT_GE(record.Current()->files.GetCount(), 4) << c.what;
    }
  }
}

// The uninstall string is quoted whatever the folder, even when it contains spaces.
TEST_F(RunTest, UninstallStringQuotesAnyFolder) {
  EXPECT_EQ(UninstallString("/opt/Velquor/Orbitane/"), "\"/opt/Velquor/Orbitane/uncoil\"");
  EXPECT_EQ(UninstallString("/home/a b/x y/"), "\"/home/a b/x y/uncoil\"");
}

// WriteRegistryValue creates each missing level of a key path one at a time, records every key it
// creates and records the value. The first level must already exist.
TEST_F(RunTest, RegistryWriterCreatesLevelByLevel) {
  Registry machine(kHkeyLocalMachine, box_.RegistryFolder());
  CxRecordInstall record;
  record.BeginInstallation();
  // The first level Nowhere does not exist, so the call fails and creates nothing.
  EXPECT_FALSE(WriteRegistryValue(machine, "Nowhere\\A", "v", "1", &record));  // first level must exist
  EXPECT_FALSE(machine.KeyExists("Nowhere"));
  ASSERT_TRUE(WriteRegistryValue(machine, "SOFTWARE\\A\\B", "v", "1", &record));
  // Only c is recorded as new: the lower-case a and b match the keys just created, so key lookup
  // ignores case. Each created path is recorded in the spelling the call used.
  ASSERT_TRUE(WriteRegistryValue(machine, "software\\a\\b\\c", "w", "2", &record));
  const COneRecordedInstall* r = record.Current();
  ASSERT_EQ(r->createdKeys.GetCount(), 3);
  EXPECT_EQ(r->createdKeys[0]->path, "SOFTWARE\\A");
  EXPECT_EQ(r->createdKeys[1]->path, "SOFTWARE\\A\\B");
  EXPECT_EQ(r->createdKeys[2]->path, "software\\a\\b\\c");
  EXPECT_EQ(r->values[1]->keyPath, "software\\a\\b\\c\\");
}

}  // namespace
}  // namespace orbitane
