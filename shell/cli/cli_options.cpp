/*
 * Turns orbitane-cli's argument list into Options, and then into changes to a parameter record and
 * a RunPlan. ParseCommandLine first rewrites the raw arguments: it joins each value option to its
 * argument and rejects unknown names with near matches. It then hands them to CLI11 and copies in
 * only the options actually given. ApplyOptions runs on its result: it refuses over-long values,
 * applies --set fields before the named options and checks conflicting time options. It then
 * resolves the dates to Julian days and, when the options describe a series, builds the epoch
 * function the run uses. ListLines, HelpText, VersionText and ManualLine build the texts for
 * --list, --help and --version.
 */
#include "shell/cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calculation/dialog_about.h"
#include "calculation/param_choices.h"
#include "calculation/param_fields.h"
#include "calculation/text_fill.h"
#include "common/date_time.h"
#include "common/string_table.h"

#ifndef ORBITANE_VERSION
// Used when the build defines no version, so VersionText still prints a whole line.
#define ORBITANE_VERSION "0"
#endif

namespace orbitane::cli {
namespace {

// Stores the message only when the caller gave somewhere to put it, and returns false, so callers
// can write return Fail(...) in one line.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Options that take a value: the argument after them is their value whatever it looks
// like ("--step -1h" is a negative step, refused as such, not an unknown option "-1h").
const std::vector<std::string>& ValueOptions() {
  // Built once on first use: the fixed value options, then one --name for each named choice, then
  // --center, which CLI11 registers below as a second name of --centre.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"--set", "--format", "--output", "--save", "--list", "--body",
                                  "--values", "--site", "--tz", "--at", "--from", "--to",
                                  "--step", "--count"};
    for (const NamedOption& o : NamedOptions()) n.push_back("--" + std::string(o.name));
    n.push_back("--center");
    return n;
  }();
  return names;
}

// Flags are matched whole against the argument, so "--quiet=x" is not a known flag and is refused
// as unknown.
std::vector<std::string> FlagOptions() {
  return {"--summary", "--plain", "--quiet", "-q", "--direct", "--help", "-h", "--version", "-V"};
}

// Internal fields: the record's version and the load version of the units are not settings.
bool IsInternalField(const std::string& name) {
  // Only these three names are left out of PublicFieldNames; every other record field shows in
  // --help and --list fields.
  return name == "version" || name == "units.loadVersion" || name == "requestKind";
}

// Accepts one to twelve decimal digits only, so signs, blanks and any other text are refused
// before strtoull; twelve digits always fit in 64 bits, and the value must then be from 1 to
// UINT32_MAX. Example: "0" and "4294967296" fail, "30" gives 30.
bool ParseCount(const std::string& text, uint32_t* count, std::string* error) {
  const std::string shown = ShownValue(text);
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
    return Fail(error, FillString(19022, {shown}));
  const uint64_t n = std::strtoull(text.c_str(), nullptr, 10);
  if (n == 0 || n > UINT32_MAX) return Fail(error, FillString(19022, {shown}));
  *count = static_cast<uint32_t>(n);
  return true;
}

// Upper bound in bytes for any single option value; ApplyOptions checks it before any reader
// parses the value.
constexpr size_t kLongestValue = 256;

// "48.8566,2.3522,35": signed decimal degrees, north and east positive, metres.
bool IsDecimalSite(const std::string& text) {
  // Only a shape test that chooses between the decimal form and the record's own site text: any
  // run of digits, signs, commas, dots and blanks says yes, and SetDecimalSite does the real
  // checking.
  return !text.empty() && text.find_first_not_of("0123456789+-., \t") == std::string::npos;
}

