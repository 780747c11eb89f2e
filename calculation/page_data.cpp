/*
 * Turns a parameter record into the page's texts, and runs a calculation into the page. Most
 * values come from the string table and EnumText. BuildParameterSection gathers them into labelled
 * lines in display order, and RebuildPageData also clears the results and the chart.
 * RunCalculationForPage fills the table and the chart series from the same run.
 */
#include "calculation/page_data.h"

#include "calculation/formatters.h"
#include "calculation/observer_fields.h"
#include "calculation/text_fill.h"
#include "common/date_time.h"
#include "engine/leap_seconds.h"
#include "engine/refraction.h"
#include "engine/time_scales.h"
#include "common/string_table.h"

namespace orbitane {

std::string IterationText(const COrbitaneDocParam& param) {
  const IterationRecord& it = param.iteration;
  if (it.enabled != 1) return {};
  std::string text = FormatInteger(static_cast<int32_t>(it.count));
  // A single repetition shows only its count, with no step. The unit's text id is offset by the
  // unit: 3200 + unit for a step of one, 3300 + unit for two or more. A unit outside the range
  // adds no word.
  if (it.count >= 2) {
    text += " ";
    text += LoadString(3100);
    text += " " + FormatInteger(it.step) + " ";
    if (it.unit >= kIterationSecond && it.unit <= kIterationYear)
      text += LoadString((it.step >= 2 ? 3300 : 3200) + it.unit);
  }
  return text;
}

std::string ComputedValuesText(const COrbitaneDocParam& param) {
  const ComputedValues& c = param.computedValues;
  // This order must follow string ids 1701 to 1705. The "<br />" joins reach the page unescaped,
  // giving one label per line.
  const uint8_t flags[] = {c.coordinates, c.riseTransitSet, c.diameterMagnitude,
                           c.elongationPhaseFraction, c.twilights};
  std::string text;
  for (int i = 0; i < 5; ++i) {
    if (!flags[i]) continue;
    if (!text.empty()) text += "<br />";
    text += LoadString(1701 + i);
  }
  return text;
}

std::string TimeModelText(const COrbitaneDocParam& param) {
  std::string text = EnumText(ParamEnum::TaiUtcModel, param.taiUtcModel);
  // Only the IERS model gets the UT1 - UTC note and the expiry note.
  if (param.taiUtcModel != kTimeModelIers) return text;
  if (param.ut1MinusUtc != 0)
    text += " (" + std::string(LoadString(35115)) + " " +
            FormatObserverField(ObserverFields()[2], param.ut1MinusUtc) + ")";
  // A first epoch beyond the leap second list's expiry: the last offset is an assumption.
  const int expiryMjd = ActiveLeapSeconds().expiryMjd;
  const double firstJd = EpochJulianDay(param, 0);
  // The first epoch is turned from a Julian day into an MJD by subtracting 2400000.5. The note
  // appears only when the epoch is set and falls more than a day past the expiry.
  if (param.epoch.isSet == 1 && firstJd - 2400000.5 > expiryMjd + 1) {
    CxtDateTime expiry;
    // The count is (expiryMjd + 2400000.5) days in microseconds. It is written as (2 * expiryMjd +
    // 4800001) half-days so that it stays in integers.
    expiry.SetCount((static_cast<int64_t>(expiryMjd) * 2 + 4800001) * (CxtDateTime::kMicrosecondsPerDay / 2));
    CalendarFields f;
    expiry.GetComponents(f);
    text += " (" + FillString(1135, {FormatPadded(f.year, 4) + "/" + FormatPadded(f.month, 2) + "/" +
                                      FormatPadded(f.day, 2)}) + ")";
  }
  return text;
}

std::string RefractionText(const COrbitaneDocParam& param) {
  std::string text = EnumText(ParamEnum::RefractionModel, param.refractionModel);
  // Pressure and temperature appear only for the Saemundsson model, each followed by its unit
  // text.
  if (param.refractionModel == kRefractionSaemundsson)
    text += ", " + FormatObserverField(ObserverFields()[0], param.pressure) + " " + LoadString(1133) +
            ", " + FormatObserverField(ObserverFields()[1], param.temperature) + " " + LoadString(1134);
  return text;
}

void BuildParameterSection(PageData& page, const COrbitaneDocParam& p,
                           const std::string& pageDataFolder) {
  page.title = LoadString(1000);
  page.parametersTitle = LoadString(1001);
  page.resultsTitle = LoadString(1002);
  // Folder and file name are joined as they are, so pageDataFolder must end with its separator.
  page.imageSource = pageDataFolder + p.BodyImageFile();
  page.imageWidth = 128;
  page.imageHeight = 128;
  page.imageAlt = p.BodyName();

  const std::string kinds = EnumText(ParamEnum::CoordinateType, p.coordinateType) + " / " +
                            EnumText(ParamEnum::Centre, p.centre) + " / " +
                            EnumText(ParamEnum::ReferencePlane, p.referencePlane) + " / " +
                            EnumText(ParamEnum::CoordinateSystem, p.coordinateSystem);
  const std::string epoch = FormatEpoch(p, true) + " (" +
                            EnumText(ParamEnum::TimeScale, p.timeScale) + ") - JD " +
                            FormatJulianDay(EpochJulianDay(p, 0));
  // The array's order is the order of the lines on the page, not the order of their label ids.
  const std::pair<int, std::string> rows[] = {
      {1100, p.BodyName()},
      {1101, kinds},
      {1102, FormatSite(p)},
      {1103, epoch},
      {1104, IterationText(p)},
      {1105, EnumText(ParamEnum::ReferenceFrame, p.referenceFrame)},
      {1106, EnumText(ParamEnum::PrecessionModel, p.precessionModel)},
      {1107, EnumText(ParamEnum::NutationModel, p.nutationModel)},
      {1108, EnumText(ParamEnum::TdbTtModel, p.tdbTtModel)},
      {1109, TimeModelText(p)},
      {1110, EnumText(ParamEnum::SiderealTimeModel, p.siderealTimeModel)},
      {1119, EnumText(ParamEnum::LunarTheory, p.lunarTheory)},
      {1130, EnumText(ParamEnum::MagnitudeModel, p.magnitudeModel)},
      {1131, EnumText(ParamEnum::RiseSetConvention, p.riseSetConvention)},
      {1132, RefractionText(p)},
      {1111, ComputedValuesText(p)},
  };
  // The credit line names the lunar theory the results come from.
  page.notice = FillString(kPageNoticeId, {EnumText(ParamEnum::LunarTheory, p.lunarTheory)});
  // Cleared first, so a repeated build replaces the lines rather than adding to them; each label
  // gets a trailing space before its value.
  page.parameterRows.clear();
  for (const auto& [label, value] : rows)
    page.parameterRows.emplace_back(std::string(LoadString(label)) + " ", value);
}

void RebuildPageData(PageData& page, const COrbitaneDocParam& param,
                     const std::string& pageDataFolder) {
  BuildParameterSection(page, param, pageDataFolder);
  // The results and chart belong to the old parameters, so both are reset to empty.
  page.results.clear();
  page.chart = ChartSeries{};
}

CalculationOutcome RunCalculationForPage(const COrbitaneDocParam& param, PageData& page,
                                         PositionEngine& engine, const std::string& dataDirectory,
                                         const EpochCallback& onEpoch, const EpochSeriesOptions& options) {
  // The chart series is started from the parameters before the run. Each epoch then adds its
  // sample before onEpoch is asked. The lambda answers true when no onEpoch was given, and
  // otherwise onEpoch's own answer.
  page.chart = StartChartSeries(param);
  return RunCalculation(param, page.results, engine, dataDirectory,
                        [&](uint32_t index, uint32_t count, const EpochValues& values) {
                          AddChartSample(page.chart, param, values);
                          return !onEpoch || onEpoch(index, count, values);
                        },
                        options);
}

}  // namespace orbitane
