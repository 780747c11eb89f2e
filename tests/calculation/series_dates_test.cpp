// Dates of a series as the table shows them: every epoch of long hourly, minute, 7-second
// and daily series shows its own whole second, compared with the same date stepped in whole
// microseconds by the calendar arithmetic.
#include <gtest/gtest.h>

#include <string>

#include "calculation/calculation_run.h"
#include "calculation/formatters.h"
#include "common/date_time.h"

namespace orbitane {
namespace {

std::string Expected(const CxtDateTime& start, int64_t offsetMicroseconds) {
  CxtDateTime date;
  date.SetCount(start.count() + offsetMicroseconds);
  CalendarFields f;
  date.GetComponents(f);
  return FormatInteger(f.year) + "/" + FormatPadded(f.month, 2) + "/" + FormatPadded(f.day, 2) +
         " " + FormatPadded(f.hour, 2) + ":" + FormatPadded(f.minute, 2) + ":" +
         FormatPadded(f.second, 2);
}

TEST(SeriesDates, EveryRowShowsItsOwnWholeSecond) {
  const struct {
    EpochRecord first;
    int32_t step;
    int32_t unit;
    int64_t unitMicroseconds;
    uint32_t count;
  } series[] = {
      {{2026, 12, 15, 16, 0, 0, 0, 1}, 1, kIterationHour, 3600000000, 50000},
      {{2026, 12, 15, 12, 0, 0, 0, 1}, 7, kIterationSecond, 1000000, 100000},
      {{2026, 12, 15, 12, 0, 0, 0, 1}, 1, kIterationMinute, 60000000, 100000},
      {{1999, 12, 31, 23, 59, 59, 0, 1}, 1, kIterationDay, 86400000000, 20000},
      {{-3000, 3, 1, 7, 30, 15, 0, 1}, 13, kIterationMinute, 60000000, 20000},
      {{9000, 6, 30, 23, 0, 1, 0, 1}, 3, kIterationHour, 3600000000, 20000},
  };
  for (const auto& s : series) {
    COrbitaneDocParam param;
    param.epoch = s.first;
    param.iteration = IterationRecord{s.count, s.step, s.unit, 1};
    CxtDateTime start;
    start.SetComponents(s.first.year, s.first.month, s.first.day, s.first.hour, s.first.minute,
                        s.first.second, 0);
    int wrong = 0;
    for (uint32_t i = 0; i < s.count; ++i) {
      const double t = (EpochJulianDay(param, i) - 2451545.0) / 36525.0;
      const std::string shown = FormatTableDate(param, t);
      const std::string expected = Expected(start, int64_t{i} * s.step * s.unitMicroseconds);
      if (shown != expected && ++wrong <= 3)
        ADD_FAILURE() << "row " << i << ": " << shown << " instead of " << expected;
    }
    EXPECT_EQ(wrong, 0) << s.first.year << " step " << s.step << " unit " << s.unit;
  }
}

// The rounding goes to the nearest millisecond and no further: half a second is not a second.
TEST(SeriesDates, RoundedToTheMillisecondNotToTheSecond) {
  COrbitaneDocParam param;
  const double t = 0.25;
  const double half = 0.5004 / 86400.0 / 36525.0;  // 500,4 ms later: still the same second
  EXPECT_EQ(FormatTableDate(param, t), FormatTableDate(param, t + half));
  const double hair = 0.9996 / 86400.0 / 36525.0;  // 999,6 ms: the next second
  EXPECT_NE(FormatTableDate(param, t), FormatTableDate(param, t + hair));
}

}  // namespace
}  // namespace orbitane