// Splits on commas into at most four numbers, so that a fourth can be seen and refused. Each part
// is read with strtod and may have blanks around it; an empty part, trailing text or a non-finite
// number fails. Two or three numbers are needed. The latitude must be within ±90 and the longitude
// under 180 in size. The altitude, zero when not given, must fit the int16 range.
bool SetDecimalSite(COrbitaneDocParam& param, const std::string& text, std::string* error) {
  const std::string shown = ShownValue(text);
  std::vector<double> numbers;
  size_t start = 0;
  // Letting start reach the end of the text makes a trailing comma yield one last empty part,
  // which is then refused: "1,2," fails.
  while (start <= text.size() && numbers.size() < 4) {
    const size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    const double v = std::strtod(part.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (part.find_first_not_of(" \t") == std::string::npos || end == nullptr || *end != '\0' ||
        !std::isfinite(v))
      return Fail(error, FillString(19030, {shown}));
    numbers.push_back(v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (numbers.size() < 2 || numbers.size() > 3) return Fail(error, FillString(19030, {shown}));
  const double lat = numbers[0], lon = numbers[1], alt = numbers.size() > 2 ? numbers[2] : 0.0;
  if (std::fabs(lat) > 90 || std::fabs(lon) >= 180 || alt < -32768 || alt > 32767)
    return Fail(error, FillString(19031, {shown}));
  // Splits an absolute angle into degrees, minutes, seconds and hundredths of a second by rounding
  // once to hundredths (360000 per degree, 6000 per minute, 100 per second). Example: 2.3522 gives
  // 846792; 2 degrees leave 126792, 21 minutes leave 792, so 7 seconds and 92 hundredths.
  auto split = [](double degrees, uint8_t* d, uint8_t* m, uint8_t* s, uint8_t* h) {
    int64_t hundredths = std::llround(std::fabs(degrees) * 360000.0);
    *d = static_cast<uint8_t>(hundredths / 360000);
    hundredths %= 360000;
    *m = static_cast<uint8_t>(hundredths / 6000);
    hundredths %= 6000;
    *s = static_cast<uint8_t>(hundredths / 100);
    *h = static_cast<uint8_t>(hundredths % 100);
  };
  SiteRecord site;
  site.longitudeSign = lon > 0 ? -1 : 1;  // the record counts West positive
  split(lon, &site.longitudeDegrees, &site.longitudeMinutes, &site.longitudeSeconds,
        &site.longitudeHundredths);
  // Latitude keeps the usual sign (south negative), unlike the longitude above; zero is stored
  // with sign 1 in both.
  site.latitudeSign = lat < 0 ? -1 : 1;
  split(lat, &site.latitudeDegrees, &site.latitudeMinutes, &site.latitudeSeconds,
        &site.latitudeHundredths);
  // Rounding can carry a longitude just under 180 up to 180 whole degrees, which the check on lon
  // let through; that case is refused here.
  if (site.longitudeDegrees >= 180) return Fail(error, FillString(19031, {shown}));
  // The altitude is rounded to the nearest whole metre.
  site.altitude = static_cast<int16_t>(std::lround(alt));
  site.isSet = 1;
  param.site = site;
  return true;
}

// Rounds the Julian day to whole milliseconds (86400000 per day), multiplies that count by 1000
// for CxtDateTime, and reads the calendar fields back into an epoch record.
EpochRecord EpochOf(double julianDay) {
  CxtDateTime value;
  value.SetCount(static_cast<int64_t>(std::llround(julianDay * 86400000.0)) * 1000);
  CalendarFields f;
  value.GetComponents(f);
  return EpochRecord{f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, 1};
}

// The fields k months after the given ones, the day kept inside the month (31 January
// plus one month is 28 or 29 February).
double MonthsLater(const CalendarFields& first, int64_t months) {
  // The month index counts from zero. Example: January 2026 plus 13 months gives index 13, so year
  // 2027 and month 2.
  CalendarFields f = first;
  const int64_t index = static_cast<int64_t>(first.month) - 1 + months;
  f.year = static_cast<int32_t>(first.year + index / 12);
  f.month = static_cast<uint8_t>(index % 12 + 1);
  // When the fields come back in another month, the day was past the month's end, so it is lowered
  // by one. From 31 January plus one month this tries 31, 30, 29 and 28 February. The fields are
  // converted directly if no try matches.
  for (int tries = 0; tries < 4; ++tries) {
    CxtDateTime value;
    value.SetComponents(f);
    CalendarFields back;
    if (value.GetComponents(back) && back.month == f.month) return value.GetJulianDate();
    --f.day;
  }
  return FieldsJulianDay(f);
}

// Usable when the day is finite and its year lies from kFirstYear to kLastYear inclusive.
bool InRange(double julianDay) {
  const int32_t year = JulianDayYear(julianDay);
  return std::isfinite(julianDay) && year >= kFirstYear && year <= kLastYear;
}

}  // namespace

// Keeps the order of ParamFieldNames.
std::vector<std::string> PublicFieldNames() {
  std::vector<std::string> names;
  for (const std::string& n : ParamFieldNames())
    if (!IsInternalField(n)) names.push_back(n);
  return names;
}

// After the rewrite below, CLI11 reads every option into local strings. Each one is copied into
// Options only when it was counted, so options not given stay empty optionals. More than one
// document, an unknown --format, or --plain with text or html fails.
bool ParseCommandLine(const std::vector<std::string>& input, Options* options, std::string* error) {
  // Joins "--name value" into "--name=value" for the options that take a value, so that a
  // value starting with '-' stays a value, and reports a missing value in French.
  std::vector<std::string> args;
  const std::vector<std::string>& valued = ValueOptions();
  // After a bare "--", every argument is kept as given, even one starting with '-'; the "--"
  // itself is passed on so CLI11 treats the rest as positional too.
  bool positionalOnly = false;
  for (size_t i = 0; i < input.size(); ++i) {
    const std::string& a = input[i];
    if (!positionalOnly && a == "--") {
      positionalOnly = true;
      args.push_back(a);
      continue;
    }
    if (!positionalOnly && std::find(valued.begin(), valued.end(), a) != valued.end()) {
      // A value option as the last argument has no value: the message names the option.
      if (i + 1 >= input.size()) return Fail(error, FillString(19040, {a}));
      // Takes the next argument whatever it is. Example: "--step", "-1h" becomes "--step=-1h".
      args.push_back(a + "=" + input[++i]);
      continue;
    }
    // Any other argument starting with '-' must be known. For "--name=value" only the part before
    // '=' is looked up among value options, while flags must match whole. A lone "-" passes
    // through as a positional.
    if (!positionalOnly && a.size() > 1 && a[0] == '-') {
      const std::string name = a.substr(0, a.find('='));
      const std::vector<std::string> flags = FlagOptions();
      const bool known = std::find(valued.begin(), valued.end(), name) != valued.end() ||
                         std::find(flags.begin(), flags.end(), a) != flags.end();
      if (!known) {
        std::vector<std::string> all = valued;
        all.insert(all.end(), flags.begin(), flags.end());
        // The closest known names are suggested; with none close enough, the message names only
        // the unknown option.
        const std::vector<std::string> near = NearestNames(name, all);
        std::string list;
        for (const std::string& n : near) list += (list.empty() ? "" : ", ") + n;
        return Fail(error, list.empty() ? FillString(19041, {ShownValue(name)})
                                        : FillString(19042, {ShownValue(name), list}));
      }
    }
    args.push_back(a);
  }

  CLI::App app;
  // Removes CLI11's own help flag so that --help and -h can be plain flags setting options->help.
  app.set_help_flag();
  std::vector<std::string> documents;
  // The default when --format is absent; checked against kFormats after parsing like any given
  // value.
  std::string format = "text";
  app.add_option("document", documents);
  // --set may repeat: TakeAll keeps every assignment in command-line order, and
  // allow_extra_args(false) stops it from swallowing the positional words after it.
  app.add_option("--set", options->assignments)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--format", format)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--output", options->output)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--save", options->save)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--list", options->list)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Read into plain strings and copied into the optionals only when counted, so an option given
  // with an empty value differs from one not given.
  std::string body, values, site, tz, at, from, to, step, count;
  struct Single {
    const char* name;
    std::string* value;
    std::optional<std::string>* target;
  } singles[] = {{"--body", &body, &options->body},    {"--values", &values, &options->values},
                 {"--site", &site, &options->site},    {"--tz", &tz, &options->tz},
                 {"--at", &at, &options->at},          {"--from", &from, &options->from},
                 {"--to", &to, &options->to},          {"--step", &step, &options->step},
                 {"--count", &count, &options->count}};
  std::vector<CLI::Option*> singleOptions;
  for (Single& s : singles)
    singleOptions.push_back(app.add_option(s.name, *s.value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast));
  // Slots in NamedOptions order, so after parsing index k still ties each choice option to its
  // value.
  std::vector<std::string> choiceValues(NamedOptions().size() + 1);
  std::vector<CLI::Option*> choiceOptions;
  size_t k = 0;
  for (const NamedOption& o : NamedOptions()) {
    std::string names = "--" + std::string(o.name);
    // --center is a second name of the same CLI11 option and fills the same slot.
    if (o.name == "centre") names += ",--center";
    choiceOptions.push_back(app.add_option(names, choiceValues[k++])->multi_option_policy(CLI::MultiOptionPolicy::TakeLast));
  }
  app.add_flag("--summary", options->summary);
  app.add_flag("--plain", options->plain);
  app.add_flag("--quiet,-q", options->quiet);
  app.add_flag("--direct", options->direct);
  app.add_flag("--help,-h", options->help);
  app.add_flag("--version,-V", options->version);
  try {
    // CLI11's vector overload of parse reads arguments from the back of the vector, so the list is
    // reversed to keep the command-line order that TakeLast and TakeAll depend on.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Every CLI11 parse error becomes one message that embeds CLI11's own text.
    return Fail(error, FillString(19043, {e.what()}));
  }
  for (size_t i = 0; i < std::size(singles); ++i)
    if (singleOptions[i]->count() > 0) *singles[i].target = *singles[i].value;
  k = 0;
  for (const NamedOption& o : NamedOptions()) {
    // Choices are recorded in NamedOptions order, not command-line order, once per option given,
    // with its last value.
    if (choiceOptions[k]->count() > 0) options->choices.emplace_back(std::string(o.name), choiceValues[k]);
    ++k;
  }
  // At most one document: with more, the message quotes the first two.
  if (documents.size() > 1)
    return Fail(error, FillString(19044, {ShownValue(documents[0]), ShownValue(documents[1])}));
  if (!documents.empty()) options->document = documents[0];

  struct FormatName {
    const char* name;
    Format format;
  } static constexpr kFormats[] = {{"text", Format::Text}, {"tsv", Format::Tsv},
                                   {"csv", Format::Csv},   {"html", Format::Html},
                                   {"json", Format::Json}, {"jsonl", Format::Jsonl}};
  const FormatName* chosen = nullptr;
  for (const FormatName& f : kFormats)
    if (format == f.name) chosen = &f;
  // The name must match exactly, so case matters: "CSV" is refused.
  if (chosen == nullptr) return Fail(error, FillString(19045, {ShownValue(format)}));
  options->format = chosen->format;
  // --plain only changes TSV and CSV in MakeFormatSink; with text or html it is refused, while
  // with json and jsonl it is accepted and has no effect.
  if (options->plain && (options->format == Format::Html || options->format == Format::Text))
    return Fail(error, LoadStdString(19046));
  return true;
}

