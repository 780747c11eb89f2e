/*
 * Turns NAME=VALUE texts into changes of a COrbitaneDocParam record. A table built once pairs each
 * field name with a check kind and a setter made from member pointers. SetParamField first refuses
 * the internal fields and values over the length limit. It then tries the observer fields, then
 * the epoch and site texts, which a one-pass Scanner reads, and last the table, where the value is
 * parsed and range-checked by its kind before the setter stores it. Every refusal returns false
 * and, when error is non-null, leaves a French message there that quotes the value, cut to a
 * readable length.
 */
#include "calculation/param_fields.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>

#include "calculation/epoch_range.h"
#include "calculation/observer_fields.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

// How a value is checked: Enum against the field's enumeration, Body and DwarfPlanet against the
// body table filtered by kind, Flag as 0 or 1, and the two integer kinds by range.
enum class Check { Int32, UInt32, Flag, Enum, Body, DwarfPlanet };

// One settable field; enumeration is read only when check is Check::Enum, and set narrows the
// already checked int64 to the member's own type.
struct Field {
  const char* name;
  Check check;
  ParamEnum enumeration;  // for Check::Enum
  std::function<void(COrbitaneDocParam&, int64_t)> set;
};

// The lambda keeps the member pointer and casts to the member's type, so one std::function
// signature serves fields of every integer type.
template <typename T>
std::function<void(COrbitaneDocParam&, int64_t)> Setter(T COrbitaneDocParam::*member) {
  return [member](COrbitaneDocParam& p, int64_t v) { p.*member = static_cast<T>(v); };
}

// For a member of a nested record: "iteration.count" stores into (p.*iteration).*count.
template <typename S, typename T>
std::function<void(COrbitaneDocParam&, int64_t)> Setter(S COrbitaneDocParam::*group,
                                                        T S::*member) {
  return [group, member](COrbitaneDocParam& p, int64_t v) { (p.*group).*member = static_cast<T>(v); };
}

using P = COrbitaneDocParam;
// Fills the enumeration slot of the fields that are not Check::Enum; SetParamField reads that slot
// only for Check::Enum, so this value has no effect there.
constexpr ParamEnum kNoEnum = ParamEnum::BodyKind;

// The function-local static is built on the first call; its order is the order ParamFieldNames
// reports.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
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
      {"lunarTheory", Check::Enum, ParamEnum::LunarTheory, Setter(&P::lunarTheory)},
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
  // Only A-Z is folded, so the bytes of a UTF-8 accented letter must match exactly: "é" and "É"
  // differ.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// from_chars accepts '-' but not '+', hence the prefix is dropped. Empty text, text that is only
// "+", trailing characters ("12a") and values beyond int64 all fail.
bool ParseInteger(std::string_view text, int64_t* value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// Longest value taken: far beyond any real one, short enough to be quoted back.
constexpr size_t kMaxValueLength = 256;

// A text quoted back to the user, cut when it is long.
std::string Quoted(std::string_view s) {
  // Up to 60 bytes are shown whole. Otherwise the cut steps back over UTF-8 continuation bytes
  // (10xxxxxx), so if byte 60 is the second byte of "é" the text is cut at 59.
  constexpr size_t kShown = 60;
  if (s.size() <= kShown) return "« " + std::string(s) + " »";
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return "« " + std::string(s.substr(0, cut)) + "… »";
}

// Returns false whatever happens, so that callers can write return Fail(...).
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Lists the entries as "value (text)" joined by ", ", for the message of a refused enumerated
// value.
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
  // A number that matches no value falls through to the text comparison, so a text that is itself
  // a number can still be found.
  if (ParseInteger(text, &number)) {
    for (const EnumEntry& e : entries) {
      if (e.value == number) {
        *value = e.value;
        return true;
      }
    }
  }
  // The first entry in table order whose text matches wins.
  for (const EnumEntry& e : entries) {
    if (SameText(text, LoadString(e.textId))) {
      *value = e.value;
      return true;
    }
  }
  return false;
}

