// Layout of the lunar data file Elp2000.dat: the 36 series of ELP2000-82B one after the
// other, each an array of fixed-size little-endian records (int32 and IEEE-754 doubles).
// Shared by the engine, which reads the file, and by the converter that writes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbitane::elp {

constexpr int kSeriesCount = 36;

// Records of each series 1..36 (index 0 is series 1): the complete published series.
constexpr std::array<int32_t, kSeriesCount> kRecordCounts = {
    1023, 918, 704, 347, 316, 237, 14, 11, 8, 14328, 5233, 6631,  //
    4384, 833, 1715, 170, 150, 114, 226, 188, 169, 3, 2, 2,       //
    6, 4, 5, 20, 12, 14, 11, 4, 10, 28, 13, 19};

// The four kinds of record.
enum class RecordKind {
  MainProblem,  // series 1-3
  Figure,       // series 4-9: with a multiplier of zeta
  Planetary,    // series 10-21: eleven multipliers
  Other,        // series 22-36: tides, Moon figure, relativity, solar eccentricity
};

constexpr RecordKind KindOf(int series) {
  return series <= 3    ? RecordKind::MainProblem
         : series <= 9  ? RecordKind::Figure
         : series <= 21 ? RecordKind::Planetary
                        : RecordKind::Other;
}

constexpr size_t RecordSize(int series) {
  switch (KindOf(series)) {
    case RecordKind::MainProblem: return 72;
    case RecordKind::Figure: return 48;
    case RecordKind::Planetary: return 72;
    case RecordKind::Other: return 40;
  }
  return 0;
}

// Byte offset of series 1..36 in the file; SeriesOffset(37) is the file size.
constexpr size_t SeriesOffset(int series) {
  size_t offset = 0;
  for (int s = 1; s < series; ++s) offset += RecordSize(s) * static_cast<size_t>(kRecordCounts[s - 1]);
  return offset;
}

constexpr size_t kFileSize = SeriesOffset(kSeriesCount + 1);

// Field offsets inside the records.
// Main problem: int32 D, l', l, F at 0; doubles A, B1..B6 at 16 (B6 not used).
constexpr size_t kMainMultipliers = 0;
constexpr size_t kMainA = 16;
constexpr size_t kMainB = 24;  // B1 at 24, B2 at 32 ... B6 at 64
// Figure: int32 zeta, D, l', l, F at 0; 4 zero bytes; doubles phase, amplitude, period.
constexpr size_t kFigureMultipliers = 0;
constexpr size_t kFigurePhase = 24;
// Planetary: eleven int32 at 0; 4 zero bytes; doubles phase, amplitude, period.
constexpr size_t kPlanetaryMultipliers = 0;
constexpr size_t kPlanetaryPhase = 48;
// Other: int32 D, l', l, F at 0; doubles phase, amplitude, period.
constexpr size_t kOtherMultipliers = 0;
constexpr size_t kOtherPhase = 16;
// In every periodic record the amplitude follows the phase and the period follows the amplitude.
constexpr size_t kAmplitudeAfterPhase = 8;

static_assert(SeriesOffset(2) == 73656);
static_assert(SeriesOffset(10) == 235224);
static_assert(SeriesOffset(22) == 2693376);
static_assert(SeriesOffset(36) == 2698736);
static_assert(kFileSize == 2699496);

}  // namespace orbitane::elp
