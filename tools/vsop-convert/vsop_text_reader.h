// Reader of one published VSOP87B series file (fixed-column text: a header record per series
// followed by its term records).
#pragma once

#include <string>
#include <vector>

namespace orbitane {

// Reads the file of planet index 0..7 and checks it against the expected layout: version B,
// the planet's name, series in published order with the expected term counts, ranks in
// sequence, every number readable. On success terms holds A, B, C triplets in file order;
// otherwise error holds a message naming the file and the line.
bool ReadVsopText(const std::string& path, int planet, std::vector<double>& terms,
                  std::string& error);

}  // namespace orbitane
