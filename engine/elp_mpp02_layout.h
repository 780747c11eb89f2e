// Layout of the lunar data file ElpMpp02.dat: the 14 series of ELP/MPP02 one after the other
// (main problem, then the perturbations of longitude, latitude and distance by power of
// time), each an array of 72-byte little-endian records of int32 and IEEE-754 doubles.
// Shared by the engine, which reads the file, and by the converter that writes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbitane::elpmpp02 {

constexpr int kSeriesCount = 14;

// Published file name, coordinate (0 longitude, 1 latitude, 2 distance), power of time
// and number of terms of each series, in file order.
struct SeriesInfo {
  const char* name;
  int coordinate;
  int power;
  int32_t terms;
  bool main;
};
constexpr std::array<SeriesInfo, kSeriesCount> kSeries = {{
    {"elp_main.long", 0, 0, 1023, true},
    {"elp_main.lat", 1, 0, 918, true},
    {"elp_main.dist", 2, 0, 704, true},
    {"elp_pert.longT0", 0, 0, 11314, false},
    {"elp_pert.longT1", 0, 1, 1199, false},
    {"elp_pert.longT2", 0, 2, 219, false},
    {"elp_pert.longT3", 0, 3, 2, false},
    {"elp_pert.latT0", 1, 0, 6462, false},
    {"elp_pert.latT1", 1, 1, 516, false},
    {"elp_pert.latT2", 1, 2, 52, false},
    {"elp_pert.distT0", 2, 0, 12115, false},
    {"elp_pert.distT1", 2, 1, 1165, false},
    {"elp_pert.distT2", 2, 2, 210, false},
    {"elp_pert.distT3", 2, 3, 2, false},
}};

constexpr size_t kRecordSize = 72;

// Main problem: int32 multipliers of D, F, l, l' at 0; doubles A, B1 .. B6 at 16 (B6 not
// used). Amplitudes in radians (longitude, latitude) or kilometres (distance).
constexpr size_t kMainMultipliers = 0;
constexpr int kMainMultiplierCount = 4;
constexpr size_t kMainA = 16;
constexpr size_t kMainB = 24;  // B1 at 24, B2 at 32 ... B6 at 64
constexpr int kMainBCount = 6;
// Perturbations: int32 multipliers of D, F, l, l', Me, Ve, EM, Ma, Ju, Sa, Ur, Ne, zeta at 0;
// 4 zero bytes; doubles amplitude at 56 and phase (radians) at 64.
constexpr size_t kPerturbationMultipliers = 0;
constexpr int kPerturbationMultiplierCount = 13;
constexpr size_t kPerturbationAmplitude = 56;
constexpr size_t kPerturbationPhase = 64;

constexpr int32_t TotalTerms() {
  int32_t total = 0;
  for (const SeriesInfo& s : kSeries) total += s.terms;
  return total;
}

// Byte offset of series 0..13 in the file; SeriesOffset(14) is the file size.
constexpr size_t SeriesOffset(int series) {
  size_t offset = 0;
  for (int s = 0; s < series; ++s) offset += kRecordSize * static_cast<size_t>(kSeries[static_cast<size_t>(s)].terms);
  return offset;
}

constexpr size_t kFileSize = SeriesOffset(kSeriesCount);

static_assert(kMainB + 8 * kMainBCount == kRecordSize);
static_assert(kPerturbationMultipliers + 4 * kPerturbationMultiplierCount + 4 == kPerturbationAmplitude);
static_assert(kPerturbationPhase + 8 == kRecordSize);
static_assert(TotalTerms() == 35901);
static_assert(kFileSize == 2584872);

}  // namespace orbitane::elpmpp02
