/*
 * Checks the results page. RebuildPageData turns a document record into the page's title, picture,
 * sixteen labelled parameter rows and credit notice, and clears any earlier results.
 * COrbitaneHtmlView fills the page template with that data, and RenderPage writes the page to a
 * file. The tests cover the model summaries, values with no known name, the picture carried inside
 * the page, the result table's rows and classes, and a valid picture file for every body.
 */
#include "calculation/html_view.h"
#include "calculation/page_data.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>

#include "common/date_time.h"
#include "engine/leap_seconds.h"
#include "run_fixture.h"
#include "tests/common_ini/temp_dir.h"

namespace orbitane {
namespace {

using testing::FixedParam;
using testing::ReadBytes;
using testing::TempDir;

// The page template from the source tree, used by every rendering test.
const std::string kTemplate = std::string(ORBITANE_SOURCE_DIR) + "data/page/orbitane1.htm";

// Counts occurrences of what. The search resumes one character past each hit, so overlapping
// matches are counted too.
size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// Loads the template and generates the page in a temporary folder, then returns the text the view
// kept. The EXPECTs make a failed load or write fail the calling test.
std::string Render(const PageData& page) {
  TempDir dir;
  COrbitaneHtmlView view(page, dir.File(""), kPageFileName);
  EXPECT_TRUE(view.Load(kTemplate));
  EXPECT_TRUE(view.Generate());
  return view.OutputText();
}

TEST(PageData, SummaryLinesAndTheCreditLine) {
  COrbitaneDocParam p = FixedParam();
  PageData page;
  // Results are filled beforehand so the test can show that a rebuild empties them.
  page.results = {{"old"}};
  RebuildPageData(page, p, "/opt/orbitane/data/");
  EXPECT_TRUE(page.results.empty());
  EXPECT_EQ(page.title, "Éphémérides par Orbitane");
  EXPECT_EQ(page.imageSource, "/opt/orbitane/data/img-moon-128.png");
  EXPECT_EQ(page.imageAlt, "Lune");
  // The rows come in a fixed order; later tests read them by index: 9 is TAI-UTC, 11 the lunar
  // theory, 12 magnitude, 13 rise and set, 14 refraction.
  ASSERT_EQ(page.parameterRows.size(), 16u);
  const std::pair<std::string, std::string> expected[] = {
      {"Objet sélectionné : ", "Lune"},
      {"Éphémérides : ", "Rectangulaire / Géocentrique / Équatoriale / Vraie"},
      {"Coordonnées topographiques : ", "2°39'16,00\" E  /  49°35'23,00\" N  /  104 m"},
      {"Époque : ", "2008/10/20 23:03:12,000 (TT) - JD 2454760,46055556"},
      {"Itérations : ", "1"},
      {"Repère de référence céleste : ", "FK5"},
      {"Modèle de précession : ", "UAI 2006 (ex P03)"},
      {"Modèle de nutation : ", "UAI 2006A"},
      {"Modèle delta(TDB-TT) : ", "1990l"},
      {"Modèle delta(TAI-UTC) : ", "IERS"},
      {"Modèle de temps sidéral de Greenwich : ", "2000"},
      {"Théorie lunaire : ", "ELP/MPP02 (DE405)"},
      {"Modèle de magnitude : ", "Mallama et Hilton 2018"},
      {"Lever et coucher : ", "Bord supérieur, réfraction standard"},
      {"Réfraction : ", "Aucune"},
      {"Valeurs calculées : ", "Coordonnées"},
  };
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(page.parameterRows[i], expected[i]) << i;
  EXPECT_NE(page.notice.find("théories VSOP87B (planètes), ELP/MPP02 (DE405) (Lune) et PLUTO95"), std::string::npos)
      << page.notice;
  // The credit line follows the document's lunar theory.
  p.lunarTheory = kLunarElp2000;
  // A rebuild updates row 11, the notice and the rendered page together.
  RebuildPageData(page, p, "/opt/orbitane/data/");
  EXPECT_EQ(page.parameterRows[11].second, "ELP2000-82B");
  EXPECT_NE(page.notice.find(", ELP2000-82B (Lune)"), std::string::npos) << page.notice;
  EXPECT_NE(Render(page).find(", ELP2000-82B (Lune)"), std::string::npos);
}

TEST(PageData, ObserverModelsAndTheirSettings) {
  COrbitaneDocParam p = FixedParam();
  // The original observer models with TAI-UTC model 1 give the older summaries: a standard time
  // model, the classic magnitude, the centre of the disc at a fixed altitude, and no refraction.
  p.SelectOriginalObserverModels();
  p.taiUtcModel = 1;
  PageData page;
  RebuildPageData(page, p, "/data/");
  EXPECT_EQ(page.parameterRows[9].second, "Standard 1");
  EXPECT_EQ(page.parameterRows[12].second, "Classique");
  EXPECT_EQ(page.parameterRows[13].second, "Centre, −0,61°");
  EXPECT_EQ(page.parameterRows[14].second, "Aucune");
  p.taiUtcModel = 2;
  // The stored values are scaled integers: -123400 millionths of a second prints as -0,123400 s,
  // 9985 tenths of hPa as 998,5 hPa, and -52 tenths of °C as -5,2 °C.
  p.ut1MinusUtc = -123400;
  p.refractionModel = 1;
  p.pressure = 9985;
  p.temperature = -52;
  RebuildPageData(page, p, "/data/");
  EXPECT_EQ(page.parameterRows[9].second, "IERS (UT1 - UTC (s) : -0,123400)");
  EXPECT_EQ(page.parameterRows[14].second, "Saemundsson, 998,5 hPa, -5,2 °C");

  // Beyond the leap second list's expiry the summary says the last offset is kept.
  p.ut1MinusUtc = 0;
  // The epoch is set 30 days past the active leap second list's expiry, so the note appears
  // whichever list is loaded.
  const int expiryMjd = ActiveLeapSeconds().expiryMjd;
  CxtDateTime after;
  after.SetCount((static_cast<int64_t>(expiryMjd) + 2400000 + 30) * CxtDateTime::kMicrosecondsPerDay);
  CalendarFields f;
  ASSERT_TRUE(after.GetComponents(f));
  p.epoch = EpochRecord{f.year, f.month, f.day, 0, 0, 0, 0, 1};
  RebuildPageData(page, p, "/data/");
  const std::string& line = page.parameterRows[9].second;
  EXPECT_EQ(line.rfind("IERS (secondes intercalaires connues jusqu'au ", 0), 0u) << line;
  EXPECT_NE(line.find(" : dernière valeur conservée)"), std::string::npos) << line;
  // The exact day in the note is checked only for one list, so the test still passes with another.
  if (expiryMjd == 61219) {
    EXPECT_NE(line.find("2026/06/28"), std::string::npos) << line;
  }
  p.epoch.year -= 2;  // well before it: no note
  RebuildPageData(page, p, "/data/");
  EXPECT_EQ(page.parameterRows[9].second, "IERS");
}

TEST(PageData, IterationAndComputedValuesTexts) {
  COrbitaneDocParam p = FixedParam();
  // IterationText writes the count, the step and the unit, with a plural unit name for a step
  // above one. A disabled iteration gives empty text.
  p.iteration = IterationRecord{10, 2, kIterationDay, 1};
  EXPECT_EQ(IterationText(p), "10 par pas de 2 jours");
  p.iteration = IterationRecord{2, 1, kIterationYear, 1};
  EXPECT_EQ(IterationText(p), "2 par pas de 1 année");
  p.iteration.enabled = 0;
  EXPECT_EQ(IterationText(p), "");
  // Each line names what its box asks for: the diameter with the magnitude, the fraction
  // with the angles (the two once had each other's names).
  p.computedValues = ComputedValues{1, 0, 1, 0, 1};
  EXPECT_EQ(ComputedValuesText(p),
            "Coordonnées<br />Diamètre apparent, magnitude<br />Aubes et crépuscules "
            "(astronomiques, nautiques et civils)");
  p.computedValues = ComputedValues{1, 0, 0, 1, 0};
  EXPECT_EQ(ComputedValuesText(p),
            "Coordonnées<br />Angles de phase et d'élongation, fraction illuminée");
}

TEST(PageData, UnknownValuesGiveEmptyParts) {
  // Body 3 and centre 9 have no names here. The picture source falls back to the bare folder, the
  // object row is empty, and the centre part of row 1 is empty between its separators.
  COrbitaneDocParam p = FixedParam();
  p.bodyId = 3;
  p.centre = 9;
  PageData page;
  RebuildPageData(page, p, "/data/");
  EXPECT_EQ(page.imageSource, "/data/");
  EXPECT_EQ(page.parameterRows[0].second, "");
  EXPECT_EQ(page.parameterRows[1].second, "Rectangulaire /  / Équatoriale / Vraie");
}

// The body's picture is carried inside the page, so a saved or copied page keeps it: the
// same bytes as the file, encoded as the system's base64 tool encodes them.
TEST(ResultsPage, PictureEmbeddedInThePage) {
  // The build tree's data folder, where the pictures are installed.
  const std::string folder = std::string(ORBITANE_BIN_DIR) + "data/";
  PageData page;
  RebuildPageData(page, FixedParam(), folder);
  const std::string html = Render(page);
  std::string expected;
  // The reference comes from the system base64 tool with no line wrapping. If popen fails,
  // expected stays empty and the size assertion below fails.
  if (FILE* pipe = popen(("base64 -w0 '" + folder + "img-moon-128.png'").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) expected.append(buffer, n);
    pclose(pipe);
  }
  ASSERT_GT(expected.size(), 1000u);
  EXPECT_NE(html.find("src=\"data:image/png;base64," + expected + "\" width=\"128\""), std::string::npos);
  // No file path appears in the page, so it does not depend on the picture file.
  EXPECT_EQ(html.find(folder), std::string::npos);
}

TEST(ResultsPage, ParametersOnlyAfterAChange) {
  PageData page;
  RebuildPageData(page, FixedParam(), "/data/");
  const std::string html = Render(page);
  EXPECT_NE(html.find("<title>Éphémérides par Orbitane</title>"), std::string::npos);
  // The first parameter row has class st2b and the other fifteen have st2.
  EXPECT_EQ(CountOf(html, "<tr class=\"st2b\"><td class=\"st1\">Objet sélectionné : </td><td>Lune</td></tr>"), 1u);
  EXPECT_EQ(CountOf(html, "<tr class=\"st2\"><td class=\"st1\">"), 15u);
  EXPECT_NE(html.find("src=\"/data/img-moon-128.png\" width=\"128\" height=\"128\" alt=\"Lune\""),
            std::string::npos);
  // With no results the results block is left out. Every field and block marker of the template is
  // replaced.
  EXPECT_EQ(html.find("Résultats"), std::string::npos);  // no results section
  EXPECT_EQ(html.find("@@"), std::string::npos);
  EXPECT_EQ(html.find("<!--["), std::string::npos);
  EXPECT_NE(html.find("VSOP87B"), std::string::npos);  // the notice
}

TEST(ResultsPage, TableRowsAndClasses) {
  PageData page;
  RebuildPageData(page, FixedParam(), "/data/");
  // The first result row is the header, with class st3; each later row gets st4.
  page.results = {{"Date", "X (km)"}, {"2008/10/20 23:03:12", "1,0000"}, {"2008/10/21 23:03:12", "2,0000"}};
  const std::string html = Render(page);
  EXPECT_NE(html.find("<h2>Résultats</h2>"), std::string::npos);
  EXPECT_EQ(CountOf(html, "<tr class=\"st3\">"), 1u);
  EXPECT_EQ(CountOf(html, "<tr class=\"st4\">"), 2u);
  EXPECT_NE(html.find("<tr class=\"st3\">\n<td>Date</td>\n<td>X (km)</td>\n</tr>"), std::string::npos);
  EXPECT_NE(html.find("<td>2008/10/21 23:03:12</td>\n<td>2,0000</td>"), std::string::npos);

  // After a run with count 0: the header row alone.
  page.results = {{"Date", "X (km)"}};
  const std::string headerOnly = Render(page);
  EXPECT_EQ(CountOf(headerOnly, "<tr class=\"st3\">"), 1u);
  EXPECT_EQ(CountOf(headerOnly, "<tr class=\"st4\">"), 0u);
}

TEST(ResultsPage, WrittenToTheOutputFile) {
  TempDir dir;
  PageData page;
  RebuildPageData(page, FixedParam(), "/data/");
  // RenderPage writes the page into the folder under the given name. The template's CRLF line ends
  // are kept.
  ASSERT_TRUE(RenderPage(page, kTemplate, dir.File(""), kPageFileName));
  const std::string bytes = ReadBytes(dir.File(kPageFileName));
  EXPECT_EQ(bytes.rfind("<!DOCTYPE html>\r\n", 0), 0u);
  // A missing template gives an empty page; an unwritable folder a failure.
  ASSERT_TRUE(RenderPage(page, dir.File("none.htm"), dir.File(""), kPageFileName));
  EXPECT_EQ(ReadBytes(dir.File(kPageFileName)), "");
  // A folder that does not exist makes the write fail.
  EXPECT_FALSE(RenderPage(page, kTemplate, dir.File("missing/"), kPageFileName));
}

TEST(ResultsPage, EveryBodyHasItsPicture) {
  for (const BodyEntry& body : Bodies()) {
    const std::string png = ReadBytes(std::string(ORBITANE_BIN_DIR) + "data/" + body.imageFile);
    SCOPED_TRACE(body.imageFile);
    // 33 bytes hold the 8-byte signature and the whole IHDR chunk, so every substr below stays in
    // range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Width and height 128, 8 bits per channel, RGBA.
    EXPECT_EQ(png.substr(16, 10), std::string("\0\0\0\x80\0\0\0\x80\x08\x06", 10));
  }
}

}  // namespace
}  // namespace orbitane
