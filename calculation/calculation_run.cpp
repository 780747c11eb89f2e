#include "calculation/calculation_run.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "calculation/epoch_range.h"
#include "calculation/epoch_now.h"
#include "calculation/formatters.h"
#include "calculation/series_split.h"
#include "calculation/text_fill.h"
#include "common/date_time.h"
#include "common/string_table.h"
#include "engine/chebyshev_cache.h"
#include "engine/observer.h"
#include "engine/physical.h"
#include "engine/pluto_theory.h"
#include "engine/request_checks.h"
#include "engine/rise_set.h"

namespace orbitane {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

bool IsBody(const COrbitaneDocParam& p, int32_t body) {
  return p.bodyKind == kBodyKindSolarSystem && p.bodyId == body;
}

// The angle formats of the two coordinates of a spherical type; false when the type and
// plane give no angles.
bool CoordinateFormats(const COrbitaneDocParam& p, int32_t* first, int32_t* second) {
  const DisplayUnits& u = p.units;
  switch (p.coordinateType) {
    case kCoordSpherical:
      if (p.referencePlane == kPlaneEcliptic) {
        *first = *second = u.eclipticSpherical;
        return true;
      }
      if (p.referencePlane == kPlaneEquatorial) {
        *first = u.rightAscension;
        *second = u.equatorialDeclination;
        return true;
      }
      return false;
    case kCoordHour:
      *first = u.hourAngle;
      *second = u.hourDeclination;
      return true;
    case kCoordHorizontal:
      *first = *second = u.horizontal;
      return true;
    default: return false;
  }
}

constexpr int kRiseTransitSetEvents[] = {kEventRise, kEventTransit, kEventSet};
constexpr int kTwilightEvents[] = {kEventAstronomicalDawn, kEventNauticalDawn,
                                   kEventCivilDawn,        kEventCivilDusk,
                                   kEventNauticalDusk,     kEventAstronomicalDusk};

}  // namespace

double EpochJulianDay(const COrbitaneDocParam& param, uint32_t index) {
  const EpochRecord& e = param.epoch;
  if (e.isSet != 1) return 0;
  // 32-bit product read as unsigned, as the series has always been stepped.
  const uint32_t k = index * static_cast<uint32_t>(param.iteration.step);
  CxtDateTime date;
  date.SetComponents(e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond);
  const double jd = date.GetJulianDate();
  switch (param.iteration.unit) {
    case kIterationSecond: return jd + k / 86400.0;
    case kIterationMinute: return jd + k / 1440.0;
    case kIterationHour: return jd + k / 24.0;
    case kIterationDay: return jd + k;
    case kIterationYear: {
      // Same month, day and time k years later; the calendar arithmetic folds 29 February.
      // A year the calendar arithmetic cannot hold is no date at all (the engine refuses it).
      const int64_t later = static_cast<int64_t>(e.year) + k;
      if (later > 1000000) return std::numeric_limits<double>::quiet_NaN();
      const auto year = static_cast<int32_t>(later);
      date.SetComponents(year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond);
      return date.GetJulianDate();
    }
    default: return 0;
  }
}

void FillRequest(const COrbitaneDocParam& param, double t, PositionRequest& request) {
  request.bodyKind = param.bodyKind;
  request.bodyId = param.ChosenBody();
  request.requestKind = param.requestKind;
  request.centre = param.centre;
  request.frame = param.referenceFrame;
  request.plane = param.referencePlane;
  request.coordinateType = param.coordinateType;
  request.system = param.coordinateSystem;
  request.timeScale = param.timeScale;
  request.epoch = t;
  request.ClearCache();
  request.models = ModelsOf(param);
}

