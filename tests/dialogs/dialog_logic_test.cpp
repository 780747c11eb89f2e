// The dialogs' logic without windows: what each shows for a record, what it reads back,
// what it refuses.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "calculation/dialog_about.h"
#include "calculation/dialog_body.h"
#include "calculation/dialog_epoch.h"
#include "calculation/epoch_range.h"
#include "calculation/dialog_iteration.h"
#include "calculation/dialog_lists.h"
#include "calculation/observer_fields.h"
#include "calculation/dialog_site.h"
#include "calculation/dialog_values.h"
#include "calculation/doc_param.h"
#include "common/date_time.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

// --- Body -------------------------------------------------------------------------------

TEST(BodyDialog, TreeHoldsTheHeadingsAndTheMoonUnderTheEarth) {
  // BodyTreeNodes returns the tree flattened in display order, and a node's parent is the index of
  // another node in the same vector (-1 for a root), so the indices checked below are also tree
  // positions.
  const auto nodes = BodyTreeNodes();
  ASSERT_EQ(nodes.size(), 13u);
  std::vector<std::string> texts;
  for (const BodyTreeNode& n : nodes) texts.push_back(LoadString(n.textId));
  // The whole list of texts is compared first, so an added, dropped or reordered node fails here
  // rather than making the index checks below look at the wrong node.
  EXPECT_EQ(texts, (std::vector<std::string>{"Soleil, planètes et satellites", "Soleil", "Mercure",
                                             "Vénus", "Terre", "Lune", "Mars", "Jupiter", "Saturne",
                                             "Uranus", "Neptune", "Planètes naines", "Pluton"}));
  EXPECT_EQ(nodes[0].parent, -1);
  EXPECT_EQ(nodes[0].image, 0);
  // An item value packs category * 65536 + body. A heading carries 65536, which is category 1 with
  // body 0, and the choice tests below refuse that body.
  EXPECT_EQ(nodes[0].itemValue, 65536);
  EXPECT_TRUE(nodes[0].expanded);
  // Lune is the only node checked here whose parent is a body rather than a heading. Its parent,
  // Terre at index 4, starts expanded, while the second heading at index 11 starts collapsed.
  EXPECT_EQ(nodes[5].parent, 4);  // Lune under Terre
  EXPECT_TRUE(nodes[4].expanded);
  EXPECT_EQ(nodes[6].parent, 0);
  EXPECT_EQ(nodes[11].parent, -1);
  EXPECT_EQ(nodes[11].image, 11);
  EXPECT_EQ(nodes[11].itemValue, 65536);
  EXPECT_FALSE(nodes[11].expanded);
  EXPECT_EQ(nodes[12].parent, 11);
  EXPECT_EQ(nodes[12].image, 12);
  // Pluton: 2 * 65536 + 1 = 131073, which is category 2 and body 1, the same pair the record holds
  // as bodyKind and dwarfPlanetId.
  EXPECT_EQ(nodes[12].itemValue, 2 * 65536 + 1);
  EXPECT_EQ(nodes[5].itemValue, 65536 + 16);
  EXPECT_EQ(nodes[5].image, 5);
  EXPECT_STREQ(BodyTreeImageFile(5), "img-moon-128.png");
  EXPECT_STREQ(BodyTreeImageFile(12), "img-pluto-128.png");
  // Index 0 gives an empty name rather than null; EXPECT_STREQ would fail on null.
  EXPECT_STREQ(BodyTreeImageFile(0), "");
}