// Every value is size-checked first, so that refusal leaves the record untouched. Then come the
// --set assignments, then --body, the named choices, --values and --site, so a named option
// overrides a --set of the same field. After those the conflicts are checked and the zone, dates,
// step and count are read. Last, the series is built.
bool ApplyOptions(const Options& o, COrbitaneDocParam& param, RunPlan* plan, std::string* error) {
  // No option value is long: a huge one is refused whole before any reader scans it.
  auto tooLong = [&](const std::string& option, const std::string& value) {
    // True only for a value that is too long, after the message is stored: Fail returns false, so
    // !Fail is true. Example: a 300-byte --tz value gives true with 300 and 256 in the message.
    return value.size() > kLongestValue &&
           !Fail(error, FillString(19032, {option, std::to_string(value.size()),
                                           std::to_string(kLongestValue)}));
  };
  for (const std::string& assignment : o.assignments)
    if (tooLong("--set " + ShownValue(assignment.substr(0, assignment.find('='))), assignment)) return false;
  for (const auto& [option, value] : o.choices)
    if (tooLong("--" + option, value)) return false;
  const std::pair<const char*, const std::optional<std::string>*> singles[] = {
      {"--body", &o.body}, {"--values", &o.values}, {"--site", &o.site}, {"--tz", &o.tz},
      {"--at", &o.at},     {"--from", &o.from},     {"--to", &o.to},     {"--step", &o.step},
      {"--count", &o.count}};
  for (const auto& [option, value] : singles)
    if (*value && tooLong(option, **value)) return false;

  for (const std::string& assignment : o.assignments)
    if (!SetParamAssignment(param, assignment, error)) return false;
  if (o.body && !SetNamedBody(param, *o.body, error)) return false;
  for (const auto& [option, value] : o.choices)
    if (!SetNamedChoice(param, option, value, error)) return false;
  if (o.values && !SetNamedValueGroups(param, *o.values, error)) return false;
  if (o.site) {
    // The decimal form when the text has only digits, signs, commas, dots and blanks; anything
    // else, such as the degree form, goes to the site field's own reader.
    if (IsDecimalSite(*o.site)) {
      if (!SetDecimalSite(param, *o.site, error)) return false;
    } else if (!SetParamField(param, "site", *o.site, error)) {
      return false;
    }
  }

  // Conflicting options.
  if (o.at && o.from) return Fail(error, FillString(19050, {"--at", "--from"}));
  if (o.at && o.to) return Fail(error, FillString(19050, {"--at", "--to"}));
  if (o.to && o.count) return Fail(error, FillString(19050, {"--to", "--count"}));
  if (o.to && !o.from) return Fail(error, FillString(19051, {"--to", "--from"}));

  // The zone is found before the dates are resolved, since a date without an offset is read as
  // local time in it.
  if (o.tz && !TimeZone::Find(*o.tz, &plan->zone, error)) return false;
  When start, end;
  // --at and --from are exclusive, so one When holds whichever gave the first epoch, and the
  // messages name that option.
  const std::optional<std::string>& first = o.at ? o.at : o.from;
  if (first && !ParseWhen(o.at ? "at" : "from", *first, &start, error)) return false;
  if (o.to && !ParseWhen("to", *o.to, &end, error)) return false;
  Duration step;
  if (o.step && !ParseDuration(*o.step, &step, error)) return false;
  uint32_t count = 0;
  if (o.count && !ParseCount(*o.count, &count, error)) return false;

  // Civil times (a zone, an offset, now) are UTC: the series is then in UTC, and a scale
  // asked for explicitly must agree.
  auto civil = [](const When& w) { return w.kind == When::Kind::Now || w.hasOffset; };
  // Example: --tz Europe/Paris, or --from now, switches the record to UTC whatever its scale was.
  const bool usesCivil = plan->zone.IsSet() || (first && civil(start)) || (o.to && civil(end));
  if (usesCivil) {
    bool explicitScale = false;
    for (const auto& [option, value] : o.choices) explicitScale |= option == "scale";
    // A --scale choice, or a --set starting with "timeScale=", counts as asking for a scale. The
    // check runs after both were applied, so the request is refused only when its final scale is
    // not UTC.
    for (const std::string& a : o.assignments) explicitScale |= a.rfind("timeScale=", 0) == 0;
    if (explicitScale && param.timeScale != kScaleUtc)
      return Fail(error, LoadStdString(19052));
    param.timeScale = kScaleUtc;
  }

  // Julian days in the record's scale.
  auto resolve = [&](const When& w, const char* option, const std::string& text, double* jd) {
    switch (w.kind) {
      case When::Kind::Now: {
        CxtDateTime now;
        now.SetNow();
        *jd = now.GetJulianDate();
        break;
      }
      case When::Kind::JulianDay: *jd = w.julianDay; break;
      case When::Kind::Fields: {
        const double local = FieldsJulianDay(w.fields);
        if (w.hasOffset) {
          *jd = local - w.offsetSeconds / 86400.0;
        } else if (plan->zone.IsSet()) {
          // A local time the zone cannot map, as LocalToUtc reports, fails with the zone's name in
          // the message.
          if (!plan->zone.LocalToUtc(local, jd))
            return Fail(error, FillString(19018, {option, ShownValue(text), plan->zone.Name()}));
        } else {
          *jd = local;
        }
        break;
      }
    }
    if (!InRange(*jd)) return Fail(error, FillString(19012, {option, ShownValue(text)}));
    return true;
  };
  double firstJd = 0, lastJd = 0;
  if (first && !resolve(start, o.at ? "--at" : "--from", *first, &firstJd)) return false;
  if (o.to && !resolve(end, "--to", *o.to, &lastJd)) return false;
  // Without --at or --from the record's own epoch stays, and any series built below starts from
  // it.
  if (first) param.epoch = EpochOf(firstJd);
  // --at alone means a single epoch; an explicit --count still sets the count.
  if (o.at && !o.count) param.iteration.count = 1;
  if (o.count) param.iteration.count = count;
  if (o.step) {
    // Month steps live only in the plan, since the record has no month unit; --save with them is
    // refused, because the document could not hold them.
    plan->monthSteps = step.unit == kStepMonth;
    if (plan->monthSteps && !o.save.empty()) return Fail(error, LoadStdString(19057));
    // Months are stepped here: the record, which has no such unit, keeps its own.
    if (!plan->monthSteps) {
      param.iteration.step = static_cast<int32_t>(step.count);
      param.iteration.unit = step.unit;
    }
  }
  // A --to earlier than the first epoch fails; equal dates are allowed and give one epoch.
  if (o.to && lastJd < firstJd) return Fail(error, FillString(19053, {ShownValue(*o.to)}));
  // Iteration is switched on whenever this point is reached, even when no time option was given.
  param.iteration.enabled = 1;

  // No time option shapes the series: epochJulianDay stays empty and the run steps as the record
  // does.
  if (!first && !o.step && !o.count && !o.to) return true;  // the record's own series

  // The series from the options, stepped in 64 bits (and in months).
  const double origin = FieldsJulianDay(CalendarFields{param.epoch.year, param.epoch.month,
                                                       param.epoch.day, param.epoch.hour,
                                                       param.epoch.minute, param.epoch.second,
                                                       param.epoch.millisecond, 0});
  const CalendarFields originFields{param.epoch.year, param.epoch.month, param.epoch.day,
                                    param.epoch.hour, param.epoch.minute, param.epoch.second,
                                    param.epoch.millisecond, 0};
  // Month steps take their count from the parsed step, other units from the record, which may come
  // from the document, --set or --step.
  const int64_t stepCount = plan->monthSteps ? step.count : param.iteration.step;
  const int32_t unit = plan->monthSteps ? kStepMonth : param.iteration.unit;
  // A zero or negative step is refused only when a second epoch is needed: with --to, or with a
  // count above one.
  if (stepCount <= 0 && (o.to || param.iteration.count > 1))
    return Fail(error, FillString(19014, {std::to_string(stepCount)}));
  // Epoch i is the origin plus i steps, with the step multiple computed in 64-bit integers.
  // Seconds, minutes and hours become fractions of a day and days stay whole. Years go through
  // MonthsLater as twelve months each, and so do months, which keeps the calendar day. Example: a
  // 1h step at i 12 gives origin + 0.5. Any other unit gives 0.
  auto epochAt = [originFields, origin, stepCount, unit](uint64_t i) -> double {
    const int64_t k = static_cast<int64_t>(i) * stepCount;
    switch (unit) {
      case kIterationSecond: return origin + k / 86400.0;
      case kIterationMinute: return origin + k / 1440.0;
      case kIterationHour: return origin + k / 24.0;
      case kIterationDay: return origin + static_cast<double>(k);
      case kIterationYear: return MonthsLater(originFields, k * 12);
      case kStepMonth: return MonthsLater(originFields, k);
      default: return 0;
    }
  };
  // Counting the epochs up to --to starts from an estimate made with a mean unit length, then
  // corrects it against the true epochAt.
  if (o.to) {
    // As many epochs as fit up to --to included.
    double span = 0;
    switch (unit) {
      case kIterationSecond: span = 1.0 / 86400.0; break;
      case kIterationMinute: span = 1.0 / 1440.0; break;
      case kIterationHour: span = 1.0 / 24.0; break;
      case kIterationDay: span = 1.0; break;
      case kIterationYear: span = 365.25; break;
      // The mean month: 365.25 / 12 days.
      case kStepMonth: span = 30.436875; break;
      default: return Fail(error, FillString(19014, {"0"}));
    }
    // The 1e-9 keeps an exact multiple from falling one short through rounding. Example: 18:00 to
    // 06:00 the next day by 1h gives 0.5 / (1/24) = 12, plus one for the start, so 13 epochs.
    const double estimate = std::floor((lastJd - origin) / (span * stepCount) + 1e-9) + 1;
    // Written as a negated comparison so that a NaN estimate is refused too.
    if (!(estimate <= static_cast<double>(UINT32_MAX) + 2))
      return Fail(error, FillString(19054, {ShownValue(*o.to)}));
    // Lowers n while its last epoch is past --to, then raises it while the next epoch still fits.
    // The 1e-8 day, under a millisecond, of slack keeps --to itself inside the series.
    uint64_t n = static_cast<uint64_t>(std::max(1.0, estimate));
    while (n > 1 && epochAt(n - 1) > lastJd + 1e-8) --n;
    while (n < UINT32_MAX && epochAt(n) <= lastJd + 1e-8) ++n;
    // An estimate above UINT32_MAX that the downward loop did not bring back is refused here.
    if (n > UINT32_MAX) return Fail(error, FillString(19054, {ShownValue(*o.to)}));
    param.iteration.count = static_cast<uint32_t>(n);
  }
  // The last epoch must be in range too, so a large --count cannot carry the series past
  // kLastYear.
  if (param.iteration.count > 0 && !InRange(epochAt(param.iteration.count - 1)))
    return Fail(error, LoadStdString(19055));
  // The plan's function holds its own copy of epochAt with the origin, step and unit captured by
  // value, so it outlives this call.
  plan->epochJulianDay = [epochAt](uint32_t i) { return epochAt(i); };
  return true;
}

