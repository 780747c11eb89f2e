// Loading from a data folder with missing or damaged files, and the single load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/vsop_theory.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder from mkdtemp, removed with everything in it afterwards;
// planets are copied in from the built data.
class VsopLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orbitane-vsop-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the created path; a failure here
    // stops the test before it uses the folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern + "/";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Overwriting lets a test copy the same planet twice without an exception.
  void CopyPlanet(int planet) {
    fs::copy_file(built_ + VsopFileName(planet), folder_ + VsopFileName(planet),
                  fs::copy_options::overwrite_existing);
  }

  const std::string built_ = std::string(ORBITANE_BIN_DIR) + "data/";
  std::string folder_;
};

// EnsureVsop succeeds with only Earth present; every other planet reports unavailable and all
// evaluations of it fail.
TEST_F(VsopLoad, OnlyThePlanetsWhoseFilesArePresentAreAvailable) {
  CopyPlanet(kVsopEarth);
  VsopTheory theory;
  EXPECT_TRUE(theory.EnsureVsop(folder_));
  for (int planet = 0; planet < kVsopPlanetCount; ++planet) {
    SCOPED_TRACE(planet);
    EXPECT_EQ(theory.IsAvailable(planet), planet == kVsopEarth);
    EXPECT_EQ(theory.EvaluateVsop(planet, 0.1), planet == kVsopEarth);
    EXPECT_EQ(theory.EvaluateVsopDistance(planet, 0.1), planet == kVsopEarth);
  }
  // About 1 au, in metres.
  EXPECT_NEAR(theory.Spherical(kVsopEarth).distance / VsopTheory::kMetresPerAu, 1.0, 0.02);
}

TEST_F(VsopLoad, AShortFileDisablesItsPlanetOnly) {
  CopyPlanet(kVsopEarth);
  CopyPlanet(kVsopMars);
  // One byte short of the exact size is enough to reject Mars while Earth still loads.
  fs::resize_file(folder_ + VsopFileName(kVsopMars), VsopFileBytes(kVsopMars) - 1);
  VsopTheory theory;
  theory.EnsureVsop(folder_);
  EXPECT_TRUE(theory.IsAvailable(kVsopEarth));
  EXPECT_FALSE(theory.IsAvailable(kVsopMars));
  EXPECT_FALSE(theory.EvaluateVsop(kVsopMars, 0.0));
}

// With nothing loaded, a failed evaluation leaves the slots at zero. Indices just outside 0 to
// kVsopPlanetCount - 1 are refused by all three calls.
TEST_F(VsopLoad, AFailedEvaluationLeavesTheSlotsUntouched) {
  VsopTheory theory;
  theory.EnsureVsop(folder_);  // empty folder
  EXPECT_FALSE(theory.EvaluateVsop(kVsopJupiter, 0.0));
  EXPECT_EQ(theory.Spherical(kVsopJupiter).distance, 0.0);
  EXPECT_EQ(theory.Rectangular(kVsopJupiter).x, 0.0);
  for (int bad : {-1, kVsopPlanetCount}) {
    EXPECT_FALSE(theory.EvaluateVsop(bad, 0.0));
    EXPECT_FALSE(theory.EvaluateVsopDistance(bad, 0.0));
    EXPECT_FALSE(theory.IsAvailable(bad));
  }
}

// EnsureVsop reads the folder only on its first call, even if that call found nothing; LoadVsop
// reads it again.
TEST_F(VsopLoad, TheLoadIsNotRetriedOnceAttempted) {
  VsopTheory theory;
  EXPECT_FALSE(theory.IsLoadAttempted());
  theory.EnsureVsop(folder_);
  EXPECT_TRUE(theory.IsLoadAttempted());
  EXPECT_FALSE(theory.IsAvailable(kVsopEarth));
  CopyPlanet(kVsopEarth);  // appears after the first need
  theory.EnsureVsop(folder_);
  EXPECT_FALSE(theory.IsAvailable(kVsopEarth));
  // An explicit load does read the folder again.
  theory.LoadVsop(folder_);
  EXPECT_TRUE(theory.IsAvailable(kVsopEarth));
}

}  // namespace
}  // namespace orbitane