TEST(BodyDialog, ItemValuesChooseAndRefuse) {
  COrbitaneDocParam record;
  // A new record reports 65536 + 16 = 65552, so it opens on Lune; bodyId 16 is also what
  // ApplyBodyChoice keeps below.
  EXPECT_EQ(RecordBodyItemValue(record), 65536 + 16);
  record.bodyKind = 2;
  record.dwarfPlanetId = 1;
  EXPECT_EQ(RecordBodyItemValue(record), 2 * 65536 + 1);
  // 70000 * 65536 = 4,587,520,000 is past the int32 limit of 2,147,483,647. The expected value is
  // therefore computed in long long, and the result must come back in a wider type without
  // wrapping.
  record.bodyKind = 70000;  // a damaged file: no overflow, no item
  EXPECT_EQ(RecordBodyItemValue(record), 70000LL * 65536);

  struct Case {
    int64_t value;
    int32_t category, body;
    bool valid;
  } cases[] = {
      {65536, 1, 0, false},         // either heading, "Planètes naines" included
      {65536 + 16, 1, 16, true},    // Lune
      {2 * 65536 + 1, 2, 1, true},  // Pluton
      {3 * 65536 + 1, 0, 0, false}, // no such category
      {5, 0, 0, false},
  };
  // Categories other than 1 and 2 decode to {0, 0}: 3 * 65536 + 1 loses its body, and 5 (category
  // 0) decodes to body 0, not 5.
  for (const Case& c : cases) {
    const BodyChoice choice = BodyChoiceFromItemValue(c.value);
    EXPECT_EQ(choice.category, c.category) << c.value;
    EXPECT_EQ(choice.body, c.body) << c.value;
    // Both headings decode to body 0 and are refused. Only Lune and Pluton, with a nonzero body in
    // a known category, pass.
    EXPECT_EQ(IsValidBodyChoice(choice), c.valid) << c.value;
  }
  EXPECT_STREQ(LoadString(kBodyChoiceWarning), "Vous devez choisir un objet valide");

  COrbitaneDocParam p;
  // Applying a choice writes only the field of its own category. The dwarf planet sets bodyKind 2
  // and dwarfPlanetId 1 but leaves bodyId at 16; the later category-1 choice sets bodyId 32 but
  // leaves dwarfPlanetId at 1.
  ApplyBodyChoice(BodyChoiceFromItemValue(2 * 65536 + 1), p);
  EXPECT_EQ(p.bodyKind, 2);
  EXPECT_EQ(p.dwarfPlanetId, 1);
  EXPECT_EQ(p.bodyId, 16);  // kept
  ApplyBodyChoice(BodyChoiceFromItemValue(65536 + 32), p);
  EXPECT_EQ(p.bodyKind, 1);
  EXPECT_EQ(p.bodyId, 32);
  EXPECT_EQ(p.dwarfPlanetId, 1);
}

// --- Epoch ------------------------------------------------------------------------------

TEST(EpochDialog, ShowsTheRecordWithTheBeforeEraBox) {
  // Showing does not validate. The date is the year's absolute value on four digits, then month
  // and day, so -500, 2, 30 gives "05000230" with the before-era box ticked. The time is HHMMSS
  // followed by three millisecond digits.
  const EpochFields f = EpochFieldsOf({-500, 2, 30, 7, 8, 9, 45, 1});
  EXPECT_EQ(f.date, "05000230");
  EXPECT_EQ(f.time, "070809045");
  EXPECT_TRUE(f.beforeEra);
  EXPECT_FALSE(EpochFieldsOf({2026, 12, 15, 23, 59, 59, 999, 1}).beforeEra);

  // J2000 shows as 1 January 2000 at 12:00:00.000, in the era.
  const EpochFields j2000 = J2000Fields();
  EXPECT_EQ(j2000.date, "20000101");
  EXPECT_EQ(j2000.time, "120000000");
  EXPECT_FALSE(j2000.beforeEra);

  // The fields made from the clock must read back with no warning; the year bound only checks that
  // the clock is plausible.
  const EpochFields now = EpochFieldsNow();
  EXPECT_FALSE(now.beforeEra);
  EpochRecord read;
  ASSERT_EQ(ReadEpochFields(now, read), 0);
  EXPECT_GE(read.year, 2026);
}

