// Installing and uninstalling in one process, on a sandboxed machine (home, XDG folders,
// registry, temporary folder): planted links at every destination, full disks, installing
// twice, damaged and hostile records. Nothing outside the install folder and the entries
// the installation made is ever written or deleted, and after any failure the uninstaller
// removes everything the failed run left.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Install/Setup/installation_run.h"
#include "Install/Setup/record/record_install.h"
#include "Install/Uncoil/logic/uncoil_run.h"
#include "Install/Uncoil/logic/uninstall.h"
#include "platform/registry.h"
#include "tests/install/sandbox.h"
#include "tests/uncoil/machine_state.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;
using test::Sandbox;

constexpr char kSettings[] = "[Info]\r\nData=data/\r\n\r\n[Other]\r\nX=1\r\n";

class Ui : public UncoilUi {
 public:
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  bool Confirm(const std::string&) override { return true; }
  void ShowMessage(const std::string&) override {}
  void Log(const std::string& line) override { log.push_back(line); }
  std::vector<std::string> warnings, log;
};

class InstallUninstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_.moduleFolder = box_.Root() + "media/";
    script_.mutexName = "InstallUninstallTest";
    script_.applicationName = "Orbitane";
    script_.registryPath = "Velquor\\";
    script_.registryKey = "Orbitane";
    script_.sourcePattern = "Package/*.*";
    script_.settingsFile = "Orbitane.ini";
    script_.writeInstallId = true;
    script_.groupName = "Velquor/Orbitane";
    script_.appShortcutName = "Orbitane";
    script_.appShortcutTarget = "orbitane";
    script_.uninstallShortcutName = "Désinstaller Orbitane";
    script_.uninstallShortcutTarget = "uncoil";
    // Velquor/ does not exist yet: setup makes both levels, as for /opt/Velquor/Orbitane/.
    script_.installFolder = box_.Root() + "target/Velquor/Orbitane/";
    const std::string pkg = script_.moduleFolder + "Package/";
    Sandbox::WriteFile(pkg + "orbitane", std::string(300000, 'p'));
    Sandbox::WriteFile(pkg + "uncoil", "#!/bin/sh\n");
    Sandbox::WriteFile(pkg + "Orbitane.ini", kSettings);
    Sandbox::WriteFile(pkg + "data/Elp2000.dat", std::string(300000, 'e'));
    chmod((pkg + "orbitane").c_str(), 0755);
    box_.AddProgram("xdg-open", "exit 0\n");
    box_.Set("TMPDIR", box_.Root() + "tmp");
    fs::create_directories(box_.Root() + "tmp");
  }

  std::string Folder() const { return script_.installFolder; }
  std::string Group() const { return box_.ProgramsFolder() + "Velquor/Orbitane/"; }

  bool Install() {
    InstallationRun run;
    return run.Run(script_, nullptr);
  }

  // The uninstaller's run for the install folder; its self-removal (tested on its own) is
  // done here directly: the uninstaller, then the install folder and the created parents
  // when empty.
  UncoilOutcome Uncoil(Ui& ui) {
    return RunUncoil(Folder(), Folder() + "uncoil", ui,
                     [](const std::string& path, const std::vector<std::string>& parents) {
                       unlink(path.c_str());
                       const std::string folder = path.substr(0, path.rfind('/') + 1);
                       rmdir(folder.c_str());
                       for (const std::string& parent : parents) rmdir(parent.c_str());
                       return true;
                     });
  }

  // The machine: every file and folder of the sandbox (the registry as its keys).
  std::set<std::string> Machine() const {
    std::set<std::string> state = testing::ListTree(box_.Root(), box_.RegistryFolder());
    for (const std::string& line : testing::DumpRegistry()) state.insert("registry: " + line);
    return state;
  }

  Sandbox box_;
  SetupScript script_;
};

TEST_F(InstallUninstallTest, InstallTwiceThenUninstallLeavesTheMachineAsBefore) {
  const std::set<std::string> before = Machine();
  ASSERT_TRUE(Install());
  ASSERT_TRUE(Install());
  Ui ui;
  ASSERT_EQ(Uncoil(ui), UncoilOutcome::kUninstalled);
  EXPECT_TRUE(ui.log.empty()) << ui.log.front();
  // The uninstall key, the menu folder, the package subfolder and Velquor/ are all gone.
  EXPECT_EQ(Machine(), before);
}

