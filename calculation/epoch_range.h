// The epochs the program accepts: a date that exists in the calendar of its time (Julian up
// to 1582-10-04, Gregorian from 1582-10-15; the ten days between never existed), a time of
// day within 00:00:00,000 and 23:59:59,999, and a year from -9999 to 9999 (what the epoch
// dialog can show). Every entry point of an epoch checks it here: the epoch dialog, the
// fields of the command line and the documents read.
#pragma once

#include <cstdint>
#include <string>

#include "calculation/doc_param.h"

namespace orbitane {

constexpr int32_t kFirstEpochYear = -9999;
constexpr int32_t kLastEpochYear = 9999;

// Warning of the epoch dialog, the command line and the document loader for an epoch that
// is not a real date of the range above: it names the range.
constexpr int kEpochRangeWarning = 13011;

// Days in the month of the calendar in force (astronomical year numbering: year 0 is leap).
int DaysInMonth(int32_t year, int month);

// True for an epoch of a real calendar date and time of the range; isSet is not looked at.
bool IsValidEpoch(const EpochRecord& epoch);

// The French sentence of kEpochRangeWarning.
std::string EpochRangeMessage();

}  // namespace orbitane
