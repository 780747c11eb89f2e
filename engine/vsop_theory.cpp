#include "engine/vsop_theory.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/file_io.h"

namespace orbitane {
namespace {

bool ValidPlanet(int planet) { return planet >= 0 && planet < kVsopPlanetCount; }

// Reads a planet's whole file; empty when it is missing or shorter than its fixed size.
std::vector<double> ReadSeries(const std::string& path, int planet) {
  const size_t bytes = VsopFileBytes(planet);
  std::vector<double> terms(bytes / sizeof(double));
  CxtFileIO file;
  if (!file.Open(path, OpenRead | ShareRead)) return {};
  const bool complete = file.Read(terms.data(), bytes) == bytes;
  file.Close();
  if (!complete) return {};
  if constexpr (std::endian::native == std::endian::big) {
    for (double& value : terms) {
      uint64_t raw;
      std::memcpy(&raw, &value, sizeof raw);
      raw = __builtin_bswap64(raw);
      std::memcpy(&value, &raw, sizeof raw);
    }
  }
  return terms;
}

// Each series as terms A cos(B + C t), one array per field.
std::array<SineSeries, kVsopSeriesPerPlanet> CopySeries(const std::vector<double>& terms, int planet) {
  std::array<SineSeries, kVsopSeriesPerPlanet> sums;
  if (terms.empty()) return sums;
  const double* term = terms.data();
  for (int s = 0; s < kVsopSeriesPerPlanet; ++s) {
    const int count = kVsopSeriesTerms[planet][s];
    // The longitude is not reduced and L1 holds the mean motion (thousands of radians per
    // millennium for the inner planets): its terms are added in file order so that its
    // sum rounds as the plain sum does. The other sums stay small.
    sums[s] = SineSeries(1, true, s == 1);
    sums[s].Reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i, term += kVsopTermDoubles) sums[s].Add(term[0], term[1], &term[2]);
  }
  return sums;
}

}  // namespace

bool VsopTheory::LoadVsop(const std::string& dataDirectory) {
  for (int planet = 0; planet < kVsopPlanetCount; ++planet) {
    series_[planet] = ReadSeries(dataDirectory + VsopFileName(planet), planet);
    sums_[planet] = CopySeries(series_[planet], planet);
  }
  return true;
}

bool VsopTheory::EnsureVsop(const std::string& dataDirectory) {
  if (!loaded_) {
    loadOutcome_ = LoadVsop(dataDirectory);
    loaded_ = true;
  }
  return loadOutcome_;
}

bool VsopTheory::IsAvailable(int planet) const {
  return ValidPlanet(planet) && !series_[planet].empty();
}

const VsopSpherical& VsopTheory::Spherical(int planet) const {
  static const VsopSpherical kNone;
  return ValidPlanet(planet) ? spherical_[planet] : kNone;
}

const VsopRectangular& VsopTheory::Rectangular(int planet) const {
  static const VsopRectangular kNone;
  return ValidPlanet(planet) ? rectangular_[planet] : kNone;
}

const std::vector<double>& VsopTheory::Terms(int planet) const {
  static const std::vector<double> kNone;
  return ValidPlanet(planet) ? series_[planet] : kNone;
}

// value = sum over powers a of t^a * S_a, S_a = sum of A cos(B + C t).
double VsopTheory::SumCoordinate(int planet, int coordinate, double t) const {
  double value = 0.0;
  double tPower = 1.0;
  for (int power = 0; power < kVsopPowers; ++power) {
    value += tPower * sums_[planet][coordinate * kVsopPowers + power].Sum(&t);
    tPower *= t;
  }
  return value;
}

bool VsopTheory::EvaluateVsop(int planet, double T) {
  if (!IsAvailable(planet)) return false;
  const double t = T * 0.1;  // Julian millennia
  const double L = SumCoordinate(planet, 0, t);
  const double B = SumCoordinate(planet, 1, t);
  const double R = SumCoordinate(planet, 2, t) * kMetresPerAu;
  spherical_[planet] = {L, B, R};
  rectangular_[planet] = {R * std::cos(B) * std::cos(L), R * std::cos(B) * std::sin(L),
                          R * std::sin(B)};
  return true;
}

bool VsopTheory::EvaluateVsopDistance(int planet, double T) {
  if (!IsAvailable(planet)) return false;
  spherical_[planet].distance = SumCoordinate(planet, 2, T * 0.1) * kMetresPerAu;
  return true;
}

}  // namespace orbitane
