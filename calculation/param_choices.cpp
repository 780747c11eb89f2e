/*
 * Maps the command line's names to parameter values and back. Tables give each enumerated option's
 * values, with keywords, string-table texts and '|'-separated aliases; other tables give the
 * bodies and the computed-value groups. A lookup folds the typed text (case, accents, separators)
 * and compares it with the folded keyword, French text and aliases. A miss produces a message
 * suggesting the nearest names by edit distance. Setting goes through SetParamField with the
 * option's field path, and the reverse lookups and ListNamedValues read the same tables.
 */
#include "calculation/param_choices.h"

#include <algorithm>

#include "calculation/param_fields.h"
#include "calculation/text_fill.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

// To offer another enumerated parameter by name: one row here, one row per value below.
constexpr NamedOption kOptions[] = {
    {"centre", "centres", "centre", false},
    {"plane", "planes", "referencePlane", false},
    {"coords", "coords", "coordinateType", false},
    {"reduction", "reductions", "coordinateSystem", false},
    {"scale", "scales", "timeScale", false},
    {"frame", "frames", "referenceFrame", true},
    {"precession", "precessions", "precessionModel", true},
    {"nutation", "nutations", "nutationModel", true},
    {"tdb-tt", "tdb-tt", "tdbTtModel", true},
    {"tai-utc", "tai-utc", "taiUtcModel", true},
    {"sidereal", "sidereal", "siderealTimeModel", true},
    {"moon-theory", "moon-theories", "lunarTheory", true},
    {"magnitude-model", "magnitude-models", "magnitudeModel", true},
    {"rise-set", "rise-set", "riseSetConvention", true},
    {"refraction", "refractions", "refractionModel", true},
    {"distance-unit", "distance-units", "units.distance", false},
};

// Each row holds the option, the keyword, the value stored in the record, the string id of its
// text and its aliases. The value reaches SetParamField as decimal text.
constexpr NamedChoice kChoices[] = {
    {"centre", "heliocentric", kCentreHeliocentric, 1311, "helio"},
    {"centre", "geocentric", kCentreGeocentric, 1312, "geo"},
    {"centre", "topocentric", 3, 1313, "topo"},
    {"plane", "ecliptic", kPlaneEcliptic, 1321, ""},
    {"plane", "equatorial", kPlaneEquatorial, 1322, ""},
    {"coords", "rectangular", kCoordRectangular, 1301, "xyz"},
    {"coords", "spherical", kCoordSpherical, 1302, "radec"},
    {"coords", "hour", kCoordHour, 1303, "hour-angle"},
    {"coords", "horizontal", kCoordHorizontal, 1304, "altaz|alt-az|azalt"},
    {"reduction", "raw", 1, 1331, "geometric"},
    {"reduction", "mean-j2000", 2, 1332, "j2000"},
    {"reduction", "mean-of-date", 3, 1333, "mean"},
    {"reduction", "true", kSystemTrueOfDate, 1334, "true-of-date"},
    {"reduction", "astrometric", 5, 1335, "astrometric-j2000"},
    {"reduction", "apparent", 6, 1336, ""},
    {"scale", "utc", kScaleUtc, 1401, ""},
    {"scale", "tt", kScaleTt, 1402, ""},
    {"scale", "tdb", 3, 1403, ""},
    {"frame", "vsop", 1, 1501, ""},
    {"frame", "fk5", kFrameFk5, 1502, ""},
    {"precession", "lieske1977", 3, 1511, "iau1976"},
    {"precession", "simon1994", 4, 1512, ""},
    {"precession", "simon1994b", 5, 1513, ""},
    {"precession", "iau2000", 6, 1514, ""},
    {"precession", "b03", 7, 1515, ""},
    {"precession", "iau2006", 8, 1516, "p03"},
    {"nutation", "iau1980", 2, 1521, ""},
    {"nutation", "iau2000a", 4, 1523, ""},
    {"nutation", "iau2000b", 5, 1524, ""},
    {"nutation", "iau2006a", 6, 1525, ""},
    {"tdb-tt", "1990l", 1, 1531, ""},
    {"tai-utc", "standard1", 1, 1541, ""},
    {"tai-utc", "iers", 2, 1542, "leap-seconds"},
    {"sidereal", "iau1982", 1, 1551, ""},
    {"sidereal", "iau2000", 2, 1552, ""},
    {"moon-theory", "elp82b", 1, 1591, "elp2000|elp2000-82b"},
    {"moon-theory", "mpp02", 2, 1592, "elp-mpp02|mpp02-de405"},
    {"moon-theory", "mpp02-llr", 3, 1593, "elp-mpp02-llr|llr"},
    {"magnitude-model", "classic", 1, 1571, ""},
    {"magnitude-model", "2018", 2, 1572, "mallama-hilton"},
    {"rise-set", "centre", 1, 1581, "center"},
    {"rise-set", "upper-limb", 2, 1582, "standard"},
    {"refraction", "none", 0, 1585, "off"},
    {"refraction", "saemundsson", 1, 1586, "on"},
    {"distance-unit", "m", kDistanceMetre, 1601, "metre|meter"},
    {"distance-unit", "km", kDistanceKilometre, 1602, "kilometre|kilometer"},
    {"distance-unit", "earth-radius", kDistanceEarthRadius, 1603, "re"},
    {"distance-unit", "lunar-distance", kDistanceLunarDistance, 1605, "ld"},
    {"distance-unit", "au", kDistanceAstronomicalUnit, 1604, ""},
    {"distance-unit", "ly", kDistanceLightYear, 1606, "light-year"},
    {"distance-unit", "pc", kDistanceParsec, 1607, ""},
};