TEST(EpochDialog, ReadsAndRefuses) {
  struct Case {
    const char* date;
    const char* time;
    bool beforeEra;
    int warning;
    EpochRecord expected;
  } cases[] = {
      // Before the era; days the month has, and days it has not (Julian leap years before
      // 1582, Gregorian after, the ten days of October 1582 that never were).
      {"05000229", "000000000", true, 0, {-500, 2, 29, 0, 0, 0, 0, 1}},
      {"05000230", "000000000", true, kEpochRangeWarning, {}},
      {"05010229", "000000000", true, kEpochRangeWarning, {}},
      {"15000229", "000000000", false, 0, {1500, 2, 29, 0, 0, 0, 0, 1}},
      {"19000229", "000000000", false, kEpochRangeWarning, {}},
      {"20000229", "000000000", false, 0, {2000, 2, 29, 0, 0, 0, 0, 1}},
      {"20260231", "000000000", false, kEpochRangeWarning, {}},
      {"20260431", "000000000", false, kEpochRangeWarning, {}},
      {"15821004", "235959999", false, 0, {1582, 10, 4, 23, 59, 59, 999, 1}},
      {"15821005", "000000000", false, kEpochRangeWarning, {}},
      {"15821014", "120000000", false, kEpochRangeWarning, {}},
      {"15821015", "000000000", false, 0, {1582, 10, 15, 0, 0, 0, 0, 1}},
      {"99991231", "235959999", true, 0, {-9999, 12, 31, 23, 59, 59, 999, 1}},
      {"20001231", "235959999", false, 0, {2000, 12, 31, 23, 59, 59, 999, 1}},
      {"    0101", "         ", false, 0, {0, 1, 1, 0, 0, 0, 0, 1}},  // blanks read as 0
      {"20001301", "000000000", false, kEpochWarning, {}},  // month 13
      {"20000001", "000000000", false, kEpochWarning, {}},
      {"20000100", "000000000", false, kEpochWarning, {}},
      {"20000132", "000000000", false, kEpochWarning, {}},
      {"20000101", "240000000", false, kEpochWarning, {}},
      {"20000101", "006000000", false, kEpochWarning, {}},
      {"20000101", "000060000", false, kEpochWarning, {}},
  };
  // Each case starts from all ones with the last field 0. An accepted read must set that field to
  // 1, as every expected record does, and a refused one must leave all eight fields untouched.
  for (const Case& c : cases) {
    EpochRecord epoch{1, 1, 1, 1, 1, 1, 1, 0};
    const EpochRecord before = epoch;
    // The return value is a string-table id, 0 when accepted. A day the month lacks gives
    // kEpochRangeWarning: year -500 is divisible by 4 and is a Julian leap year, but -501 is not;
    // 1500 is a Julian leap year, but Gregorian 1900 is not. A field past its fixed range (month
    // 13, day 0 or 32, hour 24, minute or second 60) gives kEpochWarning.
    EXPECT_EQ(ReadEpochFields({c.date, c.time, c.beforeEra}, epoch), c.warning) << c.date << " " << c.time;
    EXPECT_EQ(epoch, c.warning ? before : c.expected) << c.date << " " << c.time;
  }
  EXPECT_STREQ(LoadString(kEpochWarning), "L'époque est incorrecte.");
  // Only the year limits are required of the range warning's text, not its whole wording.
  EXPECT_NE(std::string(LoadString(kEpochRangeWarning)).find("entre -9999 et 9999"), std::string::npos);
}

// --- Site -------------------------------------------------------------------------------