// "fields" and "zones" are answered here, and the choice lists by ListNamedValues. For an unknown
// name the message lists the near names, or every list name when none is near.
bool ListLines(const std::string& name, std::vector<std::string>* lines, std::string* error) {
  if (name == "fields") {
    *lines = PublicFieldNames();
    return true;
  }
  if (name == "zones") {
    *lines = ZoneNames();
    return true;
  }
  if (ListNamedValues(name, lines)) return true;
  // Names offered in suggestions: the fixed lists plus each named choice's own list name.
  std::vector<std::string> lists = {"bodies", "values", "models", "fields", "zones"};
  for (const NamedOption& o : NamedOptions()) lists.emplace_back(o.list);
  const std::vector<std::string> near = NearestNames(name, lists);
  std::string all;
  for (const std::string& l : near.empty() ? lists : near) all += (all.empty() ? "" : ", ") + l;
  return Fail(error, FillString(19056, {ShownValue(name), all}));
}

std::string VersionText() { return std::string("orbitane-cli ") + ORBITANE_VERSION + "\n"; }

// The French usage text, then one indented line per public field name, so the field list always
// comes last.
std::string HelpText() {
  std::string text = R"(Utilisation : orbitane-cli [DOCUMENT.orbx] [OPTIONS]

Calcule les éphémérides d'un document (ou d'un nouveau document) et écrit le tableau
des résultats. Les options nommées s'ajoutent aux champs --set ; elles acceptent le mot
anglais, le texte français (majuscules et accents facultatifs) ou le numéro de chaque
valeur (--list donne les valeurs).

