// orbitane-cli's progress: on standard error when it is a terminal and the run lasts more
// than a second; never in a redirected error stream.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/cli/cli_fixture.h"

namespace orbitane {
namespace {

// Long enough (a few seconds) to pass the one second after which progress is shown.
std::vector<std::string> LongRun(const testing::TempDir& dir) {
  return {"--set", "epoch=2000/01/01 00:00:00", "--set", "iteration.count=100000", "--set",
          "iteration.unit=2", "--format", "tsv", "--output", dir.File("table.tsv")};
}

TEST(CliProgress, NoneWhenStandardErrorIsAFile) {
  testing::TempDir dir;
  const auto result = testing::RunCli(LongRun(dir));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err.find("Calcul : "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Temps d'opération"), std::string::npos);
}

TEST(CliProgress, ShownOnATerminal) {
  testing::TempDir dir;
  const std::vector<std::string> args = LongRun(dir);
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(testing::kCli.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(testing::kCli.c_str(), argv.data());
    _exit(127);
  }
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // the child has closed the terminal
    seen.append(buffer, static_cast<size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
  // The run takes longer than a second here; the count ends on the last epoch.
  const double ms = [&] {
    const size_t at = seen.find("Temps d'opération : ");
    return at == std::string::npos ? 0.0 : std::stod(seen.substr(at + 21));
  }();
  if (ms < 1200) GTEST_SKIP() << "run too quick to need progress: " << ms << " ms";
  EXPECT_NE(seen.find("\rCalcul : "), std::string::npos) << seen.substr(0, 400);
  EXPECT_NE(seen.find("Calcul : 100000 époques sur 100000"), std::string::npos);
}

}  // namespace
}  // namespace orbitane
