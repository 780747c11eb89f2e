// Setting the fields of a parameter record by their names ("centre", "iteration.count",
// "units.distance", "computedValues.riseTransitSet", "epoch", "site", …) from text, as the
// command-line program takes them. Values are checked before anything is changed: a wrong
// name or value leaves the record as it was and says why, in French.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calculation/doc_param.h"

namespace orbitane {

// Sets one field. Numbers are decimal; the enumerations also take their French text
// (centre=Topocentrique, units.distance=UA, bodyId=Lune); epoch takes
// "YYYY/MM/DD HH:MM:SS,mmm" (negative years allowed, milliseconds optional); site takes
// "2°39'16,00\" E 49°35'23,00\" N 104" (E or O, N or S, the altitude in metres; the
// separators may also be blanks or ':').
bool SetParamField(COrbitaneDocParam& param, std::string_view name, std::string_view value,
                   std::string* error);

// Same, from "NAME=VALUE".
bool SetParamAssignment(COrbitaneDocParam& param, std::string_view assignment,
                        std::string* error);

// Every name SetParamField accepts, in record order.
std::vector<std::string> ParamFieldNames();

}  // namespace orbitane