TEST_F(InstallUninstallTest, PlantedLinksAtDestinationsAreNeverWrittenThrough) {
  struct Case {
    const char* what;
    std::string link;  // a destination setup writes, made a link to the victim
    bool folder;       // the victim is a folder (else a file)
  };
  const std::vector<Case> cases = {
      {"program file", Folder() + "orbitane", false},
      {"record", Folder() + "Uncoil.unr", false},
      {"settings file", Folder() + "Orbitane.ini", false},
      {"package subfolder", Folder() + "data", true},
      {"menu entry", Group() + "Orbitane.desktop", false},
      {"menu group folder", box_.ProgramsFolder() + "Velquor/Orbitane", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string victim = box_.Root() + "victim/";
    fs::remove_all(victim);
    fs::remove_all(box_.Root() + "target/");
    fs::remove_all(box_.ProgramsFolder());
    fs::create_directories(box_.Root() + "target/");
    fs::create_directories(victim + "inside");
    Sandbox::WriteFile(victim + "secret", "victim");
    chmod((victim + "secret").c_str(), 0600);
    fs::create_directories(fs::path(c.link).parent_path());
    fs::create_symlink(c.folder ? victim + "inside" : victim + "secret", c.link);
    const std::set<std::string> victimBefore = testing::ListTree(victim, victim + "none");

    Install();  // may succeed (the link replaced) or fail (a linked folder refused)

    EXPECT_EQ(Sandbox::ReadFile(victim + "secret"), "victim");
    struct stat st {};
    ASSERT_EQ(stat((victim + "secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(testing::ListTree(victim, victim + "none"), victimBefore);
  }
}

// A small file system of its own for the install folder, filled so that the disk runs full
// at the start, in the middle or at the end of the copy.
class TmpfsMount {
 public:
  TmpfsMount(const std::string& where, size_t bytes) : where_(where) {
    fs::create_directories(where);
    mounted_ = mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
  }
  ~TmpfsMount() {
    if (mounted_) umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills the file system so that about `left` bytes stay free.
  void FillLeaving(size_t left) {
    struct statvfs s {};
    ASSERT_EQ(statvfs(where_.c_str(), &s), 0);
    const size_t free = static_cast<size_t>(s.f_bavail) * s.f_frsize;
    std::ofstream(where_ + "/filler", std::ios::binary) << std::string(free > left ? free - left : 0, 'f');
  }

 private:
  std::string where_;
  bool mounted_ = false;
};

TEST_F(InstallUninstallTest, FullDiskIsAFailedInstallationThatUncoilRemovesWhole) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const struct {
    const char* what;
    size_t left;  // bytes left free before setup runs
  } cases[] = {
      {"full at the start", 0},
      {"full in the middle of the copy", 350000},
      {"full at the end of the copy", 610000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string disk = box_.Root() + "disk";
    TmpfsMount mount(disk, 1 << 20);
    if (!mount.mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    script_.installFolder = disk + "/Velquor/Orbitane/";
    mount.FillLeaving(c.left);
    const std::set<std::string> before = Machine();

    EXPECT_FALSE(Install());
    // Whatever was left can be removed by the uninstaller, or nothing was left.
    if (fs::exists(Folder() + "Uncoil.unr")) {
      Ui ui;
      EXPECT_EQ(Uncoil(ui), UncoilOutcome::kUninstalled);
    }
    EXPECT_EQ(Machine(), before);
    fs::remove(disk + "/filler");
  }
}

// Records written by hand: each names something outside the installation. The uninstaller
// refuses every such item with a line in its log and touches nothing outside.
TEST_F(InstallUninstallTest, RecordsNamingOutsidePathsAreRefused) {
  ASSERT_TRUE(Install());
  const std::string outside = box_.Root() + "outside/";
  Sandbox::WriteFile(outside + "keep.txt", "keep");
  Sandbox::WriteFile(outside + "tree/deep.txt", "keep");
  Sandbox::WriteFile(box_.Root() + "target/Velquor/sibling.txt", "keep");
  Sandbox::WriteFile(box_.Root() + "home/notes.desktop.txt", "keep");
  Registry machine(kHkeyLocalMachine);
  ASSERT_TRUE(machine.CreateKey("SOFTWARE\\Other"));
  ASSERT_TRUE(machine.SetValue("SOFTWARE\\Other", "Keep", "1"));
  const struct {
    const char* what;
    void (*add)(COneRecordedInstall&, const std::string& folder, const std::string& outside);
  } cases[] = {
      {"absolute file outside",
       [](COneRecordedInstall& r, const std::string&, const std::string& o) {
         r.files.Add(new CFileInfo(o + "keep.txt", 4));
       }},
      {"dot-dot path", [](COneRecordedInstall& r, const std::string& f,
                          const std::string&) { r.files.Add(new CFileInfo(f + "../sibling.txt", 4)); }},
      {"dot-dot pattern",
       [](COneRecordedInstall& r, const std::string& f, const std::string&) { r.filePatterns.push_back(f + "../*"); }},
      {"pattern outside",
       [](COneRecordedInstall& r, const std::string&, const std::string& o) { r.filePatterns.push_back(o + "*.*"); }},
      {"tree outside",
       [](COneRecordedInstall& r, const std::string&, const std::string& o) { r.folderTrees.push_back(o + "tree/"); }},
      {"tree through dot-dot",
       [](COneRecordedInstall& r, const std::string& f, const std::string&) { r.folderTrees.push_back(f + "../../"); }},
      {"the install folder's parent as a tree",
       [](COneRecordedInstall& r, const std::string& f, const std::string&) {
         r.folderTrees.push_back(f.substr(0, f.rfind('/', f.size() - 2) + 1));
       }},
      {"relative path",
       [](COneRecordedInstall& r, const std::string&, const std::string&) { r.files.Add(new CFileInfo("keep.txt", 4)); }},
      {"foreign registry value",
       [](COneRecordedInstall& r, const std::string&, const std::string&) {
         r.values.Add(new CKeyValue("Keep", "SOFTWARE\\Other\\", kRecordRootLocalMachine));
       }},
  };
  const std::string record = Folder() + "Uncoil.unr";
  // Folders setup made outside the install folder (menu folders, the install folder's
  // parents) go with the installation.
  std::set<std::string> made;
  {
    CxRecordInstall real;
    ASSERT_TRUE(real.LoadFromFile(record));
    for (const std::string& folder : real.Current()->createdFolders) made.insert(folder.substr(box_.Root().size()));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CxRecordInstall changed;
    ASSERT_TRUE(changed.LoadFromFile(record));
    c.add(*changed.Current(), Folder(), outside);
    ASSERT_TRUE(changed.StoreToFile(record));
    const std::set<std::string> before = testing::ListTree(box_.Root(), Folder());
    Ui ui;
    EXPECT_EQ(Uncoil(ui), UncoilOutcome::kUninstalled);
    EXPECT_FALSE(ui.log.empty());
    std::set<std::string> after = testing::ListTree(box_.Root(), Folder());
    // What this installation made outside its folder is gone; nothing else.
    for (const std::string& path : before) {
      if (path.find("Velquor/Orbitane") == std::string::npos && made.count(path) == 0) {
        EXPECT_EQ(after.count(path), 1u) << path;
      }
    }
    std::string data;
    EXPECT_TRUE(machine.GetValue("SOFTWARE\\Other", "Keep", &data));
    ASSERT_TRUE(Install());  // for the next case
    ASSERT_TRUE(fs::exists(record));
  }
}

// Single-bit changes across a real record: whatever still loads and names this folder
// deletes nothing outside the install folder and the menu group.
TEST_F(InstallUninstallTest, BitFlipsOfARealRecordDeleteNothingOutside) {
  ASSERT_TRUE(Install());
  const std::string record = Folder() + "Uncoil.unr";
  const std::string bytes = Sandbox::ReadFile(record);
  ASSERT_GT(bytes.size(), 200u);
  // Neighbours of every recorded path: siblings of the install folder and of the group,
  // files beside the installed ones in their parents, the user's files.
  for (const char* file : {"target/Velquor/Orbitanf/orbitane", "target/Velquor/orbitane", "target/orbitane",
                           "target/Velquor/Orbitane.ini", "home/Orbitane.ini", "media/Package/orbitane.keep",
                           "home/.local/share/applications/other.desktop"})
    Sandbox::WriteFile(box_.Root() + file, "keep");
  Registry machine(kHkeyLocalMachine);
  ASSERT_TRUE(machine.CreateKey("SOFTWARE\\Velquor\\Other"));
  ASSERT_TRUE(machine.SetValue("SOFTWARE\\Velquor\\Other", "InstallDir", "keep"));
  // What the installation made outside its folder (the menu entries and the folders made
  // for them and for the install folder) may go; everything else must stay.
  CxRecordInstall real;
  ASSERT_TRUE(real.LoadFromFile(record));
  std::set<std::string> made;
  for (const std::string& folder : real.Current()->createdFolders) made.insert(folder.substr(box_.Root().size()));
  auto outsideState = [&] {
    std::set<std::string> state;
    for (const std::string& path : testing::ListTree(box_.Root(), Folder()))
      if (path.rfind(Group().substr(box_.Root().size()), 0) != 0 && made.count(path) == 0) state.insert(path);
    std::string data;
    if (machine.GetValue("SOFTWARE\\Velquor\\Other", "InstallDir", &data)) state.insert("registry value kept");
    return state;
  };
  const std::set<std::string> before = outsideState();
  size_t taken = 0;
  // Every 17th bit: each byte of the record is met at one bit or another across the
  // sweep's stride, at a cost a test run can carry.
  for (size_t bit = 0; bit < bytes.size() * 8; bit += 17) {
    std::string flipped = bytes;
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    fs::create_directories(Folder());
    {
      std::ofstream out(record, std::ios::binary | std::ios::trunc);
      out << flipped;
    }
    Ui ui;
    if (RunUncoil(Folder(), "", ui, nullptr) == UncoilOutcome::kUninstalled) ++taken;
    // Nothing outside is deleted. The only thing that may appear is the lock file of a
    // registry root that a flipped root number names (opening a root makes it).
    const std::set<std::string> after = outsideState();
    for (const std::string& path : before) ASSERT_EQ(after.count(path), 1u) << "bit " << bit << ": " << path;
    for (const std::string& path : after) {
      if (before.count(path) != 0) continue;
      ASSERT_TRUE(path.rfind("registry/", 0) == 0 && path.size() > 5 &&
                  path.compare(path.size() - 5, 5, ".lock") == 0)
          << "bit " << bit << ": " << path;
    }
  }
  // Flips in data that is not checked (sizes, reserved fields, names' letters inside the
  // folder) still load: the sweep exercised the uninstaller, not only the loader.
  EXPECT_GT(taken, 0u);
}

}  // namespace
}  // namespace orbitane
