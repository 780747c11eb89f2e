// Layout of the VSOP87B data files: one file per planet, terms of three little-endian doubles
// (amplitude A, phase B, frequency C), series L0..L5, B0..B5, R0..R5 in published order. The
// term counts are those of the complete series, so each file has a fixed size. Shared by the
// engine and the converter that produces the files.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace orbitane {

// Planet index: file number minus one.
enum VsopPlanet : int {
  kVsopMercury = 0,
  kVsopVenus = 1,
  kVsopEarth = 2,
  kVsopMars = 3,
  kVsopJupiter = 4,
  kVsopSaturn = 5,
  kVsopUranus = 6,
  kVsopNeptune = 7,
};
constexpr int kVsopPlanetCount = 8;
constexpr int kVsopCoordinates = 3;  // L, B, R
constexpr int kVsopPowers = 6;       // powers 0 to 5 of time
constexpr int kVsopSeriesPerPlanet = kVsopCoordinates * kVsopPowers;
constexpr size_t kVsopTermDoubles = 3;
constexpr size_t kVsopTermBytes = kVsopTermDoubles * 8;

// Term counts per planet, series in file order L0..L5, B0..B5, R0..R5.
constexpr std::array<std::array<int, kVsopSeriesPerPlanet>, kVsopPlanetCount> kVsopSeriesTerms{{
    {1583, 931, 438, 162, 23, 12, 818, 492, 231, 39, 13, 10, 1209, 706, 318, 111, 17, 10},
    {416, 235, 72, 7, 4, 2, 210, 121, 51, 12, 4, 4, 323, 174, 62, 8, 3, 2},
    {623, 379, 144, 23, 11, 4, 184, 134, 62, 14, 6, 2, 523, 290, 134, 20, 9, 2},
    {1409, 891, 442, 194, 75, 24, 441, 291, 161, 64, 18, 9, 1107, 672, 368, 160, 57, 17},
    {860, 426, 225, 120, 48, 11, 249, 120, 82, 33, 13, 3, 727, 371, 186, 97, 45, 9},
    {1437, 817, 438, 192, 85, 30, 500, 247, 111, 54, 24, 11, 1208, 627, 338, 154, 65, 27},
    {1441, 655, 259, 69, 8, 0, 311, 130, 39, 15, 0, 0, 1387, 625, 249, 69, 12, 0},
    {539, 224, 59, 18, 0, 0, 172, 49, 13, 2, 0, 0, 596, 251, 71, 23, 7, 0},
}};

constexpr size_t VsopTermCount(int planet) {
  size_t total = 0;
  for (int count : kVsopSeriesTerms[planet]) total += static_cast<size_t>(count);
  return total;
}

constexpr size_t VsopFileBytes(int planet) { return VsopTermCount(planet) * kVsopTermBytes; }

// Index of the first term of a series (coordinate 0..2, power 0..5) inside its planet's file.
constexpr size_t VsopSeriesStart(int planet, int coordinate, int power) {
  size_t start = 0;
  for (int s = 0; s < coordinate * kVsopPowers + power; ++s)
    start += static_cast<size_t>(kVsopSeriesTerms[planet][s]);
  return start;
}

static_assert(VsopFileBytes(kVsopMercury) == 170952 && VsopFileBytes(kVsopEarth) == 61536 &&
                  VsopFileBytes(kVsopNeptune) == 48576,
              "VSOP87B term counts");

// File name of a planet's series: "VSOP87B-" + file number + ".dat".
inline std::string VsopFileName(int planet) {
  return "VSOP87B-" + std::to_string(planet + 1) + ".dat";
}

}  // namespace orbitane
