/*
 * Converts between an epoch and the dialog's fixed-width digit strings: the date as year, month
 * and day on 4, 2 and 2 digits, the time as hour, minute and second on 2 digits each and
 * milliseconds on 3, with the year's sign held by the before-era box. FieldsOf pads each part to
 * its width. ReadEpochFields cuts the strings at the same offsets, checks the ranges, then checks
 * that the date exists, and only then writes the epoch.
 */
#include "calculation/dialog_epoch.h"

#include <cstdlib>

#include "calculation/dialog_masked_field.h"
#include "calculation/epoch_range.h"
#include "calculation/epoch_now.h"
#include "calculation/formatters.h"
#include "common/date_time.h"

namespace orbitane {
namespace {

EpochFields FieldsOf(int64_t year, int month, int day, int hour, int minute, int second,
                     int millisecond) {
  EpochFields fields;
  fields.beforeEra = year < 0;
  // The sign goes to the box and the field gets the magnitude: year -44 shows as "0044" with
  // beforeEra set.
  const int64_t shown = year < 0 ? -year : year;
  // A year of more than four digits keeps its last four: the field has no room for more.
  fields.date = FormatPadded(static_cast<int32_t>(shown % 10000), 4) + FormatPadded(month, 2) +
                FormatPadded(day, 2);
  fields.time = FormatPadded(hour, 2) + FormatPadded(minute, 2) + FormatPadded(second, 2) +
                FormatPadded(millisecond, 3);
  return fields;
}

}  // namespace

EpochFields EpochFieldsOf(const EpochRecord& epoch) {
  return FieldsOf(epoch.year, epoch.month, epoch.day, epoch.hour, epoch.minute, epoch.second,
                  epoch.millisecond);
}

EpochFields EpochFieldsNow(const COrbitaneDocParam& record) {
  // Whatever year the scaled present instant has, the box is cleared.
  EpochFields fields = EpochFieldsOf(NowInScale(record));
  fields.beforeEra = false;
  return fields;
}

EpochFields EpochFieldsNow() {
  CxtDateTime now;
  // The clock's calendar fields get the same padding as a record's epoch.
  now.SetNow();
  CalendarFields f;
  now.GetComponents(f);
  EpochFields fields = FieldsOf(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
  fields.beforeEra = false;
  return fields;
}

// Noon of 1 January 2000, shown as "20000101" and "120000000".
EpochFields J2000Fields() { return FieldsOf(2000, 1, 1, 12, 0, 0, 0); }

int ReadEpochFields(const EpochFields& fields, EpochRecord& epoch) {
  // The offsets follow FieldsOf's layout: year 0 to 3, month 4 to 5 and day 6 to 7 of the date;
  // hour 0 to 1, minute 2 to 3, second 4 to 5 and milliseconds 6 to 8 of the time.
  const int32_t year = MaskedNumber(fields.date, 0, 4);
  const int32_t month = MaskedNumber(fields.date, 4, 2);
  const int32_t day = MaskedNumber(fields.date, 6, 2);
  const int32_t hour = MaskedNumber(fields.time, 0, 2);
  const int32_t minute = MaskedNumber(fields.time, 2, 2);
  const int32_t second = MaskedNumber(fields.time, 4, 2);
  const int32_t millisecond = MaskedNumber(fields.time, 6, 3);
  // The coarse ranges are checked first, so the calendar check below only sees months 1 to 12 and
  // days 1 to 31.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute >= 60 || second >= 60)
    return kEpochWarning;
  // A temporary with isSet 1 is checked, so the caller's epoch stays unchanged on either warning.
  EpochRecord read{fields.beforeEra ? -year : year, static_cast<uint8_t>(month),
                   static_cast<uint8_t>(day), static_cast<uint8_t>(hour),
                   static_cast<uint8_t>(minute), static_cast<uint8_t>(second),
                   static_cast<uint16_t>(millisecond), 1};
  // A day the month does not have, or one of the ten days of October 1582 that never were.
  if (!IsValidEpoch(read)) return kEpochRangeWarning;
  // The epoch is written only after both checks have passed.
  epoch.year = fields.beforeEra ? -year : year;
  epoch.month = static_cast<uint8_t>(month);
  epoch.day = static_cast<uint8_t>(day);
  epoch.hour = static_cast<uint8_t>(hour);
  epoch.minute = static_cast<uint8_t>(minute);
  epoch.second = static_cast<uint8_t>(second);
  epoch.millisecond = static_cast<uint16_t>(millisecond);
  epoch.isSet = 1;
  return 0;
}

}  // namespace orbitane
