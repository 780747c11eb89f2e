// The ribbon lists and the record agree both ways, the visual styles map onto the ribbon
// art, and the window hooks find their commands — without a display.
#include <gtest/gtest.h>

#include "calculation/doc_param.h"
#include "common/string_table.h"
#include "shell/desktop/ribbon_lists.h"
#include "shell/desktop/visual_style.h"
#include "shell/desktop/window_hooks.h"

namespace orbitane {
namespace {

struct ListCase {
  RibbonList list;
  int commandId;
  int32_t COrbitaneDocParam::*field;
  ParamEnum values;
  // (value, position, item text) for every value of the record's enumeration that the
  // list offers, in list order.
  std::vector<std::tuple<int32_t, int, std::string>> items;
};

const std::vector<ListCase>& Cases() {
  static const std::vector<ListCase> cases = {
      {RibbonList::kCentre, 1370, &COrbitaneDocParam::centre, ParamEnum::Centre,
       {{1, 0, "Héliocentrique"}, {2, 1, "Géocentrique"}, {3, 2, "Topocentrique"}}},
      {RibbonList::kPlane, 1371, &COrbitaneDocParam::referencePlane, ParamEnum::ReferencePlane,
       {{1, 0, "Écliptique"}, {2, 1, "Équatorial"}}},
      {RibbonList::kCoordinateType, 1380, &COrbitaneDocParam::coordinateType, ParamEnum::CoordinateType,
       {{2, 0, "Rectangulaires"}, {3, 1, "Sphériques"}, {4, 2, "Horaires"}, {5, 3, "Horizontales"}}},
      {RibbonList::kCoordinateSystem, 1381, &COrbitaneDocParam::coordinateSystem,
       ParamEnum::CoordinateSystem,
       {{1, 0, "Brutes"},
        {2, 1, "Moyennes J2000"},
        {3, 2, "Moyennes de la date"},
        {4, 3, "Vraies"},
        {5, 4, "Astrométriques J2000"},
        {6, 5, "Apparent"}}},
      {RibbonList::kTimeScale, 1391, &COrbitaneDocParam::timeScale, ParamEnum::TimeScale,
       {{3, 0, "TDB"}, {2, 1, "TT"}, {1, 2, "UTC"}}},
  };
  return cases;
}

size_t IndexOf(RibbonList list) {
  for (size_t i = 0; i < kRibbonLists.size(); ++i)
    if (kRibbonLists[i] == list) return i;
  return kRibbonLists.size();
}

TEST(RibbonLists, ItemsCommandsAndTexts) {
  for (const ListCase& c : Cases()) {
    SCOPED_TRACE(c.commandId);
    EXPECT_EQ(RibbonListCommandId(c.list), c.commandId);
    ASSERT_EQ(RibbonListFromCommandId(c.commandId), c.list);
    const auto items = RibbonListItems(c.list);
    ASSERT_EQ(items.size(), c.items.size());
    for (const auto& [value, position, text] : c.items) {
      EXPECT_EQ(items[static_cast<size_t>(position)].value, value);
      EXPECT_EQ(LoadStdString(items[static_cast<size_t>(position)].textId), text);
    }
  }
  EXPECT_FALSE(RibbonListFromCommandId(1365).has_value());
}

// Every value of each enumeration that the record can hold, through the list and back.
TEST(RibbonLists, RecordToListAndBackForEveryValue) {
  for (const ListCase& c : Cases()) {
    SCOPED_TRACE(c.commandId);
    const size_t slot = IndexOf(c.list);
    ASSERT_LT(slot, kRibbonLists.size());
    for (const EnumEntry& entry : EnumEntries(c.values)) {
      SCOPED_TRACE(entry.value);
      COrbitaneDocParam record;
      record.*(c.field) = entry.value;
      const RibbonSelections shown = RibbonSelectionsOf(record);
      // Every value the program writes has a place in its list.
      ASSERT_GE(shown[slot], 0);
      bool listed = false;
      for (const auto& [value, position, text] : c.items)
        if (value == entry.value) {
          listed = true;
          EXPECT_EQ(shown[slot], position);
        }
      EXPECT_TRUE(listed);

      // Reading the lists back into a record holding another value restores this one.
      COrbitaneDocParam other;
      other.*(c.field) = entry.value == std::get<0>(c.items.front()) ? std::get<0>(c.items.back())
                                                                : std::get<0>(c.items.front());
      ApplyRibbonSelections(shown, other);
      EXPECT_EQ(other.*(c.field), entry.value);
    }
  }
}

TEST(RibbonLists, NewRecordShowsItsDefaults) {
  COrbitaneDocParam record;
  // Geocentric, equatorial, rectangular, true, TT.
  EXPECT_EQ(RibbonSelectionsOf(record), (RibbonSelections{1, 1, 0, 3, 1}));
}

TEST(RibbonLists, ValuesAndPositionsOutsideTheListsChangeNothing) {
  COrbitaneDocParam record;
  record.coordinateType = 1;  // distance only: no list item
  record.timeScale = 7;       // only a damaged file holds this
  const RibbonSelections shown = RibbonSelectionsOf(record);
  EXPECT_EQ(shown[IndexOf(RibbonList::kCoordinateType)], -1);
  EXPECT_EQ(shown[IndexOf(RibbonList::kTimeScale)], -1);

  COrbitaneDocParam edited = record;
  ApplyRibbonSelections({-1, 2, 4, 6, 3}, edited);  // nothing selected, or past the end
  EXPECT_EQ(edited, record);

  ApplyRibbonSelections({0, -1, -1, -1, 2}, edited);
  EXPECT_EQ(edited.centre, kCentreHeliocentric);
  EXPECT_EQ(edited.timeScale, kScaleUtc);
  EXPECT_EQ(edited.coordinateType, 1);
}

TEST(VisualStyle, LooksAndTheirArt) {
  EXPECT_EQ(kDefaultLook, 216);
  for (int look = 200; look <= 230; ++look) {
    SCOPED_TRACE(look);
    const bool known = look >= 210 && look <= 218;
    EXPECT_EQ(IsLook(look), known);
    EXPECT_EQ(NormalisedLook(look), known ? look : 216);
  }
  // The Windows-theme style takes the desktop's own colours; every other style has a
  // scheme of its own.
  EXPECT_TRUE(VisualStyleOf(212).desktopColours);
  for (int a = 210; a <= 218; ++a) {
    if (a == 212) continue;
    EXPECT_FALSE(VisualStyleOf(a).desktopColours);
    for (int b = a + 1; b <= 218; ++b) {
      if (b == 212) continue;
      EXPECT_NE(VisualStyleOf(a).primary, VisualStyleOf(b).primary) << a << " " << b;
    }
  }
  // An unknown number draws as the default.
  EXPECT_EQ(VisualStyleOf(999).primary, VisualStyleOf(216).primary);
}

// Ratios of the guidelines' own examples, and a readable text for each style's ribbon colour.
TEST(VisualStyle, ContrastOfTextsAndTheirBackgrounds) {
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x4A4A4A, 0x4A4A4A), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);  // just short of AA
  EXPECT_NEAR(ContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);  // just AA
  // Black on the default style's #4A4A4A is what could not be read.
  EXPECT_LT(ContrastRatio(0x000000, 0x4A4A4A), kReadableContrast);
  EXPECT_EQ(ReadableTextColour({0x4A4A4A, 0x2B2B2B}), 0xFFFFFFu);
  EXPECT_EQ(ReadableTextColour({0xE8E8E8, 0xB4B4B4}), 0x000000u);
  for (int look = kFirstLook; look <= kLastLook; ++look) {
    const VisualStyle style = VisualStyleOf(look);
    if (style.desktopColours) continue;
    for (Rgb background : {style.primary, style.tertiary})
      EXPECT_GE(ContrastRatio(ReadableTextColour({style.primary, style.tertiary}), background), kReadableContrast)
          << look << " " << std::hex << background;
  }
}

TEST(WindowHooks, EveryDialogHasItsRibbonCommand) {
  const std::pair<ParameterDialog, int> expected[] = {
      {ParameterDialog::kBody, 1365},     {ParameterDialog::kEpoch, 1390},
      {ParameterDialog::kIterations, 1392}, {ParameterDialog::kSite, 1402},
      {ParameterDialog::kAdvanced, 1400}, {ParameterDialog::kPreferences, 1401},
      {ParameterDialog::kComputedValues, 1403}};
  for (const auto& [dialog, id] : expected) {
    EXPECT_EQ(ParameterDialogCommandId(dialog), id);
    ParameterDialog found;
    ASSERT_TRUE(ParameterDialogFromCommandId(id, found));
    EXPECT_EQ(found, dialog);
  }
  ParameterDialog none;
  EXPECT_FALSE(ParameterDialogFromCommandId(1501, none));
}

}  // namespace
}  // namespace orbitane
