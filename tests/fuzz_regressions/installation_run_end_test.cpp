// The installer's worker tells its progress that the run ended before it lets WaitFinished
// return: the waiter (setup-batch's main) may destroy the progress right after. Under the
// sanitizer build a late call lands on a dead object and stops the test.
#include <gtest/gtest.h>

#include <chrono>

#include "Install/Setup/install_progress.h"
#include "Install/Setup/installation_run.h"
#include "Install/Setup/setup_script.h"

namespace orbitane {
namespace {

struct CountingProgress : InstallProgress {
  void OnBytesCopied(uint32_t, bool) override {}
  void OnCopyError(uint32_t, const std::string&) override {}
  void OnFinished(bool success) override {
    ++finishedCalls;
    lastSuccess = success;
  }
  int finishedCalls = 0;
  bool lastSuccess = true;
};

TEST(InstallationRunEnd, TheProgressHearsTheEndBeforeWaitFinishedReturns) {
  // An empty install folder is refused before anything is written.
  SetupScript script;
  script.moduleFolder = "/nonexistent-orbitane-package/";
  script.sourcePattern = "*.none";
  script.installFolder = "";
  InstallationRun run;
  for (int i = 0; i < 20; ++i) {
    CountingProgress progress;  // gone at the end of each turn, as in setup-batch
    run.Start(script, &progress);
    ASSERT_TRUE(run.WaitFinished(std::chrono::seconds(30)));
    EXPECT_EQ(progress.finishedCalls, 1);
    EXPECT_FALSE(progress.lastSuccess);
  }
}

}  // namespace
}  // namespace orbitane
