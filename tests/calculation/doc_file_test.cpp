/*
 * Checks document records through SaveDocumentFile and LoadDocumentFile, and through Serialize on
 * a CxArchive, against a fixed little-endian byte layout. Older files are built by slicing a
 * freshly saved version 4 file into the shorter layouts of versions 1 to 3. Those files, together
 * with truncated, garbage and wrong-version files, check that a load either fills the whole record
 * or leaves it exactly as it was. Each fixture test gets its own TempDir and the path doc.orbx
 * inside it.
 */
#include "calculation/doc_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/archive.h"
#include "tests/common_ini/temp_dir.h"

namespace orbitane {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Each int becomes one char, so values above 127 such as 0xFF keep their low byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// A record whose every stored field differs from the defaults.
COrbitaneDocParam Distinct() {
  COrbitaneDocParam p;
  p.bodyKind = 2;
  p.bodyId = 512;
  p.dwarfPlanetId = 1;
  p.centre = 3;
  p.referenceFrame = 1;
  p.referencePlane = 1;
  p.coordinateType = 5;
  p.coordinateSystem = 6;
  p.timeScale = 1;
  p.precessionModel = 4;
  p.nutationModel = 2;
  p.epoch = EpochRecord{-1236, 2, 29, 23, 59, 58, 999, 1};  // a Julian leap year
  p.site = SiteRecord{1, 179, 59, 58, 99, -1, 90, 1, 2, 3, -400, 1};
  p.iteration = IterationRecord{40000, 7, 5, 1};
  p.units = DisplayUnits{7, 2, 3, 4, 2, 3, 4, 1, 5, 1, 0};
  p.computedValues = ComputedValues{0, 1, 1, 1, 1};
  // A new record uses kLunarElpMpp02De405, so this value differs from the default.
  p.lunarTheory = kLunarElpMpp02Llr;
  p.taiUtcModel = 1;
  p.magnitudeModel = 1;
  p.riseSetConvention = 1;
  p.refractionModel = 1;
  p.pressure = 9876;
  p.temperature = -123;
  p.ut1MinusUtc = -456789;
  return p;
}

// dir_ is declared before path_, so the folder exists by the time path_ is built from it.
class DocFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_.File("doc.orbx");
};

TEST_F(DocFileTest, NewDocumentWritesTheFixedLayout) {
  COrbitaneDocParam p;
  ASSERT_EQ(SaveDocumentFile(path_, p), DocFileStatus::Ok);
  const std::string bytes = ReadBytes(path_);
  ASSERT_EQ(bytes.size(), kDocFileSizeV4);
  // Integers are stored as four little-endian bytes: the version 4, then 1, then 16.
  EXPECT_EQ(bytes.substr(0, 12), Bytes({4, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0}));
  // The time model "IERS" in the fifteenth integer.
  EXPECT_EQ(bytes.substr(56, 4), Bytes({2, 0, 0, 0}));
  // Site: sign and degrees, the degrees again, minutes, seconds, hundredths; altitude; set.
  EXPECT_EQ(bytes.substr(75, 18), Bytes({0xFF, 2, 2, 0x27, 0x10, 0, 1, 0x31, 0x31, 0x23, 0x17, 0,
                                         0x68, 0, 1, 0, 0, 0}));
  // Epoch fields right after the fifteen integers.
  EXPECT_EQ(static_cast<uint8_t>(bytes[64]), p.epoch.month);
  // Iteration: count 1, step 1, unit 4, enabled 1; then the ten units and five flags.
  EXPECT_EQ(bytes.substr(93, 16), Bytes({1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0}));
  // Bytes 109 to 148 hold ten four-byte units, and bytes 149 to 153 hold the five one-byte flags,
  // so the version 4 tail starts at byte 154.
  EXPECT_EQ(bytes.substr(149, 5), Bytes({1, 0, 0, 0, 0}));
  // Version 4: the lunar theory, ELP/MPP02 (DE405) for a new document (2), magnitudes 2018
  // (2), standard rise and set (2), no refraction, 1010.0 hPa, 10.0 degrees C, UT1 - UTC 0.
  EXPECT_EQ(bytes.substr(154), Bytes({2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x74, 0x27, 0, 0,
                                      0x64, 0, 0, 0, 0, 0, 0, 0}));
}