TEST(SiteDialog, ShowsTheRecord) {
  const SiteFields f = SiteFieldsOf(COrbitaneDocParam().site);
  EXPECT_EQ(f.longitude, "002391600");
  EXPECT_EQ(f.latitude, "49352300");
  EXPECT_TRUE(f.east);
  EXPECT_FALSE(f.south);
  EXPECT_EQ(f.altitude, "104");
  // East maps to longitudeSign -1, as the read test below shows. This record's +1 longitude sign
  // therefore shows unticked, and its -1 latitude sign shows as south. The altitude keeps its
  // minus in the text.
  SiteRecord s{1, 120, 5, 6, 7, -1, 33, 1, 2, 3, -28, 1};
  const SiteFields g = SiteFieldsOf(s);
  EXPECT_FALSE(g.east);
  EXPECT_TRUE(g.south);
  EXPECT_EQ(g.altitude, "-28");
}

TEST(SiteDialog, ReadsAndRefuses) {
  struct Case {
    const char* longitude;
    const char* latitude;
    const char* altitude;
    int warning;
  } cases[] = {
      {"179595999", "90595999", "0", 0},       // latitude 90°59' is let through
      {"180000000", "00000000", "0", kSiteWarning},  // longitude 180
      {"256000000", "00000000", "0", kSiteWarning},  // 256 would narrow to 0
      {"000000000", "91000000", "0", kSiteWarning},
      {"000600000", "00000000", "0", kSiteWarning},
      {"000006000", "00000000", "0", kSiteWarning},
      {"000000000", "00600000", "0", kSiteWarning},
      {"000000000", "00006000", "0", kSiteWarning},
      {"         ", "        ", "", 0},        // blanks and an empty altitude read as 0
      {"000000000", "00000000", "-430", 0},    // below sea level
      {"000000000", "00000000", "32767", 0},
      {"000000000", "00000000", "40000", kSiteWarning},  // no room in the record
      {"000000000", "00000000", "-32769", kSiteWarning},
      {"000000000", "00000000", "-", kSiteWarning},
      {"000000000", "00000000", "1-2", kSiteWarning},
  };
  // A refused read must leave the zero-initialised record as it was. Accepted cases are checked
  // here only by their return value.
  for (const Case& c : cases) {
    SiteRecord site{};
    EXPECT_EQ(ReadSiteFields({c.longitude, c.latitude, false, false, c.altitude}, site), c.warning)
        << c.longitude << " " << c.latitude << " " << c.altitude;
    if (c.warning) {
      EXPECT_EQ(site, SiteRecord{}) << c.longitude;
    }
  }

  SiteRecord site{};
  // The digits split as degrees, minutes, seconds and hundredths: "002391612" gives 2° 39' 16.12"
  // and "49352345" gives 49° 35' 23.45". Ticked east and south both become sign -1, and the last
  // field is set to 1.
  ASSERT_EQ(ReadSiteFields({"002391612", "49352345", true, true, "-15"}, site), 0);
  EXPECT_EQ(site, (SiteRecord{-1, 2, 39, 16, 12, -1, 49, 35, 23, 45, -15, 1}));
  // Unticked boxes give +1 signs. Degrees (up to 90) and minutes (below 60) are checked
  // separately, so 90° 59' is accepted, as the first case above also shows.
  ASSERT_EQ(ReadSiteFields({"002391612", "90590000", false, false, "104"}, site), 0);
  EXPECT_EQ(site.longitudeSign, 1);
  EXPECT_EQ(site.latitudeSign, 1);
  EXPECT_EQ(site.latitudeDegrees, 90);
  EXPECT_EQ(site.latitudeMinutes, 59);
  EXPECT_STREQ(LoadString(kSiteWarning), "La localisation est incorrecte.");
}

TEST(SiteDialog, AltitudeTakesDigitsAndOneLeadingMinus) {
  // The arguments are the current text, the caret position and the key. A minus is accepted only
  // at position 0 of a text that has no sign yet.
  EXPECT_TRUE(AltitudeAccepts("", 0, '-'));
  EXPECT_TRUE(AltitudeAccepts("12", 0, '-'));
  EXPECT_FALSE(AltitudeAccepts("12", 1, '-'));
  EXPECT_FALSE(AltitudeAccepts("-12", 0, '-'));
  // A digit at position 0 would land in front of an existing minus, so it is refused; at position
  // 1 it goes after the sign.
  EXPECT_FALSE(AltitudeAccepts("-12", 0, '5'));  // nothing before the sign
  EXPECT_TRUE(AltitudeAccepts("-12", 1, '5'));
  EXPECT_FALSE(AltitudeAccepts("12", 2, 'e'));
  EXPECT_FALSE(AltitudeAccepts("12", 2, '+'));
}

