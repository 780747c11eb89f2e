/*
 * Runs the phenomena search and turns its events into a table, an HTML page and JSON. RunPhenomena
 * checks a request with CheckPhenomenaRequest and converts its Julian-day range into Julian
 * centuries from J2000 for the engine. It also builds every unordered pair of distinct conjunction
 * bodies and times FindPhenomena inside an interpolation scope. The formatters share lookup tables
 * that map each phenomenon kind, group bit and body to a string-table id and to its JSON id or
 * accepted spellings. Dates are written through a PhenomenaDates value, so the same table, page
 * and JSON code can write either a time scale or a zone. The command-line parsers read group
 * lists, body names and dates.
 */
#include "calculation/phenomena_run.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "calculation/formatters.h"
#include "calculation/text_fill.h"
#include "common/date_time.h"
#include "common/string_table.h"
#include "engine/chebyshev_cache.h"
#include "engine/physical.h"

namespace orbitane {
namespace {

// The J2000.0 epoch as a Julian day, and the days in a Julian century: engine time t counts Julian
// centuries from that epoch.
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

// One row per kind: the string-table id of its displayed name and the stable id written in the
// JSON output.
struct KindEntry {
  PhenomenonKind kind;
  int nameId;
  const char* id;
};
constexpr KindEntry kKinds[] = {
    {PhenomenonKind::NewMoon, 4800, "new_moon"},
    {PhenomenonKind::FirstQuarter, 4801, "first_quarter"},
    {PhenomenonKind::FullMoon, 4802, "full_moon"},
    {PhenomenonKind::LastQuarter, 4803, "last_quarter"},
    {PhenomenonKind::MarchEquinox, 4804, "march_equinox"},
    {PhenomenonKind::JuneSolstice, 4805, "june_solstice"},
    {PhenomenonKind::SeptemberEquinox, 4806, "september_equinox"},
    {PhenomenonKind::DecemberSolstice, 4807, "december_solstice"},
    {PhenomenonKind::Perihelion, 4808, "perihelion"},
    {PhenomenonKind::Aphelion, 4809, "aphelion"},
    {PhenomenonKind::Perigee, 4810, "perigee"},
    {PhenomenonKind::Apogee, 4811, "apogee"},
    {PhenomenonKind::AscendingNode, 4812, "ascending_node"},
    {PhenomenonKind::DescendingNode, 4813, "descending_node"},
    {PhenomenonKind::GreatestNorthernDeclination, 4814, "greatest_northern_declination"},
    {PhenomenonKind::GreatestSouthernDeclination, 4815, "greatest_southern_declination"},
    {PhenomenonKind::Conjunction, 4816, "conjunction"},
    {PhenomenonKind::InferiorConjunction, 4817, "inferior_conjunction"},
    {PhenomenonKind::SuperiorConjunction, 4818, "superior_conjunction"},
    {PhenomenonKind::Opposition, 4819, "opposition"},
    {PhenomenonKind::EasternQuadrature, 4820, "eastern_quadrature"},
    {PhenomenonKind::WesternQuadrature, 4821, "western_quadrature"},
    {PhenomenonKind::GreatestEasternElongation, 4822, "greatest_eastern_elongation"},
    {PhenomenonKind::GreatestWesternElongation, 4823, "greatest_western_elongation"},
    {PhenomenonKind::RetrogradeStation, 4824, "retrograde_station"},
    {PhenomenonKind::DirectStation, 4825, "direct_station"},
    {PhenomenonKind::BodiesConjunction, 4826, "bodies_conjunction"},
};

// Linear scan of kKinds. A kind without a row gives null, which PhenomenonName and PhenomenonId
// turn into an empty name or id.
const KindEntry* Find(PhenomenonKind kind) {
  for (const KindEntry& e : kKinds)
    if (e.kind == kind) return &e;
  return nullptr;
}

// A group bit, its command-line name (compared after folding in ParsePhenomenonGroups) and the
// string id of its label on the results page.
struct GroupEntry {
  PhenomenonGroup group;
  const char* name;
  int labelId;
};
// This order, not the order of the bits, is the order of the group labels on the page.
constexpr GroupEntry kGroups[] = {
    {kGroupPhases, "phases", 4840},   {kGroupSeasons, "seasons", 4841},   {kGroupApsides, "apsides", 4842},
    {kGroupMoon, "moon", 4843},       {kGroupPlanets, "planets", 4844},   {kGroupConjunctions, "conjunctions", 4845},
};

struct BodyName {
  BodyRef body;
  int nameId;
  const char* names[3];  // accepted spellings (lower case, no accents)
};
// Each body with the id of its displayed name and up to three spellings; unused slots are nullptr
// and are skipped by ParseBodyRef. A body not listed here gets an empty name from BodyRefName.
constexpr BodyName kBodyNames[] = {
    {kSun, 1201, {"soleil", "sun", nullptr}},
    {{kBodyKindSolarSystem, kBodyMercury}, 1202, {"mercure", "mercury", nullptr}},
    {{kBodyKindSolarSystem, kBodyVenus}, 1203, {"venus", nullptr, nullptr}},
    {kEarth, 1204, {"terre", "earth", nullptr}},
    {kMoon, 1205, {"lune", "moon", nullptr}},
    {{kBodyKindSolarSystem, kBodyMars}, 1206, {"mars", nullptr, nullptr}},
    {{kBodyKindSolarSystem, kBodyJupiter}, 1207, {"jupiter", nullptr, nullptr}},
    {{kBodyKindSolarSystem, kBodySaturn}, 1208, {"saturne", "saturn", nullptr}},
    {{kBodyKindSolarSystem, kBodyUranus}, 1209, {"uranus", nullptr, nullptr}},
    {{kBodyKindSolarSystem, kBodyNeptune}, 1210, {"neptune", nullptr, nullptr}},
    {kPluto, 1211, {"pluton", "pluto", nullptr}},
};

// An unknown scale gives an empty label, and the JSON "scale" is then an empty string.
std::string ScaleText(int32_t scale) {
  switch (scale) {
    case kScaleUtc: return "UTC";
    case kScaleTt: return "TT";
    case kScaleTdb: return "TDB";
    default: return "";
  }
}

// Lower case, the accents of the body names taken off.
std::string Folded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A two-byte UTF-8 sequence led by 0xC3 is consumed as a unit. Its four listed trail bytes
    // become 'e' and any other pair is copied unchanged, not lower-cased. A 0xC3 as the last byte
    // falls through to tolower. Example: "Vénus" → "venus".
    if (c == 0xC3 && i + 1 < text.size()) {
      const unsigned char d = static_cast<unsigned char>(text[++i]);
      if (d == 0xA9 || d == 0xA8 || d == 0x89 || d == 0x88) {
        out += 'e';  // é è É È
        continue;
      }
      out += static_cast<char>(c);
      out += static_cast<char>(d);
      continue;
    }
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

// Only blanks and tabs are trimmed. Empty or all-blank text gives an empty string, which then
// matches no group or body name.
std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

// Example: JD 2451545.0 → 0, JD 2488070.0 → 1.0; JulianDayOf is the inverse.
double CenturiesOf(double jd) { return (jd - kJ2000) / kDaysPerCentury; }
double JulianDayOf(double t) { return t * kDaysPerCentury + kJ2000; }

}  // namespace

// Only the time scale, the five models and the frame are copied. The range, groups and bodies keep
// their defaults (0, 0, empty), so the caller must fill them in before CheckPhenomenaRequest will
// accept the request.
PhenomenaRequest PhenomenaRequestFor(const COrbitaneDocParam& param) {
  PhenomenaRequest r;
  r.timeScale = param.timeScale;
  r.models = {param.precessionModel, param.nutationModel, param.tdbTtModel, param.taiUtcModel,
              param.siderealTimeModel};
  r.frame = param.referenceFrame;
  return r;
}

// The first failing check decides the id. The range check is written negated, so a NaN bound is
// also refused. The group mask only counts known bits. Among conjunction bodies, duplicates and
// bodies that ConjunctionBodyAccepted rejects do not count: {Mars, Mars} gives one distinct body
// and is refused.
int CheckPhenomenaRequest(const PhenomenaRequest& request) {
  if (!(request.endJulianDay > request.beginJulianDay)) return 4850;
  if ((request.groups & (kGroupPhases | kGroupSeasons | kGroupApsides | kGroupMoon | kGroupPlanets |
                         kGroupConjunctions)) == 0)
    return 4851;
  if (request.groups & kGroupConjunctions) {
    std::vector<BodyRef> distinct;
    for (const BodyRef& b : request.pairBodies)
      if (ConjunctionBodyAccepted(b) && std::find(distinct.begin(), distinct.end(), b) == distinct.end())
        distinct.push_back(b);
    if (distinct.size() < 2) return 4852;
  }
  return 0;
}

PhenomenaRunOutcome RunPhenomena(const PhenomenaRequest& request, PositionEngine& engine,
                                 const std::string& dataDirectory, const PhenomenaProgress& progress) {
  PhenomenaRunOutcome outcome;
  // Nothing is searched and computationMs stays 0 when the request is refused.
  outcome.refusedMessageId = CheckPhenomenaRequest(request);
  if (outcome.refusedMessageId != 0) return outcome;
  PhenomenaQuery q;
  q.begin = CenturiesOf(request.beginJulianDay);
  q.end = CenturiesOf(request.endJulianDay);
  q.timeScale = request.timeScale;
  q.models = request.models;
  q.frame = request.frame;
  q.groups = request.groups;
  q.planets = request.planets;
  q.pairsInRightAscension = request.pairsInRightAscension;
  // Duplicates are dropped, keeping the first occurrence, then each unordered pair is built once.
  // With three bodies A, B, C the pairs are (A,B), (A,C), (B,C): n(n−1)/2 pairs.
  std::vector<BodyRef> bodies;
  for (const BodyRef& b : request.pairBodies)
    if (std::find(bodies.begin(), bodies.end(), b) == bodies.end()) bodies.push_back(b);
  for (size_t i = 0; i < bodies.size(); ++i)
    for (size_t j = i + 1; j < bodies.size(); ++j) q.pairs.push_back({bodies[i], bodies[j]});
  // The stopwatch starts after the check and the pair building, so computationMs covers only the
  // scope setup and the search.
  const Stopwatch watch;
  // A search samples every body day after day and refines around each event: beyond a few
  // days, the interpolated theories pay for their fits.
  const bool interpolated = !request.direct && request.endJulianDay - request.beginJulianDay >= 8.0;
  // The scope lives until the function returns, so it covers the whole search. Example: a 7.5-day
  // range, or any range with direct set, runs on the complete series.
  const InterpolationScope scope(interpolated ? InterpolationChoice{true, true, true} : InterpolationChoice{});
  // The events are written straight into outcome.events, so those found before a failing status or
  // a stop remain.
  const PhenomenaOutcome o = FindPhenomena(engine, dataDirectory, q, outcome.events, progress);
  outcome.computationMs = watch.ElapsedMs();
  outcome.status = o.status;
  outcome.interrupted = o.stopped;
  return outcome;
}

// Precedence: a refusal first, then an engine status other than Ok, then an interruption, whose
// message is filled with the number of events found. The result is empty when the search ended
// normally.
std::string PhenomenaOutcomeMessage(const PhenomenaRunOutcome& outcome) {
  if (outcome.refusedMessageId != 0) return LoadString(outcome.refusedMessageId);
  if (outcome.status != EngineStatus::Ok) return EngineStatusMessage(outcome.status);
  if (outcome.interrupted)
    return FillString(4853, {FormatInteger(static_cast<int32_t>(outcome.events.size()))});
  return {};
}

std::string PhenomenonName(PhenomenonKind kind) {
  const KindEntry* e = Find(kind);
  return e ? LoadString(e->nameId) : std::string();
}

const char* PhenomenonId(PhenomenonKind kind) {
  const KindEntry* e = Find(kind);
  return e ? e->id : "";
}

std::string BodyRefName(const BodyRef& body) {
  for (const BodyName& b : kBodyNames)
    if (b.body == body) return LoadString(b.nameId);
  return {};
}

std::string PhenomenonBodies(const Phenomenon& event) {
  // Only a conjunction of two bodies names a second body, joined with " / ".
  if (event.kind == PhenomenonKind::BodiesConjunction) return BodyRefName(event.body) + " / " + BodyRefName(event.other);
  return BodyRefName(event.body);
}

// The angle text is built before the switch even for kinds that do not use it. ValueOf(kind)
// chooses the unit. A fraction of 0.9987 becomes 99.87 with two decimals before it is filled into
// its template. A distance is divided by 1000 for the Moon (356412345 → 356412.345 km with three
// decimals) and by kMetresPerAu for other bodies.
std::string PhenomenonValueText(const Phenomenon& event) {
  const std::string angle = FormatAngle(kAngleSexagesimalDegrees, event.value);
  switch (ValueOf(event.kind)) {
    case PhenomenonValue::None:
      return {};
    case PhenomenonValue::Fraction:
      return FillString(4834, {FormatFixed(2, 100 * event.value) + " %"});
    case PhenomenonValue::Distance:
      if (event.body == kMoon) return FormatFixed(3, event.value / 1000) + " km";
      return FormatFixed(8, event.value / kMetresPerAu) + " UA";
    case PhenomenonValue::Angle:
      break;
  }
  // Angle values choose one of four templates by kind; every other angle kind uses the default
  // template.
  switch (event.kind) {
    case PhenomenonKind::AscendingNode: case PhenomenonKind::DescendingNode:
    case PhenomenonKind::RetrogradeStation: case PhenomenonKind::DirectStation:
      return FillString(4837, {angle});
    case PhenomenonKind::GreatestNorthernDeclination: case PhenomenonKind::GreatestSouthernDeclination:
      return FillString(4838, {angle});
    case PhenomenonKind::BodiesConjunction:
      return FillString(4836, {angle});
    default:
      return FillString(4835, {angle});
  }
}

// A default record, built once, supplies the date format, not the user's record. Half a second is
// 0.5/86400/36525 ≈ 1.58e-10 century: 12:00:00.6 becomes 12:00:01.1 and is shown as 12:00:01.
std::string PhenomenonDateText(double t) {
  static const COrbitaneDocParam kDefault;
  // FormatTableDate drops the fraction of the second: add half a second to round.
  return FormatTableDate(kDefault, t + 0.5 / 86400.0 / kDaysPerCentury);
}

PhenomenaDates ScaleDates(int32_t timeScale) {
  // The zone stays empty, so the JSON output has no "zone" member. The text function converts a
  // Julian day back to centuries for PhenomenonDateText.
  return PhenomenaDates{ScaleText(timeScale), "", [](double jd) { return PhenomenonDateText(CenturiesOf(jd)); }};
}

// The first row is the header with the dates' label filled in. Event times are centuries and are
// converted to Julian days before dates.text.
ResultsTable PhenomenaTable(const std::vector<Phenomenon>& events, const PhenomenaDates& dates) {
  ResultsTable table;
  table.push_back({FillString(4830, {dates.label}), LoadString(4831), LoadString(4832), LoadString(4833)});
  for (const Phenomenon& e : events)
    table.push_back({dates.text(JulianDayOf(e.t)), PhenomenonName(e.kind), PhenomenonBodies(e), PhenomenonValueText(e)});
  return table;
}

void BuildPhenomenaPage(PageData& page, const PhenomenaRequest& request, const std::vector<Phenomenon>& events,
                        const std::string& pageDataFolder, const PhenomenaDates& dates) {
  // The page is reset first, so nothing from an earlier page survives. The picture name is
  // appended to pageDataFolder with no separator added.
  page = PageData{};
  page.title = LoadString(4854);
  page.parametersTitle = LoadString(1001);
  page.resultsTitle = LoadString(1002);
  page.imageSource = pageDataFolder + "img-moon-128.png";
  page.imageAlt = LoadString(1205);
  page.parameterRows.push_back(
      {LoadStdString(4856) + " ", dates.text(request.beginJulianDay) + " – " + dates.text(request.endJulianDay) + " (" + dates.label + ")"});
  // Group labels follow kGroups order and are joined by HTML line breaks.
  std::string kinds;
  for (const GroupEntry& g : kGroups) {
    if (!(request.groups & g.group)) continue;
    if (!kinds.empty()) kinds += "<br />";
    kinds += LoadString(g.labelId);
  }
  page.parameterRows.push_back({LoadStdString(4857) + " ", kinds});
  // Bodies are listed as given, duplicates included; an unlisted body shows as an empty name.
  if (request.groups & kGroupConjunctions) {
    std::string bodies;
    for (const BodyRef& body : request.pairBodies) bodies += (bodies.empty() ? "" : ", ") + BodyRefName(body);
    page.parameterRows.push_back({LoadStdString(4858) + " ", bodies});
  }
  page.results = PhenomenaTable(events, dates);
}

// The jd values stay in the request's scale. "value" follows ValueOf: the fraction is kept from 0
// to 1, the distance in km for the Moon and in au for other bodies, an angle in degrees, and null
// with no unit for kinds without a value. "text" repeats the table cell. The dump is indented by
// two spaces and ends with a newline.
std::string PhenomenaAsJson(const PhenomenaRequest& request, const std::vector<Phenomenon>& events,
                            const PhenomenaDates& dates) {
  using nlohmann::json;
  json doc;
  doc["scale"] = ScaleText(request.timeScale);
  if (!dates.zone.empty()) doc["zone"] = dates.zone;
  doc["from"] = {{"jd", request.beginJulianDay}, {"date", dates.text(request.beginJulianDay)}};
  doc["to"] = {{"jd", request.endJulianDay}, {"date", dates.text(request.endJulianDay)}};
  json list = json::array();
  for (const Phenomenon& e : events) {
    json item;
    item["jd"] = JulianDayOf(e.t);
    item["date"] = dates.text(JulianDayOf(e.t));
    item["kind"] = PhenomenonId(e.kind);
    item["name"] = PhenomenonName(e.kind);
    json bodies = json::array({BodyRefName(e.body)});
    if (e.kind == PhenomenonKind::BodiesConjunction) bodies.push_back(BodyRefName(e.other));
    item["bodies"] = bodies;
    switch (ValueOf(e.kind)) {
      case PhenomenonValue::None:
        item["value"] = nullptr;
        break;
      case PhenomenonValue::Fraction:
        item["value"] = e.value;
        item["unit"] = "fraction";
        break;
      case PhenomenonValue::Distance:
        item["value"] = e.body == kMoon ? e.value / 1000 : e.value / kMetresPerAu;
        item["unit"] = e.body == kMoon ? "km" : "au";
        break;
      case PhenomenonValue::Angle:
        // The angle is stored in radians: π/2 → 90.
        item["value"] = e.value * 180 / kFormatPi;
        item["unit"] = "deg";
        break;
    }
    item["text"] = PhenomenonValueText(e);
    list.push_back(item);
  }
  doc["events"] = list;
  return doc.dump(2) + "\n";
}

// The list is split at commas and each piece is trimmed and folded. Because the loop runs while
// start ≤ size, a trailing comma gives an empty last piece, which is unknown. An empty list also
// fails, with unknown set to "". On failure groups is left unchanged. Example: "Phases, moon" →
// kGroupPhases | kGroupMoon; repeated names do no harm.
bool ParsePhenomenonGroups(const std::string& list, uint32_t& groups, std::string& unknown) {
  uint32_t result = 0;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const std::string name = Folded(Trimmed(list.substr(start, comma == std::string::npos ? std::string::npos
                                                                                           : comma - start)));
    bool known = false;
    for (const GroupEntry& g : kGroups) {
      if (name == g.name) {
        result |= g.group;
        known = true;
      }
    }
    if (!known) {
      unknown = name;
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  groups = result;
  return true;
}

bool ParsePhenomenaDate(const std::string& text, double& julianDay) {
  std::string s = text;
  // ISO separators: the dashes after the year and the 'T'.
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '-' && std::isdigit(static_cast<unsigned char>(s[i - 1]))) s[i] = '/';
    if (s[i] == 'T') s[i] = ' ';
  }
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
  // %n records how many characters the date used, and all three fields must be read.
  const int n = std::sscanf(s.c_str(), "%d/%d/%d%n", &year, &month, &day, &consumed);
  if (n != 3) return false;
  std::string time = s.substr(static_cast<size_t>(consumed));
  int millisecond = 0;
  // The time is optional; nothing or only blanks after the date means 0 h.
  if (time.find_first_not_of(' ') != std::string::npos) {
    int used = 0;
    // Once anything follows the date, both hours and minutes are required.
    const int m = std::sscanf(time.c_str(), " %d:%d%n", &hour, &minute, &used);
    if (m != 2) return false;
    std::string tail = time.substr(static_cast<size_t>(used));
    if (!tail.empty() && tail[0] == ':') {
      int used2 = 0;
      if (std::sscanf(tail.c_str(), ":%d%n", &second, &used2) != 1) return false;
      tail = tail.substr(static_cast<size_t>(used2));
      // A comma or a point followed by one to three digits, padded on the right: ",5" → "500" →
      // 500 ms. With ",1234" only "123" is read, and the leftover "4" fails the check below.
      if (!tail.empty() && (tail[0] == ',' || tail[0] == '.')) {
        std::string digits;
        size_t k = 1;
        while (k < tail.size() && std::isdigit(static_cast<unsigned char>(tail[k])) && digits.size() < 3)
          digits += tail[k++];
        if (digits.empty()) return false;
        digits.resize(3, '0');
        millisecond = std::stoi(digits);
        tail = tail.substr(k);
      }
    }
    // Anything but blanks left over rejects the whole text.
    if (tail.find_first_not_of(' ') != std::string::npos) return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return false;
  CxtDateTime value;
  // The components are taken as given, with no scale conversion; the Julian day is in whatever
  // scale the request uses.
  value.SetComponents(year, month, day, hour, minute, second, millisecond);
  julianDay = value.GetJulianDate();
  return true;
}

// The name is trimmed and folded, then compared with every spelling. The first match wins, and
// body is left unchanged when nothing matches. Example: " Vénus" → venus.
bool ParseBodyRef(const std::string& name, BodyRef& body) {
  const std::string folded = Folded(Trimmed(name));
  for (const BodyName& b : kBodyNames) {
    for (const char* n : b.names) {
      if (n != nullptr && folded == n) {
        body = b.body;
        return true;
      }
    }
  }
  return false;
}

}  // namespace orbitane