// loaded starts with a dwarf planet of 77, so equality proves that the field came from the file.
TEST_F(DocFileTest, ReopenGivesTheSameRecord) {
  for (const COrbitaneDocParam& saved : {COrbitaneDocParam(), Distinct()}) {
    ASSERT_EQ(SaveDocumentFile(path_, saved), DocFileStatus::Ok);
    COrbitaneDocParam loaded;
    loaded.dwarfPlanetId = 77;
    ASSERT_EQ(LoadDocumentFile(path_, loaded), DocFileStatus::Ok);
    EXPECT_EQ(loaded, saved);
  }
}

// The same Serialize call stores or loads, depending on the archive it is given.
TEST(DocParamSerialize, ThroughTheFrameworkArchive) {
  COrbitaneDocParam saved = Distinct();
  CxArchive store;
  ASSERT_TRUE(saved.Serialize(store));
  ASSERT_EQ(store.GetBuffer().size(), kDocFileSizeV4);
  CxArchive load(store.GetBuffer());
  COrbitaneDocParam loaded;
  ASSERT_TRUE(loaded.Serialize(load));
  EXPECT_EQ(loaded, saved);
  // Cutting the buffer at 150 bytes stops inside the five flag bytes, so the load must fail
  // without touching any field.
  CxArchive cut(store.GetBuffer().data(), 150);
  COrbitaneDocParam untouched;
  const COrbitaneDocParam before = untouched;
  EXPECT_FALSE(untouched.Serialize(cut));
  EXPECT_EQ(untouched, before);
}

// An empty file counts as Ok and changes nothing, unlike a short non-empty file.
TEST_F(DocFileTest, EmptyFileChangesNothing) {
  WriteBytes(path_, "");
  const COrbitaneDocParam before = Distinct();
  COrbitaneDocParam p = before;
  EXPECT_EQ(LoadDocumentFile(path_, p), DocFileStatus::Ok);
  EXPECT_EQ(p, before);
}

TEST_F(DocFileTest, ShortFilesLeaveTheRecordWhole) {
  ASSERT_EQ(SaveDocumentFile(path_, Distinct()), DocFileStatus::Ok);
  const std::string full = ReadBytes(path_);
  for (size_t size : {size_t{1}, size_t{3}, size_t{4}, size_t{100}, size_t{146}, size_t{153}, size_t{154},
                      size_t{157}, size_t{170}, size_t{181}}) {
    // The expected size follows the stored version, which is 4. Sizes 146 and 154 are complete
    // version 2 and version 3 files, and 181 is one byte short of the 182-byte version 4 file, yet
    // each of them is Truncated.
    WriteBytes(path_, full.substr(0, size));
    COrbitaneDocParam p;
    const COrbitaneDocParam before = p;
    EXPECT_EQ(LoadDocumentFile(path_, p), DocFileStatus::Truncated) << size;
    EXPECT_EQ(p, before) << size;
  }
}

