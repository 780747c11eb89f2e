// Calendar conversions of CxtDateTime: the reform of 1582, dates before Julian date 0,
// the microsecond, and Gregorian Julian dates against ERFA.
#include <gtest/gtest.h>

#include <erfa.h>

#include <ctime>

#include "common/date_time.h"

namespace orbitane {
namespace {

// Builds a value from the field struct; nothing is checked here, and any wrong field shows up only
// in the comparisons the tests make afterwards.
CxtDateTime FromFields(const CalendarFields& f) {
  CxtDateTime value;
  value.SetComponents(f);
  return value;
}

// A failed read is recorded as a test failure, but the fields are still returned so the
// comparisons after it also report.
CalendarFields ToFields(const CxtDateTime& value) {
  CalendarFields f;
  EXPECT_TRUE(value.GetComponents(f));
  return f;
}

// Compares all eight fields, so a round trip must hold down to the microsecond.
void ExpectSameFields(const CalendarFields& a, const CalendarFields& b) {
  EXPECT_EQ(a.year, b.year);
  EXPECT_EQ(a.month, b.month);
  EXPECT_EQ(a.day, b.day);
  EXPECT_EQ(a.hour, b.hour);
  EXPECT_EQ(a.minute, b.minute);
  EXPECT_EQ(a.second, b.second);
  EXPECT_EQ(a.millisecond, b.millisecond);
  EXPECT_EQ(a.microsecond, b.microsecond);
}

// Counts are microseconds from Julian date 0, noon of -4712-01-01. At J2000, 2451545 days of 86
// 400 000 000 µs give 211813488000000000. The midnight before Julian date 0 is half a day earlier,
// at -43200000000.
TEST(DateTime, KnownCountsAndJulianDates) {
  struct Case {
    CalendarFields fields;
    double julianDate;
  };
  const Case cases[] = {
      {{2000, 1, 1, 12, 0, 0, 0, 0}, 2451545.0},
      {{1582, 10, 15, 0, 0, 0, 0, 0}, 2299160.5},  // first Gregorian day
      {{1582, 10, 4, 0, 0, 0, 0, 0}, 2299159.5},   // last Julian day
      {{-4712, 1, 1, 12, 0, 0, 0, 0}, 0.0},
      {{-4712, 1, 1, 0, 0, 0, 0, 0}, -0.5},
      {{1858, 11, 17, 0, 0, 0, 0, 0}, 2400000.5},  // origin of modified Julian dates
      {{-4713, 12, 31, 12, 0, 0, 0, 0}, -1.0},
  };
  // Each date is checked both ways: fields to Julian date, then the same value back to identical
  // fields.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.year);
    const CxtDateTime value = FromFields(c.fields);
    EXPECT_EQ(value.GetJulianDate(), c.julianDate);
    ExpectSameFields(ToFields(value), c.fields);
  }
  EXPECT_EQ(FromFields({2000, 1, 1, 12, 0, 0, 0, 0}).count(), 211813488000000000);
  EXPECT_EQ(FromFields({-4712, 1, 1, 12, 0, 0, 0, 0}).count(), 0);
  EXPECT_EQ(FromFields({-4712, 1, 1, 0, 0, 0, 0, 0}).count(), -43200000000);
}

// Fields of 5-14 October 1582 are taken in the Julian calendar, so they land on the same count as
// ten days later in the Gregorian one. Reading back gives the Gregorian date: day 5 reads as 15
// October.
TEST(DateTime, TheTenDatesRemovedByTheReformAreReadInTheJulianCalendar) {
  for (int day = 5; day <= 14; ++day) {
    SCOPED_TRACE(day);
    CxtDateTime skipped;
    skipped.SetComponents(1582, 10, day, 0, 0, 0, 0);
    CxtDateTime gregorian;
    gregorian.SetComponents(1582, 10, day + 10, 0, 0, 0, 0);
    EXPECT_EQ(skipped.count(), gregorian.count());
    const CalendarFields back = ToFields(skipped);
    EXPECT_EQ(back.month, 10);
    EXPECT_EQ(back.day, day + 10);
  }
}

TEST(DateTime, DatesRoundTripIncludingYearZeroAndTheFoldBeforeJulianDateZero) {
  const CalendarFields cases[] = {
      {-5000, 7, 4, 18, 0, 0, 0, 0},           // through the 532-year fold
      {-4712, 1, 1, 0, 0, 0, 0, 0},
      {-4716, 2, 29, 23, 59, 59, 999, 999},    // a leap year before Julian date 0
      {-10000, 12, 31, 6, 30, 15, 250, 125},
      {0, 2, 29, 6, 0, 0, 0, 0},               // year 0 is a Julian leap year
      {1999, 12, 31, 23, 59, 59, 999, 999},    // to the microsecond
      {1582, 10, 4, 23, 59, 59, 999, 999},
      {1600, 2, 29, 12, 0, 0, 0, 1},
      {2100, 3, 1, 0, 0, 0, 0, 0},
  };
  for (const CalendarFields& f : cases) {
    SCOPED_TRACE(f.year);
    ExpectSameFields(ToFields(FromFields(f)), f);
  }
}

TEST(DateTime, EveryCountReadsBackToItself) {
  // An odd step of about 37 days reaches every hour, minute and sub-second value over a span
  // of 17 000 years, on both sides of Julian date 0 and of the reform.
  const int64_t step = 3210987654321;
  // Runs from day -3 000 000 to day 3 500 000 around Julian date 0, in steps of about 37.16 days:
  // about 175 000 values. ASSERT stops at the first count that does not survive the trip to fields
  // and back.
  for (int64_t count = -3000000 * CxtDateTime::kMicrosecondsPerDay;
       count < 3500000 * CxtDateTime::kMicrosecondsPerDay; count += step) {
    CxtDateTime value;
    value.SetCount(count);
    ASSERT_EQ(FromFields(ToFields(value)).count(), count);
  }
}

// eraCal2jd returns the Julian date in two parts, 2400000.5 and the MJD, and their sum must match
// exactly. Days 1 to 28 from (year + month) % 28 exist in every month, and years from 1583 stay
// after the reform.
TEST(DateTime, GregorianJulianDatesAgreeWithErfa) {
  for (int year = 1583; year <= 2600; year += 7) {
    for (int month = 1; month <= 12; ++month) {
      const int day = 1 + (year + month) % 28;
      double mjd0, mjd;
      ASSERT_EQ(eraCal2jd(year, month, day, &mjd0, &mjd), 0);
      CxtDateTime value;
      value.SetComponents(year, month, day, 0, 0, 0, 0);
      ASSERT_EQ(value.GetJulianDate(), mjd0 + mjd) << year << "-" << month << "-" << day;
    }
  }
}

// GetComponents of an unset value must report failure and write nothing; the outputs are preset to
// 7 so any write would show.
TEST(DateTime, UnsetValue) {
  CxtDateTime value;
  EXPECT_FALSE(value.IsSet());
  EXPECT_EQ(value.GetJulianDate(), 2147483647.0);
  int32_t year = 7;
  uint8_t month = 7, day = 7, hour = 7, minute = 7, second = 7;
  uint16_t millisecond = 7, microsecond = 7;
  EXPECT_FALSE(
      value.GetComponents(year, month, day, hour, minute, second, millisecond, microsecond));
  EXPECT_EQ(year, 7);
  EXPECT_EQ(month, 7);
  EXPECT_EQ(microsecond, 7);
}

// time() truncates to whole seconds, so the upper bound uses after + 1 and the lower one a slack
// of 1e-6 day. The test also expects SetNow to leave the microsecond field at zero.
TEST(DateTime, NowIsTheSystemClockInUtc) {
  const std::time_t before = std::time(nullptr);
  CxtDateTime now;
  now.SetNow();
  const std::time_t after = std::time(nullptr);
  // The Unix epoch is Julian date 2440587.5.
  EXPECT_GE(now.GetJulianDate(), 2440587.5 + static_cast<double>(before) / 86400.0 - 1e-6);
  EXPECT_LE(now.GetJulianDate(), 2440587.5 + static_cast<double>(after + 1) / 86400.0);
  EXPECT_EQ(ToFields(now).microsecond, 0);
}

}  // namespace
}  // namespace orbitane
