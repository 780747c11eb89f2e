// The chart under the results table: the run's values against time as inline SVG (no
// script, nothing fetched), one panel per quantity, stacked, sharing the time axis.
// Altitude and azimuth for horizontal coordinates, the two angles and the distance for the
// other spherical types, the distance for rectangular ones; the illuminated fraction and
// the magnitude when computed; the time between rise and set as a shaded band.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/doc_param.h"

namespace orbitane {

struct ChartPanel {
  std::string label;           // axis title with its unit, e.g. "Hauteur (°)"
  std::vector<double> values;  // one per sample
  double period = 0;           // an angle on a circle (360 or 24): no line across the
                               // jump back to 0, and the whole circle as axis when the
                               // values go round it
  bool inverted = false;       // smaller values higher (magnitudes: brighter is higher)
};

struct ChartSeries {
  std::string timeLabel;          // "Date (TT)"
  std::vector<double> julianDays;  // sample epochs
  std::vector<ChartPanel> panels;
  // Periods when the body is above the horizon (Julian days), shaded in every panel: from
  // the rise and set of each epoch's civil day.
  std::vector<std::pair<double, double>> visibleBands;
};

// An empty series whose panels suit the record (labels only).
ChartSeries StartChartSeries(const COrbitaneDocParam& param);
// Adds the values of one epoch.
void AddChartSample(ChartSeries& series, const COrbitaneDocParam& param, const EpochValues& values);

// The SVG element; empty when there are fewer than two samples or no panel.
std::string ResultsChartSvg(const ChartSeries& series);

// Tick positions covering [low, high] with a round step (1, 2 or 5 times a power of ten),
// about `target` of them; the step is returned in *step.
std::vector<double> NiceTicks(double low, double high, int target, double* step);

}  // namespace orbitane
