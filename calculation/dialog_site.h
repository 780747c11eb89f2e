// The site dialog without its window: the texts it shows for a site, and the reading and
// checking of what was typed.
#pragma once

#include <string>

#include "calculation/doc_param.h"

namespace orbitane {

// Warning for a place out of range: "La localisation est incorrecte.".
constexpr int kSiteWarning = 13003;

// What the dialog holds: the input characters of the longitude field (degrees 3, minutes,
// seconds, hundredths 2 each) and of the latitude field (degrees 2, then the same), the
// radio buttons "Est" and "Sud", and the altitude text in metres.
struct SiteFields {
  std::string longitude;
  std::string latitude;
  bool east = false;
  bool south = false;
  std::string altitude;
};

SiteFields SiteFieldsOf(const SiteRecord& site);

// Whether the altitude edit takes this character at this place of its current text: digits
// anywhere, and one minus sign in front, so that a place below sea level can be typed.
bool AltitudeAccepts(const std::string& text, size_t position, char ch);

// Reads the fields into a site (isSet 1). Valid when the longitude degrees are below 180,
// the latitude degrees at most 90, every minutes and seconds value below 60 (each tested
// as typed, before any narrowing) and the altitude within -32768 to 32767 metres, the room
// the record has. Returns 0, or kSiteWarning with the site untouched.
int ReadSiteFields(const SiteFields& fields, SiteRecord& site);

}  // namespace orbitane