bool BuildHeaderRow(ResultsTable& table, const COrbitaneDocParam& param) {
  const DisplayUnits& u = param.units;
  const ComputedValues& values = param.computedValues;
  const std::string distance = DistanceUnitText(u.distance);
  ResultsRow row;
  if (values.coordinates) {
    switch (param.coordinateType) {
      case kCoordRectangular:
        row = {LoadString(2001), FillString(2011, {distance}), FillString(2012, {distance}),
               FillString(2013, {distance}), FillString(2014, {distance})};
        break;
      case kCoordSpherical:
        if (param.referencePlane == kPlaneEcliptic) {
          row = {LoadString(2001), FillString(2015, {AngleFormatText(u.eclipticSpherical)}),
                 FillString(2016, {AngleFormatText(u.eclipticSpherical)}),
                 FillString(2014, {distance})};
        } else if (param.referencePlane == kPlaneEquatorial) {
          row = {LoadString(2001), FillString(2017, {AngleFormatText(u.rightAscension)}),
                 FillString(2018, {AngleFormatText(u.equatorialDeclination)}),
                 FillString(2014, {distance})};
        }
        // Any other plane: no coordinate headings; the first epoch then fails.
        break;
      case kCoordHour:
        row = {LoadString(2001), FillString(2019, {AngleFormatText(u.hourAngle)}),
               FillString(2018, {AngleFormatText(u.hourDeclination)}),
               FillString(2014, {distance})};
        break;
      case kCoordHorizontal:
        row = {LoadString(2001), FillString(2020, {AngleFormatText(u.horizontal)}),
               FillString(2021, {AngleFormatText(u.horizontal)}), FillString(2014, {distance})};
        break;
      default: return false;
    }
  }
  if (values.elongationPhaseFraction) {
    row.push_back(FillString(2022, {AngleFormatText(u.elongationPhase)}));
    row.push_back(FillString(2023, {AngleFormatText(u.elongationPhase)}));
    row.push_back(LoadString(2025));
  }
  if (values.diameterMagnitude) {
    row.push_back(FillString(2024, {DiameterUnitColumnText(u.apparentDiameter)}));
    row.push_back(LoadString(2026));
  }
  if (values.riseTransitSet && !IsBody(param, kBodyEarth))
    for (int id : {2027, 2028, 2029}) row.push_back(LoadString(id));
  if (values.twilights && IsBody(param, kBodySun))
    for (int id = 2030; id <= 2035; ++id) row.push_back(LoadString(id));
  table.push_back(std::move(row));
  return true;
}