// --- Iterations -------------------------------------------------------------------------

TEST(IterationDialog, ShowsTheRecord) {
  // The record holds count, step, unit and enabled, in that order. Units 1 to 5 show as selection
  // unit - 1, so 3 shows as 2 and 5 as 4.
  const IterationFields f = IterationFieldsOf({40000, 6, 3, 1});
  EXPECT_EQ(f.count, "40000");
  EXPECT_EQ(f.step, "6");
  EXPECT_EQ(f.unitSelection, 2);
  // Units outside 1 to 5 fall back to the first item, and so does unit 1 itself.
  for (int32_t unit : {0, 1, 6, -3}) EXPECT_EQ(IterationFieldsOf({1, 1, unit, 1}).unitSelection, 0) << unit;
  EXPECT_EQ(IterationFieldsOf({1, 1, 5, 1}).unitSelection, 4);
}

TEST(IterationDialog, RefusesCountsBeyondTheTableAndStepsBelowOne) {
  struct Case {
    const char* count;
    const char* step;
    int selection;
    int warning;
    // Every expected record ends in 7, the same value as the record the read starts from, since
    // ReadIterationFields never writes that field.
    IterationRecord expected;  // enabled is the caller's
  } cases[] = {
      {"40000", "6", 2, 0, {40000, 6, 3, 7}},
      {"99999", "1", 4, 0, {99999, 1, 5, 7}},
      {"", "1", -1, 0, {0, 1, 0, 7}},
      {"0", "2147483647", 3, 0, {0, 2147483647, 4, 7}},
      // Tables that cannot be shown are refused, not cut to the limit.
      {"100000", "1", 0, kIterationCountWarning, {}},
      {"4294967295", "1", 0, kIterationCountWarning, {}},
      {"99999999999999", "99999999999999", 0, kIterationCountWarning, {}},
      // A series must move forwards.
      {"10", "0", 3, kIterationStepWarning, {}},
      {"10", "", 3, kIterationStepWarning, {}},
      {"10", "-5", 3, kIterationStepWarning, {}},
  };
  // An accepted read stores unit = selection + 1, so -1 (nothing selected) becomes 0. An empty
  // count reads as 0, counts go up to 99999, and steps run from 1 to 2147483647. A refused read
  // keeps {5, 5, 5, 7}.
  for (const Case& c : cases) {
    const IterationRecord before{5, 5, 5, 7};
    IterationRecord it = before;
    EXPECT_EQ(ReadIterationFields({c.count, c.step, c.selection}, it), c.warning) << c.count << " " << c.step;
    EXPECT_EQ(it, c.warning ? before : c.expected) << c.count << " " << c.step;
  }
  // The refusal says where the limit is and where a longer series goes.
  const std::string count = LoadString(kIterationCountWarning);
  EXPECT_NE(count.find("99999"), std::string::npos);
  EXPECT_NE(count.find("CSV"), std::string::npos);
  EXPECT_STREQ(LoadString(kIterationStepWarning), "Le pas d'itération doit être un entier de 1 à 2147483647.");
}

// --- Advanced parameters and preferences ------------------------------------------------

std::vector<std::string> Texts(const ParameterList& list) {
  // Each list holds string-table ids; this helper turns them into the texts shown.
  std::vector<std::string> texts;
  for (int id : list.itemIds) texts.push_back(LoadString(id));
  return texts;
}

