// The published check values of VSOP87B (and, for the rectangular form, of VSOP87A, an
// independent series of the same theory) reproduced from the converted data files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vsop_theory.h"

namespace orbitane {
namespace {

struct CheckValue {
  std::string version;  // "VSOP87A" or "VSOP87B"
  int planet;
  double julianDate;
  double values[3];  // l, b, r (rad, rad, au) or x, y, z (au)
};

// Reads the blocks of one version: a title line "VSOP87B  MERCURY  JD2451545.0 ..." then a
// line "l  4.4293481043 rad  b  -.0527573411 rad  r  .4664714751 au".
std::vector<CheckValue> ReadCheckFile(const std::string& version) {
  static const std::map<std::string, int> kPlanets = {
      {"MERCURY", kVsopMercury}, {"VENUS", kVsopVenus},     {"EARTH", kVsopEarth},
      {"MARS", kVsopMars},       {"JUPITER", kVsopJupiter}, {"SATURN", kVsopSaturn},
      {"URANUS", kVsopUranus},   {"NEPTUNE", kVsopNeptune}};
  std::ifstream in(std::string(ORBITANE_SOURCE_DIR) + "data/vsop87b/vsop87.chk");
  std::vector<CheckValue> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream title(line);
    std::string name, body, jd;
    if (!(title >> name >> body >> jd) || name != version || jd.rfind("JD", 0) != 0) continue;
    auto planet = kPlanets.find(body);
    if (planet == kPlanets.end()) continue;
    CheckValue value{version, planet->second, std::stod(jd.substr(2)), {}};
    std::getline(in, line);
    std::istringstream numbers(line);
    std::string label, unit;
    for (double& v : value.values) numbers >> label >> v >> unit;
    EXPECT_TRUE(numbers) << "unreadable check line: " << line;
    out.push_back(value);
  }
  return out;
}

class VsopCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    theory_ = new VsopTheory;
    theory_->EnsureVsop(std::string(ORBITANE_BIN_DIR) + "data/");
  }
  static void TearDownTestSuite() {
    delete theory_;
    theory_ = nullptr;
  }
  static double CenturiesOf(double julianDate) { return (julianDate - 2451545.0) / 36525.0; }
  static VsopTheory* theory_;
};
VsopTheory* VsopCheck::theory_ = nullptr;

TEST_F(VsopCheck, EveryPlanetLoadsFromTheBuiltDataFolder) {
  for (int planet = 0; planet < kVsopPlanetCount; ++planet)
    EXPECT_TRUE(theory_->IsAvailable(planet)) << VsopFileName(planet);
}

TEST_F(VsopCheck, SphericalCheckValuesOfVsop87B) {
  const auto checks = ReadCheckFile("VSOP87B");
  ASSERT_EQ(checks.size(), 80u) << "8 planets x 10 epochs expected in vsop87.chk";
  for (const CheckValue& c : checks) {
    SCOPED_TRACE(testing::Message() << "planet " << c.planet << " JD " << c.julianDate);
    ASSERT_TRUE(theory_->EvaluateVsop(c.planet, CenturiesOf(c.julianDate)));
    const VsopSpherical& s = theory_->Spherical(c.planet);
    // The theory's longitude is not reduced; the published one is in [0, 2pi).
    EXPECT_NEAR(std::remainder(s.longitude - c.values[0], 2 * M_PI), 0.0, 1e-10);
    EXPECT_NEAR(s.latitude, c.values[1], 1e-10);
    EXPECT_NEAR(s.distance / VsopTheory::kMetresPerAu, c.values[2], 1e-10);
  }
}

TEST_F(VsopCheck, RectangularFormAgreesWithTheIndependentRectangularSeries) {
  const auto checks = ReadCheckFile("VSOP87A");
  ASSERT_FALSE(checks.empty());
  for (const CheckValue& c : checks) {
    SCOPED_TRACE(testing::Message() << "planet " << c.planet << " JD " << c.julianDate);
    ASSERT_TRUE(theory_->EvaluateVsop(c.planet, CenturiesOf(c.julianDate)));
    const VsopRectangular& r = theory_->Rectangular(c.planet);
    // The two series are truncated separately: they agree to a few parts in 10^8.
    const double au = VsopTheory::kMetresPerAu;
    const double tolerance = 5e-8 * std::hypot(c.values[0], c.values[1], c.values[2]);
    EXPECT_NEAR(r.x / au, c.values[0], tolerance);
    EXPECT_NEAR(r.y / au, c.values[1], tolerance);
    EXPECT_NEAR(r.z / au, c.values[2], tolerance);
  }
}

TEST_F(VsopCheck, DistanceOnlyEvaluationMatchesTheFullOneAndLeavesTheAnglesAlone) {
  const double T = 0.2345;
  ASSERT_TRUE(theory_->EvaluateVsop(kVsopSaturn, -3.0));
  const VsopSpherical before = theory_->Spherical(kVsopSaturn);
  ASSERT_TRUE(theory_->EvaluateVsopDistance(kVsopSaturn, T));
  const VsopSpherical partial = theory_->Spherical(kVsopSaturn);
  EXPECT_EQ(partial.longitude, before.longitude);
  EXPECT_EQ(partial.latitude, before.latitude);
  ASSERT_TRUE(theory_->EvaluateVsop(kVsopSaturn, T));
  EXPECT_EQ(partial.distance, theory_->Spherical(kVsopSaturn).distance);
  EXPECT_NE(partial.distance, before.distance);
}

}  // namespace
}  // namespace orbitane