// The id goes to bodyId for the solar-system kind and to dwarfPlanetId otherwise; the display name
// comes from the FindBody entry.
constexpr NamedBody kBodies[] = {
    {"sun", kBodyKindSolarSystem, kBodySun, ""},
    {"mercury", kBodyKindSolarSystem, 2, ""},
    {"venus", kBodyKindSolarSystem, kBodyVenus, ""},
    {"earth", kBodyKindSolarSystem, kBodyEarth, ""},
    {"moon", kBodyKindSolarSystem, kBodyMoon, ""},
    {"mars", kBodyKindSolarSystem, kBodyMars, ""},
    {"jupiter", kBodyKindSolarSystem, 64, ""},
    {"saturn", kBodyKindSolarSystem, kBodySaturn, ""},
    {"uranus", kBodyKindSolarSystem, 256, ""},
    {"neptune", kBodyKindSolarSystem, 512, ""},
    {"pluto", kBodyKindDwarfPlanet, 1, ""},
};

// Row order matters: ValueGroupKeywords pairs row i with the i-th flag, and ListNamedValues
// numbers the rows from 1.
constexpr NamedValueGroup kValueGroups[] = {
    {"coordinates", "computedValues.coordinates", 35143, "coords"},
    {"rise-set", "computedValues.riseTransitSet", 35145, "rise-transit-set|events"},
    {"diameter-magnitude", "computedValues.diameterMagnitude", 35146, "magnitude|diameter"},
    {"phase", "computedValues.elongationPhaseFraction", 35148, "elongation|fraction"},
    {"twilights", "computedValues.twilights", 35150, "twilight"},
};

// Writes the message only when error is given. It always returns false, so a caller can return
// Fail(...) directly.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Empty text gives no parts, and "a||b" gives "a", "", "b". A trailing separator adds no empty
// part, so an empty alias list yields nothing.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return parts;
}

// Does the folded text name this keyword, French text or alias?
bool Names(const std::string& folded, std::string_view keyword, int textId, std::string_view aliases) {
  // A textId of 0 skips the string table. All sides are folded the same way, so case, accents and
  // separators never decide a match.
  if (folded == FoldName(keyword)) return true;
  if (textId != 0 && folded == FoldName(LoadString(textId))) return true;
  for (std::string_view alias : Split(aliases, '|'))
    if (folded == FoldName(alias)) return true;
  return false;
}


