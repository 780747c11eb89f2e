// Shared by the tests of the fast sums: the epochs they are checked at and the comparison.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/vector3.h"

namespace orbitane::testing {

inline std::string DataFolder() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

// Julian centuries from J2000: the whole range the engine accepts (-136 to 136), densely
// around the present, and odd values that fall between any regular grid.
inline std::vector<double> CheckEpochs() {
  std::vector<double> epochs;
  for (double T = -136.0; T <= 136.0; T += 4.25) epochs.push_back(T);
  for (double T = -2.0; T <= 2.0; T += 0.0371) epochs.push_back(T);
  for (double T : {0.0, 1e-9, -0.5, 0.2413, 0.0833333}) epochs.push_back(T);
  return epochs;
}

// The same vector to 1e-12 of its length.
inline ::testing::AssertionResult SameVector(const Vector3& fast, const Vector3& plain) {
  const double length = std::sqrt(plain.x * plain.x + plain.y * plain.y + plain.z * plain.z);
  const double dx = fast.x - plain.x, dy = fast.y - plain.y, dz = fast.z - plain.z;
  const double difference = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (difference <= 1e-12 * length) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "relative difference " << difference / length << " (" << fast.x << ", "
                                       << fast.y << ", " << fast.z << ") against (" << plain.x << ", " << plain.y
                                       << ", " << plain.z << ")";
}

inline ::testing::AssertionResult SameValue(double fast, double plain, double scale) {
  if (std::fabs(fast - plain) <= 1e-12 * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fast << " against " << plain << ", relative difference "
                                       << std::fabs(fast - plain) / scale;
}

}  // namespace orbitane::testing
