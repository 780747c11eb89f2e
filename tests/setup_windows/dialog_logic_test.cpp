// What setup's windows compute, without a display: the background's colours, the
// progress bar's positions and the folder taken from the choices dialog.
#include "Install/Setup/windows/dialog_logic.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbitane {
namespace {

TEST(GradientTest, BlueRunsFrom255AtTheTopTo86AtTheBottom) {
  EXPECT_EQ(GradientColour(0), (Rgb{68, 34, 255}));
  EXPECT_EQ(GradientColour(1), (Rgb{68, 34, 255}));    // 1 / 384 = 0
  EXPECT_EQ(GradientColour(20), (Rgb{68, 34, 254}));   // 400 / 384 = 1
  EXPECT_EQ(GradientColour(128), (Rgb{68, 34, 213}));  // 16384 / 384 = 42
  EXPECT_EQ(GradientColour(255), (Rgb{68, 34, 86}));   // 65025 / 384 = 169
  for (int i = 1; i < kGradientBrushes; ++i) EXPECT_LE(GradientColour(i).blue, GradientColour(i - 1).blue) << i;
}

TEST(GradientTest, RowsShareTheBrushesEvenly) {
  struct Case {
    int y, height, brush;
  };
  for (const Case& c : std::vector<Case>{{0, 768, 0}, {767, 768, 254}, {384, 768, 127}, {3, 768, 0}, {4, 768, 1},
                                         {0, 100, 0}, {99, 100, 252}, {0, 1, 0}, {5, 0, 0}})
    EXPECT_EQ(GradientBrushIndex(c.y, c.height), c.brush) << c.y << " of " << c.height;
  // A screen taller than the brushes uses every one of them, in order.
  int last = -1;
  for (int y = 0; y < 2160; ++y) {
    int brush = GradientBrushIndex(y, 2160);
    EXPECT_TRUE(brush == last || brush == last + 1) << y;
    last = brush;
  }
  EXPECT_EQ(last, 254);
}

TEST(ProgressTest, TheBarMovesOnlyWhenThePositionChanges) {
  ProgressBarTracker tracker;
  EXPECT_EQ(tracker.Update(1, 1024), std::nullopt);  // still 0
  EXPECT_EQ(tracker.Update(2, 1024), 1);
  EXPECT_EQ(tracker.Update(3, 1024), std::nullopt);
  EXPECT_EQ(tracker.Update(1024, 1024), 512);
  EXPECT_EQ(tracker.Update(1024, 1024), std::nullopt);
  EXPECT_EQ(tracker.Position(), 512);

  // 1 000 bytes: one step per byte, so the last 488 bytes would carry the bar past its end.
  ProgressBarTracker odd;
  EXPECT_EQ(odd.Update(511, 1000), 511);
  EXPECT_EQ(odd.Update(512, 1000), 512);
  EXPECT_EQ(odd.Update(1000, 1000), std::nullopt);
  EXPECT_EQ(odd.Position(), 512);
  // Under 512 bytes the bar never moves.
  ProgressBarTracker small;
  EXPECT_EQ(small.Update(300, 511), std::nullopt);
  EXPECT_EQ(small.Update(511, 511), std::nullopt);
}

TEST(FolderChoiceTest, TheFieldBecomesAFolderPath) {
  // Without its final '/', a folder is still that folder, not a prefix of a sibling's name.
  EXPECT_EQ(ChosenInstallFolder("/opt/Velquor/Orbitane"), "/opt/Velquor/Orbitane/");
  EXPECT_EQ(ChosenInstallFolder("/opt/Velquor/Orbitane/"), "/opt/Velquor/Orbitane/");
  EXPECT_EQ(ChosenInstallFolder(""), "");

  EXPECT_TRUE(IsAcceptableInstallFolder("/opt/Orbitane"));
  EXPECT_TRUE(IsAcceptableInstallFolder("/"));
  EXPECT_FALSE(IsAcceptableInstallFolder(""));
  EXPECT_FALSE(IsAcceptableInstallFolder("Orbitane"));
  EXPECT_FALSE(IsAcceptableInstallFolder(" /opt"));
  EXPECT_FALSE(IsAcceptableInstallFolder("~/Orbitane"));
}

TEST(FolderChoiceTest, TheBrowserOpensOnTheFieldsFolder) {
  EXPECT_EQ(BrowseStartFolder("/opt/Velquor/"), "/opt/Velquor");
  EXPECT_EQ(BrowseStartFolder("/opt/Velquor"), "/opt/Velquor");
  EXPECT_EQ(BrowseStartFolder("/"), "/");
  EXPECT_EQ(BrowseStartFolder(""), "");
  EXPECT_EQ(BrowsedFolderText("/home/anne/Programmes"), "/home/anne/Programmes/");
  EXPECT_EQ(BrowsedFolderText("/"), "/");
}

}  // namespace
}  // namespace orbitane
