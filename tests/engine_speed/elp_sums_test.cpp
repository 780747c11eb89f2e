// The Moon of ELP2000-82B from the fast sums against the plain term-by-term sum of all 36
// series read from the file, at epochs over the whole accepted range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/elp_layout.h"
#include "engine/elp_theory.h"
#include "engine/precession.h"
#include "speed_test_support.h"

namespace orbitane {
namespace {

using testing::CheckEpochs;
using testing::SameValue;
using testing::SameVector;

// This is 648000 / pi. It turns the series sums, which are in arcseconds, into radians.
constexpr double kArcsecondsPerRadian = 206264.80624709636;

// memcpy reads the field in host byte order with no alignment requirement on the file buffer.
int32_t Int32At(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

double DoubleAt(const uint8_t* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The theory summed as it is written: every record of every series in file order, its
// argument from the multipliers and the arguments of the epoch, one library sine or cosine
// per term.
class PlainElp {
 public:
  // Only references are kept, so the file vector and the constants must outlive this object, as
  // they do in the test.
  PlainElp(const std::vector<uint8_t>& file, const ElpTheory::Constants& c) : file_(file), c_(c) {}

  // The main-problem arguments use the full quartic Delaunay polynomials. The perturbation
  // arguments, zeta and the planets keep only the constant and linear terms.
  void Evaluate(double t) {
    double powers[5] = {1, t, t * t, t * t * t, t * t * t * t};
    for (int i = 0; i < 4; ++i) {
      main_[i] = 0;
      for (int k = 0; k < 5; ++k) main_[i] += c_.delaunay[i][k] * powers[k];
      perturbation_[i] = c_.delaunay[i][0] + c_.delaunay[i][1] * t;
    }
    zeta_ = c_.zeta[0] + c_.zeta[1] * t;
    for (int i = 0; i < 8; ++i) planets_[i] = c_.planets[i][0] + c_.planets[i][1] * t;
    auto s = [this](int series) { return Series(series); };
    const double t2 = t * t;
    // Series n feeds coordinate (n - 1) mod 3: longitude, latitude, distance. Series 7, 13, 19 and
    // 25 are multiplied by t and series 34 by t². For example, series 8 adds t times its sum to
    // latitude.
    const double lon = s(1) + s(4) + s(10) + s(16) + s(22) + s(28) + s(31) + t * (s(7) + s(13) + s(19) + s(25)) +
                       t2 * s(34);
    const double lat = s(2) + s(5) + s(11) + s(17) + s(23) + s(29) + s(32) + t * (s(8) + s(14) + s(20) + s(26)) +
                       t2 * s(35);
    const double dist = s(3) + s(6) + s(12) + s(18) + s(24) + s(30) + s(33) + t * (s(9) + s(15) + s(21) + s(27)) +
                        t2 * s(36);
    // The w1 polynomial is added after the conversion, so it is already in radians.
    lambda = lon / kArcsecondsPerRadian;
    for (int k = 0; k < 5; ++k) lambda += c_.w1[k] * powers[k];
    beta = lat / kArcsecondsPerRadian;
    distance = dist * (384747.9806448954 / 384747.9806743165) * 1000.0;
  }

  double lambda = 0, beta = 0, distance = 0;

 private:
  // The series reads kRecordCounts[series - 1] records from SeriesOffset, stepping by that series'
  // record size. Series are numbered from 1.
  double Series(int series) const {
    const uint8_t* record = file_.data() + elp::SeriesOffset(series);
    const size_t size = elp::RecordSize(series);
    double sum = 0;
    for (int32_t n = 0; n < elp::kRecordCounts[static_cast<size_t>(series - 1)]; ++n, record += size) {
      switch (elp::KindOf(series)) {
        case elp::RecordKind::MainProblem: {
          double argument = 0;
          for (int i = 0; i < 4; ++i) argument += Int32At(record + 4 * i) * main_[i];
          double a = DoubleAt(record + 16);
          const double b1 = DoubleAt(record + 24), b2 = DoubleAt(record + 32), b3 = DoubleAt(record + 40),
                       b4 = DoubleAt(record + 48), b5 = DoubleAt(record + 56);
          // Only series 3, the main-problem distance, has its amplitude reduced by two thirds of
          // a·delnu, and only it sums cosines. The other series sum sines.
          if (series == 3) a -= 2.0 * a * c_.delnu / 3.0;
          const double fit = c_.delnp - c_.am * c_.delnu;
          const double term = a + (b1 + c_.dtasm * b5) * fit + b2 * c_.delg + b3 * c_.dele + b4 * c_.delep;
          sum += term * (series == 3 ? std::cos(argument) : std::sin(argument));
          break;
        }
        case elp::RecordKind::Figure: {
          // The record holds the zeta multiplier first, then four Delaunay multipliers, with the
          // phase at +24 and the amplitude at +32.
          double argument = DoubleAt(record + 24) + Int32At(record) * zeta_;
          for (int i = 0; i < 4; ++i) argument += Int32At(record + 4 * (i + 1)) * perturbation_[i];
          sum += DoubleAt(record + 32) * std::sin(argument);
          break;
        }
        case elp::RecordKind::Planetary: {
          // Series up to 15 use eight planet arguments and perturbation_[0], [2] and [3]. Later
          // series use seven planets and all four. In both, the Delaunay multipliers follow the
          // planet ones, with the phase at +48 and the amplitude at +56.
          const bool first = series <= 15;
          const double d3[3] = {perturbation_[0], perturbation_[2], perturbation_[3]};
          const double* delaunay = first ? d3 : perturbation_;
          const int planetCount = first ? 8 : 7, delaunayCount = first ? 3 : 4;
          double argument = DoubleAt(record + 48);
          for (int i = 0; i < planetCount; ++i) argument += Int32At(record + 4 * i) * planets_[i];
          for (int i = 0; i < delaunayCount; ++i) argument += Int32At(record + 4 * (planetCount + i)) * delaunay[i];
          sum += DoubleAt(record + 56) * std::sin(argument);
          break;
        }
        case elp::RecordKind::Other: {
          double argument = DoubleAt(record + 16);
          for (int i = 0; i < 4; ++i) argument += Int32At(record + 4 * i) * perturbation_[i];
          sum += DoubleAt(record + 24) * std::sin(argument);
          break;
        }
      }
    }
    return sum;
  }

  const std::vector<uint8_t>& file_;
  const ElpTheory::Constants& c_;
  double main_[4] = {}, perturbation_[4] = {}, zeta_ = 0, planets_[8] = {};
};

TEST(ElpFastSums, TheMoonAgreesWithThePlainSumOfAllSeries) {
  std::ifstream in(testing::DataFolder() + "Elp2000.dat", std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size check stops a short or missing file before any record offset is read.
  ASSERT_EQ(file.size(), elp::kFileSize);
  ElpTheory elp;
  ASSERT_TRUE(elp.LoadElp(testing::DataFolder()));
  PlainElp plain(file, elp.constants());
  ModelSet lieske;
  lieske.precession = 2;

  for (double t : CheckEpochs()) {
    SCOPED_TRACE(t);
    plain.Evaluate(t);
    const double r = plain.distance;
    // Raw: the frame of date, the equinox of date reached by the general precession.
    const double lambdaOfDate = plain.lambda + EclipticPrecessionAngles(lieske, t).pA;
    const Vector3 raw{r * std::cos(plain.beta) * std::cos(lambdaOfDate),
                      r * std::cos(plain.beta) * std::sin(lambdaOfDate), r * std::sin(plain.beta)};
    ASSERT_TRUE(elp.EvaluateElp(true, t));
    ASSERT_TRUE(SameVector({elp.x, elp.y, elp.z}, raw));
    EXPECT_TRUE(SameValue(elp.latitude, plain.beta, 1.0));
    EXPECT_TRUE(SameValue(elp.distance, r, r));
    // fmod keeps the sign of its argument, so a negative longitude is moved into [0, 2π): −0.1
    // becomes 2π − 0.1.
    double expectedLongitude = std::fmod(lambdaOfDate, 2 * M_PI);
    if (expectedLongitude < 0) expectedLongitude += 2 * M_PI;
    // Compared as angles: a longitude next to 0 may come out next to 2 pi.
    EXPECT_TRUE(SameValue(std::remainder(elp.longitude - expectedLongitude, 2 * M_PI), 0.0, 2 * M_PI));

    // J2000: the same vector of the ecliptic of date referred to the J2000 ecliptic.
    const double x1 = r * std::cos(plain.beta) * std::cos(plain.lambda);
    const double x2 = r * std::cos(plain.beta) * std::sin(plain.lambda);
    const double x3 = r * std::sin(plain.beta);
    double p, q;
    // p and q build the rotation from the ecliptic of date to the J2000 ecliptic. The square root
    // completes the pole's components.
    LaskarPQ(t, p, q);
    const double root = std::sqrt(1.0 - p * p - q * q);
    const Vector3 j2000{(1.0 - 2.0 * p * p) * x1 + 2.0 * p * q * x2 + 2.0 * p * root * x3,
                        2.0 * p * q * x1 + (1.0 - 2.0 * q * q) * x2 - 2.0 * q * root * x3,
                        -2.0 * p * root * x1 + 2.0 * q * root * x2 + (1.0 - 2.0 * p * p - 2.0 * q * q) * x3};
    ASSERT_TRUE(elp.EvaluateElp(false, t));
    ASSERT_TRUE(SameVector({elp.x, elp.y, elp.z}, j2000));

    ASSERT_TRUE(elp.EvaluateElpDistance(t));
    // The distance-only evaluation is held to the same tolerance as the full evaluation's
    // distance.
    EXPECT_TRUE(SameValue(elp.distance, r, r));
  }
}

}  // namespace
}  // namespace orbitane
