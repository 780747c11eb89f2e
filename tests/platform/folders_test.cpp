// Folders found from the environment: program folder, temporary folder, XDG folders.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/xdg_folders.h"
#include "tests/support/wait_for.h"

namespace orbitane {
namespace {

// Sets variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Restored newest first, so a variable set twice in one test ends with the value saved at its
  // first Set, the one from before the test.
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }
  // Saves the current value before every change; a null value unsets the variable instead of
  // setting it empty.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }

 private:
  // Variable name and its earlier value; nullopt means it was unset, which is kept apart from an
  // empty value.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PathsTest, ExecutableFolderIsThisProgramsFolder) {
  std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // platform_tests is this test program, so its presence shows the folder is the running
  // executable's, ending in a slash.
  EXPECT_TRUE(std::filesystem::exists(folder + "platform_tests"));
}

TEST(PathsTest, TemporaryFolderFollowsTmpdir) {
  ScopedEnv env;
  env.Set("TMPDIR", "/var/tmp");
  // A missing trailing slash is added; one already there is not doubled.
  EXPECT_EQ(TemporaryFolder(), "/var/tmp/");
  env.Set("TMPDIR", "/x/y/");
  EXPECT_EQ(TemporaryFolder(), "/x/y/");
  env.Set("TMPDIR", "");
  // An empty TMPDIR is treated like an unset one.
  EXPECT_EQ(TemporaryFolder(), "/tmp/");
  env.Set("TMPDIR", nullptr);
  EXPECT_EQ(TemporaryFolder(), "/tmp/");
}

TEST(SpecialFoldersTest, XdgVariablesAndHomeDecide) {
  ScopedEnv env;
  env.Set("HOME", "/home/ada");
  env.Set("XDG_DATA_HOME", "/data/ada");
  env.Set("XDG_CONFIG_HOME", "/conf/ada/");
  // XDG_DATA_HOME and XDG_CONFIG_HOME are used as given, with a subfolder appended after a single
  // slash.
  EXPECT_EQ(SpecialFolder(SpecialFolderId::Programs), "/data/ada/applications/");
  EXPECT_EQ(SpecialFolder(SpecialFolderId::Startup), "/conf/ada/autostart/");
  env.Set("XDG_DATA_DIRS", nullptr);
  env.Set("XDG_CONFIG_DIRS", nullptr);
  // With XDG_CONFIG_DIRS unset, the system configuration falls back to /etc/xdg.
  EXPECT_EQ(SpecialFolder(SpecialFolderId::CommonStartup), "/etc/xdg/autostart/");
  env.Set("XDG_CONFIG_DIRS", "relative:/sys/conf:/etc/xdg");
  // The relative first entry is skipped, and the first absolute entry of the colon list wins.
  EXPECT_EQ(SpecialFolder(SpecialFolderId::CommonStartup), "/sys/conf/autostart/");
  // The common folders and ProgramFiles depend on the user: root gets system folders, anyone else
  // falls back to their own data folder and ~/.local/opt.
  if (RunningAsRoot()) {
    EXPECT_EQ(SpecialFolder(SpecialFolderId::CommonPrograms), "/usr/local/share/applications/");
    env.Set("XDG_DATA_DIRS", "/sys/share:/usr/share");
    EXPECT_EQ(SpecialFolder(SpecialFolderId::CommonPrograms), "/sys/share/applications/");
    EXPECT_EQ(SpecialFolder(SpecialFolderId::ProgramFiles), "/opt/");
  } else {
    EXPECT_EQ(SpecialFolder(SpecialFolderId::CommonPrograms), "/data/ada/applications/");
    EXPECT_EQ(SpecialFolder(SpecialFolderId::ProgramFiles), "/home/ada/.local/opt/");
  }
  // Relative XDG values are not valid and give way to the defaults.
  env.Set("XDG_DATA_HOME", "relative");
  env.Set("XDG_CONFIG_HOME", nullptr);
  // With a relative XDG_DATA_HOME and no XDG_CONFIG_HOME, both fall back to the defaults under
  // HOME.
  EXPECT_EQ(SpecialFolder(SpecialFolderId::Programs), "/home/ada/.local/share/applications/");
  EXPECT_EQ(SpecialFolder(SpecialFolderId::Startup), "/home/ada/.config/autostart/");
}