bool ParseSmallInteger(std::string_view text, int32_t* value) {
  // Digits only, with no sign and at most nine of them, so the value always fits in int32_t; "03"
  // reads as 3.
  if (text.empty() || text.size() > 9) return false;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// "--centre : valeur « x » inconnue ; la plus proche : geocentric. --list centres donne les valeurs."
std::string UnknownValue(std::string_view option, std::string_view list, std::string_view text,
                         const std::vector<std::string>& names) {
  const std::string shown = ShownValue(text);
  const std::vector<std::string> nearest = NearestNames(text, names);
  std::string near;
  for (const std::string& n : nearest) near += (near.empty() ? "" : ", ") + n;
  // With no near name, message 19001 lists every name instead. Otherwise 19002 shows the nearest
  // names and also receives the list name.
  if (nearest.empty()) {
    for (const std::string& n : names) near += (near.empty() ? "" : ", ") + n;
    return FillString(19001, {option, shown, near});
  }
  return FillString(19002, {option, shown, near, list});
}

}  // namespace

std::string ShownValue(std::string_view text) {
  // The limit is 40 bytes. When byte 40 is a UTF-8 continuation byte (10xxxxxx), the cut moves
  // back over such bytes to the lead byte, so the kept prefix ends between characters before the
  // ellipsis.
  if (text.size() <= 40) return std::string(text);
  size_t cut = 40;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return std::string(text.substr(0, cut)) + "…";
}

// Views over the static tables, valid for the whole program.
std::span<const NamedOption> NamedOptions() { return kOptions; }
std::span<const NamedChoice> NamedChoices() { return kChoices; }
std::span<const NamedBody> NamedBodies() { return kBodies; }
std::span<const NamedValueGroup> NamedValueGroups() { return kValueGroups; }

