// The results in JSON for scripts: one document holding the parameters (named by their
// keywords, with units), the columns with their units and one object per epoch, or one
// object per line (JSON Lines). Numbers are written at full precision (the values of the
// run, not the page's rounded text); dates and events as ISO 8601 texts, null when absent.
// Pieces are made separately so that a long run is written as it is computed.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calculation/doc_param.h"
#include "calculation/result_columns.h"

namespace orbitane {

// Text of a date or event (Julian day in the record's time scale) in ISO 8601.
using IsoDateFunction = std::function<std::string(double julianDay)>;

// The parameters: body, centre, plane, coords, reduction, scale, models and units by their
// keywords; site in degrees and metres; the series. timeZone is empty without a zone.
nlohmann::ordered_json JsonParameters(const COrbitaneDocParam& param, const std::string& firstEpoch,
                              const std::string& timeZone);
nlohmann::ordered_json JsonColumns(const std::vector<ResultColumn>& columns);
// One row as an object, keys in column order.
nlohmann::ordered_json JsonRow(const std::vector<ResultColumn>& columns,
                       const std::vector<ColumnValue>& values, const IsoDateFunction& isoDate);
// One JSON value on one line, as the document and JSON Lines write it.
std::string JsonText(const nlohmann::ordered_json& value);

// The document is JsonDocumentHead, the rows separated by ",\n", then JsonDocumentTail.
std::string JsonDocumentHead(const nlohmann::ordered_json& parameters, const nlohmann::ordered_json& columns);
// complete is false when the run stopped early; message is the French reason, if any.
std::string JsonDocumentTail(bool complete, const std::string& message);

}  // namespace orbitane
