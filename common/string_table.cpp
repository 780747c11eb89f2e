/*
 * Joins every subsystem's string list into one array and sorts it by id at compile time. A
 * compile-time check rejects any duplicate id, so each id has exactly one text, and LoadString
 * finds it by binary search.
 */
#include "common/string_table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace orbitane {
namespace {

struct StringEntry {
  int id;
  const char* text;
};

// Each subsystem keeps its texts in its own list; ids are unique across all of them.
constexpr StringEntry kEntries[] = {
#include "common/strings/engine.inc"
#include "common/strings/calculation.inc"
#include "common/strings/shell.inc"
#include "common/strings/update.inc"
#include "common/strings/install.inc"
#include "common/strings/dialogs.inc"
#include "common/strings/results_extras.inc"
#include "common/strings/phenomena.inc"
#include "common/strings/command_line.inc"
};

// Sorting runs in a constexpr lambda, so the sorted copy is built during compilation and nothing
// is sorted at startup.
constexpr auto kSorted = [] {
  std::array<StringEntry, std::size(kEntries)> a{};
  std::copy(std::begin(kEntries), std::end(kEntries), a.begin());
  std::sort(a.begin(), a.end(), [](const StringEntry& l, const StringEntry& r) { return l.id < r.id; });
  return a;
}();

// After the sort, equal ids sit side by side, so one pass over neighbours finds any duplicate and
// stops the build.
static_assert([] {
  for (size_t i = 1; i < kSorted.size(); ++i)
    if (kSorted[i - 1].id == kSorted[i].id) return false;
  return true;
}(), "duplicate string id");

}  // namespace

const char* LoadString(int id) {
  auto it = std::lower_bound(kSorted.begin(), kSorted.end(), id,
                             [](const StringEntry& e, int v) { return e.id < v; });
  // An unknown id yields a string literal, never null, so callers can use the result directly.
  return (it != kSorted.end() && it->id == id) ? it->text : "";
}

}  // namespace orbitane
