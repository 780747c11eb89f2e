// The phenomena run: checks and their French messages, rows, values, JSON, names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "calculation/phenomena_run.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

std::string DataDirectory() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

// Only the range and the group mask are overridden; every other field keeps what
// PhenomenaRequestFor gives a default document, unless a test sets it.
PhenomenaRequest Request(double jd0, double jd1, uint32_t groups) {
  PhenomenaRequest r = PhenomenaRequestFor(COrbitaneDocParam{});
  r.beginJulianDay = jd0;
  r.endJulianDay = jd1;
  r.groups = groups;
  return r;
}

TEST(PhenomenaRun, RefusedRequestsSayWhyInFrench) {
  PositionEngine engine;
  struct Case {
    const char* what;
    PhenomenaRequest request;
    const char* message;
  } cases[] = {
      {"zero length", Request(2460310.5, 2460310.5, kGroupPhases),
       "La date de fin doit être postérieure à la date de début."},
      {"negative length", Request(2460320.5, 2460310.5, kGroupPhases),
       "La date de fin doit être postérieure à la date de début."},
      {"no kind", Request(2460310.5, 2460320.5, 0), "Choisissez au moins un type de phénomène."},
      {"one body for conjunctions", Request(2460310.5, 2460320.5, kGroupConjunctions),
       "Choisissez au moins deux corps pour les conjonctions."},
  };
  // Three entries must still be refused: the repeated Moon and the Earth must not add up to two
  // bodies to pair.
  cases[3].request.pairBodies = {kMoon, kMoon, kEarth};
  for (const Case& c : cases) {
    // A refusal gives a nonzero message id and no events, and PhenomenaOutcomeMessage turns that
    // id into the French text.
    const PhenomenaRunOutcome o = RunPhenomena(c.request, engine, DataDirectory());
    EXPECT_NE(o.refusedMessageId, 0) << c.what;
    EXPECT_TRUE(o.events.empty()) << c.what;
    EXPECT_EQ(PhenomenaOutcomeMessage(o), c.message) << c.what;
  }
}

TEST(PhenomenaRun, PastATheorysValidityTheStatusAndItsMessage) {
  PositionEngine engine;
  // The window reaches 400 days on each side of the last Julian day the test expects Pluto's
  // theory to cover.
  PhenomenaRequest r = Request(2488093.5 - 400, 2488093.5 + 400, kGroupPlanets);
  r.planets = {kPluto};
  const PhenomenaRunOutcome o = RunPhenomena(r, engine, DataDirectory());
  EXPECT_EQ(o.status, EngineStatus::DateOutOfRange);
  EXPECT_EQ(PhenomenaOutcomeMessage(o), "Date incompatible");
  EXPECT_FALSE(o.events.empty()) << "the events before the limit stay";
  // t counts Julian centuries from JD 2451545, so t * 36525 + 2451545 is the event's Julian day.
  // Every event kept must fall on or before the limit.
  for (const Phenomenon& p : o.events) EXPECT_LE(p.t * 36525 + 2451545, 2488093.5);
}

