#include "calculation/param_fields.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <regex>

#include "calculation/observer_fields.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

enum class Check { Int32, UInt32, Flag, Enum, Body, DwarfPlanet };

struct Field {
  const char* name;
  Check check;
  ParamEnum enumeration;  // for Check::Enum
  std::function<void(COrbitaneDocParam&, int64_t)> set;
};

template <typename T>
std::function<void(COrbitaneDocParam&, int64_t)> Setter(T COrbitaneDocParam::*member) {
  return [member](COrbitaneDocParam& p, int64_t v) { p.*member = static_cast<T>(v); };
}

template <typename S, typename T>
std::function<void(COrbitaneDocParam&, int64_t)> Setter(S COrbitaneDocParam::*group,
                                                        T S::*member) {
  return [group, member](COrbitaneDocParam& p, int64_t v) { (p.*group).*member = static_cast<T>(v); };
}

using P = COrbitaneDocParam;
constexpr ParamEnum kNoEnum = ParamEnum::BodyKind;

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"version", Check::Int32, kNoEnum, Setter(&P::version)},
      {"bodyKind", Check::Enum, ParamEnum::BodyKind, Setter(&P::bodyKind)},
      {"bodyId", Check::Body, kNoEnum, Setter(&P::bodyId)},
      {"dwarfPlanetId", Check::DwarfPlanet, kNoEnum, Setter(&P::dwarfPlanetId)},
      {"requestKind", Check::Int32, kNoEnum, Setter(&P::requestKind)},
      {"centre", Check::Enum, ParamEnum::Centre, Setter(&P::centre)},
      {"referenceFrame", Check::Enum, ParamEnum::ReferenceFrame, Setter(&P::referenceFrame)},
      {"referencePlane", Check::Enum, ParamEnum::ReferencePlane, Setter(&P::referencePlane)},
      {"coordinateType", Check::Enum, ParamEnum::CoordinateType, Setter(&P::coordinateType)},
      {"coordinateSystem", Check::Enum, ParamEnum::CoordinateSystem,
       Setter(&P::coordinateSystem)},
      {"timeScale", Check::Enum, ParamEnum::TimeScale, Setter(&P::timeScale)},
      {"precessionModel", Check::Enum, ParamEnum::PrecessionModel, Setter(&P::precessionModel)},
      {"nutationModel", Check::Enum, ParamEnum::NutationModel, Setter(&P::nutationModel)},
      {"tdbTtModel", Check::Enum, ParamEnum::TdbTtModel, Setter(&P::tdbTtModel)},
      {"taiUtcModel", Check::Enum, ParamEnum::TaiUtcModel, Setter(&P::taiUtcModel)},
      {"siderealTimeModel", Check::Enum, ParamEnum::SiderealTimeModel,
       Setter(&P::siderealTimeModel)},
      {"magnitudeModel", Check::Enum, ParamEnum::MagnitudeModel, Setter(&P::magnitudeModel)},
      {"riseSetConvention", Check::Enum, ParamEnum::RiseSetConvention,
       Setter(&P::riseSetConvention)},
      {"refractionModel", Check::Enum, ParamEnum::RefractionModel, Setter(&P::refractionModel)},
      {"iteration.count", Check::UInt32, kNoEnum, Setter(&P::iteration, &IterationRecord::count)},
      {"iteration.step", Check::Int32, kNoEnum, Setter(&P::iteration, &IterationRecord::step)},
      {"iteration.unit", Check::Enum, ParamEnum::IterationUnit,
       Setter(&P::iteration, &IterationRecord::unit)},
      {"iteration.enabled", Check::Int32, kNoEnum,
       Setter(&P::iteration, &IterationRecord::enabled)},
      {"units.distance", Check::Enum, ParamEnum::DistanceUnit,
       Setter(&P::units, &DisplayUnits::distance)},
      {"units.eclipticSpherical", Check::Enum, ParamEnum::AngleFormat,
       Setter(&P::units, &DisplayUnits::eclipticSpherical)},
      {"units.rightAscension", Check::Enum, ParamEnum::AngleFormat,
       Setter(&P::units, &DisplayUnits::rightAscension)},
      {"units.equatorialDeclination", Check::Enum, ParamEnum::AngleFormat,
       Setter(&P::units, &DisplayUnits::equatorialDeclination)},
      {"units.hourAngle", Check::Enum, ParamEnum::AngleFormat,
       Setter(&P::units, &DisplayUnits::hourAngle)},
      {"units.hourDeclination", Check::Enum, ParamEnum::AngleFormat,
       Setter(&P::units, &DisplayUnits::hourDeclination)},
      {"units.horizontal", Check::Enum, ParamEnum::AngleFormat,
       Setter(&P::units, &DisplayUnits::horizontal)},
      {"units.date", Check::Enum, ParamEnum::DateFormat, Setter(&P::units, &DisplayUnits::date)},
      {"units.elongationPhase", Check::Enum, ParamEnum::AngleFormat,
       Setter(&P::units, &DisplayUnits::elongationPhase)},
      {"units.apparentDiameter", Check::Enum, ParamEnum::DiameterUnit,
       Setter(&P::units, &DisplayUnits::apparentDiameter)},
      {"units.loadVersion", Check::Int32, kNoEnum, Setter(&P::units, &DisplayUnits::loadVersion)},
      {"computedValues.coordinates", Check::Flag, kNoEnum,
       Setter(&P::computedValues, &ComputedValues::coordinates)},
      {"computedValues.riseTransitSet", Check::Flag, kNoEnum,
       Setter(&P::computedValues, &ComputedValues::riseTransitSet)},
      {"computedValues.diameterMagnitude", Check::Flag, kNoEnum,
       Setter(&P::computedValues, &ComputedValues::diameterMagnitude)},
      {"computedValues.elongationPhaseFraction", Check::Flag, kNoEnum,
       Setter(&P::computedValues, &ComputedValues::elongationPhaseFraction)},
      {"computedValues.twilights", Check::Flag, kNoEnum,
       Setter(&P::computedValues, &ComputedValues::twilights)},
  };
  return fields;
}

