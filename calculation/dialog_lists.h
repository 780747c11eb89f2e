// The drop-down lists of the advanced parameters and preferences dialogs: label, items,
// the record value each item stands for, and the field it edits. A list shows the item of
// the record's value (the first item for a value it does not offer) and writes back the
// value of the chosen item (0 when none is chosen).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orbitane {

class COrbitaneDocParam;

struct ParameterList {
  int labelId;                       // string of the label
  std::vector<int> itemIds;          // strings of the items, in order
  std::vector<int32_t> values;       // value of each item
  int32_t& (*field)(COrbitaneDocParam&);
};

// "Paramètres avancés": frame, precession, nutation, TDB-TT, TAI-UTC, sidereal time.
std::span<const ParameterList> AdvancedParameterLists();
// The observer's block of "Paramètres avancés": magnitudes, rise and set, refraction.
std::span<const ParameterList> ObserverModelLists();
// "Préférences": distances, the eight angle and date lists, apparent diameters.
std::span<const ParameterList> PreferenceLists();

// Item shown for the record's value.
int ListSelectionOf(const ParameterList& list, const COrbitaneDocParam& record);
// Writes the value of a selection (-1 or out of range: 0).
void ApplyListSelection(const ParameterList& list, int selection, COrbitaneDocParam& record);

// The whole dialog: one selection per list, in order.
std::vector<int> ListSelectionsOf(std::span<const ParameterList> lists, const COrbitaneDocParam& record);
void ApplyListSelections(std::span<const ParameterList> lists, std::span<const int> selections,
                         COrbitaneDocParam& record);

// The preferences dialog writes its ten slots and sets loadVersion to 0.
void ApplyPreferenceSelections(std::span<const int> selections, COrbitaneDocParam& record);

}  // namespace orbitane
