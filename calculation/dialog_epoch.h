// The epoch dialog without its window: the texts it shows for an epoch, the "Maintenant"
// and "J2000.0" fillings, and the reading and checking of what was typed.
#pragma once

#include <string>

#include "calculation/doc_param.h"

namespace orbitane {

// Warning for a date or time out of range: "L'époque est incorrecte.".
constexpr int kEpochWarning = 13002;

// What the dialog holds: the input characters of the date field (year 4, month 2, day 2)
// and of the time field (hour, minute, second 2 each, milliseconds 3), and the box
// "Année avant notre ère".
struct EpochFields {
  std::string date;
  std::string time;
  bool beforeEra = false;
};

// The record's epoch: |year| on four digits, the box ticked for a negative year.
EpochFields EpochFieldsOf(const EpochRecord& epoch);
// The system clock in UTC, box unticked.
EpochFields EpochFieldsNow();
// The present instant in the record's time scale (through its time model), box unticked.
EpochFields EpochFieldsNow(const COrbitaneDocParam& record);
// 2000/01/01 12:00:00,000, box unticked.
EpochFields J2000Fields();

// Reads the fields into an epoch (isSet 1). The month must be 1 to 12, the day 1 to 31,
// the hour at most 23, minutes and seconds below 60 (else kEpochWarning); the date must
// then exist in its calendar (else kEpochRangeWarning, which names the range). Returns 0,
// or the warning with the epoch untouched.
int ReadEpochFields(const EpochFields& fields, EpochRecord& epoch);

}  // namespace orbitane