// Each advanced list maps positions to its own record values, not always position + 1. For
// example, precession position 0 writes 3 and nutation position 1 writes 4.
TEST(AdvancedDialog, ListsShowAndWriteTheModels) {
  const auto lists = AdvancedParameterLists();
  ASSERT_EQ(lists.size(), 7u);
  EXPECT_STREQ(LoadString(lists[0].labelId), "Repère de référence céleste :");
  EXPECT_EQ(Texts(lists[1]), (std::vector<std::string>{"Lieske 1977", "Simon 1994", "Simon 1994b",
                                                       "UAI 2000", "B03", "UAI 2006 (ex P03)"}));
  EXPECT_EQ(Texts(lists[2]), (std::vector<std::string>{"UAI 1980", "UAI 2000A", "UAI 2000B", "UAI 2006A"}));
  EXPECT_STREQ(LoadString(lists[5].labelId), "Modèle de temps sidéral de Greenwich :");
  EXPECT_STREQ(LoadString(lists[6].labelId), "Théorie lunaire :");
  EXPECT_EQ(Texts(lists[6]), (std::vector<std::string>{"ELP2000-82B", "ELP/MPP02 (DE405)", "ELP/MPP02 (LLR)"}));

  COrbitaneDocParam p;
  // These are the positions a new record shows in the seven lists, in list order.
  EXPECT_EQ(ListSelectionsOf(lists, p), (std::vector<int>{1, 5, 3, 0, 1, 1, 1}));  // time model "IERS"
  EXPECT_EQ(Texts(lists[4]), (std::vector<std::string>{"Standard 1", "IERS"}));
  p.referenceFrame = 7;  // values a list does not offer show its first item
  p.precessionModel = 2;
  p.nutationModel = 3;
  p.siderealTimeModel = 1;
  p.taiUtcModel = 7;
  p.lunarTheory = 9;
  EXPECT_EQ(ListSelectionsOf(lists, p), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));

  const std::vector<int> chosen = {0, 0, 1, 0, 0, 0, 2};
  ApplyListSelections(lists, chosen, p);
  EXPECT_EQ(p.referenceFrame, 1);
  EXPECT_EQ(p.precessionModel, 3);
  EXPECT_EQ(p.nutationModel, 4);
  EXPECT_EQ(p.tdbTtModel, 1);
  EXPECT_EQ(p.taiUtcModel, 1);
  EXPECT_EQ(p.siderealTimeModel, 1);
  EXPECT_EQ(p.lunarTheory, 3);
  const std::vector<int> none = {-1, -1, -1, -1, -1, -1, -1};
  // A -1 selection writes 0 into the list's field. This is a value none of these lists shows, so a
  // later show falls back to the first item.
  ApplyListSelections(lists, none, p);  // no selection gives 0
  EXPECT_EQ(p.referenceFrame, 0);
  EXPECT_EQ(p.precessionModel, 0);
  EXPECT_EQ(p.taiUtcModel, 0);
  EXPECT_EQ(p.lunarTheory, 0);
}

