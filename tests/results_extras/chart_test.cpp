// The chart under the results table: which panels a run gets, the axes and their labels,
// the scaling into the plot, the rise-to-set band, the page block, and no chart for fewer
// than two epochs. Then the progress callback of the shared run.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "calculation/html_view.h"
#include "calculation/page_data.h"
#include "calculation/results_chart.h"
#include "tests/cli/cli_fixture.h"

namespace orbitane {
namespace {

using testing::SharedEngine;

const std::string kDataFolder = std::string(ORBITANE_BIN_DIR) + "data/";
const std::string kTemplate = std::string(ORBITANE_SOURCE_DIR) + "data/page/orbitane1.htm";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

COrbitaneDocParam Param(int32_t coordinateType, uint32_t count, int32_t unit) {
  COrbitaneDocParam p;
  p.epoch = EpochRecord{2008, 6, 21, 0, 0, 0, 0, 1};
  p.coordinateType = coordinateType;
  p.iteration = IterationRecord{count, 1, unit, 1};
  return p;
}

std::string RenderPageText(const PageData& page) {
  testing::TempDir dir;
  COrbitaneHtmlView view(page, dir.File(""), "page.htm");
  EXPECT_TRUE(view.Load(kTemplate));
  EXPECT_TRUE(view.Generate());
  return view.OutputText();
}

TEST(ResultsChart, NiceTicksCoverTheRangeWithARoundStep) {
  struct Case {
    double low, high, step, first, last;
  } cases[] = {{0, 100, 20, 0, 100},
               {-16.9, 63.8, 20, -20, 80},
               {356500, 406700, 20000, 340000, 420000},
               {0.12, 0.93, 0.2, 0, 1},
               {-4.2, -3.9, 0.1, -4.2, -3.9}};
  for (const Case& c : cases) {
    double step = 0;
    const std::vector<double> ticks = NiceTicks(c.low, c.high, 5, &step);
    EXPECT_NEAR(step, c.step, 1e-12) << c.low << " " << c.high;
    EXPECT_NEAR(ticks.front(), c.first, 1e-9) << c.low;
    EXPECT_NEAR(ticks.back(), c.last, 1e-9) << c.high;
  }
}

TEST(ResultsChart, PanelsFollowTheCoordinatesAndComputedValues) {
  COrbitaneDocParam horizontal = Param(kCoordHorizontal, 2, kIterationHour);
  ChartSeries h = StartChartSeries(horizontal);
  ASSERT_EQ(h.panels.size(), 2u);
  EXPECT_EQ(h.panels[0].label, "Hauteur (°)");
  EXPECT_EQ(h.panels[1].label, "Azimuth (°)");
  EXPECT_EQ(h.timeLabel, "Date (TT)");

  COrbitaneDocParam equatorial = Param(kCoordSpherical, 2, kIterationDay);
  equatorial.computedValues.elongationPhaseFraction = 1;
  equatorial.computedValues.diameterMagnitude = 1;
  const ChartSeries e = StartChartSeries(equatorial);
  ASSERT_EQ(e.panels.size(), 5u);
  EXPECT_EQ(e.panels[0].label, "Asc. droite (h)");
  EXPECT_EQ(e.panels[1].label, "Déclinaison (°)");
  EXPECT_EQ(e.panels[2].label, "Distance (km)");
  EXPECT_EQ(e.panels[3].label, "% illuminé");
  EXPECT_EQ(e.panels[4].label, "Magnitude");

  EXPECT_EQ(StartChartSeries(Param(kCoordRectangular, 2, kIterationDay)).panels.size(), 1u);
}

// A synthetic day of the Sun: altitude from -20° to 60°, azimuth round the circle, risen
// at 04:00 and set at 20:00; each epoch carries the rise and set of its own civil day.
ChartSeries SyntheticDay(size_t samples) {
  const COrbitaneDocParam p = Param(kCoordHorizontal, static_cast<uint32_t>(samples), kIterationHour);
  ChartSeries series = StartChartSeries(p);
  const double jd0 = 2454638.5;  // 2008/06/21 00:00
  for (size_t i = 0; i < samples; ++i) {
    EpochValues v;
    v.julianDay = jd0 + i / 24.0;
    v.hasCoordinates = true;
    const double hour = static_cast<double>(i);
    v.second = (20.0 - 40.0 * std::cos(hour / 24.0 * 2 * M_PI)) * M_PI / 180;
    v.first = std::fmod(hour * 15.0 + 5, 360.0) * M_PI / 180;
    v.hasRise = v.hasSet = true;
    const double day = std::floor(i / 24.0);
    v.riseJulianDay = jd0 + day + 4.0 / 24;
    v.setJulianDay = jd0 + day + 20.0 / 24;
    AddChartSample(series, p, v);
  }
  return series;
}

TEST(ResultsChart, AxesLabelsScalingAndBand) {
  const std::string svg = ResultsChartSvg(SyntheticDay(25));
  ASSERT_FALSE(svg.empty());
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(svg.find("http", 30), std::string::npos);  // nothing from the network
  EXPECT_NE(svg.find(">Hauteur (°)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Azimuth (°)</text>"), std::string::npos);
  // Time axis of a day: clock labels every 3 hours, the dates under it.
  EXPECT_EQ(Count(svg, ">00:00<"), 4u);  // both ends of each panel
  for (const char* label : {">03:00<", ">12:00<", ">21:00<"}) EXPECT_EQ(Count(svg, label), 2u) << label;
  EXPECT_NE(svg.find("Date (TT) : 2008/06/21 00:00 – 2008/06/22 00:00"), std::string::npos);
  // Altitude from -20 to 60 in steps of 20; azimuth in quarters of the circle.
  for (const char* label : {">-20<", ">0<", ">60<", ">90<", ">270<", ">360<"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  // Risen from 04:00 to 20:00 then again from 04:00 the next day (outside): one band per panel.
  EXPECT_EQ(Count(svg, "class=\"visible\""), 2u);
  EXPECT_NE(svg.find("au-dessus de l'horizon"), std::string::npos);
  const std::regex band("class=\"visible\" x=\"([0-9.]+)\" y=\"[0-9.]+\" width=\"([0-9.]+)\"");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, band));
  EXPECT_NEAR(std::stod(m[1]), 84 + 852.0 * 4 / 24, 0.1);
  EXPECT_NEAR(std::stod(m[2]), 852.0 * 16 / 24, 0.1);

  // Every point inside its plot; the azimuth line is broken where it goes round.
  const std::regex point("[ML]([0-9.]+) ([0-9.]+)");
  const std::regex pathRe("class=\"courbe\" d=\"([^\"]*)\"");
  std::vector<std::string> paths;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pathRe); it != std::sregex_iterator(); ++it)
    paths.push_back((*it)[1]);
  ASSERT_EQ(paths.size(), 2u);
  for (size_t panel = 0; panel < 2; ++panel) {
    const double top = 210.0 * panel + 30;
    for (auto it = std::sregex_iterator(paths[panel].begin(), paths[panel].end(), point);
         it != std::sregex_iterator(); ++it) {
      const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
      EXPECT_GE(x, 84 - 1e-9);
      EXPECT_LE(x, 936 + 1e-9);
      EXPECT_GE(y, top - 1e-9);
      EXPECT_LE(y, top + 140 + 1e-9);
    }
  }
  EXPECT_EQ(Count(paths[0], "M"), 1u);
  EXPECT_EQ(Count(paths[1], "M"), 2u);
  // The highest altitude (60° at 12:00) at the top of the plot, the lowest at the bottom.
  EXPECT_NE(paths[0].find("L510.0 30.0"), std::string::npos) << paths[0];
  EXPECT_EQ(paths[0].rfind("M84.0 170.0", 0), 0u) << paths[0];
}

