// The Pluto theory against the five test positions published with its tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pluto_theory.h"

namespace orbitane {
namespace {

constexpr double kMetresPerAu = 149597870691.0;
constexpr double kPi = 3.14159265358979323846;

struct TestPosition {
  double jd, x, y, z;  // au, mean equator and equinox J2000 of the theory
};

// Reads the "JD:" and "X : ... Y : ... Z : ..." lines of the published notice.
std::vector<TestPosition> PublishedPositions() {
  std::ifstream in(std::string(ORBITANE_SOURCE_DIR) + "data/pluto95/pluto.txt");
  std::vector<TestPosition> positions;
  std::string line;
  TestPosition current{};
  while (std::getline(in, line)) {
    const size_t jd = line.find("JD:");
    if (line.rfind("Date:", 0) == 0 && jd != std::string::npos) {
      current.jd = std::stod(line.substr(jd + 3));
    } else if (line.rfind("X :", 0) == 0 &&
               std::sscanf(line.c_str(), "X :%lf Y :%lf Z :%lf", &current.x, &current.y, &current.z) == 3) {
      positions.push_back(current);
    }
  }
  return positions;
}

TEST(PlutoTheory, MatchesThePublishedTestPositions) {
  const std::vector<TestPosition> positions = PublishedPositions();
  ASSERT_EQ(positions.size(), 5u);
  for (const TestPosition& p : positions) {
    PlutoState state;
    ASSERT_TRUE(EvaluatePluto(false, (p.jd - 2451545.0) / 36525.0, state));
    EXPECT_NEAR(state.x / kMetresPerAu, p.x, 1e-9) << "JD " << p.jd;
    EXPECT_NEAR(state.y / kMetresPerAu, p.y, 1e-9) << "JD " << p.jd;
    EXPECT_NEAR(state.z / kMetresPerAu, p.z, 1e-9) << "JD " << p.jd;
  }
}

TEST(PlutoTheory, EclipticFormTurnsTheVectorAndKeepsItsLength) {
  double smallest = 1e300, largest = 0, highest = 0;
  for (int i = 0; i <= 400; ++i) {
    const double jd = kPlutoTheoryFirstJulianDate + i * (kPlutoTheoryLastJulianDate - kPlutoTheoryFirstJulianDate) / 400;
    const double T = (jd - 2451545.0) / 36525.0;
    PlutoState equatorial, ecliptic;
    ASSERT_TRUE(EvaluatePluto(false, T, equatorial));
    ASSERT_TRUE(EvaluatePluto(true, T, ecliptic));
    EXPECT_NEAR(ecliptic.distance, equatorial.distance, 1e-12 * equatorial.distance);
    EXPECT_GE(ecliptic.longitude, 0.0);
    EXPECT_LT(ecliptic.longitude, 2 * kPi);
    EXPECT_NEAR(std::atan2(ecliptic.y, ecliptic.x), std::remainder(ecliptic.longitude, 2 * kPi), 1e-12);
    // The x axis (the equinox) is common to both frames, up to the small frame rotation.
    EXPECT_NEAR(ecliptic.x, equatorial.x, 1e-6 * equatorial.distance);
    smallest = std::min(smallest, ecliptic.distance);
    largest = std::max(largest, ecliptic.distance);
    highest = std::max(highest, std::fabs(ecliptic.latitude));
  }
  EXPECT_GT(smallest / kMetresPerAu, 29.5);
  EXPECT_LT(largest / kMetresPerAu, 49.4);
  EXPECT_GT(highest * 180 / kPi, 16.5);  // Pluto's orbit is inclined by about 17 degrees
  EXPECT_LT(highest * 180 / kPi, 17.5);
}

}  // namespace
}  // namespace orbitane
