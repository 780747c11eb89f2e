/*
 * Gives TAI - UTC from a table of whole-second steps, with a fixed drift formula for the years
 * before the first step. A compiled-in table is the fallback. ActiveLeapSeconds reads the system
 * list once and validates it through ParseLeapSecondsList, which checks the format, the steps and
 * the SHA-1 over the data digits. It keeps that list only when its expiry is no earlier than the
 * built-in one. TaiMinusUtc then uses that table or any given table: the last step not after the
 * UTC day, or the drift row in force before the table begins.
 */
#include "engine/leap_seconds.h"

#include <charconv>
#include <cmath>

#include "common/hash_sha1.h"
#include "common/whole_file.h"

namespace orbitane {
namespace {

// The list counts seconds from 1900-01-01, which is MJD 15020.
constexpr long long kMjdOfListOrigin = 15020;
// DayOf uses this to require list times that are whole multiples of a day.
constexpr long long kSecondsPerDay = 86400;
// The list is a few kilobytes; anything much larger is not it.
constexpr size_t kMaxListBytes = 64 * 1024;

// 1961-1971: TAI - UTC = offset + (MJD - reference) x rate, from the first day of each row.
struct DriftRow {
  int mjd;
  double offset;
  // This can differ from mjd: the rows from 38395 to 39004 all drift from 38761, so before that
  // day their drift term is negative.
  double referenceMjd;
  double rate;  // seconds per day
};
// Rows are in increasing start day, and the first starts at kUtcStartMjd, so every day accepted by
// TaiMinusUtc finds a row.
constexpr DriftRow kDriftRows[] = {
    {37300, 1.4228180, 37300, 0.001296},  {37512, 1.3728180, 37300, 0.001296},
    {37665, 1.8458580, 37665, 0.0011232}, {38334, 1.9458580, 37665, 0.0011232},
    {38395, 3.2401300, 38761, 0.001296},  {38486, 3.3401300, 38761, 0.001296},
    {38639, 3.4401300, 38761, 0.001296},  {38761, 3.5401300, 38761, 0.001296},
    {38820, 3.6401300, 38761, 0.001296},  {38942, 3.7401300, 38761, 0.001296},
    {39004, 3.8401300, 38761, 0.001296},  {39126, 4.3131700, 39126, 0.002592},
    {39887, 4.2131700, 39126, 0.002592},
};

// Each offset is one more than the previous one, starting at 10 on kLeapSecondsStartMjd, which is
// the same shape ParseLeapSecondsList demands of a file.
LeapSecondTable MakeBuiltIn() {
  LeapSecondTable t;
  t.entries = {
      {41317, 10}, {41499, 11}, {41683, 12}, {42048, 13}, {42413, 14}, {42778, 15}, {43144, 16},
      {43509, 17}, {43874, 18}, {44239, 19}, {44786, 20}, {45151, 21}, {45516, 22}, {46247, 23},
      {47161, 24}, {47892, 25}, {48257, 26}, {48804, 27}, {49169, 28}, {49534, 29}, {50083, 30},
      {50630, 31}, {51179, 32}, {53736, 33}, {54832, 34}, {56109, 35}, {57204, 36}, {57754, 37},
  };
  t.updatedMjd = 60863;  // 2025-07-08 (Bulletin C 70)
  t.expiryMjd = 61219;   // 2026-06-28
  return t;
}

// The text must be non-empty and wholly a decimal integer. A value out of the range of long long
// sets an error code and is rejected.
bool ParseNumber(std::string_view text, long long& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& text) {
  // Skips leading blanks, takes the run of non-blanks, and advances text to just after it. An
  // empty word means no words are left.
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  size_t end = start;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

// A result of -1 marks a non-hex character, so the SHA-1 comparison can reject it.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Rejects negative times, times that are not at midnight, and day counts above ten million, so the
// int conversion cannot overflow. E.g. 2272060800 s is 26297 days, which gives MJD 41317.
bool DayOf(long long ntpSeconds, int& mjd) {
  if (ntpSeconds < 0 || ntpSeconds % kSecondsPerDay != 0) return false;
  if (ntpSeconds / kSecondsPerDay > 10000000) return false;
  mjd = static_cast<int>(ntpSeconds / kSecondsPerDay + kMjdOfListOrigin);
  return true;
}

}  // namespace

const LeapSecondTable& BuiltInLeapSeconds() {
  // Built on the first call and kept for the program's life. The language initialises a
  // function-local static once, even with concurrent first calls.
  static const LeapSecondTable table = MakeBuiltIn();
  return table;
}

bool ParseLeapSecondsList(std::string_view text, LeapSecondTable& out) {
  // Results go into a local table that is moved into out only after every check passes, so out is
  // untouched on failure.
  LeapSecondTable table;
  std::string hashed;  // the digits the SHA-1 line covers, in file order
  std::string hashLine;
  bool haveExpiry = false, haveUpdate = false;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // A last line without a newline consumes the whole remainder, which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Strips the carriage return of CRLF line endings.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("#@") || line.starts_with("#$")) {
      std::string_view rest = line.substr(2);
      const std::string_view word = NextWord(rest);
      long long seconds = 0;
      int mjd = 0;
      // A bad time on a date line fails the whole parse. The word's digits are hashed exactly as
      // written, because the checksum covers the text and not the parsed value.
      if (!ParseNumber(word, seconds) || !DayOf(seconds, mjd)) return false;
      hashed += word;
      // A repeated date line overwrites the earlier value, but both copies are hashed.
      if (line[1] == '@') {
        table.expiryMjd = mjd;
        haveExpiry = true;
      } else {
        table.updatedMjd = mjd;
        haveUpdate = true;
      }
      continue;
    }
    if (line.starts_with("#h")) {
      std::string_view rest = line.substr(2);
      // The hash may be split into blank-separated groups. They are concatenated before the
      // 40-character check.
      for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) hashLine += w;
      continue;
    }
    if (line.starts_with("#")) continue;
    // Data lines may carry a trailing comment. Only the first two words count, and further words
    // are ignored.
    std::string_view rest = line.substr(0, line.find('#'));
    const std::string_view time = NextWord(rest);
    if (time.empty()) continue;
    const std::string_view offset = NextWord(rest);
    long long seconds = 0, value = 0;
    int mjd = 0;
    if (!ParseNumber(time, seconds) || !ParseNumber(offset, value) || !DayOf(seconds, mjd)) return false;
    // Caps the table at 1000 entries.
    if (table.entries.size() >= 1000) return false;
    // Each step must fall on a later day and change the offset by exactly one second in either
    // direction. The first step must be 10 s on kLeapSecondsStartMjd.
    if (!table.entries.empty()) {
      const LeapSecondEntry& last = table.entries.back();
      if (mjd <= last.mjd || std::llabs(value - last.taiMinusUtc) != 1) return false;
    } else if (mjd != kLeapSecondsStartMjd || value != 10) {
      return false;
    }
    table.entries.push_back({mjd, static_cast<int>(value)});
    hashed += time;
    hashed += offset;
  }
  // 40 hex characters encode the 20 bytes of a SHA-1 digest.
  if (table.entries.empty() || !haveExpiry || !haveUpdate || hashLine.size() != 40) return false;
  const Sha1Digest digest = Sha1(hashed.data(), hashed.size());
  for (size_t i = 0; i < digest.size(); ++i) {
    // Each digest byte is checked against two characters, high nibble first. Hex letters of either
    // case are accepted.
    const int high = HexValue(hashLine[2 * i]), low = HexValue(hashLine[2 * i + 1]);
    if (high < 0 || low < 0 || digest[i] != high * 16 + low) return false;
  }
  out = std::move(table);
  return true;
}

