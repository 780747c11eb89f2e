// orbitane-cli: heliocentric ecliptic positions (mean ecliptic and equinox J2000.0) of the
// eight planets at the present instant, from the VSOP87B series of the data folder.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/date_time.h"
#include "common/ini_file.h"
#include "engine/position_request.h"
#include "engine/time_scales.h"
#include "engine/vsop_theory.h"
#include "platform/paths.h"

namespace {

using namespace orbitane;

constexpr const char* kPlanetNames[kVsopPlanetCount] = {
    "Mercure", "Vénus", "Terre", "Mars", "Jupiter", "Saturne", "Uranus", "Neptune"};

// Fixed decimals with a decimal comma.
std::string Decimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

// Text padded with spaces on the left or right to a width in characters (UTF-8).
std::string Pad(const std::string& text, size_t width, bool right) {
  size_t characters = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++characters;
  const std::string fill(characters < width ? width - characters : 0, ' ');
  return right ? fill + text : text + fill;
}

void PrintRow(const std::string& name, const std::string& a, const std::string& b,
              const std::string& c) {
  std::printf("%s %s %s %s\n", Pad(name, 10, false).c_str(), Pad(a, 16, true).c_str(),
              Pad(b, 16, true).c_str(), Pad(c, 16, true).c_str());
}

// The data folder: the program's folder followed by the value of Data in [Info] of the
// settings file beside the program.
bool FindDataFolder(std::string& folder) {
  const std::string programFolder = ExecutableFolder();
  if (programFolder.empty()) return false;
  CxtIniFile settings;
  std::string data;
  if (!settings.Load(programFolder + "Orbitane.ini") ||
      !settings.GetValue("Data", "Info", &data) || data.empty())
    return false;
  folder = programFolder + data;
  return true;
}

}  // namespace

int main() {
  std::string dataFolder;
  if (!FindDataFolder(dataFolder)) {
    std::fprintf(stderr, "Dossier des données introuvable : Orbitane.ini ou sa clé Data "
                         "de la section [Info] manque à côté du programme.\n");
    return 1;
  }

  CxtDateTime now;
  now.SetNow();
  PositionRequest request;
  request.requestKind = kRequestKindPosition;
  request.timeScale = kScaleUtc;
  request.models.deltaT = 1;
  request.models.tdbMinusTt = 1;
  request.epoch = (now.GetJulianDate() - 2451545.0) / 36525.0;
  request.ClearCache();
  if (!ResolveEpoch(request)) {
    std::fprintf(stderr, "Erreur générique de calcul de position\n");
    return 1;
  }

  CalendarFields f;
  now.GetComponents(f);
  std::printf("Positions héliocentriques écliptiques (écliptique et équinoxe moyens J2000) au "
              "%04d-%02d-%02d %02d:%02d:%02d UTC\n",
              f.year, f.month, f.day, f.hour, f.minute, f.second);
  PrintRow("Planète", "Longitude (°)", "Latitude (°)", "Distance (ua)");

  VsopTheory theory;
  theory.EnsureVsop(dataFolder);
  int failures = 0;
  for (int planet = 0; planet < kVsopPlanetCount; ++planet) {
    if (!theory.EvaluateVsop(planet, request.epochTdb)) {
      std::printf("%s données indisponibles (%s)\n", Pad(kPlanetNames[planet], 10, false).c_str(),
                  (dataFolder + VsopFileName(planet)).c_str());
      ++failures;
      continue;
    }
    const VsopSpherical& s = theory.Spherical(planet);
    double longitude = std::fmod(s.longitude, 2 * M_PI);
    if (longitude < 0) longitude += 2 * M_PI;
    const double degrees = 180.0 / M_PI;
    PrintRow(kPlanetNames[planet], Decimal(longitude * degrees, 6),
             Decimal(s.latitude * degrees, 6), Decimal(s.distance / VsopTheory::kMetresPerAu, 9));
  }
  return failures == 0 ? 0 : 1;
}