Objet, repère et modèles :
  --body NOM            mars, Lune, moon, venus, Pluton… (--list bodies)
  --centre VALEUR       heliocentric, geocentric, topocentric (aussi --center)
  --plane VALEUR        ecliptic, equatorial
  --coords VALEUR       rectangular, spherical, hour, horizontal
  --reduction VALEUR    raw, mean-j2000, mean-of-date, true, astrometric, apparent
  --scale VALEUR        utc, tt, tdb
  --frame, --precession, --nutation, --tdb-tt, --tai-utc, --sidereal VALEUR
                        repère et modèles (--list models)
  --moon-theory VALEUR  elp82b, mpp02, mpp02-llr
  --magnitude-model, --rise-set, --refraction VALEUR
                        modèles de l'observateur (--list models) ; pression,
                        température et UT1 - UTC par --set pressure=, temperature=,
                        ut1MinusUtc=
  --distance-unit VALEUR  m, km, earth-radius, lunar-distance, au, ly, pc
  --values LISTE        valeurs calculées en plus des coordonnées, séparées par des
                        virgules : rise-set, diameter-magnitude, phase, twilights

Époques et lieu :
  --at QUAND            une seule époque
  --from QUAND --to QUAND --step DURÉE   une série (ou --count N au lieu de --to)
                        QUAND : 2026-12-15T18:00:00Z, 2026-12-15T19:00:00+01:00,
                        2026-12-15 19:00 (dans --tz, sinon dans l'échelle --scale),
                        now, ou une date julienne JD2461390.25 (dans l'échelle)
                        DURÉE : 30s, 10min, 1h, 1d, 1w, 1mo, 1y
  --count N             nombre d'époques
  --site LAT,LON[,ALT]  lieu en degrés décimaux (nord et est positifs), altitude en
                        mètres ; la forme 2°21'08,00" E 48°51'24,00" N 35 reste acceptée
  --tz ZONE             fuseau horaire (Europe/Paris) : dates lues et écrites à l'heure
                        locale avec son décalage, lever et coucher du jour local ;
                        l'échelle de temps est alors UTC (--list zones)

Sortie :
  --format FORMAT       text (colonnes alignées, par défaut), tsv, csv (tableur
                        français : UTF-8, « ; »), html (page de résultats),
                        json (un document), jsonl (un objet par ligne)
  --plain               csv et tsv pour les scripts : point décimal, nombres entiers
                        en précision, angles en degrés ou heures décimaux, dates ISO 8601
  --output FICHIER      écrit dans FICHIER (ou /dev/stdout, un tube…) ; format html :
                        la page et ses images vont dans un dossier privé sinon
  --summary             ajoute les lignes du résumé des paramètres
  --save DOCUMENT       enregistre les paramètres, options appliquées, dans DOCUMENT
  --set CHAMP=VALEUR    change un champ des paramètres (liste ci-dessous) ;
                        epoch="AAAA/MM/JJ HH:MM:SS,mmm", site="2°39'16,00\" E 49°35'23,00\" N 104"
  --list NOM            bodies, centres, planes, coords, reductions, scales, models,
                        values, distance-units, fields ou zones
  --quiet, -q           sans la ligne des temps de calcul sur la sortie d'erreur
  --direct              séries complètes des théories à chaque époque d'une série, sans
                        leur interpolation (mêmes chiffres affichés, calcul plus long)
  --version, -V         version du programme
  --help, -h            cette aide

Les résultats vont sur la sortie standard (ou --output), les messages sur la sortie
d'erreur. Ctrl-C arrête le calcul : les lignes déjà écrites restent.

Codes de sortie :
  0    calcul terminé
  1    erreur de calcul ou de fichier
  2    erreur d'utilisation (option, valeur ou champ refusé)
  130  calcul interrompu (Ctrl-C)

Exemples :
  Mars toutes les heures cette nuit depuis Paris, à l'heure locale :
    orbitane-cli --body mars --centre topocentric --coords horizontal --reduction apparent \
      --site 48.8566,2.3522,35 --tz Europe/Paris --from "2026-12-15 18:00" \
      --to "2026-12-16 06:00" --step 1h
    (--coords spherical pour l'ascension droite et la déclinaison)
  Lever et coucher de la Lune à Sydney pendant 30 jours :
    orbitane-cli --body moon --values rise-set --site -33.8688,151.2093,58 \
      --tz Australia/Sydney --from 2026-12-15 --count 30 --step 1d
  Magnitude et diamètre de Jupiter le 1er de chaque mois de 2027, en JSON :
    orbitane-cli --body jupiter --values diameter-magnitude --from 2027-01-01T00:00Z \
      --count 12 --step 1mo --format json

Champs de --set :)";
  text += "\n";
  for (const std::string& name : PublicFieldNames()) text += "  " + name + "\n";
  return text;
}

// The French and English manual page paths, with a newline before and after.
std::string ManualLine(const ProgramSettings& settings) {
  return "\n" + FillString(19074, {ManualPagePath(settings, "fr"), ManualPagePath(settings, "en")}) + "\n";
}

}  // namespace orbitane::cli
