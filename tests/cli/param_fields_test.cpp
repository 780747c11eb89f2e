/*
 * Tests SetParamAssignment (one "name=value" string) and SetParamField (a name and a value), which
 * write text into a COrbitaneDocParam. Enumerated fields accept a number or its French label.
 * Decimal values accept a comma or a dot and are stored as scaled integers. Every refusal must
 * leave the record equal to a copy taken before the call and fill the error string; where the
 * wording matters, the string is compared exactly. The epoch and the site have their own readers,
 * checked against calendar rules, ranges and very long inputs.
 */
#include "calculation/param_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace orbitane {
namespace {

// All assignments go into one record in turn, so the checks after the loop see their combined
// effect.
TEST(ParamFields, EveryNamedFieldByNumberAndText) {
  COrbitaneDocParam p;
  std::string error;
  const struct {
    const char* assignment;
  } accepted[] = {
      {"bodyKind=2"},           {"dwarfPlanetId=Pluton"},     {"bodyId=Saturne"},
      {"centre=Topocentrique"}, {"referenceFrame=VSOP"},      {"referencePlane=1"},
      {"coordinateType=Horaire"}, {"coordinateSystem=apparente"}, {"timeScale=UTC"},
      {"precessionModel=Lieske 1977"}, {"nutationModel=2"},  {"siderealTimeModel=1982"},
      {"iteration.count=40000"}, {"iteration.step=3"},       {"iteration.unit=Heure"},
      {"iteration.enabled=0"},  {"units.distance=UA"},        {"units.rightAscension=rad"},
      {"units.horizontal=5"},   {"units.apparentDiameter=1"}, {"computedValues.twilights=1"},
      {"computedValues.coordinates=1"}, {"requestKind=3"}, {"lunarTheory=ELP/MPP02 (LLR)"},
  };
  // The error text is streamed only when a call fails, to show why it failed.
  for (const auto& c : accepted) EXPECT_TRUE(SetParamAssignment(p, c.assignment, &error)) << error;
  EXPECT_EQ(p.bodyKind, 2);
  EXPECT_EQ(p.dwarfPlanetId, 1);
  EXPECT_EQ(p.bodyId, kBodySaturn);
  // "Topocentrique" gives 3, matching the list quoted in the refusal message for centre: 1
  // Héliocentrique, 2 Géocentrique, 3 Topocentrique.
  EXPECT_EQ(p.centre, 3);
  EXPECT_EQ(p.referenceFrame, 1);
  EXPECT_EQ(p.referencePlane, 1);
  EXPECT_EQ(p.coordinateType, 4);
  EXPECT_EQ(p.coordinateSystem, 6);
  EXPECT_EQ(p.timeScale, 1);
  EXPECT_EQ(p.precessionModel, 3);
  EXPECT_EQ(p.nutationModel, 2);
  EXPECT_EQ(p.siderealTimeModel, 1);
  // iteration.unit=Heure is stored as 3. The same value is used as a one-hour step in the CLI test
  // with iteration.unit=3.
  EXPECT_EQ(p.iteration, (IterationRecord{40000, 3, 3, 0}));
  EXPECT_EQ(p.units.distance, 5);
  EXPECT_EQ(p.units.rightAscension, 3);
  EXPECT_EQ(p.units.horizontal, 5);
  EXPECT_EQ(p.computedValues, (ComputedValues{1, 0, 0, 0, 1}));
  EXPECT_EQ(p.requestKind, 3);
  // The label "ELP/MPP02 (LLR)" maps to 3, the number listed for it in the lunarTheory refusal
  // message.
  EXPECT_EQ(p.lunarTheory, 3);
  // Giving the number instead of the label overwrites the earlier value.
  EXPECT_TRUE(SetParamAssignment(p, "lunarTheory=1", &error)) << error;
  EXPECT_EQ(p.lunarTheory, 1);
  // The two internal fields (format version, load version) are not offered.
  EXPECT_EQ(ParamFieldNames().size(), 43u);
  for (const std::string& name : ParamFieldNames()) {
    EXPECT_NE(name, "version");
    EXPECT_NE(name, "units.loadVersion");
  }
}

TEST(ParamFields, ObserverModelsAndConditions) {
  COrbitaneDocParam p;
  std::string error;
  for (const char* assignment : {"taiUtcModel=Standard 1", "magnitudeModel=Classique", "riseSetConvention=1",
                                 "refractionModel=Saemundsson", "temperature=-5.5",
                                 "ut1MinusUtc=0,0123"})
    ASSERT_TRUE(SetParamAssignment(p, assignment, &error)) << assignment << ": " << error;
  EXPECT_EQ(p.taiUtcModel, 1);
  EXPECT_EQ(p.magnitudeModel, 1);
  EXPECT_EQ(p.riseSetConvention, 1);
  EXPECT_EQ(p.refractionModel, 1);
  // -5.5 is stored in tenths, -55. A dot is accepted here and a comma for ut1MinusUtc.
  EXPECT_EQ(p.temperature, -55);
  // 0,0123 × 1 000 000 = 12300, so six decimals are kept.
  EXPECT_EQ(p.ut1MinusUtc, 12300);
  // Two decimals of hPa is one too many: refused, the record unchanged.
  EXPECT_FALSE(SetParamAssignment(p, "pressure=1013,25", &error));
  // 10100 is the default pressure in tenths, unchanged by the refusal.
  EXPECT_EQ(p.pressure, 10100);
  EXPECT_NE(error.find("pressure"), std::string::npos);
  ASSERT_TRUE(SetParamField(p, "pressure", "1013,2", &error)) << error;
  // 1013,2 becomes 10132 in tenths.
  EXPECT_EQ(p.pressure, 10132);
  ASSERT_TRUE(SetParamField(p, "taiUtcModel", "IERS", &error)) << error;
  ASSERT_TRUE(SetParamField(p, "magnitudeModel", "Mallama et Hilton 2018", &error)) << error;
  EXPECT_EQ(p.taiUtcModel, 2);
  EXPECT_EQ(p.magnitudeModel, 2);
  // Cases include 0,1234567, whose seven decimals are one more than the six kept, and the word
  // "dix" and an empty value, which are not numbers at all.
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"pressure", "1200,1"}, {"pressure", "-1"}, {"temperature", "61"}, {"ut1MinusUtc", "1,5"},
           {"ut1MinusUtc", "0,1234567"}, {"temperature", "dix"}, {"pressure", ""}, {"riseSetConvention", "3"},
           {"refractionModel", "2"}}) {
    // A copy is taken first so that an unchanged record can be proved after each refusal.
    const COrbitaneDocParam before = p;
    EXPECT_FALSE(SetParamField(p, name, value, &error)) << name << "=" << value;
    EXPECT_EQ(p, before);
  }
}