namespace {

// What every row of a run shares; read only while the rows are computed.
struct RunShared {
  const COrbitaneDocParam& param;
  const EpochSeriesOptions& options;
  const std::string& dataDirectory;
  ObserverSite observer;
  double factor = 0;
  int decimals = 0;
};

// One thread's engine and request.
struct RowEngine {
  PositionEngine* engine = nullptr;
  PositionRequest request;
  // The last events searched. A search is a function of its event and its day alone (the
  // observer, models and body are the run's), and rows share days: the civil days of
  // consecutive rows overlap the same day of the time scale (a day of Paris overlaps two
  // days of UTC), rows a few hours apart lie in the same day. A day searched for an earlier
  // row is not searched again.
  struct SearchedEvent {
    int kind = -1;
    double day = 0;
    bool found = false;
    double epoch = 0;
  };
  std::array<SearchedEvent, 32> searched{};
  size_t nextSearched = 0;
};

// The row of epoch i, as text cells and numbers.
void ComputeEpochRow(const RunShared& shared, RowEngine& own, uint32_t i, SeriesRow& out) {
  const COrbitaneDocParam& param = shared.param;
  const EpochSeriesOptions& options = shared.options;
  const std::string& dataDirectory = shared.dataDirectory;
  const double factor = shared.factor;
  const int decimals = shared.decimals;
  PositionEngine& engine = *own.engine;
  PositionRequest& request = own.request;
  auto dateText = [&](double t) {
    return options.dateText ? options.dateText(t * kDaysPerCentury + kJ2000)
                            : FormatTableDate(param, t);
  };
  const DisplayUnits& u = param.units;
  const ComputedValues& values = param.computedValues;
  const bool wantsPhysical = values.elongationPhaseFraction || values.diameterMagnitude;
  const int32_t body = param.ChosenBody();
  {
    const double jd =
        options.epochJulianDay ? options.epochJulianDay(i) : EpochJulianDay(param, i);
    const double t = (jd - kJ2000) / kDaysPerCentury;
    FillRequest(param, t, request);
    request.observer = shared.observer;
    engine.SetRequest(&request, dataDirectory);
    ResultsRow& row = out.cells;
    EpochValues& numbers = out.values;
    numbers.julianDay = t * kDaysPerCentury + kJ2000;

    if (values.coordinates) {
      if (param.coordinateType == kCoordRectangular) {
        Vector3 position;
        double distance = 0;
        const EngineStatus status = engine.ComputeRectangular(position, distance);
        if (status != EngineStatus::Ok) {
          out.status = status;
          return;
        }
        numbers.hasCoordinates = true;
        numbers.rectangular = true;
        numbers.x = position.x * factor;
        numbers.y = position.y * factor;
        numbers.z = position.z * factor;
        numbers.distance = distance * factor;
        row = {dateText(t), FormatDistance(position.x, factor, decimals),
               FormatDistance(position.y, factor, decimals),
               FormatDistance(position.z, factor, decimals),
               FormatDistance(distance, factor, decimals)};
      } else if (param.coordinateType >= kCoordSpherical &&
                 param.coordinateType <= kCoordHorizontal) {
        int32_t first = 0, second = 0;
        if (!CoordinateFormats(param, &first, &second)) {
          out.status = EngineStatus::BadContext;
          return;
        }
        SphericalCoordinates spherical;
        const EngineStatus status = engine.ComputeSpherical(spherical);
        if (status != EngineStatus::Ok) {
          out.status = status;
          return;
        }
        numbers.hasCoordinates = true;
        numbers.first = spherical.longitude;
        numbers.second = spherical.latitude;
        numbers.distance = spherical.distance * factor;
        row = {dateText(t), FormatAngle(first, spherical.longitude),
               FormatAngle(second, spherical.latitude),
               FormatDistance(spherical.distance, factor, decimals)};
      } else {
        out.status = EngineStatus::BadContext;
        out.voidsEarlierRows = true;
        return;
      }
    }
    // A failed computation shows the fixed "no value" set rather than stale numbers.
    PhysicalQuantities physical{0, 0, 0, 0, 99.99f};
    if (wantsPhysical) {
      numbers.physicalComputed = ComputePhysical(engine, physical);
      if (!numbers.physicalComputed) physical = PhysicalQuantities{0, 0, 0, 0, 99.99f};
      numbers.elongation = physical.elongation;
      numbers.phaseAngle = physical.phaseAngle;
      numbers.apparentDiameter = physical.apparentDiameter;
    }
    if (values.elongationPhaseFraction) {
      row.push_back(FormatAngle(u.elongationPhase, physical.elongation));
      row.push_back(FormatAngle(u.elongationPhase, physical.phaseAngle));
      row.push_back(FormatFixed(2, physical.illuminatedFraction * 100.0));
      numbers.fraction = physical.illuminatedFraction;
    }
    if (values.diameterMagnitude) {
      row.push_back(FormatDiameter(u.apparentDiameter, physical.apparentDiameter));
      row.push_back(FormatFixed(2, physical.magnitude));
      numbers.magnitude = physical.magnitude;
    }

    // Days of the time scale to search for the events of this row: its own, or those that
    // overlap the caller's civil day.
    double dayFrom = 0, dayTo = 0;
    double searchDays[3] = {t, t, t};
    int searchCount = 1;
    if (options.civilDay) {
      options.civilDay(numbers.julianDay, &dayFrom, &dayTo);
      // Noon of each day of the scale from the one holding the start to the one holding
      // the last instant before the end.
      const double first = std::floor(dayFrom - 0.5) + 1.0;
      const double last = std::floor(dayTo - 1e-7 - 0.5) + 1.0;
      searchCount = 0;
      for (double noon = first; noon <= last && searchCount < 3; noon += 1.0)
        searchDays[searchCount++] = (noon - kJ2000) / kDaysPerCentury;
    }
    auto addEvents = [&](std::span<const int> events) {
      for (int kind : events) {
        bool found = false;
        double eventEpoch = 0;
        for (int d = 0; d < searchCount && !found; ++d) {
          const double day = EventSearchDay(searchDays[d]);
          const RowEngine::SearchedEvent* known = nullptr;
          for (const RowEngine::SearchedEvent& e : own.searched)
            if (e.kind == kind && e.day == day) known = &e;
          double candidate = 0;
          bool inDay = false;
          if (known != nullptr) {
            inDay = known->found;
            candidate = known->epoch;
          } else {
            RiseSetContext context =
                InitRiseSet(engine, request, request.models, dataDirectory, param.timeScale);
            inDay = FindEvent(context, param.bodyKind, body, kind, searchDays[d], candidate);
            own.searched[own.nextSearched] = {kind, day, inDay, candidate};
            own.nextSearched = (own.nextSearched + 1) % own.searched.size();
          }
          if (!inDay) continue;
          const double candidateJd = candidate * kDaysPerCentury + kJ2000;
          if (options.civilDay && (candidateJd < dayFrom || candidateJd >= dayTo)) continue;
          found = true;
          eventEpoch = candidate;
        }
        row.push_back(found ? dateText(eventEpoch) : std::string(kEventNotFound));
        const double eventJd = eventEpoch * kDaysPerCentury + kJ2000;
        if (numbers.eventCount < std::size(numbers.events))
          numbers.events[numbers.eventCount++] = EventValue{kind, found, found ? eventJd : 0};
        if (found && kind == kEventRise) {
          numbers.hasRise = true;
          numbers.riseJulianDay = eventJd;
        }
        if (found && kind == kEventSet) {
          numbers.hasSet = true;
          numbers.setJulianDay = eventJd;
        }
      }
    };
    if (values.riseTransitSet && !IsBody(param, kBodyEarth)) addEvents(kRiseTransitSetEvents);
    if (values.twilights && IsBody(param, kBodySun)) addEvents(kTwilightEvents);

  }
}

// Whether interpolated theories pay for this run: enough epochs close enough together
// (or events, whose searches ask for many positions around each epoch). The choice changes
// the speed only: both ways give the same displayed digits.
InterpolationChoice ChooseInterpolation(const COrbitaneDocParam& param, const EpochSeriesOptions& options) {
  if (options.direct || param.iteration.count < kInterpolatedRunEpochs) return {};
  const double first = options.epochJulianDay ? options.epochJulianDay(0) : EpochJulianDay(param, 0);
  const double second = options.epochJulianDay ? options.epochJulianDay(1) : EpochJulianDay(param, 1);
  const ComputedValues& values = param.computedValues;
  return InterpolationFor(std::fabs(second - first), values.riseTransitSet || values.twilights, param.iteration.count);
}

}  // namespace