TEST(SpecialFoldersTest, DesktopComesFromTheUserDirsOrHome) {
  ScopedEnv env;
  // The fake home is named after this process, so concurrent runs do not share it.
  const std::string home = std::filesystem::temp_directory_path().string() + "/orbitane-home-" +
                           std::to_string(getpid()) + "/";
  std::filesystem::create_directories(home + "conf");
  // HOME is given without its trailing slash, yet the results below still start with the slashed
  // form.
  env.Set("HOME", home.substr(0, home.size() - 1).c_str());
  env.Set("XDG_CONFIG_HOME", (home + "conf").c_str());
  std::string desktop = SpecialFolder(SpecialFolderId::Desktop);
  EXPECT_EQ(desktop.back(), '/');
  EXPECT_EQ(desktop.rfind(home, 0), 0u) << desktop;
  // The configured desktop is checked only where xdg-user-dir is installed.
  if (!FindProgram("xdg-user-dir").empty()) {
    // A configured desktop folder is honoured.
    FILE* f = std::fopen((home + "conf/user-dirs.dirs").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // $HOME in the file must resolve to the fake home set above.
    std::fputs("XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", f);
    std::fclose(f);
    EXPECT_EQ(SpecialFolder(SpecialFolderId::Desktop), home + "Bureau/");
    EXPECT_EQ(SpecialFolder(SpecialFolderId::CommonDesktop), home + "Bureau/");
  }
  std::filesystem::remove_all(home);
}

TEST(ProcessTest, ProgramsAreFoundAndRunWithoutAShell) {
  EXPECT_FALSE(FindProgram("sh").empty());
  EXPECT_TRUE(FindProgram("no-such-program-here").empty());
  std::string out;
  // The argument reaches the program untouched: no shell expands it.
  ASSERT_TRUE(RunProgramForOutput({"echo", "$HOME; `id`"}, &out));
  EXPECT_EQ(out, "$HOME; `id`\n");
  // A nonzero exit status and a program that cannot be started both give false.
  EXPECT_FALSE(RunProgramForOutput({"false"}, &out));
  EXPECT_FALSE(RunProgramForOutput({"no-such-program-here"}, &out));
  EXPECT_FALSE(StartDetached({"no-such-program-here"}));
}

TEST(ProcessTest, DetachedProgramRunsInItsOwnSession) {
  const std::string mark = std::filesystem::temp_directory_path().string() + "/orbitane-detached-" +
                           std::to_string(getpid());
  // The child writes field 6 of its own /proc stat, its session id, to a temporary file and then
  // renames it. The mark only appears once complete, so the waiting test never reads half a
  // number; $0 is the mark path.
  ASSERT_TRUE(StartDetached({"sh", "-c", "cut -d' ' -f6 /proc/$$/stat > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", mark}));
  ASSERT_TRUE(test::WaitFor([&] { return std::filesystem::exists(mark); }))
      << "the detached program never wrote its session id to " << mark;
  FILE* f = std::fopen(mark.c_str(), "r");
  ASSERT_NE(f, nullptr);
  long sid = 0;
  EXPECT_EQ(std::fscanf(f, "%ld", &sid), 1);
  std::fclose(f);
  // A session id different from this test's shows the program started a new session.
  EXPECT_NE(sid, static_cast<long>(getsid(0)));
  std::filesystem::remove(mark);
}

// A program started by an installer must not keep the installer's mutex once the
// installer is gone: when StartDetached returns, the new program has replaced the copy of
// the caller's descriptors it started with.
TEST(ProcessTest, DetachedProgramKeepsNoCopyOfTheCallersMutex) {
  // The process id in the name keeps concurrent runs apart; twenty rounds give an
  // inherited-descriptor race more chances to show.
  const std::string name = "ProcessTest.Detached." + std::to_string(getpid());
  for (int i = 0; i < 20; ++i) {
    NamedMutex held;
    ASSERT_TRUE(held.Create(name));
    ASSERT_TRUE(StartDetached({"sleep", "2"}));
    held.Release();
    // sleep is still running, yet the mutex must be gone as soon as this process releases it.
    ASSERT_FALSE(NamedMutexExists(name)) << "round " << i;
  }
}

}  // namespace
}  // namespace orbitane
