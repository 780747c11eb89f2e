// TAI - UTC since UTC began (1961-01-01): the published offset and drift rates of 1961-1971,
// then the whole leap seconds from 1972.
//
// Sources: for 1961-1971, the offsets and drift rates of the Bureau International de l'Heure
// as tabulated by the US Naval Observatory (file tai-utc.dat); from 1972, the leap seconds
// announced in the IERS Bulletin C, read from the system's copy of the NIST/IERS list
// (tzdata's leap-seconds.list, its SHA-1 line checked, its expiry date kept) or, when that is
// missing, damaged or older, from the built-in copy of the same list.
// Validity: from 1961-01-01 UTC onwards. After the last leap second of the list the last
// offset holds (no leap second can be foreseen); beyond the list's expiry date that value is
// an assumption the caller may report. Accuracy: exact (these are definitions), apart from
// the drift era, where the formula is the definition too.
// Units: days as Modified Julian Dates in UTC; offsets in seconds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbitane {

struct LeapSecondEntry {
  int mjd;       // first UTC day of the offset (Modified Julian Date)
  int taiMinusUtc;  // seconds, from that day on
};

struct LeapSecondTable {
  std::vector<LeapSecondEntry> entries;  // increasing days, from 1972-01-01
  int expiryMjd = 0;                     // the list is not valid after this day
  int updatedMjd = 0;                    // day the list was last updated
};

// MJD of 1961-01-01, where UTC begins, and of 1972-01-01, where whole leap seconds begin.
constexpr int kUtcStartMjd = 37300;
constexpr int kLeapSecondsStartMjd = 41317;

// The copy built into the program.
const LeapSecondTable& BuiltInLeapSeconds();

// Reads a list in the NIST/IERS format (times in seconds from 1900-01-01, "#@" expiry,
// "#$" last update, "#h" SHA-1 of the data). False for anything malformed: no data, times
// not on day boundaries or not increasing, offsets not growing by one second, a missing or
// wrong SHA-1 line.
bool ParseLeapSecondsList(std::string_view text, LeapSecondTable& table);
// Same, from a regular file of bounded size.
bool LoadLeapSecondsFile(const std::string& path, LeapSecondTable& table);

// The list to use: the system one when it was read and is at least as recent (later
// expiry) as the built-in copy, else the built-in copy.
const LeapSecondTable& ChooseLeapSeconds(const LeapSecondTable* system, const LeapSecondTable& builtIn);

// The table the program uses, read once from the system's list at first use.
const LeapSecondTable& ActiveLeapSeconds();
// Where the system list is looked for.
constexpr const char* kSystemLeapSecondsList = "/usr/share/zoneinfo/leap-seconds.list";

// TAI - UTC in seconds at a UTC instant given as a Modified Julian Date (with its fraction),
// from the table; false, value untouched, before 1961-01-01.
bool TaiMinusUtc(const LeapSecondTable& table, double mjdUtc, double& seconds);

}  // namespace orbitane
