// ELP/MPP02 against the ten check values published with its series (both fits), and its
// data file: exact size, refused otherwise, and retried after a failed load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/elp_mpp02_layout.h"
#include "engine/elp_mpp02_theory.h"
#include "engine/precession.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

const std::string kDataDirectory = std::string(ORBITANE_BIN_DIR) + "data/";

ElpMpp02Theory& Loaded() {
  static ElpMpp02Theory theory;
  static const bool ready =
      theory.Ensure(kDataDirectory, ElpMpp02Fit::De405) && theory.Ensure(kDataDirectory, ElpMpp02Fit::Llr);
  EXPECT_TRUE(ready) << "ElpMpp02.dat missing from " << kDataDirectory;
  return theory;
}

double Centuries(double jd) { return (jd - 2451545.0) / 36525.0; }

TEST(ElpMpp02Theory, MatchesThePublishedCheckValuesWithinOneMetre) {
  const struct {
    ElpMpp02Fit fit;
    double jd, x, y, z;  // km, J2000 mean ecliptic and equinox
  } checks[] = {
      {ElpMpp02Fit::Llr, 2444239.5, 43890.282401, 381188.727452, -31633.381652},
      {ElpMpp02Fit::Llr, 2446239.5, -313664.596450, 212007.266739, 33744.751204},
      {ElpMpp02Fit::Llr, 2448239.5, -273220.060671, -296859.768223, -34604.356996},
      {ElpMpp02Fit::Llr, 2450239.5, 171613.142799, -318097.337503, 31293.548240},
      {ElpMpp02Fit::Llr, 2452239.5, 396530.006351, 47487.922489, -36085.309034},
      {ElpMpp02Fit::De405, 2500000.5, 274034.591032, 252067.536890, -18998.755191},
      {ElpMpp02Fit::De405, 2300000.5, 353104.313593, -195254.118076, 34943.545920},
      {ElpMpp02Fit::De405, 2100000.5, -19851.276741, -385646.177172, -27597.661338},
      {ElpMpp02Fit::De405, 1900000.5, -370342.792541, -37574.255334, -4527.918405},
      {ElpMpp02Fit::De405, 1700000.5, -164673.047206, 367791.713290, 31603.980271},
  };
  ElpMpp02Theory& theory = Loaded();
  double worst = 0;
  for (const auto& c : checks) {
    ASSERT_TRUE(theory.Evaluate(c.fit, false, Centuries(c.jd), true));
    const double dx = theory.x - c.x * 1000.0, dy = theory.y - c.y * 1000.0, dz = theory.z - c.z * 1000.0;
    const double miss = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_LT(miss, 1.0) << "JD " << c.jd << " (" << theory.x << ", " << theory.y << ", " << theory.z << ")";
    worst = std::max(worst, miss);
    // The distance alone is the length of the same vector.
    const double length = std::sqrt(theory.x * theory.x + theory.y * theory.y + theory.z * theory.z);
    ASSERT_TRUE(theory.EvaluateDistance(c.fit, Centuries(c.jd)));
    EXPECT_NEAR(theory.distance, length, 1e-6 * length) << "JD " << c.jd;
  }
  std::printf("ELP/MPP02 check values: largest miss %.3f m\n", worst);
}

TEST(ElpMpp02Theory, TheTwoFitsDifferByTheirConstantsOnly) {
  // Near J2000 the fits agree to well under an arcsecond; they are not the same sums.
  ElpMpp02Theory& theory = Loaded();
  ASSERT_TRUE(theory.Evaluate(ElpMpp02Fit::De405, false, 0.1));
  const double x = theory.x, y = theory.y, z = theory.z;
  ASSERT_TRUE(theory.Evaluate(ElpMpp02Fit::Llr, false, 0.1));
  const double dx = theory.x - x, dy = theory.y - y, dz = theory.z - z;
  const double apart = std::sqrt(dx * dx + dy * dy + dz * dz) / std::sqrt(x * x + y * y + z * z);
  EXPECT_GT(apart, 1e-9);
  EXPECT_LT(apart, 5e-6);
}

