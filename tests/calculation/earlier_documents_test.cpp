// Documents saved by the previous release (version 3) open with the models they were computed
// with and give, byte for byte, the table that release printed for them (tests/calculation/
// data/earlier_release: the document and its tab-separated results, as written by it): the
// Sun with every value and twilights, the Moon in TT, Jupiter, Saturn in TDB and Pluto, with
// rise, transit and set, magnitudes, phases and diameters.
#include <gtest/gtest.h>

#include <string>

#include "calculation/doc_file.h"
#include "calculation/results_output.h"
#include "common/whole_file.h"
#include "run_fixture.h"

namespace orbitane {
namespace {

const std::string kFolder = std::string(ORBITANE_SOURCE_DIR) + "tests/calculation/data/earlier_release/";

TEST(EarlierDocuments, OpenWithTheirModelsAndGiveTheSameTable) {
  for (const char* name : {"sun", "moon", "jupiter", "saturn", "pluto"}) {
    SCOPED_TRACE(name);
    COrbitaneDocParam p;  // a new record: the modern models, which the file must replace
    int32_t version = 0;
    ASSERT_EQ(LoadDocumentFile(kFolder + name + "-v3.orbx", p, &version), DocFileStatus::Ok);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(p.taiUtcModel, 1);
    EXPECT_EQ(p.magnitudeModel, 1);
    EXPECT_EQ(p.riseSetConvention, 1);
    EXPECT_EQ(p.refractionModel, 0);
    std::string expected;
    ASSERT_EQ(ReadWholeFile(kFolder + name + "-v3.tsv", 1 << 20, expected), 0);
    ResultsTable table;
    const CalculationOutcome outcome =
        RunCalculation(p, table, testing::SharedEngine(), testing::EngineDataFolder(), nullptr);
    ASSERT_EQ(outcome.status, EngineStatus::Ok);
    EXPECT_EQ(ResultsAsTsv(table), expected);

    // Saved again (version 4) and reopened: the same models, the same table.
    const std::string resaved = ::testing::TempDir() + name + "-v4.orbx";
    ASSERT_EQ(SaveDocumentFile(resaved, p), DocFileStatus::Ok);
    COrbitaneDocParam q;
    ASSERT_EQ(LoadDocumentFile(resaved, q, &version), DocFileStatus::Ok);
    EXPECT_EQ(version, 4);
    EXPECT_EQ(q, p);
    ResultsTable again;
    ASSERT_EQ(RunCalculation(q, again, testing::SharedEngine(), testing::EngineDataFolder(), nullptr).status,
              EngineStatus::Ok);
    EXPECT_EQ(ResultsAsTsv(again), expected);
  }
}

TEST(EarlierDocuments, TheModernModelsChangeWhatTheyShould) {
  COrbitaneDocParam p;
  ASSERT_EQ(LoadDocumentFile(kFolder + std::string("sun-v3.orbx"), p), DocFileStatus::Ok);
  ResultsTable original, modern;
  ASSERT_EQ(RunCalculation(p, original, testing::SharedEngine(), testing::EngineDataFolder(), nullptr).status,
            EngineStatus::Ok);
  p.taiUtcModel = 2;
  p.magnitudeModel = 2;
  p.riseSetConvention = 2;
  ASSERT_EQ(RunCalculation(p, modern, testing::SharedEngine(), testing::EngineDataFolder(), nullptr).status,
            EngineStatus::Ok);
  ASSERT_EQ(original.size(), modern.size());
  ASSERT_EQ(original[1].size(), 18u);
  // Magnitude (column 8) and rise and set (9, 11) change; the twilights (12-17) stay geometric
  // and move only by the time model (under a second in 2019: identical to the second or one apart).
  EXPECT_EQ(original[1][8], "-26,70");
  EXPECT_EQ(modern[1][8], "-26,74");
  EXPECT_LT(modern[1][9], original[1][9]);   // the upper limb rises earlier
  EXPECT_GT(modern[1][11], original[1][11]);  // and sets later
  EXPECT_EQ(modern[1][12].substr(0, 16), original[1][12].substr(0, 16));
}

}  // namespace
}  // namespace orbitane
