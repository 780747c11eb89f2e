// The Moon of ELP/MPP02 (both fits) from the fast sums against the plain term-by-term sum
// of all 14 series read from the file, at epochs over the whole accepted range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/elp_mpp02_layout.h"
#include "engine/elp_mpp02_theory.h"
#include "engine/elp_theory.h"
#include "engine/precession.h"
#include "speed_test_support.h"

namespace orbitane {
namespace {

using testing::CheckEpochs;
using testing::SameValue;
using testing::SameVector;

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

// c0 + c1 t + ... + c_degree t^degree, summed from c0 up with the powers formed as products
// of t: the arguments' form in the theory (the Horner form rounds the million-radian
// arguments of distant epochs differently).
double Polynomial(const double* c, int degree, double t) {
  const double powers[5] = {1, t, t * t, t * t * t, t * t * t * t};
  double value = c[0];
  for (int k = 1; k <= degree; ++k) value += c[k] * powers[k];
  return value;
}

// The theory summed as it is written: every term of every series in file order, its argument
// from the multipliers and the arguments at the epoch, one library sine or cosine per term.
class PlainElpMpp02 {
 public:
  PlainElpMpp02(const std::vector<uint8_t>& file, const ElpMpp02Theory::Constants& c) : file_(file), c_(c) {}

  void Evaluate(double t) {
    for (int i = 0; i < 4; ++i) delaunay_[i] = Polynomial(c_.delaunay[i], 4, t);
    for (int i = 0; i < 8; ++i) delaunay_[4 + i] = Polynomial(c_.planets[i], 1, t);
    delaunay_[12] = Polynomial(c_.zeta, 4, t);
    double sums[3] = {};
    for (int index = 0; index < elpmpp02::kSeriesCount; ++index) {
      const auto& info = elpmpp02::kSeries[static_cast<size_t>(index)];
      sums[info.coordinate] += std::pow(t, info.power) * Series(index);
    }
    lambda = Polynomial(c_.w1, 4, t) + sums[0];
    beta = sums[1];
    distance = sums[2] * ElpMpp02Theory::kDistanceScale * 1000.0;
  }

  double lambda = 0, beta = 0, distance = 0;

 private:
  double Series(int index) const {
    const auto& info = elpmpp02::kSeries[static_cast<size_t>(index)];
    const uint8_t* record = file_.data() + elpmpp02::SeriesOffset(index);
    double sum = 0;
    for (int32_t n = 0; n < info.terms; ++n, record += elpmpp02::kRecordSize) {
      if (info.main) {
        double argument = 0;
        for (int i = 0; i < 4; ++i) argument += Int32At(record + 4 * i) * delaunay_[i];
        double a = DoubleAt(record + 16) * (info.coordinate == 2 ? c_.distanceA : 1.0);
        for (int k = 0; k < 5; ++k) a += c_.fB[k] * DoubleAt(record + 24 + 8 * k);
        sum += a * (info.coordinate == 2 ? std::cos(argument) : std::sin(argument));
      } else {
        double argument = DoubleAt(record + 64);
        for (int i = 0; i < 13; ++i) argument += Int32At(record + 4 * i) * delaunay_[i];
        sum += DoubleAt(record + 56) * std::sin(argument);
      }
    }
    return sum;
  }

  const std::vector<uint8_t>& file_;
  const ElpMpp02Theory::Constants& c_;
  double delaunay_[13] = {};  // D, F, l, l', the eight planets, zeta
};

TEST(ElpMpp02FastSums, TheMoonAgreesWithThePlainSumOfAllSeries) {
  std::ifstream in(testing::DataFolder() + "ElpMpp02.dat", std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), elpmpp02::kFileSize);
  ModelSet iau2006;
  iau2006.precession = 8;
  for (ElpMpp02Fit fit : {ElpMpp02Fit::De405, ElpMpp02Fit::Llr}) {
    ElpMpp02Theory theory;
    ASSERT_TRUE(theory.Ensure(testing::DataFolder(), fit));
    const ElpMpp02Theory::Constants constants = ElpMpp02Theory::ComputeConstants(fit);
    PlainElpMpp02 plain(file, constants);
    for (double t : CheckEpochs()) {
      SCOPED_TRACE(::testing::Message() << "fit " << static_cast<int>(fit) << " t " << t);
      plain.Evaluate(t);
      const double r = plain.distance;
      const double lambdaOfDate = plain.lambda + EclipticPrecessionAngles(iau2006, t).pA;
      const Vector3 raw{r * std::cos(plain.beta) * std::cos(lambdaOfDate),
                        r * std::cos(plain.beta) * std::sin(lambdaOfDate), r * std::sin(plain.beta)};
      ASSERT_TRUE(theory.Evaluate(fit, true, t));
      ASSERT_TRUE(SameVector({theory.x, theory.y, theory.z}, raw));
      EXPECT_TRUE(SameValue(theory.latitude, plain.beta, 1.0));
      EXPECT_TRUE(SameValue(theory.distance, r, r));

      const double x1 = r * std::cos(plain.beta) * std::cos(plain.lambda);
      const double x2 = r * std::cos(plain.beta) * std::sin(plain.lambda);
      const double x3 = r * std::sin(plain.beta);
      double p, q;
      LaskarPQ(t, p, q);
      const double root = std::sqrt(1.0 - p * p - q * q);
      const Vector3 j2000{(1.0 - 2.0 * p * p) * x1 + 2.0 * p * q * x2 + 2.0 * p * root * x3,
                          2.0 * p * q * x1 + (1.0 - 2.0 * q * q) * x2 - 2.0 * q * root * x3,
                          -2.0 * p * root * x1 + 2.0 * q * root * x2 + (1.0 - 2.0 * p * p - 2.0 * q * q) * x3};
      ASSERT_TRUE(theory.Evaluate(fit, false, t, true));
      ASSERT_TRUE(SameVector({theory.x, theory.y, theory.z}, j2000));
      const double fullDistance = theory.distance;
      ASSERT_TRUE(theory.EvaluateDistance(fit, t));
      EXPECT_EQ(theory.distance, fullDistance);  // the same sums: the same bits
    }
  }
}

}  // namespace
}  // namespace orbitane
