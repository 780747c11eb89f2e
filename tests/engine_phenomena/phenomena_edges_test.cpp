// Phenomena at the edges: ranges that start or end on an event, empty ranges, a theory's
// validity limit, the engine's request, stopping.
#include <gtest/gtest.h>

#include "phenomena_support.h"

namespace orbitane {
namespace {

using testing::Centuries;
using testing::DataDirectory;
using testing::Query;
using testing::SharedEngine;

std::vector<Phenomenon> Find(const PhenomenaQuery& q, EngineStatus expected = EngineStatus::Ok) {
  std::vector<Phenomenon> found;
  const PhenomenaOutcome o = FindPhenomena(SharedEngine(), DataDirectory(), q, found);
  EXPECT_EQ(o.status, expected);
  EXPECT_FALSE(o.stopped);
  return found;
}

TEST(PhenomenaEdges, ARangeStartingOrEndingOnAnEventHoldsIt) {
  // The new moon of 6 January 2000, 18:14 TT.
  const auto month = Find(Query(2451545.0, 2451560.0, kGroupPhases));
  ASSERT_FALSE(month.empty());
  ASSERT_EQ(month[0].kind, PhenomenonKind::NewMoon);
  const double t = month[0].t;
  EXPECT_NEAR(testing::JulianDay(t), 2451550.26, 0.01);
  const double day = 1.0 / 36525;
  for (const auto& [begin, end] : {std::pair{t, t + day}, std::pair{t - day, t}, std::pair{t, t}}) {
    PhenomenaQuery q = Query(0, 0, kGroupPhases);
    q.begin = begin;
    q.end = end;
    const auto found = Find(q);
    ASSERT_EQ(found.size(), 1u) << "range " << begin << " to " << end;
    EXPECT_EQ(found[0].kind, PhenomenonKind::NewMoon);
    EXPECT_NEAR(found[0].t, t, 1e-3 / 86400 / 36525);
  }
  // Just past it on either side: none.
  const double second = day / 86400;
  PhenomenaQuery after = Query(0, 0, kGroupPhases);
  after.begin = t + second;
  after.end = t + day;
  EXPECT_TRUE(Find(after).empty());
  PhenomenaQuery before = Query(0, 0, kGroupPhases);
  before.begin = t - day;
  before.end = t - second;
  EXPECT_TRUE(Find(before).empty());
}

TEST(PhenomenaEdges, EmptyAndNegativeRangesFindNothing) {
  const uint32_t all = kGroupPhases | kGroupSeasons | kGroupApsides | kGroupMoon | kGroupPlanets;
  EXPECT_TRUE(Find(Query(2451545.0, 2451545.0, all)).empty());
  EXPECT_TRUE(Find(Query(2451600.0, 2451545.0, all)).empty());
}

TEST(PhenomenaEdges, PastPlutosTheoryTheStatusNotADate) {
  // The Pluto theory ends on JD 2488093.5 (2100).
  PhenomenaQuery q = Query(2488093.5 - 3 * 365.25, 2488093.5 + 2 * 365.25, kGroupPlanets);
  q.planets = {kPluto};
  const auto found = Find(q, EngineStatus::DateOutOfRange);
  EXPECT_FALSE(found.empty()) << "the events before the limit stay";
  for (const Phenomenon& p : found) EXPECT_LE(testing::JulianDay(p.t), 2488093.5);
  // Up to the limit itself the search goes through, and finds Pluto's yearly events there.
  q.end = Centuries(2488093.5);
  const auto inside = Find(q);
  EXPECT_GE(inside.size(), 3u * 3);  // a conjunction, an opposition and two stations a year
  // The other planets are not limited there.
  q.planets = {{kBodyKindSolarSystem, kBodyJupiter}};
  q.end = Centuries(2488093.5 + 2 * 365.25);
  EXPECT_FALSE(Find(q).empty());
}

TEST(PhenomenaEdges, TheEngineIsPointedBackToItsRequest) {
  PositionEngine& engine = SharedEngine();
  PositionRequest mine;
  engine.SetRequest(&mine, DataDirectory());
  std::vector<Phenomenon> found;
  FindPhenomena(engine, DataDirectory(), Query(2451545.0, 2451575.0, kGroupPhases | kGroupMoon), found);
  EXPECT_EQ(engine.Request(), &mine);
}

TEST(PhenomenaEdges, TheProgressGrowsAndCanStop) {
  std::vector<Phenomenon> found;
  std::vector<double> seen;
  const PhenomenaOutcome o = FindPhenomena(SharedEngine(), DataDirectory(),
                                           Query(2451545.0, 2451545.0 + 3650, kGroupPhases | kGroupSeasons), found,
                                           [&seen](double fraction) {
                                             seen.push_back(fraction);
                                             return fraction < 0.25;
                                           });
  EXPECT_TRUE(o.stopped);
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GE(seen.back(), 0.25);
  EXPECT_LT(seen.back(), 0.3);
  // Stopped within the phases: the seasons were not searched.
  for (const Phenomenon& p : found) EXPECT_EQ(p.body, kMoon);
}

}  // namespace
}  // namespace orbitane