TEST(ParamFields, EpochAndSite) {
  COrbitaneDocParam p;
  std::string error;
  // -500 is divisible by 4, so 29 February exists in the Julian calendar used before 1582. The
  // fraction after the comma is stored as milliseconds, 789.
  ASSERT_TRUE(SetParamField(p, "epoch", "-500/02/29 12:34:56,789", &error)) << error;
  EXPECT_EQ(p.epoch, (EpochRecord{-500, 2, 29, 12, 34, 56, 789, 1}));
  ASSERT_TRUE(SetParamField(p, "epoch", "2000/01/01 12:00:00", &error)) << error;
  EXPECT_EQ(p.epoch, (EpochRecord{2000, 1, 1, 12, 0, 0, 0, 1}));

  // Seconds keep two decimals as a separate field: 15,5" gives 15 and 50, 05,06" gives 5 and 6. A
  // "/" between parts and the metre suffix are accepted. West gives longitude sign 1 and south
  // gives latitude sign -1.
  ASSERT_TRUE(SetParamField(p, "site", "70°30'15,5\" O / 33°04'05,06\" S / -12 m", &error)) << error;
  EXPECT_EQ(p.site, (SiteRecord{1, 70, 30, 15, 50, -1, 33, 4, 5, 6, -12, 1}));
  ASSERT_TRUE(SetParamField(p, "site", "2 39 16 E 49 35 23 N 104", &error)) << error;
  // Plain numbers separated by spaces are accepted, and these values equal the default site.
  EXPECT_EQ(p.site, COrbitaneDocParam().site);
  ASSERT_TRUE(SetParamField(p, "site", "179:59:59 W 90:59:59 N 0", &error)) << error;
  // Colons are accepted between degrees, minutes and seconds, and "W" gives the same longitude
  // sign, 1, as "O".
  EXPECT_EQ(p.site.longitudeSign, 1);
}

