/*
 * Checks what a new COrbitaneDocParam holds, what ResetParameters keeps, how the site record turns
 * into radians, and how bodies and distance units resolve. It also checks that enum texts are
 * empty for unknown values and that NowInScale agrees with the system clock in UTC, TT and TDB
 * under two time models.
 */
#include "calculation/doc_param.h"

#include "calculation/epoch_now.h"
#include "common/date_time.h"
#include "engine/time_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <numbers>

namespace orbitane {
namespace {

TEST(DocParam, NewRecordHoldsTheDefaults) {
  // The clock is read before construction, because the record takes its epoch when it is built.
  const std::time_t before = std::time(nullptr);
  COrbitaneDocParam p;
  EXPECT_EQ(p.version, 4);
  EXPECT_EQ(p.BodyName(), "Lune");
  EXPECT_EQ(EnumText(ParamEnum::Centre, p.centre), "Géocentrique");
  EXPECT_EQ(EnumText(ParamEnum::ReferencePlane, p.referencePlane), "Équatoriale");
  EXPECT_EQ(EnumText(ParamEnum::CoordinateType, p.coordinateType), "Rectangulaire");
  EXPECT_EQ(EnumText(ParamEnum::CoordinateSystem, p.coordinateSystem), "Vraie");
  EXPECT_EQ(EnumText(ParamEnum::TimeScale, p.timeScale), "TT");
  EXPECT_EQ(EnumText(ParamEnum::ReferenceFrame, p.referenceFrame), "FK5");
  EXPECT_EQ(EnumText(ParamEnum::PrecessionModel, p.precessionModel), "UAI 2006 (ex P03)");
  EXPECT_EQ(EnumText(ParamEnum::NutationModel, p.nutationModel), "UAI 2006A");
  EXPECT_EQ(EnumText(ParamEnum::TdbTtModel, p.tdbTtModel), "1990l");
  EXPECT_EQ(EnumText(ParamEnum::TaiUtcModel, p.taiUtcModel), "IERS");
  EXPECT_EQ(EnumText(ParamEnum::MagnitudeModel, p.magnitudeModel), "Mallama et Hilton 2018");
  EXPECT_EQ(EnumText(ParamEnum::RiseSetConvention, p.riseSetConvention), "Bord supérieur, réfraction standard");
  EXPECT_EQ(EnumText(ParamEnum::RefractionModel, p.refractionModel), "Aucune");
  EXPECT_EQ(p.pressure, 10100);
  EXPECT_EQ(p.temperature, 100);
  EXPECT_EQ(p.ut1MinusUtc, 0);
  EXPECT_EQ(EnumText(ParamEnum::SiderealTimeModel, p.siderealTimeModel), "2000");
  EXPECT_EQ(EnumText(ParamEnum::LunarTheory, p.lunarTheory), "ELP/MPP02 (DE405)");
  EXPECT_EQ(EnumText(ParamEnum::DistanceUnit, p.units.distance), "km");
  EXPECT_EQ(p.iteration.count, 1u);
  EXPECT_EQ(p.iteration.unit, kIterationDay);
  EXPECT_EQ(p.iteration.enabled, 1);
  EXPECT_EQ(p.computedValues, (ComputedValues{1, 0, 0, 0, 0}));
  EXPECT_EQ(p.units.rightAscension, kAngleSexagesimalHours);

  // The epoch is the present instant in TT: the UTC clock reading plus 69.184 s.
  EXPECT_EQ(p.epoch.isSet, 1);
  std::tm utc{};
  const std::time_t after = std::time(nullptr);
  gmtime_r(&after, &utc);
  EXPECT_EQ(p.epoch.year, utc.tm_year + 1900);
  std::tm e{};
  e.tm_year = p.epoch.year - 1900;
  e.tm_mon = p.epoch.month - 1;
  e.tm_mday = p.epoch.day;
  e.tm_hour = p.epoch.hour;
  e.tm_min = p.epoch.minute;
  e.tm_sec = p.epoch.second;
  // timegm reads e as UTC. Subtracting 69 removes the whole seconds of the TT offset, and the
  // milliseconds are ignored, so the window is widened by one second on each side.
  const std::time_t epoch = timegm(&e) - 69;
  EXPECT_GE(epoch, before - 1);
  EXPECT_LE(epoch, after + 1);  // the 0.184 s may carry into the next second
}

// Every field changed here returns to its default except dwarfPlanetId.
TEST(DocParam, ResetKeepsTheDwarfPlanet) {
  COrbitaneDocParam p;
  p.dwarfPlanetId = 1;
  p.bodyKind = 2;
  p.centre = 3;
  p.units.distance = 7;
  p.siderealTimeModel = 1;
  p.ResetParameters();
  EXPECT_EQ(p.dwarfPlanetId, 1);
  EXPECT_EQ(p.bodyKind, 1);
  EXPECT_EQ(p.centre, 2);
  EXPECT_EQ(p.units.distance, 2);
  EXPECT_EQ(p.siderealTimeModel, 2);
}

TEST(DocParam, SiteToAngles) {
  COrbitaneDocParam p;
  double lon = 9, lat = 9, alt = 9;
  ASSERT_TRUE(p.SiteToAngles(&lon, &lat, &alt));
  constexpr double kDeg = std::numbers::pi / 180;
  EXPECT_NEAR(lon, -(2 + 39 / 60.0 + 16 / 3600.0) * kDeg, 1e-15);  // East is negative
  EXPECT_NEAR(lat, (49 + 35 / 60.0 + 23 / 3600.0) * kDeg, 1e-15);
  EXPECT_EQ(alt, 104.0);

  // Longitude sign 1, 70°30'0.50", giving 70.5° + 0.5"; latitude sign -1, 33°0'10.25"; altitude
  // -5; set.
  p.site = SiteRecord{1, 70, 30, 0, 50, -1, 33, 0, 10, 25, -5, 1};
  ASSERT_TRUE(p.SiteToAngles(&lon, &lat, &alt));
  EXPECT_NEAR(lon, (70.5 + 0.5 / 3600) * kDeg, 1e-15);
  EXPECT_NEAR(lat, -(33 + 10.25 / 3600) * kDeg, 1e-15);  // South is negative
  EXPECT_EQ(alt, -5.0);

  // With isSet at 0 the call returns false and leaves all three outputs untouched.
  p.site.isSet = 0;
  lon = lat = alt = 42;
  EXPECT_FALSE(p.SiteToAngles(&lon, &lat, &alt));
  EXPECT_EQ(lon, 42);
  EXPECT_EQ(lat, 42);
  EXPECT_EQ(alt, 42);
}

TEST(DocParam, BodiesAndTheirPictures) {
  COrbitaneDocParam p;
  // bodyId holds one bit per body, so a value with two bits set names none.
  p.bodyId = 3;  // not a power of two
  EXPECT_EQ(p.BodyName(), "");
  EXPECT_EQ(p.BodyImageFile(), "");
  p.bodyId = kBodySaturn;
  EXPECT_EQ(p.BodyName(), "Saturne");
  EXPECT_EQ(p.BodyImageFile(), "img-saturn-128.png");
  // With bodyKind 2, the name and the picture come from dwarfPlanetId rather than from bodyId.
  p.bodyKind = 2;
  p.dwarfPlanetId = 1;
  EXPECT_EQ(p.BodyName(), "Pluton");
  EXPECT_EQ(p.BodyImageFile(), "img-pluto-128.png");
  p.bodyKind = 3;
  EXPECT_EQ(p.BodyName(), "");
  EXPECT_EQ(Bodies().size(), 11u);
}

TEST(DocParam, DistanceUnits) {
  DistanceUnitInfo info{};
  ASSERT_TRUE(GetDistanceUnitInfo(4, &info));
  EXPECT_EQ(EnumText(ParamEnum::DistanceUnit, 4), "DL");
  EXPECT_EQ(info.metres, 383397791.6);
  EXPECT_EQ(info.decimals, 8);
  ASSERT_TRUE(GetDistanceUnitInfo(5, &info));
  EXPECT_EQ(EnumText(ParamEnum::DistanceUnit, 5), "UA");
  EXPECT_EQ(info.metres, 149597870691.0);
  EXPECT_EQ(info.decimals, 12);
  ASSERT_TRUE(GetDistanceUnitInfo(7, &info));
  EXPECT_NEAR(info.metres, 3.0856775813e16, 1e7);
  EXPECT_EQ(info.decimals, 15);
  // 0 and 8 lie outside the table, which does hold 4, 5 and 7.
  EXPECT_FALSE(GetDistanceUnitInfo(0, &info));
  EXPECT_FALSE(GetDistanceUnitInfo(8, &info));
}

TEST(DocParam, TextsOfUnknownValuesAreEmpty) {
  EXPECT_EQ(EnumText(ParamEnum::NutationModel, 3), "");
  EXPECT_EQ(EnumText(ParamEnum::CoordinateType, 1), "");
  EXPECT_EQ(EnumText(ParamEnum::AngleFormat, 1), "° ' \"");
  EXPECT_EQ(EnumText(ParamEnum::DiameterUnit, 1), "\"");
  EXPECT_EQ(EnumText(ParamEnum::IterationUnit, 5), "Année");
}

}  // namespace
}  // namespace orbitane

