/*
 * Builds the JSON pieces of a results export: a parameters object of keywords and units, a columns
 * array, one object per row, and the head and tail texts that wrap the rows. Each piece is an
 * ordered_json, so keys come out in the order they are set, and JsonText writes any of them on one
 * line. A writer calls JsonDocumentHead once, then writes the JsonText of each JsonRow separated
 * by ",\n", and ends with JsonDocumentTail, so the rows never have to be held together.
 */
#include "calculation/results_json.h"

#include "calculation/param_choices.h"

namespace orbitane {

nlohmann::ordered_json JsonParameters(const COrbitaneDocParam& p, const std::string& firstEpoch,
                              const std::string& timeZone) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["body"] = BodyKeyword(p);
  j["centre"] = ChoiceKeyword("centre", p.centre);
  j["plane"] = ChoiceKeyword("plane", p.referencePlane);
  j["coords"] = ChoiceKeyword("coords", p.coordinateType);
  j["reduction"] = ChoiceKeyword("reduction", p.coordinateSystem);
  j["scale"] = ChoiceKeyword("scale", p.timeScale);
  if (!timeZone.empty()) j["timeZone"] = timeZone;
  // Only options flagged as models are written, each under its option name, in the order
  // NamedOptions lists them.
  for (const NamedOption& o : NamedOptions()) {
    if (!o.model) continue;
    int32_t value = 0;
    if (o.name == "frame") value = p.referenceFrame;
    else if (o.name == "precession") value = p.precessionModel;
    else if (o.name == "nutation") value = p.nutationModel;
    else if (o.name == "tdb-tt") value = p.tdbTtModel;
    else if (o.name == "tai-utc") value = p.taiUtcModel;
    else if (o.name == "sidereal") value = p.siderealTimeModel;
    else if (o.name == "moon-theory") value = p.lunarTheory;
    else if (o.name == "magnitude-model") value = p.magnitudeModel;
    else if (o.name == "rise-set") value = p.riseSetConvention;
    else if (o.name == "refraction") value = p.refractionModel;
    else continue;  // a model this writer does not know yet is left out
    j[std::string(o.name)] = ChoiceKeyword(o.name, value);
  }
  j["distanceUnit"] = DistanceUnitKeyword(p.units.distance);
  j["values"] = ValueGroupKeywords(p);
  double longitude = 0, latitude = 0, altitude = 0;
  // The site appears only when SiteToAngles succeeds. Its angles are converted from radians to
  // degrees, and the longitude is negated, so a stored 0.1 rad is written as -5.73 deg.
  if (p.SiteToAngles(&longitude, &latitude, &altitude)) {
    constexpr double kDegrees = 180.0 / 3.141592653589793;
    j["site"] = {{"latitude", {{"value", latitude * kDegrees}, {"unit", "deg"}}},
                 {"longitude", {{"value", -longitude * kDegrees}, {"unit", "deg"}}},
                 {"altitude", {{"value", altitude}, {"unit", "m"}}}};
  }
  j["firstEpoch"] = firstEpoch;
  j["count"] = p.iteration.count;
  return j;
}

nlohmann::ordered_json JsonColumns(const std::vector<ResultColumn>& columns) {
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  for (const ResultColumn& c : columns) {
    nlohmann::ordered_json column = {{"name", c.name}};
    // An empty unit is written as null, not as an empty string.
    column["unit"] = c.unit.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(c.unit);
    // Every kind other than Number and Date is written as "event".
    column["type"] = c.kind == ColumnKind::Number ? "number" : c.kind == ColumnKind::Date ? "date" : "event";
    j.push_back(std::move(column));
  }
  return j;
}

nlohmann::ordered_json JsonRow(const std::vector<ResultColumn>& columns,
                       const std::vector<ColumnValue>& values, const IsoDateFunction& isoDate) {
  nlohmann::ordered_json row = nlohmann::ordered_json::object();
  // Pairs stop at the shorter list, so extra values are dropped and missing ones leave their keys
  // out. Two columns with the same name give one key holding the later value.
  for (size_t i = 0; i < columns.size() && i < values.size(); ++i) {
    const ColumnValue& v = values[i];
    if (!v.present) {
      row[columns[i].name] = nullptr;
    } else if (columns[i].kind == ColumnKind::Number) {
      row[columns[i].name] = v.number;
    } else {
      // Date and event cells carry a Julian day in number, turned into text by isoDate.
      row[columns[i].name] = isoDate(v.number);
    }
  }
  return row;
}

// An indent of -1 writes no line breaks, so each value fits on one line of the document or of JSON
// Lines.
std::string JsonText(const nlohmann::ordered_json& value) {
  // Invalid UTF-8 (from a document written elsewhere) is replaced, never a failure.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string JsonDocumentHead(const nlohmann::ordered_json& parameters, const nlohmann::ordered_json& columns) {
  return "{\"parameters\":" + JsonText(parameters) + ",\n\"columns\":" + JsonText(columns) +
         ",\n\"rows\":[\n";
}

// Ends the rows array and adds the status, e.g. (false, "") gives
// "\n],\n\"status\":{\"complete\":false}}\n".
std::string JsonDocumentTail(bool complete, const std::string& message) {
  nlohmann::ordered_json status = {{"complete", complete}};
  if (!message.empty()) status["message"] = message;
  return "\n],\n\"status\":" + JsonText(status) + "}\n";
}

}  // namespace orbitane
