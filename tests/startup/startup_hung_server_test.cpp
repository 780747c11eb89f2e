// The update server accepts the query and never answers: the check gives up at its
// deadline and the program starts as usual, with status 0.
#include <gtest/gtest.h>

#include "shell/desktop/orbitane_app.h"
#include "tests/startup/startup_gui.h"
#include "update/update_check.h"

namespace orbitane {
namespace {

TEST(StartupWithHungServer, MainAndStartupWindowsShowWithStatusZero) {
  EXPECT_EQ(TheApp().updateStatus, kUpdateUndetermined);
  const SeenStartupWindow& seen = Seen();
  ASSERT_TRUE(seen.seen) << "the start-up window was not shown";
  EXPECT_TRUE(seen.mainWindowShown);
  EXPECT_TRUE(seen.documentOpen);
  EXPECT_EQ(seen.status, kUpdateUndetermined);
  EXPECT_TRUE(seen.linkShown);  // undetermined: the download page is offered
}

}  // namespace
}  // namespace orbitane