namespace orbitane {
namespace {

// "Now" in each scale, brought back to UTC through the engine's time model, is the system
// clock's instant to within a second; the scales are apart by what the models say.
TEST(DocParam, NowIsThePresentInstantInEachScale) {
  const double clockBefore = static_cast<double>(std::time(nullptr));
  // This turns an epoch record into a Julian date through CxtDateTime.
  auto julianDay = [](const EpochRecord& e) {
    CxtDateTime d;
    d.SetComponents(e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond);
    return d.GetJulianDate();
  };
  constexpr double kUnixEpochJd = 2440587.5;
  for (int32_t model : {kTimeModelIers, kTimeModelStandard1}) {
    for (int32_t scale : {kScaleUtc, kScaleTt, kScaleTdb}) {
      COrbitaneDocParam p;
      p.taiUtcModel = model;
      p.timeScale = scale;
      const double jd = julianDay(NowInScale(p));
      // t counts Julian centuries from JD 2451545.0.
      double t = (jd - 2451545.0) / 36525.0;
      // Dividing by 8.64e10 (86400 × 1e6) treats TdbMinusTt as microseconds and turns it into
      // days, then into centuries.
      if (scale == kScaleTdb) t -= TdbMinusTt(t) / 8.64e10 / 36525.0;
      if (scale != kScaleUtc) t = UtcOfTt(ModelsOf(p), t);
      // Centuries go back to days, then to days since JD 2440587.5, then to seconds: the Unix
      // clock's scale.
      const double unixSeconds = (t * 36525.0 + 2451545.0 - kUnixEpochJd) * 86400.0;
      EXPECT_GE(unixSeconds, clockBefore - 1.0) << model << " " << scale;
      EXPECT_LE(unixSeconds, static_cast<double>(std::time(nullptr)) + 1.0) << model << " " << scale;
    }
  }
  // Under "IERS" TT runs 69.184 s ahead of UTC today.
  COrbitaneDocParam utc, tt;
  // tt keeps the default scale TT, and both records keep the default model IERS.
  utc.timeScale = kScaleUtc;
  const double a = julianDay(NowInScale(utc));
  const double b = julianDay(NowInScale(tt));
  // 69.184 s is 37 s of TAI - UTC plus 32.184 s of TT - TAI. The 0.5 s tolerance absorbs the time
  // between the two reads.
  EXPECT_NEAR((b - a) * 86400.0, 69.184, 0.5);
}

}  // namespace
}  // namespace orbitane
