// Long unbroken runs of text (paths, names) shortened for message boxes, which grow as
// wide as their longest line and cannot wrap inside a word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbitane {

// Each run of non-blank characters longer than maxRun characters keeps its beginning and
// its end (where a path shows its file name) with "…" between, maxRun characters in all.
// Counts UTF-8 characters, never cutting one.
std::string ElideLongRuns(std::string_view utf8, size_t maxRun = 100);

}  // namespace orbitane
