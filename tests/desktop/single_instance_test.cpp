// One Orbitane per user: the real program started twice under the display, the second time
// on a document. The second start hands the document over and ends with 0; the first one
// opens it (its main window's title names it) and goes on running alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "calculation/doc_file.h"
#include "platform/process.h"
#include "tests/platform/temp_folder.h"

extern char** environ;

namespace orbitane {
namespace {

using Clock = std::chrono::steady_clock;

// Starts the program with the extra variables in `folder`; its output goes to `log`.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& log,
            const std::string& folder) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> args, vars;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& v : env) vars.push_back(const_cast<char*>(v.c_str()));
  vars.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the process to end, at most `limit`; its exit status, or -1 while it runs.
int WaitEnd(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

template <typename Done>
bool WaitUntil(Done done, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Titles of the display's windows.
std::string WindowTitles() {
  std::string out;
  RunProgramForOutput({"xwininfo", "-root", "-tree"}, &out);
  return out;
}

bool IsSocket(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

TEST(SingleInstance, ASecondStartHandsItsDocumentToTheRunningProgram) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_FALSE(FindProgram("xwininfo").empty()) << "install x11-utils";
  test::TempFolder box;
  const std::string runtime = box.path() + "runtime";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime, "XDG_CONFIG_HOME=" + box.path() + "config",
                                        "TMPDIR=" + box.path()};
  // A document of its own: Mars rather than the new document's body.
  COrbitaneDocParam mars;
  mars.bodyId = 4;
  const std::string document = box.path() + "Mars à l'essai.orbx";
  ASSERT_EQ(SaveDocumentFile(document, mars), DocFileStatus::Ok);

  const std::string program = std::string(ORBITANE_BIN_DIR) + "orbitane";
  const std::string log = box.path() + "log.txt";
  // The program's own folder holds its settings and data.
  const pid_t first = Start({program}, env, log, ORBITANE_BIN_DIR);
  ASSERT_GT(first, 0);
  const std::string socket = runtime + "/orbitane.socket";
  ASSERT_TRUE(WaitUntil([&] { return IsSocket(socket); }, std::chrono::seconds(60)))
      << "waited for the first program's socket";
  EXPECT_TRUE(WaitUntil([] { return WindowTitles().find("\"Sans nom - Orbitane\"") != std::string::npos; },
                        std::chrono::seconds(30)))
      << WindowTitles();

  // The second start, from the document's folder by its bare name (a file manager gives the
  // full path; a name typed in a terminal is relative to where it was typed).
  const pid_t second = Start({program, "Mars à l'essai.orbx"}, env, log, box.path());
  ASSERT_GT(second, 0);
  const int secondExit = WaitEnd(second, std::chrono::seconds(60));
  EXPECT_EQ(secondExit, 0) << "the second start ends once the first took its document"
                          ;

  // The running program opened it (the name was made absolute before it was handed over).
  EXPECT_TRUE(WaitUntil([] { return WindowTitles().find("\"Mars à l'essai.orbx - Orbitane\"") != std::string::npos; },
                        std::chrono::seconds(30)))
      << WindowTitles();
  EXPECT_EQ(WaitEnd(first, std::chrono::seconds(0)), -1) << "the first program runs on";

  kill(first, SIGTERM);
  EXPECT_NE(WaitEnd(first, std::chrono::seconds(30)), -1);
  EXPECT_FALSE(IsSocket(socket)) << "the socket goes with the program";
}

}  // namespace
}  // namespace orbitane
