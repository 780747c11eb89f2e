/*
 * Converts between a SiteRecord and the site dialog's texts. SiteFieldsOf writes each part padded
 * to a fixed width, and ReadSiteFields reads it back with MaskedNumber at matching offsets:
 * longitude 3+2+2+2 at 0, 3, 5 and 7, latitude 2+2+2+2 at 0, 2, 4 and 6. The two sides must change
 * together. AltitudeAccepts filters single keystrokes, while ParseAltitude checks the whole
 * altitude text on reading.
 */
#include "calculation/dialog_site.h"

#include <cstdint>
#include <limits>

#include "calculation/dialog_masked_field.h"
#include "calculation/formatters.h"

namespace orbitane {
namespace {

// Signed integer of the altitude edit: an optional minus sign, then digits; an empty edit
// reads as 0. False for anything else or for a value outside 16 bits.
bool ParseAltitude(const std::string& text, int16_t& altitude) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  int64_t value = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // The loop stops once value passes 100000, which is already beyond every int16_t, so a long
    // run of digits cannot overflow value before the range test below.
    if (value > 100000) return false;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // Trailing spaces are allowed, but any other trailing character refuses the text. A lone "-" is
  // refused, while an empty or all-space text reads 0.
  if (i != text.size() || (negative && digits == 0)) return false;
  if (negative) value = -value;
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    return false;
  altitude = static_cast<int16_t>(value);
  return true;
}

}  // namespace

SiteFields SiteFieldsOf(const SiteRecord& site) {
  SiteFields fields;
  fields.longitude = FormatPadded(site.longitudeDegrees, 3) + FormatPadded(site.longitudeMinutes, 2) +
                     FormatPadded(site.longitudeSeconds, 2) + FormatPadded(site.longitudeHundredths, 2);
  fields.latitude = FormatPadded(site.latitudeDegrees, 2) + FormatPadded(site.latitudeMinutes, 2) +
                    FormatPadded(site.latitudeSeconds, 2) + FormatPadded(site.latitudeHundredths, 2);
  // Sign -1 means East, so a negative longitude sign ticks "Est".
  fields.east = site.longitudeSign < 0;
  fields.south = site.latitudeSign < 0;
  fields.altitude = std::to_string(site.altitude);
  return fields;
}

bool AltitudeAccepts(const std::string& text, size_t position, char ch) {
  // A digit is refused at position 0 when the text already starts with '-', so nothing can go in
  // front of the sign: "-5" takes '3' at position 1 or 2, but not at 0.
  if (ch >= '0' && ch <= '9') return !(position == 0 && !text.empty() && text[0] == '-');
  // The sign is taken only at position 0, and only while the text has no '-' yet.
  return ch == '-' && position == 0 && text.find('-') == std::string::npos;
}

int ReadSiteFields(const SiteFields& fields, SiteRecord& site) {
  const int32_t lonDegrees = MaskedNumber(fields.longitude, 0, 3);
  const int32_t lonMinutes = MaskedNumber(fields.longitude, 3, 2);
  const int32_t lonSeconds = MaskedNumber(fields.longitude, 5, 2);
  const int32_t lonHundredths = MaskedNumber(fields.longitude, 7, 2);
  const int32_t latDegrees = MaskedNumber(fields.latitude, 0, 2);
  const int32_t latMinutes = MaskedNumber(fields.latitude, 2, 2);
  const int32_t latSeconds = MaskedNumber(fields.latitude, 4, 2);
  const int32_t latHundredths = MaskedNumber(fields.latitude, 6, 2);
  int16_t altitude = 0;
  // Latitude may be exactly 90, but longitude goes only to 179. Hundredths need no test, since two
  // digits never exceed 99.
  if (lonDegrees >= 180 || latDegrees > 90 || lonMinutes >= 60 || lonSeconds >= 60 ||
      latMinutes >= 60 || latSeconds >= 60 || !ParseAltitude(fields.altitude, altitude))
    return kSiteWarning;
  // Nothing is written until every check has passed.
  site.longitudeSign = fields.east ? -1 : 1;
  site.longitudeDegrees = static_cast<uint8_t>(lonDegrees);
  site.longitudeMinutes = static_cast<uint8_t>(lonMinutes);
  site.longitudeSeconds = static_cast<uint8_t>(lonSeconds);
  site.longitudeHundredths = static_cast<uint8_t>(lonHundredths);
  site.latitudeSign = fields.south ? -1 : 1;
  site.latitudeDegrees = static_cast<uint8_t>(latDegrees);
  site.latitudeMinutes = static_cast<uint8_t>(latMinutes);
  site.latitudeSeconds = static_cast<uint8_t>(latSeconds);
  site.latitudeHundredths = static_cast<uint8_t>(latHundredths);
  site.altitude = altitude;
  site.isSet = 1;
  return 0;
}

}  // namespace orbitane