EngineStatus StreamEpochSeries(const COrbitaneDocParam& param, EpochRowSink& sink,
                               PositionEngine& engine, const std::string& dataDirectory,
                               const EpochSeriesOptions& options) {
  RowEngine first;
  first.engine = &engine;
  FillRequest(param, 0.0, first.request);
  double longitude = 0, latitude = 0, altitude = 0;
  param.SiteToAngles(&longitude, &latitude, &altitude);
  first.request.observer = InitObserver(longitude, latitude, altitude);
  engine.SetRequest(&first.request, dataDirectory);

  DistanceUnitInfo unit{};
  if (!GetDistanceUnitInfo(param.units.distance, &unit)) return EngineStatus::BadContext;
  RunShared shared{param, options, dataDirectory, first.request.observer,
                   engine.DistanceUnitFactor() / unit.metres, unit.decimals};

  sink.Begin();
  // A first epoch that is no real date of the accepted range (a document or field written
  // by hand) is refused before anything is computed.
  if (param.epoch.isSet == 1 && !IsValidEpoch(param.epoch)) return EngineStatus::DateOutOfRange;
  ResultsTable header;
  if (!BuildHeaderRow(header, param)) return EngineStatus::BadContext;
  if (param.iteration.enabled != 1) return EngineStatus::BadContext;
  if (!sink.Header(header.front())) return EngineStatus::Ok;

  const uint32_t count = param.iteration.count;
  const InterpolationChoice interpolation = ChooseInterpolation(param, options);
  // Threads only for a series long enough to share; each extra one has an engine of its
  // own (its theories are loaded on its first need).
  unsigned threads = options.threads > 0 ? options.threads : MachineThreads();
  if (count < kSplitRunEpochs) threads = 1;
  std::vector<std::unique_ptr<RowEngine>> extra(threads > 1 ? threads - 1 : 0);
  std::vector<std::unique_ptr<PositionEngine>> extraEngines(extra.size());
  const SeriesComputerFactory makeComputer = [&](unsigned worker) -> SeriesRowComputer {
    RowEngine* own = &first;
    if (worker > 0) {
      extraEngines[worker - 1] = std::make_unique<PositionEngine>();
      extra[worker - 1] = std::make_unique<RowEngine>();
      own = extra[worker - 1].get();
      own->engine = extraEngines[worker - 1].get();
    }
    // The scope lives as long as the computer, on the computer's own thread.
    auto scope = std::make_shared<InterpolationScope>(interpolation);
    return [&shared, own, scope](uint32_t index, SeriesRow& row) { ComputeEpochRow(shared, *own, index, row); };
  };
  // Events searched on several threads: each thread makes fits most of its time.
  const bool searches = param.computedValues.riseTransitSet || param.computedValues.twilights;
  if (searches && threads > 1 && (interpolation.moon || interpolation.planets))
    BodyTheories::ExpectFitsOnThreads(threads);
  EngineStatus status = EngineStatus::Ok;
  // Rows per block: each block covers 64 days at least, so that the threads mostly need
  // fits of different spans (a thread waits for a fit another one is making), and a few
  // milliseconds of work, so that progress and cancel stay prompt.
  const bool events = param.computedValues.riseTransitSet || param.computedValues.twilights;
  uint32_t blockRows = events ? 16 : 256;
  if ((interpolation.planets || interpolation.moon) && count > 1) {
    const double first = options.epochJulianDay ? options.epochJulianDay(0) : EpochJulianDay(param, 0);
    const double second = options.epochJulianDay ? options.epochJulianDay(1) : EpochJulianDay(param, 1);
    const double stepDays = std::fabs(second - first);
    if (stepDays > 0) blockRows = static_cast<uint32_t>(std::clamp(std::ceil(64.0 / stepDays), 16.0, 4096.0));
  }
  ComputeSeriesInOrder(count, threads, blockRows, makeComputer, [&](uint32_t index, SeriesRow& row) {
    if (row.status != EngineStatus::Ok) {
      if (row.voidsEarlierRows) sink.Begin();
      status = row.status;
      return false;
    }
    return sink.Row(index, count, std::move(row.cells), row.values);
  });
  engine.SetRequest(nullptr, dataDirectory);
  return status;
}

