// ELP2000-82B against the published test values, its two frames, its distance and the
// handling of a missing or damaged data file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elp_layout.h"
#include "engine/elp_theory.h"
#include "engine/precession.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
const std::string kDataDirectory = std::string(ORBITANE_BIN_DIR) + "data/";

// One loaded theory for the whole suite (the file is read once).
ElpTheory& LoadedElp() {
  static ElpTheory elp;
  static const bool ready = elp.EnsureElp(kDataDirectory);
  EXPECT_TRUE(ready) << "Elp2000.dat missing from " << kDataDirectory;
  return elp;
}

struct TestValue {
  double jd, x, y, z;  // kilometres
};

std::vector<TestValue> PublishedTestValues() {
  std::ifstream in(std::string(ORBITANE_SOURCE_DIR) + "data/elp2000-82b/test-values.txt");
  std::vector<TestValue> values;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TestValue v{};
    if (fields >> v.jd >> v.x >> v.y >> v.z) values.push_back(v);
  }
  return values;
}

TEST(ElpTheory, MatchesThePublishedTestValues) {
  ElpTheory& elp = LoadedElp();
  const std::vector<TestValue> values = PublishedTestValues();
  ASSERT_EQ(values.size(), 5u);
  for (const TestValue& v : values) {
    const double t = (v.jd - 2451545.0) / 36525.0;
    ASSERT_TRUE(elp.EvaluateElp(false, t));
    EXPECT_NEAR(elp.x / 1000.0, v.x, 1e-5) << "JD " << v.jd;
    EXPECT_NEAR(elp.y / 1000.0, v.y, 1e-5) << "JD " << v.jd;
    EXPECT_NEAR(elp.z / 1000.0, v.z, 1e-5) << "JD " << v.jd;
  }
}

TEST(ElpTheory, RawFrameIsTheEclipticOfDate) {
  ElpTheory& elp = LoadedElp();
  for (double t : {-0.5, 0.5}) {
    ASSERT_TRUE(elp.EvaluateElp(true, t));
    const double rawX = elp.x, rawY = elp.y, rawZ = elp.z;
    // The spherical result describes the raw vector.
    EXPECT_NEAR(std::atan2(rawY, rawX), std::remainder(elp.longitude, 2 * kPi), 1e-12);
    EXPECT_NEAR(std::asin(rawZ / elp.distance), elp.latitude, 1e-12);
    EXPECT_NEAR(std::hypot(rawX, rawY, rawZ), elp.distance, 1e-6);

    ASSERT_TRUE(elp.EvaluateElp(false, t));
    EXPECT_NEAR(std::hypot(elp.x, elp.y, elp.z), elp.distance, 1e-6);
    // The equinox of date is ahead of the J2000 one by about p t (0.7 degree at t = 0.5).
    const double shift = std::remainder(std::atan2(rawY, rawX) - std::atan2(elp.y, elp.x), 2 * kPi);
    const double expected = 5029.0966 / 3600.0 * t * kPi / 180.0;
    EXPECT_NEAR(shift, expected, 0.01 * kPi / 180.0) << "t = " << t;
  }
  // The raw vector is the J2000 one carried to the mean ecliptic and equinox of date by an
  // ecliptic precession of the same rate (Lieske's, model 3): the two agree to 0.01".
  ModelSet lieske;
  lieske.precession = 3;
  for (double t : {-1.0, -0.3, 0.4, 1.0}) {
    ASSERT_TRUE(elp.EvaluateElp(true, t));
    const Vector3 raw{elp.x, elp.y, elp.z};
    ASSERT_TRUE(elp.EvaluateElp(false, t));
    const Vector3 precessed = PrecessEcliptic(lieske, t, {elp.x, elp.y, elp.z});
    const double angle = Length(raw - precessed) / elp.distance;
    EXPECT_LT(angle, 0.01 / 206264.8) << "t = " << t;
  }
  // At J2000.0 both frames coincide.
  ASSERT_TRUE(elp.EvaluateElp(true, 0.0));
  const double rawX = elp.x;
  ASSERT_TRUE(elp.EvaluateElp(false, 0.0));
  EXPECT_EQ(elp.x, rawX);
}

TEST(ElpTheory, DistanceStaysWithinTheLunarBoundsAndMatchesTheFullEvaluation) {
  ElpTheory& elp = LoadedElp();
  double smallest = 1e300, largest = 0;
  // 300 epochs spread over two centuries, on no particular lunar phase.
  for (int i = 0; i < 300; ++i) {
    const double t = -1.0 + i * (2.0 / 300.0) + 0.000123;
    ASSERT_TRUE(elp.EvaluateElp(false, t));
    const double full = elp.distance;
    ASSERT_TRUE(elp.EvaluateElpDistance(t));
    EXPECT_NEAR(elp.distance, full, 1e-6);
    smallest = std::min(smallest, full);
    largest = std::max(largest, full);
  }
  EXPECT_GT(smallest, 3.56e8);
  EXPECT_LT(largest, 4.07e8);
  EXPECT_LT(smallest, 3.64e8);  // the sample does reach near perigee and apogee
  EXPECT_GT(largest, 4.02e8);
}

class ElpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("orbitane-elp-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Folder() const { return folder_.string() + "/"; }
  // A copy of the real file cut or lengthened to size bytes.
  void WriteCopy(size_t size) const {
    std::ifstream in(kDataDirectory + "Elp2000.dat", std::ios::binary);
    std::vector<char> bytes(elp::kFileSize);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(in);
    bytes.resize(size, '\0');
    std::ofstream out(Folder() + "Elp2000.dat", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path folder_;
};

TEST_F(ElpFiles, MissingFileFailsAndALaterNeedRetries) {
  ElpTheory elp;
  EXPECT_FALSE(elp.EnsureElp(Folder()));
  EXPECT_FALSE(elp.loaded());
  EXPECT_FALSE(elp.EvaluateElp(false, 0.1));
  EXPECT_FALSE(elp.EvaluateElpDistance(0.1));

  WriteCopy(elp::kFileSize);
  EXPECT_TRUE(elp.EnsureElp(Folder()));
  EXPECT_TRUE(elp.EvaluateElp(false, 0.1));
  EXPECT_GT(elp.distance, 3.5e8);
}

TEST_F(ElpFiles, FileOfAnotherSizeIsRefusedLikeAMissingOne) {
  for (size_t size : {elp::kFileSize - 1, size_t{0}, elp::kFileSize + 8}) {
    WriteCopy(size);
    ElpTheory elp;
    EXPECT_FALSE(elp.LoadElp(Folder())) << size << " bytes";
    EXPECT_FALSE(elp.loaded());
    EXPECT_FALSE(elp.EvaluateElp(true, 0.0));
  }
  // A theory that was loaded and then fails to reload does not keep stale series.
  WriteCopy(elp::kFileSize);
  ElpTheory elp;
  ASSERT_TRUE(elp.LoadElp(Folder()));
  WriteCopy(100);
  EXPECT_FALSE(elp.LoadElp(Folder()));
  EXPECT_FALSE(elp.EvaluateElp(true, 0.0));
}

}  // namespace
}  // namespace orbitane
