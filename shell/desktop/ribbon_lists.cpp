/*
 * Maps each of the five ribbon drop-down lists to its items, its command id and the record field
 * it edits. Each list's items sit in a constant array whose order is the display order, so a list
 * position is an index into that array. RibbonPositionOfValue and RibbonValueAtPosition convert
 * between positions and stored values. ApplyRibbonSelections and RibbonSelectionsOf run these
 * conversions over a record through FieldOf, in kRibbonLists order.
 */
#include "shell/desktop/ribbon_lists.h"

#include "calculation/doc_param.h"

namespace orbitane {
namespace {

// Static arrays, so the spans handed out stay valid for the whole run.
constexpr RibbonListItem kCentreItems[] = {
    {kCentreHeliocentric, 10222}, {kCentreGeocentric, 10221}, {kCentreTopocentric, 10223}};
constexpr RibbonListItem kPlaneItems[] = {{kPlaneEcliptic, 10241}, {kPlaneEquatorial, 10242}};
constexpr RibbonListItem kCoordinateTypeItems[] = {{kCoordRectangular, 10261},
                                                   {kCoordSpherical, 10262},
                                                   {kCoordHour, 10263},
                                                   {kCoordHorizontal, 10264}};
constexpr RibbonListItem kCoordinateSystemItems[] = {
    {kSystemRaw, 10281},        {kSystemMeanJ2000, 10282},        {kSystemMeanOfDate, 10283},
    {kSystemTrueOfDate, 10284}, {kSystemAstrometricJ2000, 10285}, {kSystemApparent, 10286}};
// The list reads "TDB", "TT", "UTC": the summary texts of the three scales.
constexpr RibbonListItem kTimeScaleItems[] = {{kScaleTdb, 1403}, {kScaleTt, 1402}, {kScaleUtc, 1401}};

// The record field a list edits (const or not, after the record).
template <class Record>
auto FieldOf(RibbonList list, Record& record) -> decltype(&record.centre) {
  // The return type is a pointer to centre's type, so all five fields must share that type. With a
  // const record it is a pointer to const, which lets RibbonSelectionsOf read through the same
  // switch. Only the five enum values reach a field.
  switch (list) {
    case RibbonList::kCentre: return &record.centre;
    case RibbonList::kPlane: return &record.referencePlane;
    case RibbonList::kCoordinateType: return &record.coordinateType;
    case RibbonList::kCoordinateSystem: return &record.coordinateSystem;
    case RibbonList::kTimeScale: return &record.timeScale;
  }
  return nullptr;
}

}  // namespace

// An array converts to a span of its own length, e.g. 2 items for kPlane. A value outside the enum
// gives an empty span.
std::span<const RibbonListItem> RibbonListItems(RibbonList list) {
  switch (list) {
    case RibbonList::kCentre: return kCentreItems;
    case RibbonList::kPlane: return kPlaneItems;
    case RibbonList::kCoordinateType: return kCoordinateTypeItems;
    case RibbonList::kCoordinateSystem: return kCoordinateSystemItems;
    case RibbonList::kTimeScale: return kTimeScaleItems;
  }
  return {};
}

// Zero is no list's id, so it marks a value outside the enum.
int RibbonListCommandId(RibbonList list) {
  switch (list) {
    case RibbonList::kCentre: return 1370;
    case RibbonList::kPlane: return 1371;
    case RibbonList::kCoordinateType: return 1380;
    case RibbonList::kCoordinateSystem: return 1381;
    case RibbonList::kTimeScale: return 1391;
  }
  return 0;
}

std::optional<RibbonList> RibbonListFromCommandId(int commandId) {
  // Linear search over the five lists: 1380 gives kCoordinateType. Any id not among the five, 0
  // included, gives nothing.
  for (RibbonList list : kRibbonLists)
    if (RibbonListCommandId(list) == commandId) return list;
  return std::nullopt;
}

int RibbonPositionOfValue(RibbonList list, int32_t value) {
  const auto items = RibbonListItems(list);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].value == value) return static_cast<int>(i);
  return -1;
}

std::optional<int32_t> RibbonValueAtPosition(RibbonList list, int position) {
  const auto items = RibbonListItems(list);
  // Negative positions, such as the -1 of no selection, give nothing, and so do positions past the
  // end; e.g. position 2 in the two-item plane list.
  if (position < 0 || static_cast<size_t>(position) >= items.size()) return std::nullopt;
  return items[static_cast<size_t>(position)].value;
}

void ApplyRibbonSelections(const RibbonSelections& selections, COrbitaneDocParam& record) {
  for (size_t i = 0; i < kRibbonLists.size(); ++i) {
    // selections[i] belongs to kRibbonLists[i]. A -1 or out-of-range position skips that field and
    // leaves it as it was.
    if (auto value = RibbonValueAtPosition(kRibbonLists[i], selections[i]))
      *FieldOf(kRibbonLists[i], record) = *value;
  }
}

RibbonSelections RibbonSelectionsOf(const COrbitaneDocParam& record) {
  // Every entry is overwritten below. An entry whose field holds a value its list lacks becomes
  // -1.
  RibbonSelections selections{};
  for (size_t i = 0; i < kRibbonLists.size(); ++i)
    selections[i] = RibbonPositionOfValue(kRibbonLists[i], *FieldOf(kRibbonLists[i], record));
  return selections;
}

}  // namespace orbitane