namespace {

// The run into a table, as the page shows it.
class TableSink : public EpochRowSink {
 public:
  TableSink(ResultsTable& table, const EpochCallback& onEpoch) : table_(table), onEpoch_(onEpoch) {}
  void Begin() override { table_.clear(); }
  bool Header(const ResultsRow& header) override {
    table_.push_back(header);
    return true;
  }
  bool Row(uint32_t index, uint32_t count, ResultsRow&& row, const EpochValues& values) override {
    table_.push_back(std::move(row));
    return !onEpoch_ || onEpoch_(index, count, values);
  }

 private:
  ResultsTable& table_;
  const EpochCallback& onEpoch_;
};

}  // namespace

EngineStatus RunEpochSeries(const COrbitaneDocParam& param, ResultsTable& table,
                            PositionEngine& engine, const std::string& dataDirectory,
                            const EpochCallback& onEpoch, const EpochSeriesOptions& options) {
  TableSink sink(table, onEpoch);
  return StreamEpochSeries(param, sink, engine, dataDirectory, options);
}

std::string EngineStatusMessage(EngineStatus status) {
  const int id = EngineStatusMessageId(status);
  return id == 0 ? std::string() : std::string(LoadString(id));
}

std::string EngineStatusMessage(EngineStatus status, const COrbitaneDocParam& param) {
  if (status != EngineStatus::DateOutOfRange) return EngineStatusMessage(status);
  if (param.epoch.isSet == 1 && !IsValidEpoch(param.epoch)) return EpochRangeMessage();
  auto dayText = [](double jd) {
    CxtDateTime date;
    date.SetCount(static_cast<int64_t>(std::llround(jd * 86400.0)) * 1000000);
    CalendarFields f;
    date.GetComponents(f);
    return FormatInteger(f.year) + "/" + FormatPadded(f.month, 2) + "/" + FormatPadded(f.day, 2);
  };
  if (param.bodyKind == kBodyKindDwarfPlanet && param.ChosenBody() == kBodyPluto)
    return FillString(kPlutoRangeMessage, {dayText(kPlutoTheoryFirstJulianDate),
                                           dayText(kPlutoTheoryLastJulianDate)});
  return FillString(kTheoryRangeMessage, {dayText(kJ2000 - kTheoryCenturyLimit * kDaysPerCentury),
                                          dayText(kJ2000 + kTheoryCenturyLimit * kDaysPerCentury)});
}

Stopwatch::Stopwatch()
    : startNs_(std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count()) {}

double Stopwatch::ElapsedMs() const {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  return (now - startNs_) / 1e6;
}

CalculationOutcome RunCalculation(const COrbitaneDocParam& param, ResultsTable& table,
                                  PositionEngine& engine, const std::string& dataDirectory,
                                  const EpochCallback& onEpoch, const EpochSeriesOptions& options) {
  CalculationOutcome outcome;
  outcome.epochsAsked = param.iteration.count;
  const Stopwatch watch;
  outcome.status = RunEpochSeries(
      param, table, engine, dataDirectory,
      [&](uint32_t index, uint32_t count, const EpochValues& values) {
        outcome.epochsDone = index + 1;
        if (!onEpoch || onEpoch(index, count, values)) return true;
        outcome.interrupted = index + 1 < count;  // stopping after the last row stops nothing
        return false;
      },
      options);
  outcome.computationMs = watch.ElapsedMs();
  return outcome;
}

std::string TimingLine(double operationMs, double computationMs) {
  return FillString(9001, {FormatFixed(3, operationMs), FormatFixed(3, computationMs)});
}

}  // namespace orbitane
