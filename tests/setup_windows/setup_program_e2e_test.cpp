// The windowed setup of the installation media (<build>/dist), run as a real program
// under the display with its autopilot, installs into a sandboxed machine; the installed
// orbitane-cli computes; the uninstaller named by the menu entry removes everything again,
// itself and the install folder included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "Install/Setup/record/record_install.h"
#include "platform/process.h"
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
using test::Sandbox;

// Exit codes of setup and uncoil that mean "busy, try again" (see RunProgramWhenFree).
constexpr int kSetupBusy = 3;
constexpr int kUncoilBlocked = 2;

// True when `line` is one of the lines of `text` (the toolkit may write its own lines to the
// standard error too).
bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The value of `key` in a desktop entry.
std::string EntryValue(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// What the desktop's own tool answers (its first line), with the environment of the sandbox.
std::string XdgMime(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdg-mime", "query"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  RunProgramForOutput(argv, &out);
  return out.substr(0, out.find('\n'));
}

class SetupProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    ASSERT_TRUE(fs::exists(std::string(DIST_DIR) + "setup")) << "build the target distribution";
    root_ = box_.Root();
    temp_ = root_ + "tmp dir/";
    fs::create_directories(temp_);
    box_.Set("TMPDIR", temp_);
    box_.AddProgram("xdg-open", "exit 0\n");  // the menu folder is not opened in tests
    // Program Files is there before setup, as /opt is: what Uncoil cannot remove while it
    // runs is only the install folder itself, which its scripts remove afterwards.
    fs::create_directories(root_ + "Program Files");
    install_ = root_ + "Program Files/Velquor 'Orbitane'";
    // xdg-mime asks GLib for a file's type in such a session (its generic way asks file(1),
    // which reads no MIME database).
    box_.Set("XDG_CURRENT_DESKTOP", "GNOME");
  }

  testing::ProgramResult Setup(const std::string& plan, const std::string& setupPath) {
    return testing::RunProgramWhenFree({setupPath}, {{"ORBITANE_SETUP_AUTOPILOT", plan}}, root_ + "stderr.txt",
                                       kSetupBusy);
  }

  std::set<std::string> Machine() const {
    // The registry's own files are compared through their contents (DumpRegistry).
    std::set<std::string> tree = ListTree(root_, box_.RegistryFolder());
    tree.erase("stderr.txt");
    return tree;
  }

  bool ChainEnded() const {
    for (const auto& entry : fs::directory_iterator(temp_))
      if (entry.path().filename().string().rfind("~AT", 0) == 0) return false;
    return true;
  }

  Sandbox box_;
  std::string root_, temp_, install_;
};