TEST(AdvancedDialog, ObserverBlockShowsAndWritesItsModelsAndConditions) {
  const auto lists = ObserverModelLists();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_STREQ(LoadString(lists[0].labelId), "Modèle de magnitude :");
  EXPECT_EQ(Texts(lists[0]), (std::vector<std::string>{"Classique", "Mallama et Hilton 2018"}));
  EXPECT_EQ(Texts(lists[1]), (std::vector<std::string>{"Centre, −0,61°", "Bord supérieur, réfraction standard"}));
  EXPECT_EQ(Texts(lists[2]), (std::vector<std::string>{"Aucune", "Saemundsson"}));
  COrbitaneDocParam p;
  EXPECT_EQ(ListSelectionsOf(lists, p), (std::vector<int>{1, 1, 0}));
  p.SelectOriginalObserverModels();
  EXPECT_EQ(ListSelectionsOf(lists, p), (std::vector<int>{0, 0, 0}));
  // Position 1 writes 2 for the magnitude and rise-set lists but 1 for refraction. The lists do
  // not share one position-to-value rule.
  ApplyListSelections(lists, std::vector<int>{1, 1, 1}, p);
  EXPECT_EQ(p.magnitudeModel, 2);
  EXPECT_EQ(p.riseSetConvention, 2);
  EXPECT_EQ(p.refractionModel, 1);

  // Values are stored as scaled integers: pressure and temperature in tenths (1013.2 becomes
  // 10132, -5.5 becomes -55) and UT1 - UTC in millionths (-0.25 becomes -250000). Reading accepts
  // '.' or ',', while showing always uses a comma.
  EXPECT_EQ(ObserverFieldTexts(p), (std::array<std::string, 3>{"1010,0", "10,0", "0,000000"}));
  EXPECT_EQ(ReadObserverFieldTexts({"1013.2", "-5,5", "-0,25"}, p), 0);
  EXPECT_EQ(p.pressure, 10132);
  EXPECT_EQ(p.temperature, -55);
  EXPECT_EQ(p.ut1MinusUtc, -250000);
  EXPECT_EQ(ObserverFieldTexts(p), (std::array<std::string, 3>{"1013,2", "-5,5", "-0,250000"}));
  // Anything out of range or unreadable is refused and changes nothing.
  const COrbitaneDocParam before = p;
  // The refused cases are each limit in turn (1300 hPa, 70 °C, 2 s), a word, an empty field, and
  // "1010,05", which has more decimals than the tenths kept. Each one must leave the record
  // exactly as it was.
  for (const std::array<std::string, 3>& wrong :
       {std::array<std::string, 3>{"1300", "10", "0"}, {"1010", "70", "0"}, {"1010", "10", "2"},
        {"mille", "10", "0"}, {"", "10", "0"}, {"1010,05", "10", "0"}}) {
    EXPECT_EQ(ReadObserverFieldTexts(wrong, p), kObserverFieldsWarning) << wrong[0] << " " << wrong[1];
    EXPECT_EQ(p, before);
  }
  EXPECT_STREQ(LoadString(kObserverFieldsWarning),
               "Les conditions d'observation sont incorrectes : pression de 0 à 1200 hPa, température de -90 "
               "à 60 °C, UT1 - UTC de -1 à 1 s.");
}

// 69.184 s is TT - TAI (32.184 s) plus TAI - UTC (37 s). The 1 s tolerance allows for the clock
// moving between the two calls.
TEST(EpochDialog, NowIsInTheDocumentsScale) {
  // The UTC clock and "now" in TT differ by 69.184 s under the time model "IERS".
  COrbitaneDocParam p;
  p.timeScale = kScaleUtc;
  const EpochFields utc = EpochFieldsNow(p);
  p.timeScale = kScaleTt;
  const EpochFields tt = EpochFieldsNow(p);
  EpochRecord a, b;
  ASSERT_EQ(ReadEpochFields(utc, a), 0);
  ASSERT_EQ(ReadEpochFields(tt, b), 0);
  // count() divided by 1e6 gives seconds, so the difference is taken on the same timeline for both
  // readings.
  auto seconds = [](const EpochRecord& e) {
    CxtDateTime d;
    d.SetComponents(e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond);
    return static_cast<double>(d.count()) / 1e6;
  };
  EXPECT_NEAR(seconds(b) - seconds(a), 69.184, 1.0);
  EXPECT_FALSE(tt.beforeEra);
}

