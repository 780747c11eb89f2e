// orbitane-cli as astronomers and scripts use it: the three questions of the README, each
// one command, checked against the same run through --set fields and the event times
// against an independent ephemeris library; refused inputs; time zones.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calculation/formatters.h"
#include "cli_fixture.h"
#include "engine/time_scales.h"

namespace orbitane {
namespace {

using testing::RunCli;

// One minute in days, the unit of the tolerances used for comparing event times (one or two
// minutes against the oracle).
constexpr double kMinute = 1.0 / 1440.0;

// getline drops each '\n', so a text ending in a newline gives no empty last line, and an empty
// text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Always returns at least one cell: an empty line gives one empty cell, and adjacent or trailing
// separators give empty cells, so "a\tb\t" splits into "a", "b", "".
std::vector<std::string> SplitCells(const std::string& line, char separator = '\t') {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(separator, start);
    // On the last cell `at` is npos, so `at - start` is huge and substr takes the rest of the
    // line.
    cells.push_back(line.substr(start, at - start));
    if (at == std::string::npos) return cells;
    start = at + 1;
  }
}

// UTC Julian day of "2026-12-15T10:48:05.136+11:00" (also "Z").
double IsoJulianDay(const std::string& iso) {
  // timegm reads the fields as UTC, and the offset is subtracted afterwards. The fraction is read
  // as a whole number of milliseconds, so it must have three digits: ".136" gives 136 ms.
  std::tm tm{};
  int ms = 0, oh = 0, om = 0;
  char sign = 'Z';
  const int n = std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d.%d%c%d:%d", &tm.tm_year, &tm.tm_mon,
                            &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &ms, &sign, &oh, &om);
  // With "Z", sscanf stops after the sign (n is 8) and the offset fields stay 0. With an offset, n
  // is 10. Fewer than 8 means the date itself did not parse.
  EXPECT_GE(n, 8) << iso;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // Offset in seconds, signed by the character before it. "+11:00" gives 39600, and "-03:30" gives
  // -12600 because %c has already taken the '-'. Subtracting it turns local time into UTC, so
  // 10:48 at +11:00 is 23:48 UTC the day before.
  const double offset = sign == 'Z' ? 0 : (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  // timegm counts seconds from 1970-01-01T00:00Z, whose Julian day is 2440587.5. Dividing by 86400
  // turns seconds into days.
  return 2440587.5 + (static_cast<double>(timegm(&tm)) + ms / 1000.0 - offset) / 86400.0;
}

// The table of a run with --set fields, its header dropped.
std::vector<std::vector<std::string>> SetRun(const std::vector<std::string>& fields) {
  // --quiet keeps stderr free of the timing line. Each field becomes its own "--set" argument
  // pair.
  std::vector<std::string> args = {"--format", "tsv", "--quiet"};
  for (const std::string& f : fields) {
    args.push_back("--set");
    args.push_back(f);
  }
  const auto result = RunCli(args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : SplitLines(result.out)) rows.push_back(SplitCells(line));
  // The first TSV line is the column header; only data rows are returned.
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

// The named options describe 18:00 to 06:00 in Paris. The --set run starts at 17:00, the same
// instant, because Paris is at +01:00 in December. Both runs have 13 hourly epochs.
TEST(CliQuestions, MarsEveryHourTonightFromParisInLocalTime) {
  // Paris: 48.8566 N 2.3522 E is 48°51'23,76" N 2°21'07,92" E.
  const std::vector<std::string> setFields = {
      "bodyId=Mars", "centre=3", "coordinateSystem=6", "timeScale=1",
      "site=2°21'07,92\" E 48°51'23,76\" N 35", "epoch=2026/12/15 17:00:00",
      "iteration.count=13", "iteration.step=1", "iteration.unit=3"};
  for (const char* coords : {"horizontal", "spherical"}) {
    SCOPED_TRACE(coords);
    const auto result = RunCli({"--body", "mars", "--centre", "topocentric", "--coords", coords,
                                "--reduction", "apparent", "--site", "48.8566,2.3522,35", "--tz",
                                "Europe/Paris", "--from", "2026-12-15 18:00", "--to",
                                "2026-12-16 06:00", "--step", "1h", "--format", "tsv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> fields = setFields;
    // The --set run gets the coordinate type number that matches the named choice: 5 with
    // horizontal, 3 with spherical.
    fields.push_back(std::string("coordinateType=") + (coords[0] == 'h' ? "5" : "3"));
    const auto expected = SetRun(fields);
    const std::vector<std::string> lines = SplitLines(result.out);
    // A header line plus one line for each of the 13 epochs.
    ASSERT_EQ(lines.size(), 14u) << result.out;
    ASSERT_EQ(expected.size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
      const std::vector<std::string> cells = SplitCells(lines[i + 1]);
      ASSERT_EQ(cells.size(), expected[i].size());
      // The date in Paris time with its offset; the values those of the UTC run.
      char local[64];
      // Local hour and day of row i. For example, i = 6 gives 24, which is the 16th at 00:00, and
      // i = 12 gives the 16th at 06:00.
      std::snprintf(local, sizeof local, "2026/12/%02zu %02zu:00:00 +01:00", 15 + (18 + i) / 24,
                    (18 + i) % 24);
      EXPECT_EQ(cells[0], local);
      // Column 0 differs by design (local against UTC). Every other cell must match the --set run
      // byte for byte.
      for (size_t c = 1; c < cells.size(); ++c) EXPECT_EQ(cells[c], expected[i][c]) << i << " " << c;
    }
  }
}

TEST(CliQuestions, MoonRiseAndSetAtSydneyForThirtyDays) {
  const auto result = RunCli({"--body", "moon", "--values", "rise-set", "--site",
                              "-33.8688,151.2093,58", "--tz", "Australia/Sydney", "--from",
                              "2026-12-15", "--count", "30", "--step", "1d", "--format", "jsonl"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = SplitLines(result.out);
  // JSON Lines has no header, so there is one line per local day.
  ASSERT_EQ(lines.size(), 30u);

  // The engine's own run of the UTC days around them, with --set fields: every local event
  // is one of its events, to the second.
  const auto utc = SetRun({"bodyId=Lune", "timeScale=1",
                           "site=151°12'33,48\" E 33°52'07,68\" S 58", "epoch=2026/12/13 00:00:00",
                           "iteration.count=34", "computedValues.riseTransitSet=1"});
  // The last three cells of each UTC row are rise, transit and set, kept as texts. The UTC run
  // starts two days earlier and lasts 34 days, so it covers every local day, the first of which
  // begins at 13:00 UTC on the 14th.
  std::set<std::string> utcEvents[3];
  for (const auto& row : utc)
    for (int k = 0; k < 3; ++k) utcEvents[k].insert(row[row.size() - 3 + k]);

  // Swiss Ephemeris takes the site as longitude east, latitude, altitude.
  swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR));
  const double geopos[3] = {151.2093, -33.8688, 58};
  int compared = 0;
  double worst = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json row = nlohmann::json::parse(lines[i]);
    const std::string date = row["date"];
    // Local midnight of each day of Sydney's summer time.
    char expectedDate[40];
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 15 + static_cast<int>(i);
    // timegm normalises the struct in place, so tm_mday 32 of December becomes 2027-01-01 before
    // strftime writes it.
    timegm(&day);
    // All 30 days fall in Sydney's summer time, so every local midnight carries +11:00.
    std::strftime(expectedDate, sizeof expectedDate, "%Y-%m-%dT00:00:00.000+11:00", &day);
    EXPECT_EQ(date, expectedDate);
    const double dayStart = IsoJulianDay(date);
    const char* names[3] = {"rise", "transit", "set"};
    // k takes only 0 and 2, so transit is skipped: only rise and set are compared with the oracle.
    for (int k = 0; k < 3; k += 2) {  // rise and set
      const nlohmann::json& event = row[names[k]];
      // Gives the oracle the engine's own Delta T, converted from seconds to days, so the
      // comparison tests the geometry and not two time models. The argument is Julian centuries
      // from J2000.
      swe_set_delta_t_userdef(DeltaT((dayStart - 2451545.0) / 36525.0) / 86400.0);
      double when = 0;
      char error[256] = {};
      // The disc centre without refraction, with a horizon of -0.61 degrees passed below, is the
      // event definition the oracle is asked to use.
      const int flags = (k == 0 ? SE_CALC_RISE : SE_CALC_SET) | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION;
      // The oracle returns the first event after local midnight, which is then checked to lie
      // within that local day.
      ASSERT_EQ(swe_rise_trans_true_hor(dayStart, SE_MOON, nullptr, SEFLG_SWIEPH, flags,
                                        const_cast<double*>(geopos), 0, 0, -0.61, &when, error), 0)
          << error;
      // A null event is right only if the oracle's next event falls after the day's end, with two
      // minutes of slack for an event right at midnight.
      if (event.is_null()) {
        // No such event that local day: the next one is in a later day (or at its very edge).
        EXPECT_GT(when, dayStart + 1 - 2 * kMinute) << date << " " << names[k];
        continue;
      }
      const double jd = IsoJulianDay(event);
      EXPECT_GE(jd, dayStart) << event;
      EXPECT_LT(jd, dayStart + 1) << event;
      // The first ten characters are the local date, so the event belongs to the row's civil day,
      // not to its UTC day.
      EXPECT_EQ(std::string(event).substr(0, 10), date.substr(0, 10));  // its local civil day
      EXPECT_NEAR(jd, when, 2 * kMinute) << date << " " << names[k];
      worst = std::max(worst, std::fabs(jd - when) / kMinute);
      ++compared;
      // The same instant in the UTC run's text, to the second.
      const double utcJd = jd;
      // Adding 1e-12 century, about 3.2 ms, before formatting the instant as the UTC table writes
      // its dates, to the second.
      const std::string text = FormatTableDate(COrbitaneDocParam{}, (utcJd - 2451545.0) / 36525.0 + 1e-12);
      EXPECT_EQ(utcEvents[k].count(text), 1u) << text;
    }
  }
  // Restores automatic Delta T and closes the library, so later tests start from its defaults.
  swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
  swe_close();
  // Some local days have no moonrise or no moonset, so fewer than all 60 rise and set events are
  // compared.
  EXPECT_GT(compared, 50);
  std::printf("Sydney Moon rise and set: %d compared, worst %.2f min\n", compared, worst);
}

TEST(CliQuestions, JupiterMagnitudeAndDiameterOnTheFirstOfEachMonthAsJson) {
  const auto result = RunCli({"--body", "jupiter", "--values", "diameter-magnitude", "--from",
                              "2027-01-01T00:00Z", "--count", "12", "--step", "1mo", "--format",
                              "json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const nlohmann::json doc = nlohmann::json::parse(result.out);
  EXPECT_EQ(doc["parameters"]["body"], "jupiter");
  EXPECT_EQ(doc["parameters"]["scale"], "utc");
  EXPECT_EQ(doc["status"]["complete"], true);
  const nlohmann::json& columns = doc["columns"];
  // The JSON columns include a Julian day column that the --set table lacks, so indices differ
  // between the two below.
  ASSERT_EQ(columns.size(), 8u);  // date, Julian day, x, y, z, distance, then the two asked for
  EXPECT_EQ(columns[0]["name"], "date");
  EXPECT_EQ(columns[6]["name"], "apparentDiameter");
  EXPECT_EQ(columns[6]["unit"], "arcsec");
  EXPECT_EQ(columns[7]["name"], "magnitude");
  const nlohmann::json& rows = doc["rows"];
  ASSERT_EQ(rows.size(), 12u);
  for (int m = 0; m < 12; ++m) {
    const nlohmann::json& row = rows[m];
    char date[40];
    std::snprintf(date, sizeof date, "2027-%02d-01T00:00:00.000Z", m + 1);
    EXPECT_EQ(row["date"], date);
    ASSERT_TRUE(row["magnitude"].is_number());
    const double magnitude = row["magnitude"];
    const double diameter = row["apparentDiameter"];
    EXPECT_GT(magnitude, -3.0);
    EXPECT_LT(magnitude, -1.0);
    EXPECT_GT(diameter, 30.0);
    EXPECT_LT(diameter, 50.0);
    // The page's cells of the same epoch, from the numbers at full precision.
    char epoch[40];
    std::snprintf(epoch, sizeof epoch, "epoch=2027/%02d/01 00:00:00", m + 1);
    const auto expected = SetRun({"bodyId=Jupiter", "timeScale=UTC", epoch,
                                  "computedValues.diameterMagnitude=1"});
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(expected[0].size(), 7u);
    // substr(6) drops "epoch=", leaving the date text the table shows.
    EXPECT_EQ(expected[0][0], std::string(epoch).substr(6));
    // The JSON gives the diameter in arcseconds. Dividing by 3600 and multiplying by pi/180 gives
    // radians for the formatter, so the cell can be rebuilt from the full-precision number.
    EXPECT_EQ(FormatDiameter(1, diameter / 3600.0 * M_PI / 180.0), expected[0][5]) << date;
    EXPECT_EQ(FormatFixed(2, magnitude), expected[0][6]) << date;
    // The --set row has no Julian day column: its cells are date, x, y, z, distance, diameter,
    // magnitude, so x is cell 1 and the diameter cell 5.
    EXPECT_EQ(FormatFixed(4, row["x"].get<double>()), expected[0][1]) << date;
  }
}

TEST(CliUsage, BadInputsExitWithTwoAndOneLineSayingWhatIsWrong) {
  // Longer than the 256-character limit that the messages below quote, so each option must reject
  // it by length before any other check.
  const std::string huge(100000, 'x');
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--body", "vulcan"}, "--body : valeur « vulcan » inconnue"},
      {{"--from", "2026-01-01", "--count", "3", "--step", "0"}, "--step : la durée « 0 » doit être positive"},
      {{"--from", "2026-01-01", "--count", "3", "--step", "-1h"}, "--step : la durée « -1h » doit être positive"},
      {{"--count", "0"}, "--count : « 0 » refusé"},
      {{"--at", "12026-01-01T00:00Z"}, "hors de l'intervalle pris en charge"},
      {{"--from", "9999-06-01", "--count", "400", "--step", "1d"}, "la dernière époque de la série est hors"},
      {{"--at", "JD-5000"}, "hors de l'intervalle pris en charge"},
      {{"--tz", "Mars/Olympus_Mons"}, "--tz : fuseau horaire « Mars/Olympus_Mons » inconnu"},
      {{"--at", "2026-12-15T18h00"}, "--at : « 2026-12-15T18h00 » n'est pas une date lisible"},
      {{"--at", "2026-12-15", "--from", "2026-12-16"}, "les options --at et --from s'excluent"},
      {{"--from", "2026-12-15", "--to", "2026-12-16", "--count", "3"}, "les options --to et --count s'excluent"},
      {{"--to", "2026-12-16"}, "l'option --to demande aussi --from"},
      {{"--from", "2026-12-16", "--to", "2026-12-15", "--step", "1h"}, "précède le début"},
      {{"--tz", "Europe/Paris", "--scale", "tt"}, "ne vont pas avec une autre échelle"},
      {{"--body", huge}, "--body : valeur refusée, trop longue (100000 caractères, au plus 256)."},
      {{"--at", huge}, "--at : valeur refusée, trop longue"},
      {{"--tz", huge}, "--tz : valeur refusée, trop longue"},
      {{"--body", std::string(200, 'y')}, "--body : valeur « yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy… » inconnue"},
      {{"--site", huge}, "--site : valeur refusée, trop longue (100000 caractères"},
      {{"--set", "epoch=" + huge}, "--set epoch : valeur refusée, trop longue"},
      {{"--centre", huge}, "--centre : valeur refusée, trop longue"},
      {{"--format", "yaml"}, "format « yaml » inconnu"},
      {{"--plain", "--format", "html"}, "--plain s'applique"},
      {{"--list", "planets"}, "--list : « planets » inconnue"},
      {{"--step"}, "l'option --step attend une valeur."},
  };
  for (const auto& c : cases) {
    const auto result = RunCli(c.args);
    // Only the first 30 characters of the value go into the trace, so a huge value does not flood
    // it; an option given without a value has no second argument.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 30) : ""));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // Messages are in French and matched as substrings, so a case names only the part that
    // identifies the error.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err.substr(0, 300);
    // One line, and short: a huge value is named by its start only.
    EXPECT_EQ(testing::Lines(result.err), 1u) << result.err.substr(0, 300);
    // A short bound on stderr proves a huge value is quoted only by its start.
    EXPECT_LT(result.err.size(), 600u);
  }
}

TEST(CliUsage, HelpVersionAndLists) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Codes de sortie"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const auto version = RunCli({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("orbitane-cli ", 0), 0u);
  const auto bodies = RunCli({"--list", "bodies"});
  EXPECT_EQ(bodies.exitCode, 0);
  // Each line of the body list is name, number and display name, separated by tabs.
  EXPECT_NE(bodies.out.find("moon\t16\tLune\n"), std::string::npos);
  EXPECT_NE(bodies.out.find("pluto\t1\tPluton\n"), std::string::npos);
  // --quiet drops the timing line.
  const auto quiet = RunCli({"--quiet", "--format", "tsv"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
}

// Dates of a zoned series in JSON Lines, and their instants.
struct ZonedRow {
  std::string date;
  double jd;
};
// The Sun in JSON Lines, with the caller's options appended, so a test only gives the zone and the
// range.
std::vector<ZonedRow> ZonedSeries(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"--body", "sun", "--format", "jsonl"};
  all.insert(all.end(), args.begin(), args.end());
  const auto result = RunCli(all);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<ZonedRow> rows;
  for (const std::string& line : SplitLines(result.out)) {
    const nlohmann::json j = nlohmann::json::parse(line);
    rows.push_back({j["date"], j["jd"]});
  }
  return rows;
}

TEST(CliTimeZones, ParisAcrossTheSpringAndAutumnChangesOf2027) {
  // Spring: 02:00 becomes 03:00; hourly epochs stay an hour apart, none lost.
  const auto spring = ZonedSeries({"--tz", "Europe/Paris", "--from", "2027-03-28 00:00", "--to",
                                   "2027-03-28 05:00", "--step", "1h"});
  // 02:00 local does not exist on that day, so five hourly epochs from 00:00 to 05:00 skip it and
  // the offset turns from +01:00 to +02:00.
  const std::vector<std::string> springDates = {
      "2027-03-28T00:00:00.000+01:00", "2027-03-28T01:00:00.000+01:00",
      "2027-03-28T03:00:00.000+02:00", "2027-03-28T04:00:00.000+02:00",
      "2027-03-28T05:00:00.000+02:00"};
  ASSERT_EQ(spring.size(), springDates.size());
  for (size_t i = 0; i < spring.size(); ++i) {
    EXPECT_EQ(spring[i].date, springDates[i]);
    // The date text and the jd field must name the same instant within 1e-8 day, under a
    // millisecond.
    EXPECT_NEAR(IsoJulianDay(spring[i].date), spring[i].jd, 1e-8);
    if (i > 0) {
      // Consecutive rows are one real hour apart, so none is lost or doubled at the jump.
      EXPECT_NEAR((spring[i].jd - spring[i - 1].jd) * 24, 1.0, 1e-6);
    }
  }
  // Autumn: 02:00-03:00 is lived twice, once in each offset; no instant doubled.
  const auto autumn = ZonedSeries({"--tz", "Europe/Paris", "--from", "2027-10-31 01:30", "--to",
                                   "2027-10-31 03:00", "--step", "30min"});
  // From 01:30 to 03:00 local is two real hours here, so 30-minute steps give six rows, and 02:00
  // and 02:30 appear once at +02:00 and again at +01:00.
  const std::vector<std::string> autumnDates = {
      "2027-10-31T01:30:00.000+02:00", "2027-10-31T02:00:00.000+02:00",
      "2027-10-31T02:30:00.000+02:00", "2027-10-31T02:00:00.000+01:00",
      "2027-10-31T02:30:00.000+01:00", "2027-10-31T03:00:00.000+01:00"};
  ASSERT_EQ(autumn.size(), autumnDates.size());
  for (size_t i = 0; i < autumn.size(); ++i) {
    EXPECT_EQ(autumn[i].date, autumnDates[i]);
    EXPECT_NEAR(IsoJulianDay(autumn[i].date), autumn[i].jd, 1e-8);
    if (i > 0) {
      EXPECT_NEAR((autumn[i].jd - autumn[i - 1].jd) * 48, 1.0, 1e-6);
    }
  }
  // The French table shows the same with the offset.
  const auto text = RunCli({"--body", "sun", "--tz", "Europe/Paris", "--from", "2027-03-28 01:00",
                            "--count", "2", "--step", "1h", "--format", "tsv"});
  // A leading newline anchors each date at the start of a row; the table writes slashes and a
  // space before the offset.
  EXPECT_NE(text.out.find("\n2027/03/28 01:00:00 +01:00\t"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\n2027/03/28 03:00:00 +02:00\t"), std::string::npos) << text.out;
}

// Sunrise and sunset of each local day at a site, against the oracle.
void CheckSunEvents(const char* zone, const char* site, double lat, double lonEast, int offsetMinutes) {
  SCOPED_TRACE(zone);
  // The centre at -0.61 degrees without refraction and the time model of the oracle's call.
  const auto result = RunCli({"--body", "sun", "--values", "rise-set", "--site", site, "--tz", zone,
                              "--rise-set", "centre", "--tai-utc", "standard1",
                              "--from", "2027-01-01 12:00", "--count", "5", "--step", "1d",
                              "--format", "jsonl"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  char offset[8];
  // Builds "+hh:mm" from minutes: 330 gives "+05:30" and -210 gives "-03:30".
  std::snprintf(offset, sizeof offset, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+',
                std::abs(offsetMinutes) / 60, std::abs(offsetMinutes) % 60);
  swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR));
  // The site options give no altitude, so the oracle is called at altitude 0.
  double geopos[3] = {lonEast, lat, 0};
  for (const std::string& line : SplitLines(result.out)) {
    const nlohmann::json row = nlohmann::json::parse(line);
    const std::string date = row["date"];
    EXPECT_EQ(date.substr(10), std::string("T12:00:00.000") + offset);
    const double dayStart = IsoJulianDay(date.substr(0, 10) + "T00:00:00.000" + offset);
    for (const char* name : {"rise", "set"}) {
      ASSERT_TRUE(row[name].is_string()) << line;
      const std::string event = row[name];
      EXPECT_EQ(event.substr(0, 10), date.substr(0, 10));
      // The last six characters of an event text are its offset.
      EXPECT_EQ(event.substr(event.size() - 6), offset);
      double when = 0;
      char error[256] = {};
      swe_set_delta_t_userdef(DeltaT((dayStart - 2451545.0) / 36525.0) / 86400.0);
      const int flags = (name[0] == 'r' ? SE_CALC_RISE : SE_CALC_SET) | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION;
      ASSERT_EQ(swe_rise_trans_true_hor(dayStart, SE_SUN, nullptr, SEFLG_SWIEPH, flags, geopos, 0, 0,
                                        -0.61, &when, error), 0);
      EXPECT_NEAR(IsoJulianDay(event), when, 1 * kMinute) << event;
    }
  }
  swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
  swe_close();
}

// Offsets of 5:30, 10:30 and 11:00 east and 3:30 west, two of them in the southern summer.
TEST(CliTimeZones, HalfHourOffsetsAndTheSouthernHemisphere) {
  CheckSunEvents("Asia/Kolkata", "28.6139,77.2090", 28.6139, 77.2090, 330);
  CheckSunEvents("Australia/Adelaide", "-34.9285,138.6007", -34.9285, 138.6007, 630);  // summer
  CheckSunEvents("Australia/Sydney", "-33.8688,151.2093", -33.8688, 151.2093, 660);
  CheckSunEvents("America/St_Johns", "47.5615,-52.7126", 47.5615, -52.7126, -210);
}

// Every event found must carry its row's local date; a missing event is allowed.
TEST(CliTimeZones, EventsAreThoseOfTheLocalCivilDay) {
  // Sydney, 2027-01-10: the Moon's set at local 00:xx is a set of that local day, which
  // begins at 13:00 UTC the day before; the UTC day of the same epoch would not have it.
  const auto local = RunCli({"--body", "moon", "--values", "rise-set", "--site", "-33.8688,151.2093",
                             "--tz", "Australia/Sydney", "--from", "2026-12-15", "--count", "8",
                             "--step", "1d", "--format", "jsonl"});
  ASSERT_EQ(local.exitCode, 0) << local.err;
  for (const std::string& line : SplitLines(local.out)) {
    const nlohmann::json row = nlohmann::json::parse(line);
    const std::string date = row["date"];
    for (const char* name : {"rise", "transit", "set"}) {
      if (row[name].is_null()) continue;
      const std::string event = row[name];
      EXPECT_EQ(event.substr(0, 10), date.substr(0, 10)) << name;
    }
  }
}

}  // namespace
}  // namespace orbitane

namespace orbitane {
namespace {

// Every option "--name" a text mentions.
std::set<std::string> OptionsIn(const std::string& text, bool roff) {
  std::set<std::string> names;
  const std::string dashes = roff ? "\\-\\-" : "--";
  for (size_t at = text.find(dashes); at != std::string::npos; at = text.find(dashes, at + 1)) {
    std::string name = "--";
    size_t i = at + dashes.size();
    while (i < text.size()) {
      if (roff && text.compare(i, 2, "\\-") == 0) {
        name += '-';
        i += 2;
      } else if (std::islower(static_cast<unsigned char>(text[i])) || text[i] == '-') {
        name += text[i++];
      } else {
        break;
      }
    }
    // Requires at least two characters after the dashes, so a bare "--" or a one-letter fragment
    // is not counted as an option.
    if (name.size() > 3) names.insert(name);
  }
  return names;
}

TEST(CliUsage, ManualPageAndCompletionCoverEveryOption) {
  const auto help = testing::RunCli({"--help"});
  const std::set<std::string> helpOptions = OptionsIn(help.out, false);
  const std::string folder = std::string(ORBITANE_SOURCE_DIR) + "/shell/cli/";
  const std::set<std::string> manOptions = OptionsIn(testing::ReadBytes(folder + "orbitane-cli.1"), true);
  const std::string completion = testing::ReadBytes(folder + "orbitane-cli.bash-completion");
  EXPECT_GT(helpOptions.size(), 25u);
  for (const std::string& option : helpOptions) {
    EXPECT_EQ(manOptions.count(option), 1u) << option << " is missing from the manual page";
    // An option counts as present in the completion script only when followed by a space, quote,
    // pipe or closing parenthesis, the way it ends in a word list or case pattern, so "--to" is
    // not found inside "--tz".
    EXPECT_TRUE(completion.find(option + " ") != std::string::npos ||
                completion.find(option + "\"") != std::string::npos ||
                completion.find(option + "|") != std::string::npos ||
                completion.find(option + ")") != std::string::npos)
        << option << " is missing from the completion";
  }
  // The check also runs the other way: an option in the manual page but not in --help fails too.
  for (const std::string& option : manOptions)
    EXPECT_EQ(helpOptions.count(option), 1u) << option << " of the manual page is not in --help";

  // The completion asks the program for the values of a named option.
  const std::string script = "source '" + folder + "orbitane-cli.bash-completion'; COMP_WORDS=('" +
                             testing::kCli + "' --body m); COMP_CWORD=2; _orbitane_cli; echo \"${COMPREPLY[*]}\"";
  const auto bash = testing::RunProgram("/bin/bash", {"-c", script});
  EXPECT_EQ(bash.exitCode, 0) << bash.err;
  EXPECT_EQ(bash.out, "mercury moon mars\n");
}

}  // namespace
}  // namespace orbitane
