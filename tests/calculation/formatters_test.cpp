/*
 * Checks the formatters that write table cells and summary lines: integers, zero-padded integers,
 * fixed decimals with a decimal comma, angles in several formats, apparent diameters, distances,
 * table dates, epochs and observer sites. The fixed and padded formatters are compared with the C
 * library's snprintf output over hundreds of thousands of random values and a list of hand-picked
 * edge cases. Any change to how they produce digits must keep matching that output exactly.
 */
#include "calculation/formatters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace orbitane {
namespace {

TEST(Formatters, Numbers) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(-4712), "-4712");
  EXPECT_EQ(FormatPadded(7, 2), "07");
  EXPECT_EQ(FormatPadded(123, 2), "123");
  EXPECT_EQ(FormatPadded(5, 3), "005");
  EXPECT_EQ(FormatFixed(4, 1234.56789), "1234,5679");
  EXPECT_EQ(FormatFixed(1, 1234567.25), "1234567,2");  // rounding to even, no separators
  // A value that rounds to zero keeps its minus sign, as printf does.
  EXPECT_EQ(FormatFixed(2, -0.004), "-0,00");
  // With no decimals 2.5 is an exact tie and goes to the even digit, 2.
  EXPECT_EQ(FormatFixed(0, 2.5), "2");
  // Julian days always carry eight decimals.
  EXPECT_EQ(FormatJulianDay(2451545.0), "2451545,00000000");
}

// The cells are written digit by digit: they must be what the C library's "%.*f" and
// "%0*i" write (with the decimal comma), ties and the last digit of long values included.
TEST(Formatters, NumbersAreThoseOfTheCLibrary) {
  // The reference is printf's text with every point turned into a comma. 512 bytes is enough for
  // 1e300 written with twelve decimals.
  auto printed = [](int decimals, double x) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    std::string text = buffer;
    for (char& c : text)
      if (c == '.') c = ',';
    return text;
  };
  // A fixed seed makes every run check the same values, so a failure can be reproduced.
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> exponent(-12.0, 16.0);
  std::uniform_int_distribution<int> decimals(0, 12);
  for (int i = 0; i < 200000; ++i) {
    // 10 raised to an exponent drawn from [-12, 16) spreads magnitudes from 1e-12 to 1e16, past
    // the 17 significant digits a double holds. Odd iterations are negated so both signs are
    // covered.
    double x = std::pow(10.0, exponent(random));
    if (i % 2 == 1) x = -x;
    const int d = decimals(random);
    // ASSERT stops at the first mismatch and prints the decimal count and the value.
    ASSERT_EQ(FormatFixed(d, x), printed(d, x)) << d << " " << x;
  }
  // Halfway values in binary (ties to even on the exact value), zeros, huge and not finite.
  for (double x : {0.5, 1.5, 2.5, 0.125, 0.375, -0.0, 0.0, 1e300, -1e22, 4503599627370497.0, 1.0 / 3.0, 0.15, 2.675,
                   HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    // Each special value, infinities and NaN included, must give at every decimal count from 0 to
    // 12 whatever printf writes for it.
    for (int d = 0; d <= 12; ++d) EXPECT_EQ(FormatFixed(d, x), printed(d, x)) << d << " " << x;
  }
  // The lowest int32 is written as -2147483647 - 1 because the literal 2147483648 does not fit an
  // int.
  for (int32_t n : {0, 5, 42, 999, 1000, 2147483647, -1, -42, -2147483647 - 1}) {
    for (int width = 0; width <= 12; ++width) {
      char buffer[32];
      // "%0*i" pads with zeros after the sign, so -42 at width 5 gives "-0042". Widths smaller
      // than the number's length leave it whole.
      std::snprintf(buffer, sizeof buffer, "%0*i", width, n);
      EXPECT_EQ(FormatPadded(n, width), buffer) << n << " " << width;
    }
  }
}

