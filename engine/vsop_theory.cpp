#include "engine/vsop_theory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/file_io.h"
#include "engine/chebyshev_fit.h"
#include "engine/sine_expansion.h"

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

// Each series of a planet expanded over spans of one half-length (in millennia), or the
// failure to: every span of an interpolated planet has the same length, so this is made
// once per planet and theory object.
struct VsopTheory::SpanExpansions {
  double halfLength = 0;
  bool expanded = false;
  std::array<SineSeriesExpansion, kVsopSeriesPerPlanet> series;
};

VsopTheory::VsopTheory() = default;
VsopTheory::~VsopTheory() = default;
VsopTheory::VsopTheory(VsopTheory&&) noexcept = default;
VsopTheory& VsopTheory::operator=(VsopTheory&&) noexcept = default;

bool VsopTheory::LoadVsop(const std::string& dataDirectory) {
  for (int planet = 0; planet < kVsopPlanetCount; ++planet) {
    series_[planet] = ReadSeries(dataDirectory + VsopFileName(planet), planet);
    sums_[planet] = CopySeries(series_[planet], planet);
    expansions_[planet].reset();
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

VsopTheory::SpanExpansions* VsopTheory::ExpansionsFor(int planet, double halfLength) {
  std::unique_ptr<SpanExpansions>& e = expansions_[planet];
  if (e && e->halfLength == halfLength) return e->expanded ? e.get() : nullptr;
  if (!e) e = std::make_unique<SpanExpansions>();
  e->halfLength = halfLength;
  e->expanded = false;
  // Each term keeps its coefficients down to 1e-16 (radian or au): what is left out of a
  // series stays near that, well below the rounding of the sums themselves (1e-13 of the
  // distance near J2000). The terms multiplied by t^5 reach 250 times their size 3000
  // years from J2000, still below 1e-13 (they are few and small).
  constexpr double kTolerance = 1e-16;
  for (int s = 0; s < kVsopSeriesPerPlanet; ++s)
    if (!e->series[static_cast<size_t>(s)].Prepare(sums_[planet][static_cast<size_t>(s)], halfLength, kTolerance))
      return nullptr;
  e->expanded = true;
  return e.get();
}

bool VsopTheory::EvaluateVsopInSpan(int planet, double start, double length, const double* T, int count,
                                    double* xyz) {
  if (!IsAvailable(planet)) return false;
  // The series' argument is in millennia; the Chebyshev variable is the same whatever the
  // unit of the span.
  const double halfLength = 0.05 * length;
  const SpanExpansions* e = ExpansionsFor(planet, halfLength);
  if (e == nullptr) {
    for (int i = 0; i < count; ++i) {
      if (!EvaluateVsop(planet, T[i])) return false;
      const VsopRectangular& v = rectangular_[planet];
      xyz[3 * i] = v.x;
      xyz[3 * i + 1] = v.y;
      xyz[3 * i + 2] = v.z;
    }
    return true;
  }
  // Each coordinate's sum over the powers of t as one Chebyshev series (SumOverPowers).
  const double centre = 0.1 * start + halfLength;
  // Buffers kept by the thread: a span then allocates nothing but its fit.
  thread_local std::vector<double> powers[kVsopPowers];
  thread_local std::vector<double> coordinates[kVsopCoordinates];
  for (int c = 0; c < kVsopCoordinates; ++c) {
    for (int a = 0; a < kVsopPowers; ++a) {
      const SineSeriesExpansion& expansion = e->series[static_cast<size_t>(c * kVsopPowers + a)];
      powers[a].resize(static_cast<size_t>(expansion.Coefficients()));
      expansion.Expand(centre, powers[a].data());
    }
    SumOverPowers(powers, kVsopPowers, centre, halfLength, coordinates[c]);
  }
  ChebyshevFit series;
  if (!series.Assign(start, length, kVsopCoordinates, coordinates)) return false;
  thread_local std::vector<double> values;
  values.resize(3 * static_cast<size_t>(count));
  series.EvaluateMany(T, count, values.data());
  for (int i = 0; i < count; ++i) {
    const double L = values[3 * static_cast<size_t>(i)];
    const double B = values[3 * static_cast<size_t>(i) + 1];
    const double R = values[3 * static_cast<size_t>(i) + 2] * kMetresPerAu;
    xyz[3 * i] = R * std::cos(B) * std::cos(L);
    xyz[3 * i + 1] = R * std::cos(B) * std::sin(L);
    xyz[3 * i + 2] = R * std::sin(B);
  }
  return true;
}

}  // namespace orbitane
