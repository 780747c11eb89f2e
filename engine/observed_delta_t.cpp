/*
 * Gives ΔT in seconds at a decimal year from three pieces. Before 1600 it uses the long-term
 * polynomial. From 1600 to 1620 a straight line joins that polynomial's 1600 value to the first
 * tabulated value. From 1620 on it interpolates linearly in the table of even years, holding the
 * last value from 1962 on.
 */
#include "engine/observed_delta_t.h"

#include <cmath>
#include <iterator>

#include "engine/time_scales.h"

namespace orbitane {
namespace {

// Seconds at the beginning of 1620, 1622, ..., 1962.
constexpr double kEvenYears[] = {
    121,  112,  103,  95,   88,   82,   77,   72,   68,   63,   60,   56,   53,   51,   48,   46,   44,   42,
    40,   38,   35,   33,   31,   29,   26,   24,   22,   20,   18,   16,   14,   12,   11,   10,   9,    8,
    7,    7,    7,    7,                                                                    // 1620-1698
    7,    7,    8,    8,    9,    9,    9,    9,    9,    10,   10,   10,   10,   10,   10,   10,   10,   11,
    11,   11,   11,   11,   12,   12,   12,   12,   13,   13,   13,   14,   14,   14,   14,   15,   15,   15,
    15,   15,   16,   16,                                                                   // 1700-1778
    16,   16,   16,   16,   16,   16,   15,   15,   14,   13,   13.1, 12.5, 12.2, 12.0, 12.0, 12,   12,   12,
    12,   11.9, 11.6, 11,   10.2, 9.2,  8.2,  7.1,  6.2,  5.6,  5.4,  5.3,  5.4,  5.6,  5.9,  6.2,  6.5,  6.8,
    7.1,  7.3,  7.5,  7.6,                                                                  // 1780-1858
    7.7,  7.3,  6.2,  5.2,  2.7,  1.4,  -1.2, -2.8, -3.8, -4.8, -5.5, -5.3, -5.6, -5.7, -5.9, -6,   -6.3, -6.5,
    -6.2, -4.7, -2.8, -0.1, 2.6,  5.3,  7.7,  10.4, 13.3, 16,   18.2, 20.2, 21.1, 22.4, 23.5, 23.8, 24.3, 24,
    23.9, 23.9, 23.7, 24,                                                                   // 1860-1938
    24.3, 25.3, 26.2, 27.3, 28.2, 29.1, 30,   30.7, 31.4, 32.2, 33.1, 34.0,                 // 1940-1962
};
// There is one entry per even year from 1620 to 1962 inclusive, 172 in all, so index i is the year
// 1620 + 2i.
static_assert(std::size(kEvenYears) == (1962 - 1620) / 2 + 1);

constexpr double kJoinStartYear = 1600.0;

// The polynomial value of the long-term model at a decimal year.
double LongTerm(double year) { return DeltaT((year - 2000.0) / 100.0); }

}  // namespace

double ObservedDeltaT(double year) {
  if (year < kJoinStartYear) return LongTerm(year);
  if (year < kObservedDeltaTFirstYear) {
    const double start = LongTerm(kJoinStartYear);
    const double f = (year - kJoinStartYear) / (kObservedDeltaTFirstYear - kJoinStartYear);
    // f runs from 0 at 1600 to 1 at 1620, so the result moves from the polynomial's value to the
    // table's first 121 s without a jump at either end; 1610 gives the mean of the two.
    return start + f * (kEvenYears[0] - start);
  }
  // Every year from 1962 on gets the last entry, 34.0 s, held constant.
  if (year >= kObservedDeltaTLastYear) return kEvenYears[std::size(kEvenYears) - 1];
  const double position = (year - kObservedDeltaTFirstYear) / 2.0;
  // Truncation picks the even year at or before the epoch. Since year < 1962 here, i is at most
  // 170 and i + 1 stays in the table. For 1801: position 90.5, i = 90 (1800, 13.1 s), so 13.1 +
  // 0.5 (12.5 - 13.1) = 12.8 s.
  const auto i = static_cast<size_t>(position);
  const double f = position - static_cast<double>(i);
  return kEvenYears[i] + f * (kEvenYears[i + 1] - kEvenYears[i]);
}

}  // namespace orbitane
