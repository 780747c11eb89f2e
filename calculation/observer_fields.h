// The observer's conditions as the user types them: the air pressure (hPa) and temperature
// (degrees C) that scale the refraction, and UT1 - UTC (seconds). The record keeps them as
// integers (tenths of hPa, tenths of a degree, microseconds); the texts use the decimal comma
// ("1010,0") and also accept a point.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calculation/doc_param.h"

namespace orbitane {

// Warning of the advanced parameters dialog for a value out of its range.
constexpr int kObserverFieldsWarning = 35117;

struct ObserverField {
  const char* name;                 // name of the --set field
  int labelId;                      // label in the dialog
  int decimals;                     // decimals kept in the record's integer
  int64_t lowest, highest;          // allowed range, in the record's unit
  int32_t COrbitaneDocParam::*field;
};

// Pressure (0 to 1200 hPa), temperature (-90 to +60 degrees C), UT1 - UTC (-1 to +1 s).
const std::array<ObserverField, 3>& ObserverFields();

// Reads a decimal number with at most field.decimals decimals into the record's unit; false
// for anything else or a value out of range.
bool ParseObserverField(const ObserverField& field, std::string_view text, int32_t& value);
// The record's value as text, with the field's decimals and a decimal comma.
std::string FormatObserverField(const ObserverField& field, int32_t value);

// The three texts of a record, and the writing back of three texts (0, or the warning with
// the record untouched).
std::array<std::string, 3> ObserverFieldTexts(const COrbitaneDocParam& record);
int ReadObserverFieldTexts(const std::array<std::string, 3>& texts, COrbitaneDocParam& record);

}  // namespace orbitane
