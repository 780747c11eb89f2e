// What the results page shows: titles, the thirteen parameter lines, the body's picture and
// the results table. Rebuilt from the parameters at every change, which also empties the
// results, so a table on screen always belongs to the parameters beside it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/doc_param.h"
#include "calculation/results_chart.h"

namespace orbitane {

// Name of the page template in the data folder, and of the page written for the browser.
constexpr const char* kPageTemplateName = "orbitane1.htm";
constexpr const char* kPageFileName = "~orbx~.htm";
constexpr int kPageNoticeId = 1090;

struct PageData {
  std::string title;
  std::string parametersTitle;
  std::string resultsTitle;
  std::vector<std::pair<std::string, std::string>> parameterRows;  // label, value
  ResultsTable results;
  ChartSeries chart;  // the same run in numbers, drawn under the table
  std::string imageSource;
  int imageWidth = 128;
  int imageHeight = 128;
  std::string imageAlt;
  std::string notice;  // the credit line at the foot of the page
};

// The parameter section for the record; pageDataFolder holds the pictures (program folder
// + "Data"). The results are left alone.
void BuildParameterSection(PageData& page, const COrbitaneDocParam& param,
                           const std::string& pageDataFolder);
// After a parameter change: the parameter section rebuilt and the results emptied.
void RebuildPageData(PageData& page, const COrbitaneDocParam& param,
                     const std::string& pageDataFolder);

// The calculate command's run into the page: results table and chart series together.
CalculationOutcome RunCalculationForPage(const COrbitaneDocParam& param, PageData& page,
                                         PositionEngine& engine, const std::string& dataDirectory,
                                         const EpochCallback& onEpoch = {},
                                         const EpochSeriesOptions& options = {});

// "10 par pas de 2 jours"; empty when the series is not enabled.
std::string IterationText(const COrbitaneDocParam& param);
// Labels of the computed values that are set, joined by "<br />".
std::string ComputedValuesText(const COrbitaneDocParam& param);
// The time model, with UT1 - UTC when it is set; the refraction, with its pressure and
// temperature when it is on.
std::string TimeModelText(const COrbitaneDocParam& param);
std::string RefractionText(const COrbitaneDocParam& param);

}  // namespace orbitane