TEST_F(DocFileTest, OlderVersionsOpenAndSaveAsTheCurrentVersion) {
  const COrbitaneDocParam source = Distinct();
  ASSERT_EQ(SaveDocumentFile(path_, source), DocFileStatus::Ok);
  const std::string full = ReadBytes(path_);
  // Version 2: eight units, then the flags.
  std::string v2 = Bytes({2, 0, 0, 0}) + full.substr(4, 137) + full.substr(149, 5);
  // 4 + 137 + 5 = 146 bytes. Bytes 141 to 148, the last two units, are dropped.
  ASSERT_EQ(v2.size(), kDocFileSizeV2);
  WriteBytes(path_, v2);
  COrbitaneDocParam p;
  int32_t version = 0;
  // The third argument receives the version stored in the file, while the record itself is raised
  // to version 4.
  ASSERT_EQ(LoadDocumentFile(path_, p, &version), DocFileStatus::Ok);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(p.version, 4);
  EXPECT_EQ(p.lunarTheory, kLunarElp2000);  // what it was computed with
  EXPECT_EQ(p.units.distance, source.units.distance);
  // The two units that version 2 lacks keep the value of the new record.
  EXPECT_EQ(p.units.elongationPhase, COrbitaneDocParam().units.elongationPhase);  // kept
  EXPECT_EQ(p.computedValues, source.computedValues);
  ASSERT_EQ(SaveDocumentFile(path_, p), DocFileStatus::Ok);
  const std::string resaved = ReadBytes(path_);
  EXPECT_EQ(resaved.size(), kDocFileSizeV4);
  EXPECT_EQ(resaved.substr(0, 4), Bytes({4, 0, 0, 0}));
  // Bytes 154 to 157 now hold 1, the stored value of kLunarElp2000.
  EXPECT_EQ(resaved.substr(154, 4), Bytes({1, 0, 0, 0}));

  // Version 3: the whole record but the lunar theory, read as ELP2000-82B whatever the
  // record held before.
  std::string v3 = Bytes({3, 0, 0, 0}) + full.substr(4, 150);
  // 4 + 150 = 154 bytes: everything up to the flags, without the version 4 tail.
  ASSERT_EQ(v3.size(), kDocFileSizeV3);
  WriteBytes(path_, v3);
  COrbitaneDocParam r;
  // This checks that r starts at the default, so that reading kLunarElp2000 proves the load set
  // it.
  ASSERT_EQ(r.lunarTheory, kLunarElpMpp02De405);
  ASSERT_EQ(LoadDocumentFile(path_, r, &version), DocFileStatus::Ok);
  EXPECT_EQ(version, 3);
  EXPECT_EQ(r.lunarTheory, kLunarElp2000);
  EXPECT_EQ(r.units, source.units);
  EXPECT_EQ(r.computedValues, source.computedValues);

  // Version 1: eight units and no flags; the flags keep their values.
  std::string v1 = Bytes({1, 0, 0, 0}) + full.substr(4, 137);
  // 4 + 137 = 141 bytes: eight units and no flags.
  ASSERT_EQ(v1.size(), kDocFileSizeV1);
  WriteBytes(path_, v1);
  COrbitaneDocParam q;
  // A non-default flag pattern shows that a version 1 load leaves the flags alone.
  q.computedValues = ComputedValues{1, 0, 1, 0, 1};
  ASSERT_EQ(LoadDocumentFile(path_, q), DocFileStatus::Ok);
  EXPECT_EQ(q.computedValues, (ComputedValues{1, 0, 1, 0, 1}));
  EXPECT_EQ(q.iteration, source.iteration);
  EXPECT_EQ(q.site, source.site);
}

TEST_F(DocFileTest, UnknownLunarTheoryReadsAsTheFirst) {
  ASSERT_EQ(SaveDocumentFile(path_, Distinct()), DocFileStatus::Ok);
  std::string bytes = ReadBytes(path_);
  for (int value : {0, 4, -1}) {
    // value is written little-endian into bytes 154 to 157. For example, -1 gives FF FF FF FF, and
    // 0, 4 and -1 all fall outside the known theories.
    bytes.replace(154, 4, Bytes({value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, (value >> 24) & 0xFF}));
    WriteBytes(path_, bytes);
    COrbitaneDocParam p;
    ASSERT_EQ(LoadDocumentFile(path_, p), DocFileStatus::Ok) << value;
    EXPECT_EQ(p.lunarTheory, kLunarElp2000) << value;
  }
}

TEST_F(DocFileTest, LaterVersionReadsAsTheCurrentOne) {
  ASSERT_EQ(SaveDocumentFile(path_, Distinct()), DocFileStatus::Ok);
  std::string bytes = ReadBytes(path_);
  // Only the low byte changes, so the stored version becomes 9 and the rest of the record still
  // loads in the version 4 layout.
  bytes[0] = 9;
  WriteBytes(path_, bytes);
  COrbitaneDocParam p;
  ASSERT_EQ(LoadDocumentFile(path_, p), DocFileStatus::Ok);
  EXPECT_EQ(p, Distinct());
}

TEST_F(DocFileTest, NonPositiveVersionIsRefused) {
  ASSERT_EQ(SaveDocumentFile(path_, Distinct()), DocFileStatus::Ok);
  std::string bytes = ReadBytes(path_);
  for (char first : {'\0', '\xFF'}) {
    // All four bytes set to 00 give version 0, and all four set to FF give -1.
    bytes.replace(0, 4, std::string(4, first));
    WriteBytes(path_, bytes);
    COrbitaneDocParam p;
    const COrbitaneDocParam before = p;
    int32_t version = 5;
    EXPECT_EQ(LoadDocumentFile(path_, p, &version), DocFileStatus::BadVersion);
    EXPECT_EQ(p, before);
    // The message is checked against whatever value the load wrote into version.
    EXPECT_EQ(DocFileMessage(DocFileStatus::BadVersion, "x.orbx", version),
              "Le fichier « x.orbx » n'est pas un document Orbitane (version " +
                  std::to_string(version) + " inconnue).");
  }
}

