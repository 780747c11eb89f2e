// The phenomena run: checks and their French messages, rows, values, JSON, names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "calculation/phenomena_run.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

std::string DataDirectory() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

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
  cases[3].request.pairBodies = {kMoon, kMoon, kEarth};
  for (const Case& c : cases) {
    const PhenomenaRunOutcome o = RunPhenomena(c.request, engine, DataDirectory());
    EXPECT_NE(o.refusedMessageId, 0) << c.what;
    EXPECT_TRUE(o.events.empty()) << c.what;
    EXPECT_EQ(PhenomenaOutcomeMessage(o), c.message) << c.what;
  }
}

TEST(PhenomenaRun, PastATheorysValidityTheStatusAndItsMessage) {
  PositionEngine engine;
  PhenomenaRequest r = Request(2488093.5 - 400, 2488093.5 + 400, kGroupPlanets);
  r.planets = {kPluto};
  const PhenomenaRunOutcome o = RunPhenomena(r, engine, DataDirectory());
  EXPECT_EQ(o.status, EngineStatus::DateOutOfRange);
  EXPECT_EQ(PhenomenaOutcomeMessage(o), "Date incompatible");
  EXPECT_FALSE(o.events.empty()) << "the events before the limit stay";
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
  const ResultsTable table = PhenomenaTable(o.events, r.timeScale);
  ASSERT_EQ(table.size(), o.events.size() + 1);
  EXPECT_EQ(table[0], (ResultsRow{"Date (UTC)", "Phénomène", "Corps", "Valeur"}));
  bool sawFull = false, sawPerigee = false, sawPair = false, sawPerihelion = false;
  for (size_t i = 0; i < o.events.size(); ++i) {
    const Phenomenon& e = o.events[i];
    const ResultsRow& row = table[i + 1];
    EXPECT_EQ(row[0], PhenomenonDateText(e.t));
    EXPECT_EQ(row[1], PhenomenonName(e.kind));
    if (i > 0) {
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
  EXPECT_TRUE(sawFull && sawPerigee && sawPair && sawPerihelion);

  // JSON: the same events in numbers.
  const nlohmann::json doc = nlohmann::json::parse(PhenomenaAsJson(r, o.events));
  EXPECT_EQ(doc["scale"], "UTC");
  ASSERT_EQ(doc["events"].size(), o.events.size());
  for (size_t i = 0; i < o.events.size(); ++i) {
    const auto& item = doc["events"][i];
    EXPECT_DOUBLE_EQ(item["jd"].get<double>(), o.events[i].t * 36525 + 2451545);
    EXPECT_EQ(item["kind"], PhenomenonId(o.events[i].kind));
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
    ASSERT_TRUE(ParseBodyRef(b.text, got)) << b.text;
    EXPECT_EQ(got, b.body) << b.text;
  }
  BodyRef unused;
  EXPECT_FALSE(ParseBodyRef("Cérès", unused));
  EXPECT_FALSE(ParseBodyRef("", unused));

  uint32_t groups = 0;
  std::string unknown;
  ASSERT_TRUE(ParsePhenomenonGroups("phases, seasons,apsides,moon,planets,conjunctions", groups, unknown));
  EXPECT_EQ(groups, 63u);
  EXPECT_FALSE(ParsePhenomenonGroups("phases,eclipses", groups, unknown));
  EXPECT_EQ(unknown, "eclipses");
  EXPECT_EQ(groups, 63u) << "left as it was";
  EXPECT_FALSE(ParsePhenomenonGroups("", groups, unknown));
}

}  // namespace
}  // namespace orbitane
