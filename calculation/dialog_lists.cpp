/*
 * Describes each dialog drop-down as a ParameterList: a list id, the item text ids, the value each
 * item stands for, and an accessor to the record field the list drives. The three tables are built
 * once and handed out as spans. ListSelectionOf maps a record's stored value to an item position,
 * and ApplyListSelection maps a position back to a value. The plural forms handle a whole table at
 * once, pairing lists and selections by index.
 */
#include "calculation/dialog_lists.h"

#include <algorithm>

#include "calculation/doc_param.h"

namespace orbitane {
namespace {

// Shared by every angle-unit list, so these lists all offer the same five items and values.
const std::vector<int> kAngleItems = {1611, 1612, 1613, 1614, 1615};
const std::vector<int32_t> kAngleValues = {1, 2, 3, 4, 5};

std::vector<ParameterList> BuildAdvanced() {
  // Items and values are paired by position, so both vectors of a list need the same length and
  // order. The values need not be contiguous, as the nutation list's 2, 4, 5, 6 shows.
  return {
      {35101, {1501, 1502}, {1, 2}, [](COrbitaneDocParam& p) -> int32_t& { return p.referenceFrame; }},
      {35102, {1511, 1512, 1513, 1514, 1515, 1516}, {3, 4, 5, 6, 7, 8},
       [](COrbitaneDocParam& p) -> int32_t& { return p.precessionModel; }},
      {35103, {1521, 1523, 1524, 1525}, {2, 4, 5, 6},
       [](COrbitaneDocParam& p) -> int32_t& { return p.nutationModel; }},
      {35104, {1531}, {1}, [](COrbitaneDocParam& p) -> int32_t& { return p.tdbTtModel; }},
      {35105, {1541, 1542}, {1, 2}, [](COrbitaneDocParam& p) -> int32_t& { return p.taiUtcModel; }},
      {35106, {1551, 1552}, {1, 2}, [](COrbitaneDocParam& p) -> int32_t& { return p.siderealTimeModel; }},
      {35119, {1591, 1592, 1593}, {1, 2, 3}, [](COrbitaneDocParam& p) -> int32_t& { return p.lunarTheory; }},
  };
}

std::vector<ParameterList> BuildObserverModels() {
  // The refraction list's values start at 0, so here a stored 0 is a real choice, the same value
  // ApplyListSelection writes for no selection.
  return {
      {35110, {1571, 1572}, {1, 2}, [](COrbitaneDocParam& p) -> int32_t& { return p.magnitudeModel; }},
      {35111, {1581, 1582}, {1, 2}, [](COrbitaneDocParam& p) -> int32_t& { return p.riseSetConvention; }},
      {35112, {1585, 1586}, {0, 1}, [](COrbitaneDocParam& p) -> int32_t& { return p.refractionModel; }},
  };
}

std::vector<ParameterList> BuildPreferences() {
  // The distance items follow the values: "DL" (4) before "UA" (5).
  return {
      {35121, {1601, 1602, 1603, 1605, 1604, 1606, 1607}, {1, 2, 3, 4, 5, 6, 7},
       [](COrbitaneDocParam& p) -> int32_t& { return p.units.distance; }},
      {35122, kAngleItems, kAngleValues, [](COrbitaneDocParam& p) -> int32_t& { return p.units.eclipticSpherical; }},
      {35123, kAngleItems, kAngleValues, [](COrbitaneDocParam& p) -> int32_t& { return p.units.rightAscension; }},
      {35124, kAngleItems, kAngleValues,
       [](COrbitaneDocParam& p) -> int32_t& { return p.units.equatorialDeclination; }},
      {35125, kAngleItems, kAngleValues, [](COrbitaneDocParam& p) -> int32_t& { return p.units.hourAngle; }},
      {35126, kAngleItems, kAngleValues, [](COrbitaneDocParam& p) -> int32_t& { return p.units.hourDeclination; }},
      {35127, kAngleItems, kAngleValues, [](COrbitaneDocParam& p) -> int32_t& { return p.units.horizontal; }},
      {35128, {1621}, {1}, [](COrbitaneDocParam& p) -> int32_t& { return p.units.date; }},
      {35129, kAngleItems, kAngleValues, [](COrbitaneDocParam& p) -> int32_t& { return p.units.elongationPhase; }},
      {35130, {1631}, {1}, [](COrbitaneDocParam& p) -> int32_t& { return p.units.apparentDiameter; }},
  };
}

}  // namespace

std::span<const ParameterList> AdvancedParameterLists() {
  // Function-local statics: each table is built on first use and lives for the program, so the
  // returned spans never dangle.
  static const std::vector<ParameterList> lists = BuildAdvanced();
  return lists;
}

std::span<const ParameterList> ObserverModelLists() {
  static const std::vector<ParameterList> lists = BuildObserverModels();
  return lists;
}

std::span<const ParameterList> PreferenceLists() {
  static const std::vector<ParameterList> lists = BuildPreferences();
  return lists;
}

int ListSelectionOf(const ParameterList& list, const COrbitaneDocParam& record) {
  // Reading through the copy lets record stay const.
  COrbitaneDocParam copy = record;  // the accessor hands out a writable field
  const auto it = std::find(list.values.begin(), list.values.end(), list.field(copy));
  // A stored value that is not among the list's values shows the first item: with values 2, 4, 5,
  // 6, a stored 3 selects position 0.
  return it == list.values.end() ? 0 : static_cast<int>(it - list.values.begin());
}

void ApplyListSelection(const ParameterList& list, int selection, COrbitaneDocParam& record) {
  // A negative or out-of-range selection writes 0, which is a value only of the refraction list.
  list.field(record) =
      (selection >= 0 && static_cast<size_t>(selection) < list.values.size()) ? list.values[selection] : 0;
}

std::vector<int> ListSelectionsOf(std::span<const ParameterList> lists, const COrbitaneDocParam& record) {
  // One selection per list, in list order, so the result lines up with ApplyListSelections.
  std::vector<int> selections;
  for (const ParameterList& list : lists) selections.push_back(ListSelectionOf(list, record));
  return selections;
}

void ApplyListSelections(std::span<const ParameterList> lists, std::span<const int> selections,
                         COrbitaneDocParam& record) {
  // A list with no selection gets -1 and so the value 0; extra selections are ignored.
  for (size_t i = 0; i < lists.size(); ++i)
    ApplyListSelection(lists[i], i < selections.size() ? selections[i] : -1, record);
}

void ApplyPreferenceSelections(std::span<const int> selections, COrbitaneDocParam& record) {
  ApplyListSelections(PreferenceLists(), selections, record);
  // Every call clears units.loadVersion, whatever the selections.
  record.units.loadVersion = 0;
}

}  // namespace orbitane
