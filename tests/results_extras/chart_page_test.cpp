// The chart on the results page written by orbitane-cli, opened in headless Chromium: a day
// of the Sun in horizontal coordinates and a year of the Moon's distance.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/headless_chromium.h"

namespace orbitane {
namespace {

using testing::Chromium;
using testing::Count;
using testing::FindChromium;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;

struct ChartCase {
  const char* name;
  std::vector<std::string> settings;
  std::vector<std::string> labels;  // panel titles and time labels the browser must hold
  size_t panels;
};

TEST(ChartPage, DrawnByHeadlessChromium) {
  const std::string browser = FindChromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  const ChartCase cases[] = {
      {"sun-day",
       {"bodyId=Soleil", "centre=Topocentrique", "coordinateSystem=6", "coordinateType=5",
        "epoch=2008/06/21 00:00:00", "iteration.count=25", "iteration.unit=3",
        "computedValues.riseTransitSet=1"},
       {">Hauteur (°)</text>", ">Azimuth (°)</text>", ">12:00</text>", "Date (TT) : 2008/06/21 00:00",
        "au-dessus de l'horizon"},
       2},
      {"moon-year",
       {"epoch=2008/01/01 00:00:00", "coordinateType=2", "iteration.count=366", "iteration.unit=4"},
       {">Distance (km)</text>", ">2008/01/01</text>", ">360\u202F000</text>", ">400\u202F000</text>"},
       1},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string page = dir.File("page.htm");
    std::vector<std::string> args = {"--format", "html", "--output", page};
    for (const std::string& s : c.settings) args.insert(args.end(), {"--set", s});
    const auto written = RunCli(args);
    ASSERT_EQ(written.exitCode, 0) << written.err;

    const auto dom = Chromium(browser, dir, {"--dump-dom"}, page);
    ASSERT_EQ(dom.exitCode, 0) << dom.err;
    const std::string& html = dom.out;
    // The browser parsed the chart as SVG, under the results table.
    ASSERT_EQ(Count(html, "<svg "), 1u);
    EXPECT_LT(html.find("id=\"resultats\""), html.find("<svg "));
    EXPECT_EQ(Count(html, "class=\"courbe\""), c.panels);
    for (const std::string& label : c.labels) EXPECT_NE(html.find(label), std::string::npos) << label;

    const std::string shot = dir.File("chart.png");
    Chromium(browser, dir, {"--screenshot=" + shot, "--window-size=1200,1600"}, page);
    const std::string png = ReadBytes(shot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(png.size(), 20000u);  // drawn, not a blank page
  }
}

}  // namespace
}  // namespace orbitane
