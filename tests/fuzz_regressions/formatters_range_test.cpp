// Angles and diameters that a damaged theory file can produce (not a number, infinite, or
// beyond 32-bit whole units) have no text, rather than an undefined conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calculation/doc_param.h"
#include "calculation/formatters.h"

namespace orbitane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

TEST(FormattersOutOfRange, SexagesimalAnglesAndDiametersOutsideTheIntegerRangeHaveNoText) {
  for (double x : {kNaN, -kNaN, kInf, -kInf, 1e300, -1e300, 2147483648.0 * kPi / 180}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(FormatAngle(kAngleSexagesimalDegrees, x), "");
    EXPECT_EQ(FormatDiameter(kDiameterArcsecond, x), "");
  }
  for (double x : {kNaN, kInf, -kInf, 2147483648.0 * kPi / 12})
    EXPECT_EQ(FormatAngle(kAngleSexagesimalHours, x), "") << x;
}

TEST(FormattersOutOfRange, LargestWritableValuesKeepTheirText) {
  // 2^31 - 1 whole degrees, hours and arcseconds still fit.
  EXPECT_EQ(FormatAngle(kAngleSexagesimalDegrees, 2147483647.5 * kPi / 180).substr(0, 12), "2147483647°");
  EXPECT_EQ(FormatAngle(kAngleSexagesimalHours, -2147483647.5 * kPi / 12).substr(0, 12), "-2147483647:");
  EXPECT_EQ(FormatDiameter(kDiameterArcsecond, 2147483647.5 * kPi / 180 / 3600).substr(0, 11), "2147483647,");
}

}  // namespace
}  // namespace orbitane