// Letters A-Z folded; accented letters must match as written.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool ParseInteger(std::string_view text, int64_t* value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view s) { return "« " + std::string(s) + " »"; }

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string ChoicesOf(std::span<const EnumEntry> entries) {
  std::string text;
  for (const EnumEntry& e : entries) {
    if (!text.empty()) text += ", ";
    text += std::to_string(e.value) + " (" + LoadString(e.textId) + ")";
  }
  return text;
}

// A value of an enumeration by number or by text.
bool EnumValue(std::span<const EnumEntry> entries, std::string_view text, int64_t* value) {
  // The number first, then the text (some texts are numbers too: "1982", "2000").
  int64_t number = 0;
  if (ParseInteger(text, &number)) {
    for (const EnumEntry& e : entries) {
      if (e.value == number) {
        *value = e.value;
        return true;
      }
    }
  }
  for (const EnumEntry& e : entries) {
    if (SameText(text, LoadString(e.textId))) {
      *value = e.value;
      return true;
    }
  }
  return false;
}

std::vector<EnumEntry> BodyEntries(int32_t kind) {
  std::vector<EnumEntry> entries;
  for (const BodyEntry& b : Bodies())
    if (b.kind == kind) entries.push_back({b.id, b.nameId});
  return entries;
}

bool SetEpoch(COrbitaneDocParam& param, std::string_view text, std::string* error) {
  static const std::regex pattern(
      R"(^\s*(-?\d{1,9})/(\d{1,2})/(\d{1,2})\s+(\d{1,2}):(\d{1,2}):(\d{1,2})(?:[,.](\d{1,3}))?\s*$)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, pattern))
    return Fail(error, "Époque " + Quoted(text) +
                           " illisible : la forme attendue est AAAA/MM/JJ HH:MM:SS,mmm.");
  auto number = [&](int i) { return m[i].matched ? std::stol(m[i].str()) : 0L; };
  long ms = 0;
  if (m[7].matched) {
    std::string digits = m[7].str();
    digits.resize(3, '0');  // ",5" is half a second
    ms = std::stol(digits);
  }
  const long month = number(2), day = number(3), hour = number(4), minute = number(5),
             second = number(6);
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return Fail(error, "L'époque est incorrecte. " + Quoted(text));
  param.epoch = EpochRecord{static_cast<int32_t>(number(1)), static_cast<uint8_t>(month),
                            static_cast<uint8_t>(day), static_cast<uint8_t>(hour),
                            static_cast<uint8_t>(minute), static_cast<uint8_t>(second),
                            static_cast<uint16_t>(ms), 1};
  return true;
}

bool SetSite(COrbitaneDocParam& param, std::string_view text, std::string* error) {
  // Degrees, minutes, seconds and optional hundredths; the marks may be blanks or ':'.
  static const std::string angle =
      R"((\d{1,3})\s*(?:°|:|\s)\s*(\d{1,2})\s*(?:'|:|\s)\s*(\d{1,2})(?:[,.](\d{1,2}))?\s*"?\s*)";
  static const std::regex pattern("^\\s*" + angle + "([EeOoWw])\\s*/?\\s*" + angle +
                                  "([NnSs])\\s*/?\\s*(-?\\d{1,5})\\s*m?\\s*$");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, pattern))
    return Fail(error, "Lieu " + Quoted(text) +
                           " illisible : la forme attendue est 2°39'16,00\" E 49°35'23,00\" N "
                           "104 (longitude E ou O, latitude N ou S, altitude en mètres).");
  auto number = [&](int i) { return m[i].matched ? std::stol(m[i].str()) : 0L; };
  auto hundredths = [&](int i) {
    if (!m[i].matched) return 0L;
    std::string digits = m[i].str();
    digits.resize(2, '0');
    return std::stol(digits);
  };
  const long lonD = number(1), lonM = number(2), lonS = number(3), lonH = hundredths(4);
  const long latD = number(6), latM = number(7), latS = number(8), latH = hundredths(9);
  const long altitude = number(11);
  if (lonD >= 180 || latD > 90 || lonM >= 60 || lonS >= 60 || latM >= 60 || latS >= 60 ||
      altitude < std::numeric_limits<int16_t>::min() ||
      altitude > std::numeric_limits<int16_t>::max())
    return Fail(error, "La localisation est incorrecte. " + Quoted(text));
  const char east = m[5].str()[0];
  const char south = m[10].str()[0];
  param.site = SiteRecord{static_cast<int8_t>(east == 'E' || east == 'e' ? -1 : 1),
                          static_cast<uint8_t>(lonD), static_cast<uint8_t>(lonM),
                          static_cast<uint8_t>(lonS), static_cast<uint8_t>(lonH),
                          static_cast<int8_t>(south == 'S' || south == 's' ? -1 : 1),
                          static_cast<uint8_t>(latD), static_cast<uint8_t>(latM),
                          static_cast<uint8_t>(latS), static_cast<uint8_t>(latH),
                          static_cast<int16_t>(altitude), 1};
  return true;
}

}  // namespace