TEST(ElpMpp02Theory, RawFrameIsTheEclipticAndEquinoxOfDate) {
  ElpMpp02Theory& theory = Loaded();
  ModelSet iau2006;
  iau2006.precession = 8;
  for (double t : {-2.0, 0.5, 3.0}) {
    ASSERT_TRUE(theory.Evaluate(ElpMpp02Fit::De405, false, t, true));
    const Vector3 j2000{theory.x, theory.y, theory.z};
    ASSERT_TRUE(theory.Evaluate(ElpMpp02Fit::De405, true, t));
    // The J2000 vector brought to the ecliptic and equinox of date by a precession model
    // lands on the raw vector within the difference of the models (well under 0.1").
    const Vector3 ofDate = PrecessEcliptic(iau2006, t, j2000);
    const Vector3 raw{theory.x, theory.y, theory.z};
    const Vector3 d = ofDate - raw;
    EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / theory.distance, 0.1 / 206265.0) << "t " << t;
    EXPECT_NEAR(std::atan2(raw.y, raw.x) + (std::atan2(raw.y, raw.x) < 0 ? 2 * M_PI : 0), theory.longitude, 1e-12);
  }
}

class ElpMpp02Files : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("orbitane-elpmpp02-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Directory() const { return folder_.string() + "/"; }
  fs::path folder_;
};

TEST_F(ElpMpp02Files, MissingFileFailsAndALaterNeedRetries) {
  ElpMpp02Theory theory;
  EXPECT_FALSE(theory.Ensure(Directory(), ElpMpp02Fit::De405));
  EXPECT_FALSE(theory.Evaluate(ElpMpp02Fit::De405, false, 0));
  fs::copy_file(kDataDirectory + "ElpMpp02.dat", folder_ / "ElpMpp02.dat");
  EXPECT_TRUE(theory.Ensure(Directory(), ElpMpp02Fit::De405));
  EXPECT_TRUE(theory.Evaluate(ElpMpp02Fit::De405, false, 0));
  // The other fit is built only when asked for.
  EXPECT_FALSE(theory.Evaluate(ElpMpp02Fit::Llr, false, 0));
}

TEST_F(ElpMpp02Files, FileOfAnotherSizeOrKindIsRefused) {
  const fs::path path = folder_ / "ElpMpp02.dat";
  for (long delta : {-1L, 1L}) {
    fs::copy_file(kDataDirectory + "ElpMpp02.dat", path, fs::copy_options::overwrite_existing);
    fs::resize_file(path, static_cast<uintmax_t>(static_cast<long>(elpmpp02::kFileSize) + delta));
    ElpMpp02Theory theory;
    EXPECT_FALSE(theory.Ensure(Directory(), ElpMpp02Fit::De405)) << "size change " << delta;
  }
  fs::remove(path);
  fs::create_directory(path);  // a folder of that name
  ElpMpp02Theory theory;
  EXPECT_FALSE(theory.Ensure(Directory(), ElpMpp02Fit::De405));
  fs::remove(path);

  // The right size with one value damaged (the file as bytes copied from elsewhere or cut
  // off and padded): a multiplier, an amplitude, a phase of the last perturbation series.
  const size_t last = elpmpp02::SeriesOffset(elpmpp02::kSeriesCount - 1);
  const struct {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  } damages[] = {
      {"multiplier", last + 4 * 12, {0x00, 0x00, 0x00, 0x40}},
      {"amplitude NaN", last + elpmpp02::kPerturbationAmplitude, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}},
      {"phase 1e300", last + elpmpp02::kPerturbationPhase, {0x9C, 0x75, 0x88, 0x3C, 0xE4, 0x37, 0x7E, 0x7E}},
  };
  for (const auto& damage : damages) {
    std::ifstream in(kDataDirectory + "ElpMpp02.dat", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), elpmpp02::kFileSize);
    std::copy(damage.bytes.begin(), damage.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(damage.offset));
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ElpMpp02Theory damaged;
    EXPECT_FALSE(damaged.Ensure(Directory(), ElpMpp02Fit::De405)) << damage.what;
  }
}

}  // namespace
}  // namespace orbitane