// Bodies of one kind shaped as enumeration entries (id as value, nameId as text), so bodies are
// checked like any enumeration.
std::vector<EnumEntry> BodyEntries(int32_t kind) {
  std::vector<EnumEntry> entries;
  for (const BodyEntry& b : Bodies())
    if (b.kind == kind) entries.push_back({b.id, b.nameId});
  return entries;
}

// A linear reader of the epoch and site texts: one pass, no backtracking, so that a value of
// any length costs its length and nothing more.
class Scanner {
 public:
  // pos_ only ever moves forward; each failed Take or TakeOneOf leaves it where it was.
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  // Blanks as the C locale has them; true when at least one was skipped.
  bool SkipBlanks() {
    const size_t from = pos_;
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return pos_ > from;
  }
  bool Take(std::string_view token) {
    // substr clamps at the end of the text, so a token longer than what is left simply does not
    // match.
    if (text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }
  bool TakeOneOf(std::string_view chars, char* taken = nullptr) {
    if (AtEnd() || chars.find(text_[pos_]) == std::string_view::npos) return false;
    if (taken) *taken = text_[pos_];
    ++pos_;
    return true;
  }
  // From minDigits to maxDigits decimal digits, and no digit after them.
  bool Digits(size_t minDigits, size_t maxDigits, std::string_view* digits) {
    // Every digit present is consumed even when there are too many, so "123" read with at most 2
    // digits fails instead of being split into 12 and 3.
    const size_t from = pos_;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    const size_t n = pos_ - from;
    *digits = text_.substr(from, n);
    return n >= minDigits && n <= maxDigits;
  }
  // With at most 9 digits the largest value, 999999999, stays below 2^31 and fits a long on every
  // platform.
  bool Number(size_t maxDigits, long* value) {
    std::string_view digits;
    if (!Digits(1, maxDigits, &digits)) return false;
    *value = 0;
    for (char c : digits) *value = *value * 10 + (c - '0');
    return true;
  }
  // Optional ",d" or ".d" up to maxDigits digits, read as a fraction of 10^maxDigits units
  // (",5" with three digits is 500).
  bool Fraction(size_t maxDigits, long* value) {
    *value = 0;
    // No ',' or '.' means a fraction of 0 and success. With two digits ",5" gives 50 hundredths;
    // with three, ",1234" fails because Digits refuses the fourth digit.
    if (!TakeOneOf(",.")) return true;
    std::string_view digits;
    if (!Digits(1, maxDigits, &digits)) return false;
    for (size_t i = 0; i < maxDigits; ++i)
      *value = *value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    return true;
  }
  // The mark between two parts of an angle: blanks holding at most one of the marks, or
  // the mark alone; something must be there.
  bool Separator(std::string_view mark) {
    // The three steps are separate statements, so blanks on both sides and the mark are all
    // consumed ("12 ° 30" and "12:30"). An empty separator fails. "°" is two UTF-8 bytes, compared
    // as bytes.
    const bool before = SkipBlanks();
    const bool marked = Take(mark) || Take(":");
    const bool after = SkipBlanks();
    return before || marked || after;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool ReadEpoch(std::string_view text, EpochRecord* epoch) {
  Scanner s(text);
  long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  // Leading blanks are skipped; a '-' directly before the year makes it negative.
  s.SkipBlanks();
  const bool negative = s.Take("-");
  // At least one blank must separate the date from the time, because SkipBlanks reports whether it
  // skipped any. The milliseconds come from Fraction(3), so ",5" gives 500 ms.
  if (!s.Number(9, &year) || !s.Take("/") || !s.Number(2, &month) || !s.Take("/") ||
      !s.Number(2, &day) || !s.SkipBlanks() || !s.Number(2, &hour) || !s.Take(":") ||
      !s.Number(2, &minute) || !s.Take(":") || !s.Number(2, &second) || !s.Fraction(3, &ms))
    return false;
  // Trailing blanks are allowed; any other character left over refuses the text.
  s.SkipBlanks();
  if (!s.AtEnd()) return false;
  // Fields that do not fit their bytes are out of range anyway: held at a value that says so.
  auto byte = [](long v) { return static_cast<uint8_t>(v > 255 ? 255 : v); };
  *epoch = EpochRecord{static_cast<int32_t>(negative ? -year : year), byte(month), byte(day),
                       byte(hour), byte(minute), byte(second), static_cast<uint16_t>(ms), 1};
  return true;
}

// The form is read first, then IsValidEpoch judges the range; param.epoch is changed only when
// both pass.
bool SetEpoch(COrbitaneDocParam& param, std::string_view text, std::string* error) {
  EpochRecord epoch;
  if (!ReadEpoch(text, &epoch))
    return Fail(error, "Époque " + Quoted(text) +
                           " illisible : la forme attendue est AAAA/MM/JJ HH:MM:SS,mmm.");
  if (!IsValidEpoch(epoch)) return Fail(error, EpochRangeMessage() + " " + Quoted(text));
  param.epoch = epoch;
  return true;
}

struct Angle {
  long degrees = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// Degrees, minutes, seconds and optional hundredths; the marks may be blanks or ':'.
bool ReadAngle(Scanner& s, Angle* a) {
  // Degrees take up to 3 digits, minutes and seconds up to 2, and hundredths come from Fraction(2)
  // (",5" is 50). A closing '"' with blanks around it is optional.
  if (!s.Number(3, &a->degrees) || !s.Separator("°") || !s.Number(2, &a->minutes) ||
      !s.Separator("'") || !s.Number(2, &a->seconds) || !s.Fraction(2, &a->hundredths))
    return false;
  s.SkipBlanks();
  s.Take("\"");
  s.SkipBlanks();
  return true;
}

bool SetSite(COrbitaneDocParam& param, std::string_view text, std::string* error) {
  Scanner s(text);
  Angle lon, lat;
  char east = 0, south = 0;
  long altitude = 0;
  s.SkipBlanks();
  // Longitude must be followed by E, O or W in either case. Only E gives -1 below, so O and W both
  // store +1.
  bool read = ReadAngle(s, &lon) && s.TakeOneOf("EeOoWw", &east);
  if (read) {
    s.SkipBlanks();
    // The '/' between the parts is optional, as is the 'm' after the altitude.
    s.Take("/");
    s.SkipBlanks();
    read = ReadAngle(s, &lat) && s.TakeOneOf("NnSs", &south);
  }
  if (read) {
    s.SkipBlanks();
    s.Take("/");
    s.SkipBlanks();
    const bool below = s.Take("-");
    // The altitude has up to 5 digits, so up to 99999 is read here; the int16 range is checked
    // below.
    read = s.Number(5, &altitude);
    if (below) altitude = -altitude;
  }
  if (read) {
    s.SkipBlanks();
    s.Take("m");
    s.SkipBlanks();
    read = s.AtEnd();
  }
  if (!read)
    return Fail(error, "Lieu " + Quoted(text) +
                           " illisible : la forme attendue est 2°39'16,00\" E 49°35'23,00\" N "
                           "104 (longitude E ou O, latitude N ou S, altitude en mètres).");
  // The degree limits differ: the longitude must stay below 180, while a latitude of 90 is
  // accepted. Hundredths need no check, since Fraction(2) keeps them at 99 or below, which fits a
  // uint8.
  if (lon.degrees >= 180 || lat.degrees > 90 || lon.minutes >= 60 || lon.seconds >= 60 ||
      lat.minutes >= 60 || lat.seconds >= 60 ||
      altitude < std::numeric_limits<int16_t>::min() ||
      altitude > std::numeric_limits<int16_t>::max())
    return Fail(error, "La localisation est incorrecte. " + Quoted(text));
  // East and south are stored as -1, west and north as +1.
  param.site = SiteRecord{static_cast<int8_t>(east == 'E' || east == 'e' ? -1 : 1),
                          static_cast<uint8_t>(lon.degrees), static_cast<uint8_t>(lon.minutes),
                          static_cast<uint8_t>(lon.seconds), static_cast<uint8_t>(lon.hundredths),
                          static_cast<int8_t>(south == 'S' || south == 's' ? -1 : 1),
                          static_cast<uint8_t>(lat.degrees), static_cast<uint8_t>(lat.minutes),
                          static_cast<uint8_t>(lat.seconds), static_cast<uint8_t>(lat.hundredths),
                          static_cast<int16_t>(altitude), 1};
  return true;
}

}  // namespace

// Fields come in table order, with "epoch" and "site" inserted after siderealTimeModel (their own
// readers set them, outside the table), then the observer fields.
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
  // Fields the program keeps for itself: the format version and the version that decides,
  // during a load, which units a file holds.
  if (name == "version" || name == "units.loadVersion")
    return Fail(error, "Le champ " + Quoted(name) + " est interne au document : il ne se règle pas.");
  // The length is checked before any parsing or quoting, so a value of any size costs at most 256
  // bytes of work.
  if (value.size() > kMaxValueLength)
    return Fail(error, "Valeur refusée pour " + Quoted(name) + " : plus de " +
                           std::to_string(kMaxValueLength) + " caractères.");
  // Observer fields are tried first and return at once, so the table below is never consulted for
  // their names.
  for (const ObserverField& f : ObserverFields()) {
    if (name != f.name) continue;
    int32_t v = 0;
    if (!ParseObserverField(f, value, v))
      return Fail(error, "Valeur " + Quoted(value) + " refusée pour " + Quoted(name) + " : nombre de " +
                             FormatObserverField(f, static_cast<int32_t>(f.lowest)) + " à " +
                             FormatObserverField(f, static_cast<int32_t>(f.highest)) + " attendu.");
    // f.field is a member pointer to an int32_t field of the record.
    param.*(f.field) = v;
    return true;
  }
  if (name == "epoch") return SetEpoch(param, value, error);
  if (name == "site") return SetSite(param, value, error);
  const Field* field = nullptr;
  // A linear search; with a repeated name the last entry would win.
  for (const Field& f : Fields())
    if (name == f.name) field = &f;
  if (field == nullptr)
    return Fail(error, "Paramètre inconnu : " + Quoted(name) + ".");

  // The common start of every message below, built once.
  const std::string wrong = "Valeur " + Quoted(value) + " refusée pour " + Quoted(name) + " : ";
  int64_t v = 0;
  switch (field->check) {
    case Check::Enum:
    case Check::Body:
    case Check::DwarfPlanet: {
      std::vector<EnumEntry> entries;
      // The span is copied so that enumerations and bodies share one vector for EnumValue and
      // ChoicesOf.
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
      // The comparison is done in int64, so "4294967296" is refused rather than wrapped.
      if (!ParseInteger(value, &v) || v < 0 || v > UINT32_MAX)
        return Fail(error, wrong + "entier de 0 à 4294967295 attendu.");
      break;
    case Check::Int32:
      if (!ParseInteger(value, &v) || v < INT32_MIN || v > INT32_MAX)
        return Fail(error, wrong + "entier de -2147483648 à 2147483647 attendu.");
      break;
  }
  // What the dialogs never let through: a series that does not move, or moves backwards,
  // and a table without its coordinates (the box of the computed values cannot be unticked).
  if (name == "iteration.step" && v < 1) return Fail(error, std::string(LoadString(13012)) + " " + Quoted(value));
  if (name == "computedValues.coordinates" && v != 1)
    return Fail(error, wrong + "les coordonnées sont toujours calculées.");
  // The checks above keep v within the member's range before the setter narrows it.
  field->set(param, v);
  return true;
}

bool SetParamAssignment(COrbitaneDocParam& param, std::string_view assignment,
                        std::string* error) {
  // Only the first '=' splits, so "a=b=c" sets a to "b=c". An empty name is refused, while an
  // empty value is passed on and refused by the field's own check.
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0)
    return Fail(error, "Affectation " + Quoted(assignment) + " mal formée : NOM=VALEUR attendu.");
  return SetParamField(param, assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

}  // namespace orbitane