TEST_F(SetupProgramTest, InstallsRunsAndUninstallsWithoutATrace) {
  ASSERT_FALSE(FindProgram("xdg-mime").empty()) << "install xdg-utils";
  ASSERT_FALSE(FindProgram("update-mime-database").empty()) << "install shared-mime-info";
  // A document under its own name, and the same bytes renamed (recognised by its contents).
  const std::string documents = root_ + "documents/";
  fs::create_directories(documents);
  std::string bytes(4, '\0');
  bytes[0] = '\x04';  // the current version, then small fields
  for (int field = 0; field < 14; ++field) bytes += std::string{static_cast<char>(field % 3), 0, 0, 0};
  bytes.resize(182, '\0');
  Sandbox::WriteFile(documents + "x.orbx", bytes);
  Sandbox::WriteFile(documents + "renamed.dat", bytes);
  const std::string type = "application/x-orbitane-document";
  const std::set<std::string> filesBefore = Machine();
  const std::set<std::string> registryBefore = DumpRegistry();
  EXPECT_NE(XdgMime({"filetype", documents + "x.orbx"}), type);
  EXPECT_EQ(XdgMime({"default", type}), "");

  // The folder is typed without its final '/'.
  testing::ProgramResult r = Setup("install:" + install_, std::string(DIST_DIR) + "setup");
  ASSERT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_TRUE(HasLine(r.errorText, "Orbitane : Installation réussie")) << r.errorText;
  const std::string folder = install_ + "/";
  for (const char* name : {"orbitane-cli", "uncoil", "Orbitane.ini", "Uncoil.unr", "data/"})
    EXPECT_TRUE(fs::exists(folder + name)) << name;
  EXPECT_NE(Sandbox::ReadFile(folder + "Orbitane.ini").find("LI="), std::string::npos);
  std::string value;
  ASSERT_TRUE(Registry(kHkeyLocalMachine).GetValue("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orbitane",
                                                   "UninstallString", &value));
  EXPECT_EQ(value, "\"" + folder + "uncoil\"");

  // The file type, its icon and the application's entry that opens it.
  EXPECT_EQ(XdgMime({"filetype", documents + "x.orbx"}), type);
  EXPECT_EQ(XdgMime({"filetype", documents + "renamed.dat"}), type);
  EXPECT_EQ(XdgMime({"default", type}), "Orbitane.desktop");
  const std::string appEntry = box_.ProgramsFolder() + "Velquor/Orbitane/Orbitane.desktop";
  EXPECT_EQ(EntryValue(appEntry, "MimeType"), type + ";");
  EXPECT_EQ(EntryValue(appEntry, "Icon"), "orbitane");
  EXPECT_EQ(EntryValue(appEntry, "Exec"), "\"" + folder + "orbitane\" %f");
  const std::string data = box_.ProgramsFolder() + "../";
  for (const char* icon : {"scalable/apps/orbitane.svg", "48x48/apps/orbitane.png", "256x256/apps/orbitane.png",
                           "scalable/mimetypes/application-x-orbitane-document.svg",
                           "48x48/mimetypes/application-x-orbitane-document.png",
                           "256x256/mimetypes/application-x-orbitane-document.png"})
    EXPECT_TRUE(fs::is_regular_file(data + "icons/hicolor/" + icon)) << icon;

  // The installed calculator finds its data and computes.
  {
    const std::string table = root_ + "positions.tsv";
    testing::ProgramResult cli = testing::RunProgram(
        {folder + "orbitane-cli", "--format", "tsv", "--output", table}, {}, root_ + "cli-stderr.txt");
    EXPECT_EQ(cli.exitCode, 0) << cli.errorText;
    const std::string rows = Sandbox::ReadFile(table);
    fs::remove(table);
    fs::remove(root_ + "cli-stderr.txt");
    ASSERT_GE(std::count(rows.begin(), rows.end(), '\n'), 2) << rows;
    // A computed row: a date, then coordinates with a decimal comma.
    EXPECT_NE(rows.substr(rows.find('\n') + 1).find(','), std::string::npos) << rows;
  }

  // The uninstaller is the target of its menu entry.
  CxRecordInstall record;
  ASSERT_TRUE(record.LoadFromFile(folder + "Uncoil.unr"));
  const std::string entry = box_.ProgramsFolder() + "Velquor/Orbitane/Désinstaller Orbitane.desktop";
  ASSERT_TRUE(fs::exists(entry));
  std::string target = EntryValue(entry, "Exec");
  ASSERT_GE(target.size(), 2u);
  if (target.front() == '"') target = target.substr(1, target.size() - 2);
  EXPECT_EQ(target, folder + "uncoil");

  r = testing::RunProgramWhenFree({target, "--yes"}, {}, root_ + "stderr.txt", kUncoilBlocked);
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_TRUE(testing::WaitFor([&] { return ChainEnded() && !fs::exists(install_); }));

  const COneRecordedInstall& install = *record.Current();
  for (int32_t i = 0; i < install.files.GetCount(); ++i)
    EXPECT_FALSE(fs::exists(install.files[i]->path)) << install.files[i]->path;
  for (const std::string& created : install.createdFolders) EXPECT_FALSE(fs::exists(created)) << created;
  EXPECT_FALSE(fs::exists(target));
  EXPECT_NE(XdgMime({"filetype", documents + "x.orbx"}), type);
  EXPECT_NE(XdgMime({"filetype", documents + "renamed.dat"}), type);
  EXPECT_EQ(XdgMime({"default", type}), "");
  EXPECT_EQ(Machine(), filesBefore);
  EXPECT_EQ(DumpRegistry(), registryBefore);
}

TEST_F(SetupProgramTest, AbandonLeavesTheMachineUntouched) {
  const std::set<std::string> filesBefore = Machine();
  const std::set<std::string> registryBefore = DumpRegistry();
  testing::ProgramResult r = Setup("abandon", std::string(DIST_DIR) + "setup");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r.errorText, "setup : Installation abandonnée")) << r.errorText;
  EXPECT_EQ(r.errorText.find("Installation échouée"), std::string::npos);
  EXPECT_EQ(Machine(), filesBefore);
  EXPECT_EQ(DumpRegistry(), registryBefore);
}

TEST_F(SetupProgramTest, ABrokenScriptIsReported) {
  // A copy of setup beside a script that lacks its last section.
  const std::string media = root_ + "media/";
  fs::create_directories(media);
  fs::copy_file(std::string(DIST_DIR) + "setup", media + "setup");
  std::string script = Sandbox::ReadFile(std::string(DIST_DIR) + "Setup.ini");
  script = script.substr(0, script.find("[ShortcutUncoil]"));
  Sandbox::WriteFile(media + "Setup.ini", script);
  testing::ProgramResult r = Setup("install:" + install_, media + "setup");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(HasLine(r.errorText, "Erreur : Fichier de paramétrage incorrect")) << r.errorText;
  EXPECT_FALSE(fs::exists(install_));
}

}  // namespace
}  // namespace orbitane