TEST(ResultsChart, DecimalCommaOnTheValueAxis) {
  const COrbitaneDocParam p = Param(kCoordRectangular, 3, kIterationDay);
  ChartSeries series = StartChartSeries(p);
  for (double d : {0.98, 1.0, 1.02}) {
    EpochValues v;
    v.julianDay = 2454638.5 + series.julianDays.size() * 100.0;
    v.hasCoordinates = true;
    v.distance = d;
    AddChartSample(series, p, v);
  }
  const std::string svg = ResultsChartSvg(series);
  EXPECT_NE(svg.find(">0,98<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">1,02<"), std::string::npos);
  EXPECT_NE(svg.find(">2008/06/21<"), std::string::npos);  // a date axis past a few days
}

// The run's own rises and sets against its altitudes: Mars from the default site, rising
// near 21:52 on 2026/12/15 and setting the next day. Every hour inside a shaded band has
// the planet up, every hour outside has it down (within the rise altitude of -0.61° and
// the refraction the altitudes do not carry). The band once began at 00:00 of the next day.
TEST(ResultsChart, ShadedBandsAreWhenTheBodyIsUp) {
  COrbitaneDocParam p = Param(kCoordHorizontal, 25, kIterationHour);
  p.bodyId = kBodyMars;
  p.centre = kCentreTopocentric;
  p.coordinateSystem = kSystemApparent;
  p.timeScale = kScaleUtc;
  p.epoch = EpochRecord{2026, 12, 15, 16, 0, 0, 0, 1};
  p.computedValues.riseTransitSet = 1;
  PageData page;
  RebuildPageData(page, p, "/data/");
  ASSERT_EQ(RunCalculationForPage(p, page, SharedEngine(), kDataFolder).status, EngineStatus::Ok);
  const ChartSeries& chart = page.chart;
  ASSERT_EQ(chart.julianDays.size(), 25u);
  ASSERT_FALSE(chart.visibleBands.empty());
  int up = 0, down = 0;
  for (size_t i = 0; i < chart.julianDays.size(); ++i) {
    const double jd = chart.julianDays[i], altitude = chart.panels[0].values[i];
    bool shaded = false;
    for (const auto& [from, to] : chart.visibleBands) shaded = shaded || (jd >= from && jd <= to);
    if (shaded) {
      ++up;
      EXPECT_GT(altitude, -1.2) << "hour " << i;
    } else {
      ++down;
      EXPECT_LT(altitude, 0.0) << "hour " << i;
    }
  }
  EXPECT_GT(up, 5);
  EXPECT_GT(down, 3);
  // The band that holds the night begins at the rise of the 15th (21:52), not at midnight.
  const double kDec15 = 2461389.5;  // 2026/12/15 00:00
  bool fromTheRise = false;
  for (const auto& [from, to] : chart.visibleBands)
    fromTheRise = fromTheRise || (from > kDec15 + 21.5 / 24 && from < kDec15 + 22.5 / 24 && to > kDec15 + 1);
  EXPECT_TRUE(fromTheRise) << [&] {
    std::string bands;
    for (const auto& [from, to] : chart.visibleBands) bands += std::to_string(from) + "-" + std::to_string(to) + " ";
    return bands;
  }();
}

// A slow planet's right ascension on its own range (it once lay flat on 0 to 24 h), the
// magnitude with the brighter values higher, distance labels with grouped thousands.
TEST(ResultsChart, AxesFitSlowAnglesMagnitudesAndLargeNumbers) {
  COrbitaneDocParam p = Param(kCoordSpherical, 10, kIterationDay);
  p.bodyId = kBodyNeptune;
  p.units.distance = 1;  // metres: some 4 500 000 000 000
  p.computedValues.diameterMagnitude = 1;
  PageData page;
  RebuildPageData(page, p, "/data/");
  ASSERT_EQ(RunCalculationForPage(p, page, SharedEngine(), kDataFolder).status, EngineStatus::Ok);
  const std::string svg = ResultsChartSvg(page.chart);
  ASSERT_FALSE(svg.empty());
  // Right ascension: no quarter-circle axis 0, 6, 12, 18, 24 h.
  const size_t raPanel = svg.find(">Asc. droite (h)</text>");
  const size_t nextPanel = svg.find("class=\"panneau\"", raPanel);
  const std::string ra = svg.substr(raPanel, nextPanel - raPanel);
  EXPECT_EQ(ra.find(">18<"), std::string::npos) << ra;
  EXPECT_EQ(ra.find(">24<"), std::string::npos);
  // Distances grouped by thousands with a narrow no-break space.
  EXPECT_TRUE(std::regex_search(svg, std::regex(">[0-9]{1,3}(\u202F[0-9]{3}){3,}<")));

  // Magnitudes: the smaller (brighter) value is drawn higher.
  ChartSeries m = StartChartSeries(p);
  const size_t magnitude = m.panels.size() - 1;
  ASSERT_EQ(m.panels[magnitude].label, "Magnitude");
  EXPECT_TRUE(m.panels[magnitude].inverted);
  ChartSeries only;
  only.timeLabel = "Date (TT)";
  only.julianDays = {2454638.5, 2454639.5};
  only.panels.push_back(m.panels[magnitude]);
  only.panels[0].values = {-4.0, 1.0};
  const std::string msvg = ResultsChartSvg(only);
  const std::smatch path = [&] {
    std::smatch match;
    std::regex_search(msvg, match, std::regex("d=\"M[0-9.]+ ([0-9.]+) L[0-9.]+ ([0-9.]+)\""));
    return match;
  }();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_LT(std::stod(path[1]), std::stod(path[2])) << "magnitude -4 above magnitude 1";
}

TEST(ResultsChart, NoChartBelowTwoEpochs) {
  EXPECT_EQ(ResultsChartSvg(SyntheticDay(0)), "");
  EXPECT_EQ(ResultsChartSvg(SyntheticDay(1)), "");
  EXPECT_NE(ResultsChartSvg(SyntheticDay(2)), "");
  COrbitaneDocParam none = Param(kCoordHorizontal, 2, kIterationHour);
  none.computedValues.coordinates = 0;  // nothing to draw
  EXPECT_TRUE(StartChartSeries(none).panels.empty());
}

TEST(ResultsChart, PageShowsTheChartUnderTheTableAfterARun) {
  PageData page;
  const COrbitaneDocParam p = Param(kCoordSpherical, 3, kIterationDay);
  RebuildPageData(page, p, "/data/");
  ASSERT_EQ(RunCalculationForPage(p, page, SharedEngine(), kDataFolder).status, EngineStatus::Ok);
  std::string html = RenderPageText(page);
  ASSERT_EQ(Count(html, "<svg "), 1u);
  EXPECT_LT(html.rfind("id=\"resultats\""), html.find("<svg "));  // under the table
  EXPECT_EQ(html.find("@@"), std::string::npos);
  EXPECT_NE(html.find(">Distance (km)</text>"), std::string::npos);

  // A parameter change empties the results and the chart; one epoch gives no chart.
  RebuildPageData(page, p, "/data/");
  EXPECT_TRUE(page.chart.julianDays.empty());
  EXPECT_EQ(RenderPageText(page).find("<svg"), std::string::npos);
  const COrbitaneDocParam one = Param(kCoordSpherical, 1, kIterationDay);
  ASSERT_EQ(RunCalculationForPage(one, page, SharedEngine(), kDataFolder).status, EngineStatus::Ok);
  html = RenderPageText(page);
  EXPECT_NE(html.find("<h2>Résultats</h2>"), std::string::npos);
  EXPECT_EQ(html.find("<svg"), std::string::npos);
}

TEST(RunProgress, CallbackSeesEveryEpochAndCanStopTheRun) {
  const COrbitaneDocParam p = Param(kCoordSpherical, 10, kIterationDay);
  ResultsTable table;
  std::vector<uint32_t> seen;
  CalculationOutcome all = RunCalculation(p, table, SharedEngine(), kDataFolder,
                                          [&](uint32_t i, uint32_t count, const EpochValues& v) {
                                            EXPECT_EQ(count, 10u);
                                            EXPECT_NEAR(v.julianDay, 2454638.5 + i, 1e-9);
                                            seen.push_back(i);
                                            return true;
                                          });
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_FALSE(all.interrupted);
  EXPECT_EQ(all.epochsDone, 10u);
  const ResultsTable complete = table;

  // Stopped after the fourth epoch: header and four rows, the same as the full run's.
  CalculationOutcome stopped = RunCalculation(
      p, table, SharedEngine(), kDataFolder,
      [](uint32_t i, uint32_t, const EpochValues&) { return i < 3; });
  EXPECT_EQ(stopped.status, EngineStatus::Ok);
  EXPECT_TRUE(stopped.interrupted);
  EXPECT_EQ(stopped.epochsDone, 4u);
  EXPECT_EQ(stopped.epochsAsked, 10u);
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(ResultsTable(complete.begin(), complete.begin() + 5), table);

  // Refusing after the last epoch interrupts nothing.
  const CalculationOutcome last = RunCalculation(
      p, table, SharedEngine(), kDataFolder, [](uint32_t, uint32_t, const EpochValues&) { return false; });
  EXPECT_TRUE(last.interrupted);
  EXPECT_EQ(table.size(), 2u);
  const COrbitaneDocParam single = Param(kCoordSpherical, 1, kIterationDay);
  EXPECT_FALSE(RunCalculation(single, table, SharedEngine(), kDataFolder,
                              [](uint32_t, uint32_t, const EpochValues&) { return false; })
                   .interrupted);
}

}  // namespace
}  // namespace orbitane