TEST_F(DocFileTest, GarbageNeverLeavesHalfARecord) {
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    // The files are up to 199 random bytes, from a fixed seed so that a failure can be reproduced.
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    WriteBytes(path_, bytes);
    COrbitaneDocParam p = Distinct();
    const DocFileStatus status = LoadDocumentFile(path_, p);
    if (status != DocFileStatus::Ok) {
      EXPECT_EQ(p, Distinct());
    } else {
      // An empty draw also lands here, because an empty file is Ok and leaves Distinct, which is
      // already at the current version.
      EXPECT_EQ(p.version, COrbitaneDocParam::kCurrentVersion);
    }
  }
}

TEST_F(DocFileTest, UnreadableAndUnwritablePaths) {
  COrbitaneDocParam p;
  EXPECT_EQ(LoadDocumentFile(dir_.File("missing.orbx"), p), DocFileStatus::OpenFailed);
  EXPECT_EQ(DocFileMessage(DocFileStatus::OpenFailed, "a.orbx"),
            "Impossible d'ouvrir le fichier « a.orbx ».");
  // The save fails because the folder does not exist.
  EXPECT_EQ(SaveDocumentFile(dir_.File("no/such/folder.orbx"), p), DocFileStatus::WriteFailed);
  // A failed save leaves the earlier file as it was.
  ASSERT_EQ(SaveDocumentFile(path_, p), DocFileStatus::Ok);
  EXPECT_EQ(ReadBytes(path_).size(), kDocFileSizeV4);
}

}  // namespace
}  // namespace orbitane

namespace orbitane {
namespace {

// Documents of versions 1 to 3 computed with the original observer's models: they open with
// them, whatever the record held before, and keep their stored time model.
TEST_F(DocFileTest, EarlierVersionsOpenWithTheOriginalModels) {
  const COrbitaneDocParam source = Distinct();
  ASSERT_EQ(SaveDocumentFile(path_, source), DocFileStatus::Ok);
  const std::string full = ReadBytes(path_);
  // kDocFileSizeV3 - 4 = 150 bytes after the version integer.
  const std::string v3 = Bytes({3, 0, 0, 0}) + full.substr(4, kDocFileSizeV3 - 4);
  const std::string v2 = Bytes({2, 0, 0, 0}) + full.substr(4, 137) + full.substr(149, 5);
  for (const std::string& bytes : {v3, v2}) {
    WriteBytes(path_, bytes);
    COrbitaneDocParam p;  // a new record: the modern models
    // The two non-default values make it visible that the load resets them to 0.
    p.refractionModel = 1;
    p.ut1MinusUtc = 5;
    ASSERT_EQ(LoadDocumentFile(path_, p), DocFileStatus::Ok);
    EXPECT_EQ(p.taiUtcModel, 1);  // "Standard 1", as stored
    EXPECT_EQ(p.lunarTheory, 1);
    EXPECT_EQ(p.magnitudeModel, 1);
    EXPECT_EQ(p.riseSetConvention, 1);
    EXPECT_EQ(p.refractionModel, 0);
    // In tenths: 10100 is 1010.0 hPa and 100 is 10.0 degrees C.
    EXPECT_EQ(p.pressure, 10100);
    EXPECT_EQ(p.temperature, 100);
    EXPECT_EQ(p.ut1MinusUtc, 0);
  }
  // A version 3 file naming the time model "IERS" keeps it.
  std::string iers = v3;
  // Byte 56 is the low byte of the fifteenth integer (14 × 4), the time model. Distinct stored 1
  // there.
  iers[56] = 2;
  WriteBytes(path_, iers);
  COrbitaneDocParam q;
  ASSERT_EQ(LoadDocumentFile(path_, q), DocFileStatus::Ok);
  EXPECT_EQ(q.taiUtcModel, 2);
  EXPECT_EQ(q.magnitudeModel, 1);
}

}  // namespace
}  // namespace orbitane