bool LoadLeapSecondsFile(const std::string& path, LeapSecondTable& table) {
  std::string text;
  if (ReadWholeFile(path, kMaxListBytes, text) != 0) return false;
  return ParseLeapSecondsList(text, table);
}

const LeapSecondTable& ChooseLeapSeconds(const LeapSecondTable* system, const LeapSecondTable& builtIn) {
  // Ties go to the system list. An empty system table is ignored even when its expiry is later.
  if (system != nullptr && !system->entries.empty() && system->expiryMjd >= builtIn.expiryMjd) return *system;
  return builtIn;
}

const LeapSecondTable& ActiveLeapSeconds() {
  // The chosen table is copied into the static, so the local system table may go out of scope. The
  // file is read at first use only, and later changes to it are not seen.
  static const LeapSecondTable table = [] {
    LeapSecondTable system;
    const bool read = LoadLeapSecondsFile(kSystemLeapSecondsList, system);
    return ChooseLeapSeconds(read ? &system : nullptr, BuiltInLeapSeconds());
  }();
  return table;
}

bool TaiMinusUtc(const LeapSecondTable& table, double mjdUtc, double& seconds) {
  // Written as a negated comparison so that a NaN date is rejected as well as dates before UTC
  // began.
  if (!(mjdUtc >= kUtcStartMjd)) return false;
  const int day = static_cast<int>(std::floor(mjdUtc));
  // Also falls back to the drift rows when the table is empty or starts after the day.
  if (day < kLeapSecondsStartMjd || table.entries.empty() || day < table.entries.front().mjd) {
    // E.g. MJD 38000.5 selects the row starting at 37665 and gives 1.8458580 + 335.5 x 0.0011232 =
    // 2.2226916 s.
    const DriftRow* row = &kDriftRows[0];
    for (const DriftRow& r : kDriftRows)
      if (day >= r.mjd) row = &r;
    // The drift runs continuously through the day: the formula takes the MJD with its fraction.
    seconds = row->offset + (mjdUtc - row->referenceMjd) * row->rate;
    return true;
  }
  // Keeps the last entry whose day is not after the given day. E.g. day 57000 with the built-in
  // table gives 35, since 56109 <= 57000 < 57204.
  int value = table.entries.front().taiMinusUtc;
  for (const LeapSecondEntry& e : table.entries) {
    if (day < e.mjd) break;
    value = e.taiMinusUtc;
  }
  // Inside a day the offset does not change, so the fraction of mjdUtc does not matter here.
  seconds = value;
  return true;
}

}  // namespace orbitane
