/*
 * Draws a run's results as an SVG chart of stacked panels on one time axis. StartChartSeries
 * chooses the panels from the record's computed values before any sample. AddChartSample is then
 * called once per epoch with the same record: it appends one value per panel in panel order and
 * merges rise-to-set periods into visibility bands. ResultsChartSvg lays out each panel with value
 * and time ticks, the shaded bands, and a line broken at missing values and at wrap-arounds.
 * NiceTicks chooses round 1-2-5 steps for the value axes.
 */
#include "calculation/results_chart.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>

#include "calculation/formatters.h"
#include "calculation/text_fill.h"
#include "common/date_time.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Layout of one panel, in SVG units (the page scales the whole picture to its width).
constexpr int kWidth = 960;
// The plot runs from kLeft to kWidth − kRight, 852 units wide. Each panel is 210 tall, and its
// plot is 140 tall, starting 30 below the panel's top.
constexpr int kLeft = 84;
constexpr int kRight = 24;
constexpr int kPanelHeight = 210;
constexpr int kPlotTop = 30;      // the panel title above the plot
constexpr int kPlotHeight = 140;  // then the time labels below

// fmod keeps the sign, so negatives are shifted: −30 → 330, 725 → 5.
double Wrap360(double degrees) {
  const double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// Escapes the four characters that would break SVG text content or a quoted attribute.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

std::string Num(double x) {
  // SVG wants a decimal point whatever the page's language.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", x);
  return buffer;
}

// A failure of GetComponents is not checked; the fields are returned as they are.
CalendarFields Calendar(double jd) {
  CxtDateTime date;
  // To the nearest millisecond: a Julian day holds its time to some tens of microseconds only.
  date.SetCount(static_cast<int64_t>(std::llround(jd * 86400000.0)) * 1000);
  CalendarFields f;
  date.GetComponents(f);
  return f;
}

// Steps of the time axis, in days: minutes and hours aligned on the clock, then days.
constexpr double kTimeSteps[] = {1.0 / 1440, 2.0 / 1440, 5.0 / 1440, 10.0 / 1440, 15.0 / 1440,
                                 30.0 / 1440, 1.0 / 24,  2.0 / 24,   3.0 / 24,    6.0 / 24,
                                 12.0 / 24,   1,         2,          5,           10,
                                 15,          30,        61,         91,          182,
                                 365.25,      730.5,     1826.25,    3652.5,      7305,
                                 18262.5,     36525};

// The 1e-7-day nudge (about 9 ms) puts a tick computed a hair before a boundary onto that
// boundary's minute or day. Under a day the label is HH:MM, under a year a date, otherwise the
// year.
std::string TimeTickLabel(double jd, double step) {
  const CalendarFields f = Calendar(jd + 1e-7);
  if (step < 1) return FormatPadded(f.hour, 2) + ":" + FormatPadded(f.minute, 2);
  if (step < 365) return FormatInteger(f.year) + "/" + FormatPadded(f.month, 2) + "/" + FormatPadded(f.day, 2);
  return FormatInteger(f.year);
}

std::string DayText(double jd) {
  const CalendarFields f = Calendar(jd + 1e-7);
  return FormatInteger(f.year) + "/" + FormatPadded(f.month, 2) + "/" + FormatPadded(f.day, 2) + " " +
         FormatPadded(f.hour, 2) + ":" + FormatPadded(f.minute, 2);
}

// Picks the smallest step giving at most 8 intervals: a 3-day span skips 6 h (12 intervals) and
// takes 12 h (6). Spans too long for 100 years fall back to the largest step.
std::vector<double> TimeTicks(double first, double last, double* step) {
  const double span = last - first;
  *step = kTimeSteps[std::size(kTimeSteps) - 1];
  for (double s : kTimeSteps) {
    if (span / s <= 8) {
      *step = s;
      break;
    }
  }
  std::vector<double> ticks;
  if (*step >= 365) {
    // Whole years (1 January, 0 h).
    const int years = static_cast<int>(std::lround(*step / 365.25));
    int year = Calendar(first).year;
    year -= ((year % years) + years) % years;
    for (;; year += years) {
      CxtDateTime d;
      d.SetComponents(year, 1, 1, 0, 0, 0, 0);
      const double jd = d.GetJulianDate();
      if (jd > last + 1e-9) break;
      if (jd >= first - 1e-9) ticks.push_back(jd);
    }
    return ticks;
  }
  // Civil days start at JD .5: align on midnight, then on multiples of the step.
  const double origin = std::floor(first - 0.5) + 0.5;
  for (double jd = origin + std::ceil((first - origin) / *step - 1e-9) * *step; jd <= last + 1e-9;
       jd += *step)
    ticks.push_back(jd);
  return ticks;
}

// A label of the value axis: thousands grouped by a narrow no-break space, as French
// writes them ("1 000 000 000").
std::string AxisNumber(int decimals, double v) {
  std::string text = FormatFixed(decimals, v);
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  // The integer part ends at the decimal comma FormatFixed writes, and groups are inserted from
  // the right: "-1234567,5" → "-1 234 567,5".
  size_t end = text.find(',');
  if (end == std::string::npos) end = text.size();
  for (size_t i = end; i > start + 3; i -= 3) text.insert(i - 3, "\u202F");
  return text;
}

// Decimals to print a step of the value axis.
int DecimalsFor(double step) {
  int decimals = 0;
  while (decimals < 8 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
    ++decimals;
  return decimals;
}

void Panel(std::string& svg, const ChartSeries& series, const ChartPanel& panel, int top) {
  const double t0 = series.julianDays.front(), t1 = series.julianDays.back();
  const double plotWidth = kWidth - kLeft - kRight;
  // Maps t0..t1 onto the plot's width; a zero-length span puts every point in the middle.
  auto x = [&](double jd) { return kLeft + (t1 > t0 ? (jd - t0) / (t1 - t0) : 0.5) * plotWidth; };

  // The range covers finite values only; a panel with none draws nothing, not even its title.
  double low = 0, high = 0;
  bool any = false;
  for (double v : panel.values) {
    if (!std::isfinite(v)) continue;
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  }
  if (!any) return;
  // An angle on a circle takes the whole circle only when it goes round it (a jump back to
  // 0 between two samples); a slow one is drawn on its own range, or it would be flat.
  bool wraps = false;
  for (size_t i = 1; i < panel.values.size(); ++i)
    if (std::isfinite(panel.values[i]) && std::isfinite(panel.values[i - 1]) &&
        std::fabs(panel.values[i] - panel.values[i - 1]) > panel.period / 2)
      wraps = true;
  // Both are needed: a positive period, and a jump greater than half of it. Right ascension going
  // from 23.9 h to 0.1 h jumps 23.8 > 12, so the axis becomes 0–24 h.
  const bool wholeCircle = panel.period > 0 && wraps;
  if (wholeCircle) {
    low = 0;
    high = panel.period;
  }
  // A flat series is widened by 1% of its value, or by at least 1: a constant 5 gets 4..6, which
  // also keeps NiceTicks away from a zero range.
  if (high - low < 1e-12) {
    const double pad = std::max(std::fabs(high) * 0.01, 1.0);
    low -= pad;
    high += pad;
  }
  double step = 1;
  std::vector<double> ticks = NiceTicks(low, high, 5, &step);
  if (wholeCircle) {
    step = panel.period / 4;  // quarters of the circle: 0, 90, 180, 270, 360 or 0 to 24 h
    ticks = {0, step, 2 * step, 3 * step, panel.period};
  }
  // The axis is widened to the outer ticks, so the first and last ticks lie on the frame.
  low = std::min(low, ticks.front());
  high = std::max(high, ticks.back());
  const int plotTop = top + kPlotTop;
  // inverted puts larger values lower; StartChartSeries sets it for the magnitude panel.
  auto y = [&](double v) {
    const double fromTop = panel.inverted ? v - low : high - v;
    return plotTop + fromTop / (high - low) * kPlotHeight;
  };

  svg += "<g class=\"panneau\">\n";
  svg += "<text class=\"titre\" x=\"" + Num(kLeft) + "\" y=\"" + Num(top + 18) + "\">" +
         Escape(panel.label) + "</text>\n";
  svg += "<rect class=\"cadre\" x=\"" + Num(kLeft) + "\" y=\"" + Num(plotTop) + "\" width=\"" +
         Num(plotWidth) + "\" height=\"" + Num(kPlotHeight) + "\" />\n";
  for (const auto& [from, to] : series.visibleBands) {
    // Bands are clipped to the sampled time span, and a band wholly outside it is skipped.
    const double a = std::max(from, t0), b = std::min(to, t1);
    if (b <= a) continue;
    svg += "<rect class=\"visible\" x=\"" + Num(x(a)) + "\" y=\"" + Num(plotTop) + "\" width=\"" +
           Num(x(b) - x(a)) + "\" height=\"" + Num(kPlotHeight) + "\" />\n";
  }
  const int decimals = DecimalsFor(step);
  for (double v : ticks) {
    if (v < low - 1e-9 || v > high + 1e-9) continue;
    svg += "<line class=\"grille\" x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kLeft + plotWidth) +
           "\" y1=\"" + Num(y(v)) + "\" y2=\"" + Num(y(v)) + "\" />\n";
    svg += "<text class=\"valeur\" x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(y(v) + 4) + "\">" +
           AxisNumber(decimals, v) + "</text>\n";
  }
  double timeStep = 1;
  for (double jd : TimeTicks(t0, t1, &timeStep)) {
    svg += "<line class=\"grille\" x1=\"" + Num(x(jd)) + "\" x2=\"" + Num(x(jd)) + "\" y1=\"" +
           Num(plotTop) + "\" y2=\"" + Num(plotTop + kPlotHeight) + "\" />\n";
    svg += "<text class=\"temps\" x=\"" + Num(x(jd)) + "\" y=\"" + Num(plotTop + kPlotHeight + 16) +
           "\">" + TimeTickLabel(jd, timeStep) + "</text>\n";
  }
  // The line, broken at missing values and, for angles on a circle, at the jump 360 → 0.
  std::string path;
  bool pen = false;
  for (size_t i = 0; i < panel.values.size() && i < series.julianDays.size(); ++i) {
    const double v = panel.values[i];
    if (!std::isfinite(v)) {
      pen = false;
      continue;
    }
    // At a jump greater than half the period the pen is lifted, so the line does not cross the
    // plot.
    if (pen && panel.period > 0 && std::fabs(v - panel.values[i - 1]) > panel.period / 2) pen = false;
    path += (pen ? " L" : " M") + Num(x(series.julianDays[i])) + " " + Num(y(v));
    pen = true;
  }
  // substr(1) drops the leading blank; the path is not empty, because at least one value is
  // finite.
  svg += "<path class=\"courbe\" d=\"" + path.substr(1) + "\" />\n";
  svg += "</g>\n";
}

}  // namespace

std::vector<double> NiceTicks(double low, double high, int target, double* step) {
  const double raw = (high - low) / std::max(target, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double s = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    s = m * power;
    if (s >= raw) break;
  }
  *step = s;
  std::vector<double> ticks;
  for (double v = std::floor(low / s + 1e-9) * s; v <= high + s * 1e-9; v += s) {
    // A value within rounding of zero is stored as exactly 0, so the label never shows a negative
    // zero.
    ticks.push_back(std::fabs(v) < s * 1e-9 ? 0.0 : v);
    if (ticks.size() > 100) break;
  }
  if (ticks.back() < high - s * 1e-9) ticks.push_back(ticks.back() + s);
  return ticks;
}

// The time scale is clamped to 1..3 to choose its string id. The panels' order here must match the
// order of the put calls in AddChartSample. A period of 360 or 24 marks an angle on a circle, and
// 0 a plain value.
ChartSeries StartChartSeries(const COrbitaneDocParam& param) {
  ChartSeries series;
  series.timeLabel = std::string(LoadString(2001)) + " (" +
                     LoadString(1400 + std::clamp(param.timeScale, 1, 3)) + ")";
  const ComputedValues& values = param.computedValues;
  const std::string distance = FillString(2014, {DistanceUnitText(param.units.distance)});
  if (values.coordinates) {
    switch (param.coordinateType) {
      case kCoordRectangular:
        series.panels.push_back({distance, {}, 0});
        break;
      case kCoordSpherical:
        if (param.referencePlane == kPlaneEcliptic) {
          series.panels.push_back({FillString(2015, {"°"}), {}, 360});
          series.panels.push_back({FillString(2016, {"°"}), {}, 0});
        } else {
          series.panels.push_back({FillString(2017, {"h"}), {}, 24});
          series.panels.push_back({FillString(2018, {"°"}), {}, 0});
        }
        series.panels.push_back({distance, {}, 0});
        break;
      case kCoordHour:
        series.panels.push_back({FillString(2019, {"h"}), {}, 24});
        series.panels.push_back({FillString(2018, {"°"}), {}, 0});
        series.panels.push_back({distance, {}, 0});
        break;
      case kCoordHorizontal:
        // Altitude first: it is what a horizontal run is read for.
        series.panels.push_back({FillString(2021, {"°"}), {}, 0});
        series.panels.push_back({FillString(2020, {"°"}), {}, 360});
        break;
      default: break;
    }
  }
  if (values.elongationPhaseFraction) series.panels.push_back({LoadString(2025), {}, 0});
  // One panel for diameter and magnitude, fed with the magnitude only and drawn inverted.
  if (values.diameterMagnitude) series.panels.push_back({LoadString(2026), {}, 0, true});
  return series;
}

void AddChartSample(ChartSeries& series, const COrbitaneDocParam& param, const EpochValues& v) {
  series.julianDays.push_back(v.julianDay);
  size_t p = 0;
  // put fills the panels in order and drops any value beyond the last panel, so the record must be
  // the one given to StartChartSeries.
  auto put = [&](double value) {
    if (p < series.panels.size()) series.panels[p++].values.push_back(value);
  };
  const double missing = std::nan("");
  if (param.computedValues.coordinates) {
    switch (param.coordinateType) {
      case kCoordRectangular: put(v.hasCoordinates ? v.distance : missing); break;
      case kCoordSpherical:
      case kCoordHour: {
        // Hours for the hour angle and for any spherical plane other than the ecliptic, matching
        // the 24-hour panels: 180° / 15 → 12 h.
        const bool hours = param.coordinateType == kCoordHour || param.referencePlane != kPlaneEcliptic;
        const double first = Wrap360(v.first * kDegrees);
        put(v.hasCoordinates ? (hours ? first / 15.0 : first) : missing);
        put(v.hasCoordinates ? v.second * kDegrees : missing);
        put(v.hasCoordinates ? v.distance : missing);
        break;
      }
      case kCoordHorizontal:
        // Altitude (the second angle) first, then azimuth, the order of the horizontal panels.
        put(v.hasCoordinates ? v.second * kDegrees : missing);
        put(v.hasCoordinates ? Wrap360(v.first * kDegrees) : missing);
        break;
      default: break;
    }
  }
  // The illuminated fraction as a percentage: 0.5 → 50.
  if (param.computedValues.elongationPhaseFraction) put(v.fraction * 100.0);
  if (param.computedValues.diameterMagnitude) put(v.magnitude);

  // Each epoch carries the rise and the set of its civil day (0 h to 24 h of the run's time
  // scale): a rise before the set means up between them; a set before the rise means up
  // from the day's start to the set and from the rise to the day's end. The bands of
  // consecutive days join up.
  auto addBand = [&](double from, double to) {
    // An empty or reversed band is ignored. Otherwise the band is joined to the first existing
    // band it overlaps or touches within 1e-6 day, or else added as a new one.
    if (to <= from) return;
    for (auto& band : series.visibleBands) {
      if (from <= band.second + 1e-6 && to >= band.first - 1e-6) {
        band.first = std::min(band.first, from);
        band.second = std::max(band.second, to);
        return;
      }
    }
    series.visibleBands.emplace_back(from, to);
  };
  // Civil midnight at or before the epoch: JD 2460000.75 → 2460000.5. The 1e-9 keeps an epoch at
  // exactly midnight on its own day.
  const double dayStart = std::floor(v.julianDay - 0.5 + 1e-9) + 0.5, dayEnd = dayStart + 1;
  if (v.hasRise && v.hasSet) {
    if (v.riseJulianDay < v.setJulianDay) {
      addBand(v.riseJulianDay, v.setJulianDay);
    } else {
      addBand(dayStart, v.setJulianDay);
      addBand(v.riseJulianDay, dayEnd);
    }
  } else if (v.hasRise) {
    addBand(v.riseJulianDay, dayEnd);
  } else if (v.hasSet) {
    addBand(dayStart, v.setJulianDay);
  }
}

std::string ResultsChartSvg(const ChartSeries& series) {
  // A chart needs at least two samples and one panel; otherwise the result is empty text. The
  // extra 40 units of height leave room for the time caption and the legend.
  if (series.julianDays.size() < 2 || series.panels.empty()) return {};
  const int height = static_cast<int>(series.panels.size()) * kPanelHeight + 40;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"graphique\" class=\"graphique\" viewBox=\"0 0 " +
                    Num(kWidth) + " " + Num(height) + "\" role=\"img\">\n";
  svg += "<title>" + Escape(series.timeLabel) + "</title>\n";
  int top = 0;
  for (const ChartPanel& panel : series.panels) {
    Panel(svg, series, panel, top);
    top += kPanelHeight;
  }
  svg += "<text class=\"axe\" x=\"" + Num(kLeft + (kWidth - kLeft - kRight) / 2.0) + "\" y=\"" +
         Num(top + 14) + "\">" + Escape(series.timeLabel) + " : " + DayText(series.julianDays.front()) +
         " – " + DayText(series.julianDays.back()) + "</text>\n";
  // The legend is drawn only when at least one visibility band exists.
  if (!series.visibleBands.empty())
    svg += "<text class=\"legende\" x=\"" + Num(kLeft) + "\" y=\"" + Num(top + 32) + "\">" +
           Escape(std::string(LoadString(4530))) + "</text>\n";
  svg += "</svg>";
  return svg;
}

}  // namespace orbitane