TEST(PhenomenaRun, RowsHoldTheDateTheFrenchNameTheBodyAndTheValue) {
  PositionEngine engine;
  // January 2024 in UTC.
  PhenomenaRequest r = Request(2460310.5, 2460341.5, kGroupPhases | kGroupApsides | kGroupConjunctions);
  r.timeScale = kScaleUtc;
  r.pairBodies = {kMoon, {kBodyKindSolarSystem, kBodyJupiter}};
  const PhenomenaRunOutcome o = RunPhenomena(r, engine, DataDirectory());
  ASSERT_EQ(o.status, EngineStatus::Ok);
  // The scale passed in decides the date header: UTC gives "Date (UTC)".
  const ResultsTable table = PhenomenaTable(o.events, ScaleDates(r.timeScale));
  // One header row, then exactly one row per event, in the same order.
  ASSERT_EQ(table.size(), o.events.size() + 1);
  EXPECT_EQ(table[0], (ResultsRow{"Date (UTC)", "Phénomène", "Corps", "Valeur"}));
  bool sawFull = false, sawPerigee = false, sawPair = false, sawPerihelion = false;
  for (size_t i = 0; i < o.events.size(); ++i) {
    const Phenomenon& e = o.events[i];
    const ResultsRow& row = table[i + 1];
    EXPECT_EQ(row[0], PhenomenonDateText(e.t));
    EXPECT_EQ(row[1], PhenomenonName(e.kind));
    if (i > 0) {
      // Sorted by instant; equal instants are allowed.
      EXPECT_LE(o.events[i - 1].t, e.t) << "in time order";
    }
    switch (e.kind) {
      case PhenomenonKind::FullMoon:
        sawFull = true;
        EXPECT_EQ(row[1], "Pleine Lune");
        EXPECT_EQ(row[2], "Lune");
        EXPECT_NE(row[3].find(" % illuminée"), std::string::npos);
        break;
      case PhenomenonKind::Perigee:
        sawPerigee = true;
        EXPECT_EQ(row[1], "Périgée");
        EXPECT_NE(row[3].find(" km"), std::string::npos);
        // The value is in metres while the row shows km: here it must lie between 356,000 and
        // 371,000 km.
        EXPECT_GT(e.value, 356000e3);
        EXPECT_LT(e.value, 371000e3);
        break;
      case PhenomenonKind::Perihelion:
        sawPerihelion = true;
        EXPECT_EQ(row[2], "Terre");
        EXPECT_NE(row[3].find(" UA"), std::string::npos);
        break;
      case PhenomenonKind::BodiesConjunction:
        sawPair = true;
        EXPECT_EQ(row[1], "Conjonction");
        EXPECT_EQ(row[2], "Lune / Jupiter");
        EXPECT_EQ(row[3].rfind("séparation ", 0), 0u);
        break;
      default:
        break;
    }
  }
  // January holds at least one of each of these four kinds; the Earth's perihelion falls in early
  // January.
  EXPECT_TRUE(sawFull && sawPerigee && sawPair && sawPerihelion);

  // JSON: the same events in numbers.
  const nlohmann::json doc = nlohmann::json::parse(PhenomenaAsJson(r, o.events, ScaleDates(r.timeScale)));
  EXPECT_EQ(doc["scale"], "UTC");
  ASSERT_EQ(doc["events"].size(), o.events.size());
  for (size_t i = 0; i < o.events.size(); ++i) {
    const auto& item = doc["events"][i];
    // The JSON jd uses the same centuries-to-days conversion, so it must match to the last bit or
    // two.
    EXPECT_DOUBLE_EQ(item["jd"].get<double>(), o.events[i].t * 36525 + 2451545);
    EXPECT_EQ(item["kind"], PhenomenonId(o.events[i].kind));
    // The JSON name and text are the table's columns 1 and 3, not separate wordings.
    EXPECT_EQ(item["name"], table[i + 1][1]);
    EXPECT_EQ(item["text"], table[i + 1][3]);
  }
}

TEST(PhenomenaRun, NamesOfBodiesAndKinds) {
  struct {
    const char* text;
    BodyRef body;
  } bodies[] = {{"Vénus", {1, kBodyVenus}}, {"venus", {1, kBodyVenus}}, {" SATURNE ", {1, kBodySaturn}},
                {"pluto", kPluto},           {"Lune", kMoon},             {"sun", kSun}};
  for (const auto& b : bodies) {
    BodyRef got;
    // Accents, case, surrounding blanks and English names are all accepted.
    ASSERT_TRUE(ParseBodyRef(b.text, got)) << b.text;
    EXPECT_EQ(got, b.body) << b.text;
  }
  BodyRef unused;
  EXPECT_FALSE(ParseBodyRef("Cérès", unused));
  EXPECT_FALSE(ParseBodyRef("", unused));

  uint32_t groups = 0;
  std::string unknown;
  ASSERT_TRUE(ParsePhenomenonGroups("phases, seasons,apsides,moon,planets,conjunctions", groups, unknown));
  // Six names give 63, so each name sets its own bit, 0 through 5, and blanks after commas are
  // ignored.
  EXPECT_EQ(groups, 63u);
  EXPECT_FALSE(ParsePhenomenonGroups("phases,eclipses", groups, unknown));
  EXPECT_EQ(unknown, "eclipses");
  // A failed parse leaves the mask as it was and puts the unrecognised name in unknown.
  EXPECT_EQ(groups, 63u) << "left as it was";
  EXPECT_FALSE(ParsePhenomenonGroups("", groups, unknown));
}

}  // namespace
}  // namespace orbitane

#include "calculation/dialog_phenomena.h"