TEST(ParamFields, WrongNamesAndValuesChangeNothing) {
  const COrbitaneDocParam before;
  COrbitaneDocParam p = before;
  const struct {
    const char* name;
    const char* value;
    const char* message;
  } refused[] = {
      {"center", "2", "Paramètre inconnu : « center »."},
      {"centre", "4", "Valeur « 4 » refusée pour « centre » : valeurs possibles 1 "
                      "(Héliocentrique), 2 (Géocentrique), 3 (Topocentrique)."},
      {"centre", "Topo", nullptr},
      {"bodyId", "3", nullptr},
      {"nutationModel", "3", nullptr},
      {"lunarTheory", "0", "Valeur « 0 » refusée pour « lunarTheory » : valeurs possibles 1 (ELP2000-82B), "
                           "2 (ELP/MPP02 (DE405)), 3 (ELP/MPP02 (LLR))."},
      {"iteration.count", "-1", nullptr},
      {"iteration.count", "4294967296", nullptr},
      {"iteration.step", "1.5", nullptr},
      {"iteration.step", "", nullptr},
      {"computedValues.twilights", "2", "Valeur « 2 » refusée pour « computedValues.twilights » : 0 ou 1 attendu."},
      {"epoch", "2008/13/01 00:00:00", nullptr},
      {"epoch", "2008-10-01", nullptr},
      {"epoch", "2008/10/01 24:00:00", nullptr},
      {"site", "180 0 0 E 0 0 0 N 0", nullptr},
      {"site", "10 60 0 E 0 0 0 N 0", nullptr},
      {"site", "10 0 0 E 91 0 0 N 0", nullptr},
      {"site", "10 0 0 X 1 0 0 N 0", nullptr},
      {"site", "10 0 0 E 1 0 0 N 40000", nullptr},
  };
  for (const auto& c : refused) {
    std::string error;
    EXPECT_FALSE(SetParamField(p, c.name, c.value, &error)) << c.name << "=" << c.value;
    EXPECT_FALSE(error.empty());
    if (c.message) {
      EXPECT_EQ(error, c.message);
    }
    // Each refusal is checked against the same untouched default record.
    EXPECT_EQ(p, before) << c.name << "=" << c.value;
  }
  std::string error;
  // An assignment without '=' is refused, as is one with an empty name before it.
  EXPECT_FALSE(SetParamAssignment(p, "centre", &error));
  EXPECT_FALSE(SetParamAssignment(p, "=2", &error));
}

// Values written to hurt: very long, or long runs of what the reader loops over. Each is
// refused at once with a French message that quotes no more than a short part of it.
TEST(ParamFields, HostileValuesAreRefusedQuickly) {
  const std::string blanks(40000, ' ');
  const std::string digits(40000, '7');
  // Each value either exceeds the length cap or is a long run of the characters the readers loop
  // over. Every refusal must be quick, leave the record unchanged and produce a short message.
  const struct {
    const char* name;
    std::string value;
  } hostile[] = {
      {"site", blanks + "1"},
      {"epoch", blanks + "1"},
      {"site", "1" + blanks},
      {"epoch", "2000/01/01" + blanks + "12:00:00"},
      {"epoch", digits + "/01/01 00:00:00"},
      {"site", "10" + std::string(40000, ':') + "0 0 E 0 0 0 N 0"},
      {"centre", blanks},
      {"bodyId", std::string(40000, 'L')},
      {"iteration.count", digits},
      {"site", std::string(250, ' ') + "1 2 3 E 4 5 6 N 7 8"},  // under the cap, still wrong
      {"epoch", "2000/01/01 12:00:00," + std::string(200, '0')},
  };
  const COrbitaneDocParam before;
  for (const auto& c : hostile) {
    COrbitaneDocParam p = before;
    std::string error;
    EXPECT_FALSE(SetParamField(p, c.name, c.value, &error)) << c.name << " of " << c.value.size();
    EXPECT_EQ(p, before);
    EXPECT_FALSE(error.empty());
    // A message under 400 bytes shows that the 40000-character value is not quoted whole.
    EXPECT_LT(error.size(), 400u) << error;
  }
  // Up to the cap, blanks around a value are still blanks.
  COrbitaneDocParam p;
  std::string error;
  // 200 spaces + 19 characters of date + 37 tabs = 256, exactly the cap. The value is accepted
  // once the blanks are trimmed.
  EXPECT_TRUE(SetParamField(p, "epoch", std::string(200, ' ') + "2000/01/01 12:00:00" + std::string(37, '\t'), &error))
      << error;
  // 200 + 24 = 224 characters, under the cap, so the padded default site reads normally.
  EXPECT_TRUE(SetParamField(p, "site", std::string(200, ' ') + "2 39 16 E 49 35 23 N 104", &error)) << error;
  std::string message;
  EXPECT_FALSE(SetParamField(p, "site", blanks + "1", &message));
  // The cap message quotes none of the value.
  EXPECT_EQ(message, "Valeur refusée pour « site » : plus de 256 caractères.");
}