// Format 1 is degrees, minutes and seconds with three decimals; 5 is hours; 2 is decimal degrees;
// 3 is plain radians; 4 gives 100 for a right angle. Formats 0 and 6 give empty text. Example:
// -0.5 rad is -28.6479°, which is 28°38'52.403".
TEST(Formatters, Angles) {
  const struct {
    int32_t format;
    double radians;
    const char* text;
  } cases[] = {
      {1, -0.5, "-28°38'52,403\""},
      {1, 0.0, "0°00'00,000\""},
      {1, kFormatPi, "180°00'00,000\""},
      {5, 0.0, "0:00:00,000"},
      {5, kFormatPi, "12:00:00,000"},
      {5, -kFormatPi / 12 * 1.5, "-1:30:00,000"},
      {2, kFormatPi / 2, "90,000000000000"},
      {3, 1.25, "1,250000000000"},
      {4, kFormatPi / 2, "100,000000000000"},
      {6, 1.0, ""},
      {0, 1.0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatAngle(c.format, c.radians), c.text) << c.format << " " << c.radians;
}

// The 3600 values of m are every minute of arc from 0 to 60 degrees. Each is tried at its exact
// value and one step of the double either side.
TEST(Formatters, NoPartIsEverNegative) {
  // Angles just below whole minutes and seconds, where a rounding step can land below zero.
  for (int m = 0; m < 3600; ++m) {
    // m/60 degrees converted to radians.
    const double radians = (m / 60.0) * kFormatPi / 180;
    for (double x : {radians, std::nextafter(radians, 0.0), std::nextafter(radians, 1.0)}) {
      const std::string text = FormatAngle(1, x);
      EXPECT_EQ(text.find('-'), std::string::npos) << text;
      EXPECT_EQ(FormatAngle(5, x).find('-'), std::string::npos);
    }
  }
}

// A negative diameter gives the same text as its magnitude, and format 2 gives empty text.
TEST(Formatters, Diameter) {
  EXPECT_EQ(FormatDiameter(1, 151e-6), "31,145\"");
  EXPECT_EQ(FormatDiameter(1, -151e-6), "31,145\"");
  EXPECT_EQ(FormatDiameter(1, 0.0), "0,000\"");
  EXPECT_EQ(FormatDiameter(1, 8.9215 / 206264.80624709636), "8,921\"");  // no leading zero
  EXPECT_EQ(FormatDiameter(2, 151e-6), "");
}

TEST(Formatters, Distance) {
  // The second argument scales the stored value. Metres times 1/1000 give kilometres with four
  // decimals; the second call's scale gives twelve decimals.
  EXPECT_EQ(FormatDistance(384400000.0, 1.0 / 1000.0, 4), "384400,0000");
  EXPECT_EQ(FormatDistance(0.0, 1.0 / 149597870691.0, 12), "0,000000000000");
}

// FormatTableDate takes Julian centuries from JD 2451545, so t = 0 is noon of that day. Years are
// astronomical: 0 is followed backwards by -1, with no padding of the year.
TEST(Formatters, TableDate) {
  COrbitaneDocParam p;
  EXPECT_EQ(FormatTableDate(p, 0.0), "2000/01/01 12:00:00");
  // 2008-10-20 23:03:12.750 TT: the milliseconds are dropped, not rounded.
  const double jd = 2454759.5 + (23 * 3600 + 3 * 60 + 12.75) / 86400.0;
  EXPECT_EQ(FormatTableDate(p, (jd - 2451545.0) / 36525), "2008/10/20 23:03:12");
  EXPECT_EQ(FormatTableDate(p, (1721057.5 - 2451545.0) / 36525), "0/01/01 00:00:00");
  EXPECT_EQ(FormatTableDate(p, (1721056.5 - 2451545.0) / 36525), "-1/12/31 00:00:00");
  // A date unit of 2 gives empty text.
  p.units.date = 2;
  EXPECT_EQ(FormatTableDate(p, 0.0), "");
}

TEST(Formatters, EpochAndSite) {
  COrbitaneDocParam p;
  // The EpochRecord fields run from the year down to the milliseconds, with the set flag last.
  // FormatEpoch(p, true) adds the milliseconds after a comma.
  p.epoch = EpochRecord{-500, 2, 3, 4, 5, 6, 7, 1};
  EXPECT_EQ(FormatEpoch(p, true), "-500/02/03 04:05:06,007");
  EXPECT_EQ(FormatEpoch(p, false), "-500/02/03 04:05:06");
  p.epoch.isSet = 0;
  EXPECT_EQ(FormatEpoch(p, true), "");

  EXPECT_EQ(FormatSite(p), "2°39'16,00\" E  /  49°35'23,00\" N  /  104 m");
  // The other hemisphere flags give O and S, and a negative altitude keeps its sign. Clearing
  // isSet gives empty text.
  p.site = SiteRecord{1, 70, 1, 2, 3, -1, 33, 4, 5, 6, -12, 1};
  EXPECT_EQ(FormatSite(p), "70°01'02,03\" O  /  33°04'05,06\" S  /  -12 m");
  p.site.isSet = 0;
  EXPECT_EQ(FormatSite(p), "");
}

}  // namespace
}  // namespace orbitane