namespace orbitane {
namespace {

TEST(PhenomenaDialogLogic, AYearFromTheEpochAndWhatOkReads) {
  COrbitaneDocParam param;
  param.epoch = EpochRecord{2008, 10, 20, 23, 3, 12, 0, 1};
  param.timeScale = kScaleUtc;
  PhenomenaFields f = PhenomenaFieldsFor(param);
  // The range starts at midnight of the epoch's day, dropping its time of day, and ends one
  // calendar year later.
  EXPECT_EQ(f.from, "2008/10/20 00:00:00");
  EXPECT_EQ(f.to, "2009/10/20 00:00:00");
  PhenomenaRequest r;
  ASSERT_EQ(ReadPhenomenaFields(f, param, r), 0);
  EXPECT_EQ(r.groups, kGroupPhases | kGroupSeasons);
  EXPECT_EQ(r.timeScale, kScaleUtc);
  EXPECT_DOUBLE_EQ(r.beginJulianDay, 2454759.5);
  // 2454759.5 is midnight on 20 October 2008. The next 20 October comes 365 days later, because no
  // 29 February lies between them.
  EXPECT_DOUBLE_EQ(r.endJulianDay, 2454759.5 + 365);

  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*change)(PhenomenaFields&);
    int warning;
  } cases[] = {
      {"unreadable date", [](PhenomenaFields& x) { x.from = "20/10/2008"; }, 4860},
      {"empty range", [](PhenomenaFields& x) { x.to = x.from; }, 4850},
      {"no kind", [](PhenomenaFields& x) { x.groups.fill(false); }, 4851},
      {"conjunctions with one body",
       [](PhenomenaFields& x) {
         // Index 5 is the conjunctions box and bodies[1] the Moon, as the successful read below
         // maps bodies[1] and bodies[5] to the Moon and Jupiter.
         x.groups[5] = true;
         x.bodies[1] = true;
       },
       4852},
  };
  for (const Case& c : cases) {
    PhenomenaFields g = f;
    c.change(g);
    // A fresh request each time: a refused read must return its warning id and leave groups at the
    // default-constructed 0.
    PhenomenaRequest untouched;
    EXPECT_EQ(ReadPhenomenaFields(g, param, untouched), c.warning) << c.what;
    EXPECT_EQ(untouched.groups, 0u) << c.what;
  }
  PhenomenaFields pairs = f;
  pairs.groups[5] = true;
  pairs.bodies[1] = pairs.bodies[5] = true;
  // The right ascension box turns into pairsInRightAscension.
  pairs.rightAscension = true;
  ASSERT_EQ(ReadPhenomenaFields(pairs, param, r), 0);
  EXPECT_EQ(r.pairBodies, (std::vector<BodyRef>{kMoon, {kBodyKindSolarSystem, kBodyJupiter}}));
  EXPECT_TRUE(r.pairsInRightAscension);
}

}  // namespace
}  // namespace orbitane

namespace orbitane {
namespace {

// Every kind over a year, on the interpolated theories and directly: the same events in the
// same order, their times within 0.01 s and their values within 1e-9 of each other (the
// rows show whole seconds and values to 1e-4 at most), and the same status at a theory's end.
TEST(PhenomenaRun, InterpolatedTheoriesFindTheSameEvents) {
  PositionEngine engine;
  for (bool pastPluto : {false, true}) {
    // The year 2025, JD 2460676.5 to 2461041.5, with every group; the second round replaces the
    // whole request with the Pluto window.
    PhenomenaRequest r = Request(2460676.5, 2461041.5, kGroupPhases | kGroupSeasons | kGroupApsides | kGroupMoon |
                                                       kGroupPlanets | kGroupConjunctions);
    r.pairBodies = {kMoon, {kBodyKindSolarSystem, kBodyJupiter}, {kBodyKindSolarSystem, kBodyVenus}};
    if (pastPluto) {
      r = Request(2488093.5 - 400, 2488093.5 + 400, kGroupPlanets);
      r.planets = {kPluto};
    }
    PhenomenaRequest d = r;
    d.direct = true;
    const PhenomenaRunOutcome a = RunPhenomena(r, engine, DataDirectory());
    const PhenomenaRunOutcome b = RunPhenomena(d, engine, DataDirectory());
    // Both ways must stop at the theory's end with the same status.
    EXPECT_EQ(a.status, b.status);
    ASSERT_EQ(a.events.size(), b.events.size());
    EXPECT_GT(a.events.size(), pastPluto ? 0u : 100u);
    for (size_t i = 0; i < a.events.size(); ++i) {
      EXPECT_EQ(a.events[i].kind, b.events[i].kind) << i;
      EXPECT_TRUE(a.events[i].body == b.events[i].body && a.events[i].other == b.events[i].other) << i;
      // A station is the extremum of a longitude whose rate changes slowest of all events
      // (Neptune's by 1.2e-15 rad/s^2): the 1e-11 rad the interpolated positions may stray,
      // varying over a day or two, may move it by a tenth of a second. Every other instant
      // is a crossing at a good angle, within 0.01 s.
      const bool station = a.events[i].kind == PhenomenonKind::RetrogradeStation ||
                           a.events[i].kind == PhenomenonKind::DirectStation;
      // Centuries are turned into seconds (t * 36525 * 86400) so the tolerance reads in seconds.
      EXPECT_NEAR(a.events[i].t * 36525 * 86400, b.events[i].t * 36525 * 86400, station ? 0.1 : 0.01)
          << i << " kind " << static_cast<int>(a.events[i].kind) << " body " << a.events[i].body.id;
      // NaN never compares equal, so a kind without a value is checked with isnan on both sides.
      if (std::isnan(b.events[i].value)) {  // a kind without a value
        EXPECT_TRUE(std::isnan(a.events[i].value)) << i;
      } else {
        // Relative beyond 1 and absolute below it: a perigee near 3.6e8 m may differ by 0.36 m, a
        // value of 0.5 by 1e-9.
        EXPECT_NEAR(a.events[i].value, b.events[i].value, 1e-9 * std::max(1.0, std::fabs(b.events[i].value))) << i;
      }
    }
  }
}

}  // namespace
}  // namespace orbitane
