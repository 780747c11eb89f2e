// The five drop-down lists of the ribbon and the record fields they edit: which items each
// list holds, in which order, and which stored value each position stands for. Plain logic,
// shared by the main frame and its tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orbitane {

class COrbitaneDocParam;

enum class RibbonList { kCentre, kPlane, kCoordinateType, kCoordinateSystem, kTimeScale };

constexpr std::array<RibbonList, 5> kRibbonLists = {
    RibbonList::kCentre, RibbonList::kPlane, RibbonList::kCoordinateType,
    RibbonList::kCoordinateSystem, RibbonList::kTimeScale};

// One item of a list: the record value it stands for and the string id of its text.
struct RibbonListItem {
  int32_t value;
  int textId;
};

// Items of a list in display order.
std::span<const RibbonListItem> RibbonListItems(RibbonList list);

// Command id of the list control (1370, 1371, 1380, 1381, 1391).
int RibbonListCommandId(RibbonList list);
// The list whose command id this is, if any.
std::optional<RibbonList> RibbonListFromCommandId(int commandId);

// Position of a record value in its list; -1 when the list offers no such value (a value
// that only a damaged file can hold).
int RibbonPositionOfValue(RibbonList list, int32_t value);
// Record value of a list position; nothing for a position outside the list.
std::optional<int32_t> RibbonValueAtPosition(RibbonList list, int position);

// Selections of the five lists, in the order of kRibbonLists; -1 means no selection.
using RibbonSelections = std::array<int, 5>;

// Writes the selected values into the record's fields; a position outside its list leaves
// that field unchanged.
void ApplyRibbonSelections(const RibbonSelections& selections, COrbitaneDocParam& record);
// Positions that show the record's values (-1 for a value the list does not offer).
RibbonSelections RibbonSelectionsOf(const COrbitaneDocParam& record);

}  // namespace orbitane