std::vector<std::string> ParamFieldNames() {
  std::vector<std::string> names;
  for (const Field& f : Fields()) {
    names.push_back(f.name);
    if (names.back() == "siderealTimeModel") {
      names.push_back("epoch");
      names.push_back("site");
    }
  }
  for (const ObserverField& f : ObserverFields()) names.push_back(f.name);
  return names;
}

bool SetParamField(COrbitaneDocParam& param, std::string_view name, std::string_view value,
                   std::string* error) {
  for (const ObserverField& f : ObserverFields()) {
    if (name != f.name) continue;
    int32_t v = 0;
    if (!ParseObserverField(f, value, v))
      return Fail(error, "Valeur " + Quoted(value) + " refusée pour " + Quoted(name) + " : nombre de " +
                             FormatObserverField(f, static_cast<int32_t>(f.lowest)) + " à " +
                             FormatObserverField(f, static_cast<int32_t>(f.highest)) + " attendu.");
    param.*(f.field) = v;
    return true;
  }
  if (name == "epoch") return SetEpoch(param, value, error);
  if (name == "site") return SetSite(param, value, error);
  const Field* field = nullptr;
  for (const Field& f : Fields())
    if (name == f.name) field = &f;
  if (field == nullptr)
    return Fail(error, "Paramètre inconnu : " + Quoted(name) + ".");

  const std::string wrong = "Valeur " + Quoted(value) + " refusée pour " + Quoted(name) + " : ";
  int64_t v = 0;
  switch (field->check) {
    case Check::Enum:
    case Check::Body:
    case Check::DwarfPlanet: {
      std::vector<EnumEntry> entries;
      if (field->check == Check::Enum) {
        const auto span = EnumEntries(field->enumeration);
        entries.assign(span.begin(), span.end());
      } else {
        entries = BodyEntries(field->check == Check::Body ? kBodyKindSolarSystem
                                                          : kBodyKindDwarfPlanet);
      }
      if (!EnumValue(entries, value, &v))
        return Fail(error, wrong + "valeurs possibles " + ChoicesOf(entries) + ".");
      break;
    }
    case Check::Flag:
      if (!ParseInteger(value, &v) || (v != 0 && v != 1))
        return Fail(error, wrong + "0 ou 1 attendu.");
      break;
    case Check::UInt32:
      if (!ParseInteger(value, &v) || v < 0 || v > UINT32_MAX)
        return Fail(error, wrong + "entier de 0 à 4294967295 attendu.");
      break;
    case Check::Int32:
      if (!ParseInteger(value, &v) || v < INT32_MIN || v > INT32_MAX)
        return Fail(error, wrong + "entier de -2147483648 à 2147483647 attendu.");
      break;
  }
  field->set(param, v);
  return true;
}

bool SetParamAssignment(COrbitaneDocParam& param, std::string_view assignment,
                        std::string* error) {
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0)
    return Fail(error, "Affectation " + Quoted(assignment) + " mal formée : NOM=VALEUR attendu.");
  return SetParamField(param, assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

}  // namespace orbitane