// What the dialogs never let through is refused with their messages.
TEST(ParamFields, RefusesWhatTheDialogsRefuse) {
  const COrbitaneDocParam before;
  // Every refused epoch that carries a message must match this text, followed by the quoted value.
  const std::string range =
      "L'époque est incorrecte : la date doit exister dans le calendrier (julien jusqu'au 4 "
      "octobre 1582, grégorien à partir du 15 octobre 1582) et l'année être comprise entre -9999 "
      "et 9999.";
  const struct {
    const char* name;
    const char* value;
    std::string message;
  } refused[] = {
      {"epoch", "2026/02/31 00:00:00", range + " « 2026/02/31 00:00:00 »"},
      {"epoch", "2026/04/31 00:00:00", ""},
      {"epoch", "1900/02/29 00:00:00", ""},   // Gregorian: not a leap year
      {"epoch", "-501/02/29 00:00:00", ""},   // Julian: -501 is not a leap year
      {"epoch", "1582/10/05 00:00:00", ""},   // the ten days that never were
      {"epoch", "1582/10/14 23:59:59", ""},
      {"epoch", "586542/06/01 00:00:00", ""},  // would wrap the date arithmetic
      {"epoch", "-292000/01/01 00:00:00", ""},
      {"epoch", "10000/01/01 00:00:00", ""},
      {"epoch", "-10000/12/31 00:00:00", ""},
      {"epoch", "999999999/01/01 00:00:00", ""},
      {"iteration.step", "0", "Le pas d'itération doit être un entier de 1 à 2147483647. « 0 »"},
      {"iteration.step", "-3", ""},
      {"iteration.step", "-2147483648", ""},
      {"computedValues.coordinates", "0",
       "Valeur « 0 » refusée pour « computedValues.coordinates » : les coordonnées sont toujours "
       "calculées."},
      {"version", "3", "Le champ « version » est interne au document : il ne se règle pas."},
      {"version", "", ""},
      {"units.loadVersion", "0", ""},
  };
  // An empty expected message only requires some error text; a non-empty one must match exactly.
  for (const auto& c : refused) {
    COrbitaneDocParam p = before;
    std::string error;
    EXPECT_FALSE(SetParamField(p, c.name, c.value, &error)) << c.name << "=" << c.value;
    EXPECT_EQ(p, before) << c.name << "=" << c.value;
    if (!c.message.empty()) {
      EXPECT_EQ(error, c.message);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  // 1500 is a leap year under the Julian rule, though not under the Gregorian. 1582/10/04 is the
  // last Julian day and 1582/10/15 the first Gregorian day. ±9999 are the edges of the accepted
  // years.
  const struct {
    const char* value;
    EpochRecord expected;
  } accepted[] = {
      {"2000/02/29 00:00:00", {2000, 2, 29, 0, 0, 0, 0, 1}},
      {"1500/02/29 00:00:00", {1500, 2, 29, 0, 0, 0, 0, 1}},  // Julian leap year
      {"1582/10/04 23:59:59,999", {1582, 10, 4, 23, 59, 59, 999, 1}},
      {"1582/10/15 00:00:00", {1582, 10, 15, 0, 0, 0, 0, 1}},
      {"9999/12/31 23:59:59,999", {9999, 12, 31, 23, 59, 59, 999, 1}},
      {"-9999/01/01 00:00:00", {-9999, 1, 1, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : accepted) {
    COrbitaneDocParam p;
    std::string error;
    EXPECT_TRUE(SetParamField(p, "epoch", c.value, &error)) << c.value << ": " << error;
    EXPECT_EQ(p.epoch, c.expected) << c.value;
  }
}

}  // namespace
}  // namespace orbitane