// An exact, unfolded match on the option name; nullptr when there is none.
const NamedOption* FindNamedOption(std::string_view name) {
  for (const NamedOption& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// Copies the rows in table order; empty for an unknown option.
std::vector<NamedChoice> ChoicesOf(std::string_view option) {
  std::vector<NamedChoice> out;
  for (const NamedChoice& c : kChoices)
    if (c.option == option) out.push_back(c);
  return out;
}

std::string FoldName(std::string_view text) {
  // The two-byte UTF-8 forms of À-ÿ, folded to their letter (0 for others: kept as they are).
  static constexpr char kLatin1[] =
      "aaaaaaaceeeeiiii" "dnooooo\0ouuuuy\0s" "aaaaaaaceeeeiiii" "dnooooo\0ouuuuy\0y";
  std::string out;
  out.reserve(text.size());
  // For example, "Mean_Of Date" becomes "mean-of-date". Outside the two-byte forms handled below,
  // only ASCII letters are lowered; other bytes are copied as they are.
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == '_' || c == ' ' || c == '\t') {
      out += '-';
    } else if (c == 0xC3 && i + 1 < text.size()) {
      const unsigned char d = static_cast<unsigned char>(text[i + 1]);
      // The index is the second byte minus 0x80. A second byte outside 0x80 to 0xBF, or a zero
      // entry, keeps the lead byte alone; the second byte is then copied on the next pass, so the
      // character is left unchanged.
      const unsigned index = d >= 0x80 && d <= 0xBF ? d - 0x80u : 64u;
      if (index < 64 && kLatin1[index] != '\0') {
        out += kLatin1[index];
        ++i;
      } else {
        out += static_cast<char>(c);
      }
    } else if (c == 0xC5 && i + 1 < text.size() &&
               (text[i + 1] == '\x93' || text[i + 1] == '\x92')) {  // œ Œ
      out += "oe";
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Edit distance (insertions, deletions, substitutions) kept in one row: diagonal holds the
// previous row's value at j - 1 before it is overwritten. "mars" to "mras" costs 2, since a swap
// counts as two substitutions.
size_t NameDistance(std::string_view a, std::string_view b) {
  // Names are short; a value past this is far from every name anyway.
  constexpr size_t kLongest = 64;
  // Past 64 bytes the longer length is returned instead, which bounds the row's size and the work.
  if (a.size() > kLongest || b.size() > kLongest)
    return std::max(a.size(), b.size());
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::vector<std::string> NearestNames(std::string_view text, const std::vector<std::string>& candidates) {
  // Only the first 200 bytes are folded and compared. Ties are kept together, and a smaller
  // distance restarts the list; among equal folded forms, the first spelling in candidates is
  // kept.
  const std::string folded = FoldName(text.substr(0, 200));
  size_t best = SIZE_MAX;
  std::vector<std::string> nearest;
  for (const std::string& candidate : candidates) {
    const std::string c = FoldName(candidate);
    // A name that starts the same way is as near as a one-letter slip.
    size_t d = NameDistance(folded, c);
    // The prefix rule needs at least two letters: "ma" gets distance 1 to "mars", though the plain
    // distance is 2.
    if (folded.size() >= 2 && c.rfind(folded, 0) == 0) d = std::min<size_t>(d, 1);
    if (d < best) {
      best = d;
      nearest.clear();
    }
    // "mars" and "Mars" are one answer.
    const bool seen = std::any_of(nearest.begin(), nearest.end(),
                                  [&](const std::string& n) { return FoldName(n) == c; });
    if (d == best && !seen) nearest.push_back(candidate);
  }
  // A slip is at most a third of the name's letters (at least one, at most three).
  const size_t allowed = std::clamp<size_t>(folded.size() / 3, 1, 3);
  if (best > allowed) nearest.clear();
  return nearest;
}

bool SetNamedChoice(COrbitaneDocParam& param, std::string_view option, std::string_view text,
                    std::string* error) {
  const NamedOption* named = FindNamedOption(option);
  // An option missing from kOptions fails with message 19003.
  if (named == nullptr) return Fail(error, FillString(19003, {option}));
  const std::vector<NamedChoice> choices = ChoicesOf(option);
  const std::string folded = FoldName(text);
  const NamedChoice* chosen = nullptr;
  int32_t number = 0;
  // A number is tried first against the values; a number that matches none falls through to the
  // names. In the name pass, the first matching row in table order wins.
  if (ParseSmallInteger(text, &number)) {
    for (const NamedChoice& c : choices)
      if (c.value == number) chosen = &c;
  }
  for (const NamedChoice& c : choices)
    if (chosen == nullptr && Names(folded, c.keyword, c.textId, c.aliases)) chosen = &c;
  if (chosen == nullptr) {
    std::vector<std::string> names;
    for (const NamedChoice& c : choices) names.emplace_back(c.keyword);
    return Fail(error, UnknownValue("--" + std::string(option), named->list, text, names));
  }
  // SetParamField decides the write on the option's field path, and its answer and error become
  // this call's.
  return SetParamField(param, named->field, std::to_string(chosen->value), error);
}

bool SetNamedBody(COrbitaneDocParam& param, std::string_view text, std::string* error) {
  const std::string folded = FoldName(text);
  for (const NamedBody& b : kBodies) {
    const BodyEntry* entry = FindBody(b.kind, b.id);
    // A body matches its keyword, its aliases, or the string-table name of its FindBody entry when
    // there is one.
    if (!Names(folded, b.keyword, entry ? entry->nameId : 0, b.aliases)) continue;
    param.bodyKind = b.kind;
    // bodyKind is always set. The id goes to bodyId or dwarfPlanetId by kind, leaving the other
    // field untouched.
    if (b.kind == kBodyKindSolarSystem) param.bodyId = b.id;
    else param.dwarfPlanetId = b.id;
    return true;
  }
  std::vector<std::string> names;
  // Both the keywords and the string-table names go into the nearest-name search.
  for (const NamedBody& b : kBodies) names.emplace_back(b.keyword);
  for (const NamedBody& b : kBodies)
    if (const BodyEntry* entry = FindBody(b.kind, b.id)) names.emplace_back(LoadString(entry->nameId));
  return Fail(error, UnknownValue("--body", "bodies", text, names));
}

bool SetNamedValueGroups(COrbitaneDocParam& param, std::string_view list, std::string* error) {
  // The coordinates are always computed (the table's date column comes with them); the
  // list adds the other groups to them.
  COrbitaneDocParam changed = param;
  // All flags are reset, so groups set before but not listed are turned off; an empty list leaves
  // only the coordinates.
  changed.computedValues = ComputedValues{1, 0, 0, 0, 0};
  // Items are not trimmed. Each is folded alone and matched against keywords and aliases only,
  // with no string-table text.
  for (std::string_view item : Split(list, ',')) {
    const std::string folded = FoldName(item);
    const NamedValueGroup* group = nullptr;
    for (const NamedValueGroup& g : kValueGroups)
      if (group == nullptr && Names(folded, g.keyword, 0, g.aliases)) group = &g;
    if (group == nullptr) {
      std::vector<std::string> names;
      for (const NamedValueGroup& g : kValueGroups) names.emplace_back(g.keyword);
      std::vector<std::string> spellings = names;
      for (const NamedValueGroup& g : kValueGroups)
        for (std::string_view alias : Split(g.aliases, '|')) spellings.emplace_back(alias);
      // Nearest among every spelling; listed in full by keyword only.
      if (NearestNames(item, spellings).empty())
        return Fail(error, UnknownValue("--values", "values", item, names));
      return Fail(error, UnknownValue("--values", "values", item, spellings));
    }
    if (!SetParamField(changed, group->field, "1", error)) return false;
  }
  // Every failure returns before this line, so param changes only when every item was recognised;
  // a repeated item just sets its flag again.
  param = changed;
  return true;
}

// The first keyword with that value for the option, or an empty string when there is none.
std::string ChoiceKeyword(std::string_view option, int32_t value) {
  for (const NamedChoice& c : kChoices)
    if (c.option == option && c.value == value) return std::string(c.keyword);
  return {};
}

std::string BodyKeyword(const COrbitaneDocParam& param) {
  // Matches both bodyKind and ChosenBody(); empty when the body is not in the table.
  for (const NamedBody& b : kBodies)
    if (b.kind == param.bodyKind && b.id == param.ChosenBody()) return std::string(b.keyword);
  return {};
}

std::vector<std::string> ValueGroupKeywords(const COrbitaneDocParam& p) {
  const uint8_t flags[] = {p.computedValues.coordinates, p.computedValues.riseTransitSet,
                           p.computedValues.diameterMagnitude,
                           p.computedValues.elongationPhaseFraction, p.computedValues.twilights};
  std::vector<std::string> out;
  for (size_t i = 0; i < std::size(kValueGroups); ++i)
    if (flags[i]) out.emplace_back(kValueGroups[i].keyword);
  return out;
}

bool ListNamedValues(std::string_view list, std::vector<std::string>* lines) {
  lines->clear();
  // Each line is keyword, value and text separated by tabs; a text id of 0 leaves the last column
  // empty.
  auto line = [](std::string_view keyword, int32_t value, int textId) {
    return std::string(keyword) + "\t" + std::to_string(value) + "\t" +
           (textId ? LoadString(textId) : "");
  };
  if (list == "bodies") {
    for (const NamedBody& b : kBodies) {
      const BodyEntry* entry = FindBody(b.kind, b.id);
      lines->push_back(line(b.keyword, b.id, entry ? entry->nameId : 0));
    }
    return true;
  }
  if (list == "values") {
    for (size_t i = 0; i < std::size(kValueGroups); ++i)
      lines->push_back(line(kValueGroups[i].keyword, static_cast<int32_t>(i + 1), kValueGroups[i].textId));
    return true;
  }
  bool found = false;
  for (const NamedOption& o : kOptions) {
    // "models" gathers every option flagged as a model and prefixes each line with "--name" and a
    // tab; any other list matches options by their list name. False only when no option matched,
    // with lines left empty.
    const bool models = list == "models" && o.model;
    if (o.list != list && !models) continue;
    found = true;
    for (const NamedChoice& c : kChoices)
      if (c.option == o.name)
        lines->push_back((models ? "--" + std::string(o.name) + "\t" : std::string()) +
                         line(c.keyword, c.value, c.textId));
  }
  return found;
}

}  // namespace orbitane