TEST(PreferencesDialog, ListsShowAndWriteTheUnits) {
  const auto lists = PreferenceLists();
  ASSERT_EQ(lists.size(), 10u);
  EXPECT_EQ(Texts(lists[0]), (std::vector<std::string>{"m", "km", "RT", "DL", "UA", "a.l.", "parsec"}));
  EXPECT_EQ(Texts(lists[1]), (std::vector<std::string>{"° ' \"", "°.", "rad", "gr", "h m s"}));
  EXPECT_EQ(Texts(lists[7]), (std::vector<std::string>{"ISO 8601"}));
  EXPECT_EQ(Texts(lists[9]), (std::vector<std::string>{"\""}));
  EXPECT_STREQ(LoadString(lists[8].labelId), "Angles d'élongation et de phase :");

  COrbitaneDocParam p;
  // The distance list shows position 1, while angles start at position 0.
  EXPECT_EQ(ListSelectionsOf(lists, p), (std::vector<int>{1, 0, 4, 0, 4, 0, 0, 0, 0, 0}));
  p.units.distance = 9;
  EXPECT_EQ(ListSelectionOf(lists[0], p), 0);

  // loadVersion is set to 3 before the selections are applied, so the whole-struct comparison
  // below also checks that field.
  p.units.loadVersion = 3;
  const std::vector<int> chosen = {3, 1, 2, 3, 4, 0, 1, 0, 2, 0};
  // Each selection is written as position + 1, so {3, 1, 2, 3, 4, …} becomes {4, 2, 3, 4, 5, …}.
  ApplyPreferenceSelections(chosen, p);
  EXPECT_EQ(p.units, (DisplayUnits{4, 2, 3, 4, 5, 1, 2, 1, 3, 1, 0}));
}

// --- Computed values --------------------------------------------------------------------

TEST(ComputedValuesDialog, BoxesFollowTheFlags) {
  // The first box is disabled, yet ticks are still read and written for all five flags.
  const auto& boxes = ComputedValueBoxes();
  EXPECT_STREQ(LoadString(boxes[2].labelId), "Diamètre apparent, magnitude");
  EXPECT_STREQ(LoadString(boxes[3].groupId), "Tous corps (sauf la Terre et le Soleil)");
  EXPECT_FALSE(boxes[0].enabled);
  ComputedValues v{1, 0, 1, 0, 1};
  EXPECT_EQ(ComputedValueTicks(v), (std::array<bool, 5>{true, false, true, false, true}));
  // A ticked box writes 1 and an unticked box writes 0, overwriting the earlier flags position by
  // position.
  ApplyComputedValueTicks({true, true, false, true, false}, v);
  EXPECT_EQ(v, (ComputedValues{1, 1, 0, 1, 0}));
}

// --- About ------------------------------------------------------------------------------

TEST(AboutWindow, ProductPageComesFromTheSettingsFile) {
  // The process id in the folder name keeps parallel test runs from sharing one settings file.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("orbitane-about-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  ProgramSettings settings;
  settings.programFolder = folder.string() + "/";
  {
    std::ofstream ini(folder / "Orbitane.ini");
    ini << "[Info]\r\nData=data/\r\nUrlProduct=http://127.0.0.1/zezudoror/orbitane.htm\r\n";
  }
  // The file has CRLF line ends and lacks other keys, yet the product page is still found.
  settings.LoadSettings();  // incomplete file: the product page is read all the same
  EXPECT_EQ(ProductPageUrl(settings), "http://127.0.0.1/zezudoror/orbitane.htm");
  // The credits page is the program folder, then the Data value, then the file name.
  EXPECT_EQ(CreditsPagePath(settings), settings.programFolder + "data/orbitane-credits.htm");
  {
    std::ofstream ini(folder / "Orbitane.ini");
    ini << "[Info]\r\nData=data/\r\n";
  }
  // The file is rewritten without UrlProduct and LoadSettings is not called again, yet the page is
  // now empty. ProductPageUrl therefore reads the file when it is called rather than keeping the
  // earlier value.
  EXPECT_EQ(ProductPageUrl(settings), "");
  // Settings with no program folder give an empty page rather than failing.
  EXPECT_EQ(ProductPageUrl(ProgramSettings{}), "");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orbitane
