// The command line's options read and applied in process: named choices, bodies, dates,
// durations, sites, zones and the series they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/param_choices.h"
#include "calculation/param_fields.h"
#include "calculation/result_columns.h"
#include "common/string_table.h"
#include "shell/cli/cli_options.h"

namespace orbitane::cli {
namespace {

// Parses and applies; the message of a refusal in *error.
bool Apply(const std::vector<std::string>& args, COrbitaneDocParam& p, RunPlan& plan,
           std::string* error) {
  // Parsing fills a fresh Options first. ApplyOptions runs only if parsing succeeded, because &&
  // stops at the first false, so error carries the message of the first stage that refused. Each
  // call starts from empty options, but p and plan keep whatever earlier calls wrote to them.
  Options o;
  return ParseCommandLine(args, &o, error) && ApplyOptions(o, p, &plan, error);
}

// Each option is reached by its English keyword, by its French display text in any case and with
// or without accents, or by its number. "--center" is accepted as a spelling of "--centre".
TEST(CliOptions, ChoicesByKeywordFrenchTextOrNumber) {
  const struct {
    std::vector<std::string> args;
    // A pointer to member, so one table can check a different int32_t field of the record on each
    // row.
    int32_t COrbitaneDocParam::*field;
    int32_t expected;
  } cases[] = {
      {{"--centre", "topocentric"}, &COrbitaneDocParam::centre, 3},
      {{"--centre", "Héliocentrique"}, &COrbitaneDocParam::centre, 1},
      {{"--center", "HELIOCENTRIQUE"}, &COrbitaneDocParam::centre, 1},
      {{"--centre", "1"}, &COrbitaneDocParam::centre, 1},
      {{"--plane", "ecliptique"}, &COrbitaneDocParam::referencePlane, 1},
      {{"--plane", "Équatoriale"}, &COrbitaneDocParam::referencePlane, 2},
      {{"--coords", "horizontal"}, &COrbitaneDocParam::coordinateType, 5},
      {{"--coords", "Sphérique"}, &COrbitaneDocParam::coordinateType, 3},
      {{"--reduction", "apparent"}, &COrbitaneDocParam::coordinateSystem, 6},
      {{"--reduction", "j2000"}, &COrbitaneDocParam::coordinateSystem, 2},
      {{"--reduction", "astrometric"}, &COrbitaneDocParam::coordinateSystem, 5},
      {{"--reduction", "Moyenne de la date"}, &COrbitaneDocParam::coordinateSystem, 3},
      {{"--scale", "tdb"}, &COrbitaneDocParam::timeScale, 3},
      {{"--scale", "UTC"}, &COrbitaneDocParam::timeScale, 1},
      {{"--precession", "iau2000"}, &COrbitaneDocParam::precessionModel, 6},
      {{"--precession", "Lieske 1977"}, &COrbitaneDocParam::precessionModel, 3},
      {{"--nutation", "iau1980"}, &COrbitaneDocParam::nutationModel, 2},
      {{"--sidereal", "iau1982"}, &COrbitaneDocParam::siderealTimeModel, 1},
      {{"--frame", "vsop"}, &COrbitaneDocParam::referenceFrame, 1},
  };
  for (const auto& c : cases) {
    // A fresh record and plan per case, so no value set by an earlier row can make a later row
    // pass.
    COrbitaneDocParam p;
    RunPlan plan;
    std::string error;
    // Names the failing option and value in any assertion message from inside the loop.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    ASSERT_TRUE(Apply(c.args, p, plan, &error)) << error;
    EXPECT_EQ(p.*c.field, c.expected);
  }
  COrbitaneDocParam p;
  RunPlan plan;
  std::string error;
  // The distance unit is not an int32_t field in the table above, so it is checked separately
  // against its named constants. "DL" is accepted as well as the keyword "au".
  ASSERT_TRUE(Apply({"--distance-unit", "au"}, p, plan, &error)) << error;
  EXPECT_EQ(p.units.distance, kDistanceAstronomicalUnit);
  ASSERT_TRUE(Apply({"--distance-unit", "DL"}, p, plan, &error)) << error;
  EXPECT_EQ(p.units.distance, kDistanceLunarDistance);
}

// Walks the whole choice table instead of samples. Each entry must be accepted under its keyword,
// its number and, when textId is non-zero, its loaded display text.
TEST(CliOptions, EveryChoiceOfTheTableIsAcceptedByEachOfItsNames) {
  for (const NamedChoice& c : NamedChoices()) {
    std::vector<std::string> names = {std::string(c.keyword), std::to_string(c.value)};
    if (c.textId != 0) names.emplace_back(LoadString(c.textId));
    // const, and copied for each name, so every spelling starts from the same default record.
    const COrbitaneDocParam base;
    for (const std::string& name : names) {
      COrbitaneDocParam p = base;
      std::string error;
      SCOPED_TRACE(std::string(c.option) + " " + name);
      ASSERT_TRUE(SetNamedChoice(p, c.option, name, &error)) << error;
      // Checks that ChoiceKeyword maps the value back to the entry's own keyword, so writing a
      // choice out and reading it back gives the same value.
      EXPECT_EQ(ChoiceKeyword(c.option, c.value), c.keyword);
      // The same value as the field set by number.
      COrbitaneDocParam q = base;
      // Sets the same field by number through the generic field setter. Comparing the whole
      // records at the next line also catches a named choice that touches any other field.
      ASSERT_TRUE(SetParamField(q, FindNamedOption(c.option)->field, std::to_string(c.value), &error));
      EXPECT_EQ(p, q);
    }
  }
}

// Lowercase, uppercase, French and English spellings all resolve to one identifier. Pluto is the
// only case that expects bodyKind 2; every other case expects 1.
TEST(CliOptions, BodiesInFrenchOrEnglishCaseAndAccentsOptional) {
  const struct {
    const char* name;
    int32_t kind, id;
  } cases[] = {{"mars", 1, kBodyMars},    {"Lune", 1, kBodyMoon},   {"moon", 1, kBodyMoon},
               {"venus", 1, kBodyVenus},  {"Vénus", 1, kBodyVenus}, {"VENUS", 1, kBodyVenus},
               {"Pluton", 2, kBodyPluto}, {"pluto", 2, kBodyPluto}, {"soleil", 1, kBodySun},
               {"Saturne", 1, kBodySaturn}, {"earth", 1, kBodyEarth}};
  for (const auto& c : cases) {
    COrbitaneDocParam p;
    std::string error;
    ASSERT_TRUE(SetNamedBody(p, c.name, &error)) << c.name << ": " << error;
    EXPECT_EQ(p.bodyKind, c.kind) << c.name;
    EXPECT_EQ(p.ChosenBody(), c.id) << c.name;
  }
}

// Each refusal must contain the expected fragment and must fit on one line, since it is tested for
// having no '\n'.
TEST(CliOptions, RefusedValuesNameTheOptionTheValueAndTheNearestOnes) {
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"--body", "marss"}, "--body : valeur « marss » inconnue ; la plus proche : mars (--list bodies"},
      {{"--centre", "geocentrik"}, "--centre : valeur « geocentrik » inconnue ; la plus proche : geocentric"},
      {{"--coords", "horizon"}, "la plus proche : horizontal"},
      {{"--scale", "ut"}, "la plus proche : utc, tt"},
      {{"--reduction", "zzzzzzzz"}, "valeurs possibles : raw, mean-j2000, mean-of-date, true, astrometric, apparent."},
      {{"--values", "rise-set,magnitud"}, "--values : valeur « magnitud » inconnue ; la plus proche : magnitude"},
      {{"--tz", "Europe/Pari"}, "le plus proche : Europe/Paris"},
      {{"--tz", "sydney"}, "Australia/Sydney"},
      {{"--formt", "csv"}, "option « --formt » inconnue ; la plus proche : --format"},
  };
  for (const auto& c : cases) {
    COrbitaneDocParam p;
    RunPlan plan;
    std::string error;
    // EXPECT rather than ASSERT, so every case is reported even after one of them fails.
    EXPECT_FALSE(Apply(c.args, p, plan, &error)) << c.args[0];
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// A date without an offset keeps hasOffset false and offsetSeconds 0. "JD" and "now" give the
// other two kinds.
TEST(CliOptions, WhenTakesIsoDatesOffsetsJulianDatesAndNow) {
  const struct {
    const char* text;
    int32_t year;
    int month, day, hour, minute, second, millisecond;
    bool offset;
    int offsetSeconds;
  } cases[] = {
      {"2026-12-15T18:00:00Z", 2026, 12, 15, 18, 0, 0, 0, true, 0},
      {"2026-12-15T19:00:00+01:00", 2026, 12, 15, 19, 0, 0, 0, true, 3600},
      {"2026-12-15 19:00", 2026, 12, 15, 19, 0, 0, 0, false, 0},
      {"2026-12-15", 2026, 12, 15, 0, 0, 0, 0, false, 0},
      {"2026-12-15T05:06:07.25-0930", 2026, 12, 15, 5, 6, 7, 250, true, -34200},
      {"-0500-03-01T12:00", -500, 3, 1, 12, 0, 0, 0, false, 0},
      {"1582-10-04T00:00", 1582, 10, 4, 0, 0, 0, 0, false, 0},
  };
  for (const auto& c : cases) {
    When w;
    std::string error;
    ASSERT_TRUE(ParseWhen("at", c.text, &w, &error)) << c.text << ": " << error;
    EXPECT_EQ(w.kind, When::Kind::Fields);
    EXPECT_EQ(w.fields.year, c.year) << c.text;
    EXPECT_EQ(w.fields.month, c.month) << c.text;
    EXPECT_EQ(w.fields.day, c.day) << c.text;
    EXPECT_EQ(w.fields.hour, c.hour) << c.text;
    EXPECT_EQ(w.fields.minute, c.minute) << c.text;
    EXPECT_EQ(w.fields.second, c.second) << c.text;
    EXPECT_EQ(w.fields.millisecond, c.millisecond) << c.text;
    EXPECT_EQ(w.hasOffset, c.offset) << c.text;
    EXPECT_EQ(w.offsetSeconds, c.offsetSeconds) << c.text;
  }
  When w;
  std::string error;
  ASSERT_TRUE(ParseWhen("at", "JD2461390.25", &w, &error));
  EXPECT_EQ(w.kind, When::Kind::JulianDay);
  EXPECT_EQ(w.julianDay, 2461390.25);
  ASSERT_TRUE(ParseWhen("at", "now", &w, &error));
  EXPECT_EQ(w.kind, When::Kind::Now);
  // Days the calendar does not have: 30 February, the ten days dropped in October 1582.
  for (const char* bad : {"2026-02-30", "1582-10-10", "2026-12-15T24:00", "2026-12-15T18:60"}) {
    EXPECT_FALSE(ParseWhen("at", bad, &w, &error)) << bad;
    EXPECT_NE(error.find("n'existe pas"), std::string::npos) << error;
  }
  // These fail the shape check: slashes, an hour without minutes, a one-digit offset, "JD" with no
  // number or a non-number, a zone name after the time, and empty text.
  for (const char* bad : {"15/12/2026", "2026-12-15T18", "2026-12-15T18:00:00+1", "JD", "JDx",
                          "2026-12-15 18:00 Europe/Paris", ""}) {
    EXPECT_FALSE(ParseWhen("at", bad, &w, &error)) << bad;
    EXPECT_NE(error.find("n'est pas une date lisible"), std::string::npos) << error;
  }
}

// A duration is stored as the largest unit that divides it exactly. 120min is 2 hours, 1.5h is 90
// minutes, and 90s stays 90 seconds because 1.5 minutes is not whole. Weeks become days, French
// unit words are accepted, and 0.5s has no whole count in any unit.
TEST(CliOptions, DurationsMapOntoTheIterationUnits) {
  const struct {
    const char* text;
    int64_t count;
    int32_t unit;
  } cases[] = {{"30s", 30, kIterationSecond}, {"10min", 10, kIterationMinute},
               {"1h", 1, kIterationHour},     {"1d", 1, kIterationDay},
               {"1mo", 1, kStepMonth},        {"1y", 1, kIterationYear},
               {"90s", 90, kIterationSecond}, {"120min", 2, kIterationHour},
               {"1.5h", 90, kIterationMinute}, {"2w", 14, kIterationDay},
               {"3 jours", 3, kIterationDay}, {"0.5s", 0, 0}};
  for (const auto& c : cases) {
    Duration d;
    std::string error;
    const bool ok = ParseDuration(c.text, &d, &error);
    // A unit of 0 in the table marks text that must be refused.
    if (c.unit == 0) {
      EXPECT_FALSE(ok) << c.text;
      continue;
    }
    ASSERT_TRUE(ok) << c.text << ": " << error;
    EXPECT_EQ(d.count, c.count) << c.text;
    EXPECT_EQ(d.unit, c.unit) << c.text;
  }
}

TEST(CliOptions, DecimalSiteNorthAndEastPositive) {
  COrbitaneDocParam p;
  RunPlan plan;
  std::string error;
  ASSERT_TRUE(Apply({"--site", "48.8566,2.3522,35"}, p, plan, &error)) << error;
  // Decimal degrees become degrees, minutes, seconds and hundredths. For example 48.8566 gives
  // 48°, 0.8566·60 = 51.396 so 51', then 0.396·60 = 23.76 so 23" and 76. East longitude gets sign
  // -1 in the record and north latitude gets +1.
  EXPECT_EQ(p.site, (SiteRecord{-1, 2, 21, 7, 92, 1, 48, 51, 23, 76, 35, 1}));
  ASSERT_TRUE(Apply({"--site", "-33.8688,151.2093"}, p, plan, &error)) << error;
  // A negative latitude flips its sign field to -1. With no altitude given, the altitude is 0.
  EXPECT_EQ(p.site, (SiteRecord{-1, 151, 12, 33, 48, -1, 33, 52, 7, 68, 0, 1}));
  ASSERT_TRUE(Apply({"--site", "40.0,-105.5,1609"}, p, plan, &error)) << error;
  EXPECT_EQ(p.site, (SiteRecord{1, 105, 30, 0, 0, 1, 40, 0, 0, 0, 1609, 1}));
  double lon = 0, lat = 0, alt = 0;
  ASSERT_TRUE(p.SiteToAngles(&lon, &lat, &alt));
  EXPECT_NEAR(lon * 180 / M_PI, 105.5, 1e-9);  // the record counts West positive
  EXPECT_NEAR(lat * 180 / M_PI, 40.0, 1e-9);
  // The degree-minute-second form stays.
  ASSERT_TRUE(Apply({"--site", "2°21'08,00\" E 48°51'24,00\" N 35"}, p, plan, &error)) << error;
  EXPECT_EQ(p.site, (SiteRecord{-1, 2, 21, 8, 0, 1, 48, 51, 24, 0, 35, 1}));
  // Refused inputs: latitude 91, longitude 180 and -200, altitude 40000, too few or too many
  // parts, and an empty part. Each message must begin with the option name.
  for (const char* bad : {"91,0", "0,180", "0,-200", "45,5,40000", "45", "45,5,1,2", "45,,5"}) {
    EXPECT_FALSE(Apply({"--site", bad}, p, plan, &error)) << bad;
    EXPECT_EQ(error.rfind("--site : ", 0), 0u) << error;
  }
}

TEST(CliOptions, SeriesFromToAndStep) {
  COrbitaneDocParam p;
  RunPlan plan;
  std::string error;
  ASSERT_TRUE(Apply({"--from", "2026-12-15T18:00:00Z", "--to", "2026-12-16T06:00:00Z", "--step", "1h"},
                    p, plan, &error))
      << error;
  // The Z offset moves the record to UTC.
  EXPECT_EQ(p.timeScale, kScaleUtc);  // a time with an offset is civil time
  EXPECT_EQ(p.epoch, (EpochRecord{2026, 12, 15, 18, 0, 0, 0, 1}));
  // 12 hours at a step of 1h, counting both ends, gives 13 epochs.
  EXPECT_EQ(p.iteration.count, 13u);
  EXPECT_EQ(p.iteration.unit, kIterationHour);
  ASSERT_TRUE(plan.epochJulianDay);
  // The plan's epoch function must give the same Julian day as the record's own EpochJulianDay for
  // every index.
  for (uint32_t i = 0; i < 13; ++i) EXPECT_NEAR(plan.epochJulianDay(i), EpochJulianDay(p, i), 1e-9);

  // Without an offset or a zone, a time is in the record's scale, unchanged.
  COrbitaneDocParam tt;
  ASSERT_TRUE(Apply({"--at", "2026-12-15 18:00"}, tt, plan, &error)) << error;
  // With no offset and no zone, the default scale TT is kept.
  EXPECT_EQ(tt.timeScale, kScaleTt);
  EXPECT_EQ(tt.epoch, (EpochRecord{2026, 12, 15, 18, 0, 0, 0, 1}));
  EXPECT_EQ(tt.iteration.count, 1u);

  // Months: the first of each month, the day kept inside short months.
  COrbitaneDocParam m;
  ASSERT_TRUE(Apply({"--from", "2027-01-31", "--count", "4", "--step", "1mo"}, m, plan, &error)) << error;
  const char* expected[] = {"2027-01-31T00:00:00.000", "2027-02-28T00:00:00.000",
                            "2027-03-31T00:00:00.000", "2027-04-30T00:00:00.000"};
  // Each step counts from the start day, not from the previous clamped day: February is clamped to
  // 28, yet March is back on 31.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(IsoDateText(plan.epochJulianDay(i), false, 0), expected[i]);
  ASSERT_TRUE(Apply({"--from", "2027-01-01", "--to", "2027-12-01", "--step", "1mo"}, m, plan, &error));
  // January to December inclusive is 11 steps plus the start, so 12.
  EXPECT_EQ(m.iteration.count, 12u);

  // A count past 32 bits of seconds is stepped in 64 bits, not wrapped.
  ASSERT_TRUE(Apply({"--from", "2000-01-01T00:00Z", "--count", "100000", "--step", "100000s"}, m, plan, &error));
  // 99999 × 100000 = 9 999 900 000 seconds, more than 2^32 = 4 294 967 296. The span must equal
  // that many seconds divided by 86400.
  EXPECT_NEAR(plan.epochJulianDay(99999) - plan.epochJulianDay(0), 99999.0 * 100000 / 86400, 1e-6);
}

TEST(CliOptions, LocalTimesInAZone) {
  COrbitaneDocParam p;
  RunPlan plan;
  std::string error;
  // A zone turns local times into UTC: 19:00 at +1 h in winter is 18:00, and at +2 h in summer
  // (next check) it is 17:00.
  ASSERT_TRUE(Apply({"--tz", "Europe/Paris", "--at", "2026-12-15 19:00"}, p, plan, &error)) << error;
  EXPECT_EQ(p.timeScale, kScaleUtc);
  EXPECT_EQ(p.epoch, (EpochRecord{2026, 12, 15, 18, 0, 0, 0, 1}));
  ASSERT_TRUE(Apply({"--tz", "Europe/Paris", "--at", "2027-07-01 19:00"}, p, plan, &error)) << error;
  EXPECT_EQ(p.epoch, (EpochRecord{2027, 7, 1, 17, 0, 0, 0, 1}));
  // The hour the autumn change repeats is read as its first passing (summer time).
  ASSERT_TRUE(Apply({"--tz", "Europe/Paris", "--at", "2027-10-31 02:30"}, p, plan, &error)) << error;
  EXPECT_EQ(p.epoch, (EpochRecord{2027, 10, 31, 0, 30, 0, 0, 1}));
  // A local time skipped by the spring change is refused, and the message names the zone.
  EXPECT_FALSE(Apply({"--tz", "Europe/Paris", "--at", "2027-03-28 02:30"}, p, plan, &error));
  EXPECT_NE(error.find("n'existe pas dans le fuseau Europe/Paris"), std::string::npos) << error;
  // A half-hour offset: 05:30 at +5:30 is midnight UTC.
  ASSERT_TRUE(Apply({"--tz", "Asia/Kolkata", "--at", "2027-01-01 05:30"}, p, plan, &error)) << error;
  EXPECT_EQ(p.epoch, (EpochRecord{2027, 1, 1, 0, 0, 0, 0, 1}));

  // The reference aliases plan.zone, so it stays valid only until the Apply at the Paris step
  // replaces the zone. It is read before that.
  const TimeZone& sydney = [&]() -> const TimeZone& {
    EXPECT_TRUE(Apply({"--tz", "Australia/Sydney"}, p, plan, &error)) << error;
    return plan.zone;
  }();
  // 2027-01-10 12:00 UTC is 23:00 in Sydney (summer, +11:00): its civil day began at
  // 13:00 UTC the day before.
  const double jd = 2461416.0;  // 2027-01-10T12:00Z
  EXPECT_EQ(sydney.OffsetAt(jd), 11 * 3600);
  double start = 0, end = 0;
  sydney.CivilDay(jd, &start, &end);
  // Julian days begin at noon, so 2461415.0 is noon UTC of the day before. Adding 1/24 gives 13:00
  // UTC, which is local midnight at +11.
  EXPECT_NEAR(start, 2461415.0 + 1.0 / 24, 1e-8);
  EXPECT_NEAR(end - start, 1.0, 1e-8);
  // Paris on the day of the spring change: 23 hours.
  ASSERT_TRUE(Apply({"--tz", "Europe/Paris"}, p, plan, &error));
  plan.zone.CivilDay(2461492.5 + 0.5, &start, &end);  // 2027-03-28T12:00Z
  // The civil day that holds the spring change lasts 23 hours. The one holding the autumn change,
  // checked next, lasts 25.
  EXPECT_NEAR((end - start) * 24, 23.0, 1e-6);
  plan.zone.CivilDay(2461709.5 + 0.5, &start, &end);  // 2027-10-31T12:00Z
  EXPECT_NEAR((end - start) * 24, 25.0, 1e-6);
}

TEST(CliOptions, HelpAndListsLeaveInternalFieldsOut) {
  const std::string help = HelpText();
  // The help must include the exit codes, among them 130, along with examples of body, zone and
  // format.
  for (const char* part : {"Codes de sortie", "130", "--body mars", "Australia/Sydney", "--format json"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  // Internal fields such as version and units.loadVersion stay out of the help and the field list,
  // while units.distance is shown.
  EXPECT_EQ(help.find("  version\n"), std::string::npos);
  EXPECT_EQ(help.find("units.loadVersion"), std::string::npos);
  EXPECT_NE(help.find("  units.distance\n"), std::string::npos);
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(ListLines("fields", &lines, &error));
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "units.loadVersion"), lines.end());
  ASSERT_TRUE(ListLines("centres", &lines, &error));
  // Each list line is tab-separated: keyword, number, then French display text.
  EXPECT_EQ(lines, (std::vector<std::string>{"heliocentric\t1\tHéliocentrique", "geocentric\t2\tGéocentrique",
                                             "topocentric\t3\tTopocentrique"}));
  ASSERT_TRUE(ListLines("bodies", &lines, &error));
  EXPECT_EQ(lines.size(), 11u);
  ASSERT_TRUE(ListLines("zones", &lines, &error));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Europe/Paris"), lines.end());
  ASSERT_TRUE(ListLines("models", &lines, &error));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "--nutation\tiau2000b\t5\tUAI 2000B"), lines.end());
  // An unknown list name is refused, and the message suggests "planes" as the nearest name.
  EXPECT_FALSE(ListLines("planet", &lines, &error));
  EXPECT_NE(error.find("planes"), std::string::npos) << error;
}

}  // namespace
}  // namespace orbitane::cli
