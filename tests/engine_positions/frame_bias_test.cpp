// The frame bias from the planetary theory's dynamical frame to FK5, against independent
// references: the rotation matrix published with the theory (read from its documentation
// file), and ERFA for the obliquity of J2000 the rotation ends in. The bias itself is about
// 0.1" (5e-7 rad); the checks hold to 1e-12 (0.2 microarcseconds).
#include <gtest/gtest.h>
#include <erfa.h>
#include <erfam.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/frame_bias.h"

namespace orbitane {
namespace {

// The 3x3 matrix that follows "connected to the equatorial frame FK5 J2000" in the theory's
// documentation: each row holds three signed numbers (row 1 also "X", row 3 "Z FK5").
bool PublishedMatrix(double m[3][3]) {
  std::ifstream in(std::string(ORBITANE_SOURCE_DATA_DIR) + "vsop87b/vsop87.txt");
  std::string line;
  bool found = false;
  while (std::getline(in, line) && !found) found = line.find("equatorial frame FK5 J2000") != std::string::npos;
  if (!found) return false;
  int row = 0;
  while (row < 3 && std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    int column = 0;
    while (words >> word && column < 3)
      if (word.size() > 2 && (word[0] == '+' || word[0] == '-' || std::isdigit(static_cast<unsigned char>(word[0]))) &&
          word.find('.') != std::string::npos)
        m[row][column++] = std::stod(word);
    if (column == 3) ++row;
  }
  return row == 3;
}

TEST(FrameBias, IsThePublishedRotationToTheFk5Equator) {
  double published[3][3];
  ASSERT_TRUE(PublishedMatrix(published));
  // The engine's bias, written in ecliptic axes, then taken to the FK5 equator by the
  // obliquity of J2000 that ERFA gives for the IAU 2006 precession.
  const double obliquity = eraObl06(ERFA_DJ00, 0.0);
  double toEquator[3][3];
  eraIr(toEquator);
  eraRx(-obliquity, toEquator);
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int column = 0; column < 3; ++column) {
    const Vector3 b = VsopToFk5(axes[column]);
    double ecliptic[3] = {b.x, b.y, b.z}, equatorial[3];
    eraRxp(toEquator, ecliptic, equatorial);
    for (int row = 0; row < 3; ++row)
      EXPECT_NEAR(equatorial[row], published[row][column], 1e-12) << "row " << row << " column " << column;
  }
  // What was read is the bias, not a plain obliquity rotation.
  EXPECT_NEAR(published[0][1], 4.4036e-7, 1e-12);
  EXPECT_NEAR(published[1][0], -4.79966e-7, 1e-12);
}

}  // namespace
}  // namespace orbitane
