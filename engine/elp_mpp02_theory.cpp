#include "engine/elp_mpp02_theory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "common/whole_file.h"
#include "engine/chebyshev_spans.h"
#include "engine/elp_mpp02_layout.h"
#include "engine/elp_theory.h"
#include "engine/frame_bias.h"
#include "engine/precession.h"

namespace orbitane {

namespace {

static_assert(std::endian::native == std::endian::little, "ElpMpp02.dat is read in place as little-endian");

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsecond = kPi / 648000.0;

// What a term may be neglected by, in radians (longitude, latitude) or kilometres (distance):
// the expansions' truncation, and the sine of a small term.
constexpr double ToleranceOf(size_t coordinate) { return coordinate == 2 ? 1e-12 : 5e-18; }

int32_t Int32At(const uint8_t* p) {
  int32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

double DoubleAt(const uint8_t* p) {
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The corrections of the fitted constants, in arcseconds (and arcseconds per century^k).
struct FitCorrections {
  double w1[5], w2[4], w3[4];  // index k multiplies t^k; w2 and w3 have no t^4 correction
  double earth0, earth1;       // the Earth-Moon barycentre's mean longitude at J2000 and rate
  double perihelion0;          // its perihelion's longitude at J2000
  double gamma, e, eprime;     // the Moon's inclination, eccentricity and the Earth's
};

constexpr FitCorrections kDe405 = {{-0.07008, -0.35106, -0.03743, -0.00018865, -0.00001024},
                                   {0.20794, 0.08017, 0.00470602, -0.00025213},
                                   {-0.07215, -0.04317, -0.00261070, -0.00010712},
                                   -0.00033, 0.00732, -0.00749, 0.00085, -0.00006, 0.00224};
constexpr FitCorrections kLlr = {{-0.10525, -0.32311, -0.03794, 0, 0},
                                 {0.16826, 0.08017, 0, 0},
                                 {-0.10760, -0.04317, 0, 0},
                                 -0.04012, 0.01442, -0.04854, 0.00069, 0.00005, 0.00226};

// Passive rotations of the axes by angle a about x, y and z.
Vector3 Rx(double a, const Vector3& v) {
  return {v.x, std::cos(a) * v.y + std::sin(a) * v.z, -std::sin(a) * v.y + std::cos(a) * v.z};
}
Vector3 Ry(double a, const Vector3& v) {
  return {std::cos(a) * v.x - std::sin(a) * v.z, v.y, std::sin(a) * v.x + std::cos(a) * v.z};
}
Vector3 Rz(double a, const Vector3& v) {
  return {std::cos(a) * v.x + std::sin(a) * v.y, -std::sin(a) * v.x + std::cos(a) * v.y, v.z};
}

// Solves m v = b for v (m given by columns).
Vector3 Solve(const Vector3 (&m)[3], const Vector3& b) {
  auto det = [](const Vector3& a, const Vector3& c, const Vector3& d) {
    return a.x * (c.y * d.z - c.z * d.y) - c.x * (a.y * d.z - a.z * d.y) + d.x * (a.y * c.z - a.z * c.y);
  };
  const double d = det(m[0], m[1], m[2]);
  return {det(b, m[1], m[2]) / d, det(m[0], b, m[2]) / d, det(m[0], m[1], b) / d};
}

// From the theory's J2000 frame (inertial mean ecliptic of J2000, longitudes from its
// departure point) to the planetary theory's J2000 ecliptic frame, in which the pipeline
// expects every body. The theory's frame is tied to the ICRS by the obliquity of its ecliptic
// on the ICRS equator and the right ascension of its departure point (J. Chapront,
// M. Chapront-Touze and G. Francou, "A new determination of lunar orbital parameters,
// precession constant and tidal acceleration from LLR measurements", Astronomy &
// Astrophysics 387, 700-709, 2002, for each fit); the ICRS goes to the mean equator and
// equinox of J2000 by the IAU 2006 frame bias, that equator to the ecliptic by the IAU 2006
// obliquity at J2000, and the ecliptic frame so reached is the one the planetary theory's frame
// bias (engine/frame_bias.h) leads to: that bias is undone.
void FrameRotation(ElpMpp02Fit fit, double (&m)[3][3]) {
  const double obliquity = (fit == ElpMpp02Fit::Llr ? 84381.40960 : 84381.40880) * kArcsecond;
  const double departure = (fit == ElpMpp02Fit::Llr ? -0.05542 : -0.05028) * kArcsecond;
  const double dpsiBias = -0.041775 * kArcsecond, depsBias = -0.0068192 * kArcsecond;
  const double raBias = -0.0146 * kArcsecond;
  const double eps0Bias = 84381.448 * kArcsecond, eps0 = 84381.406 * kArcsecond;
  Vector3 bias[3];
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) bias[i] = VsopToFk5(axes[i]);
  for (int i = 0; i < 3; ++i) {
    Vector3 v = Rz(-departure, Rx(-obliquity, axes[i]));               // ICRS
    v = Rx(-depsBias, Ry(dpsiBias * std::sin(eps0Bias), Rz(raBias, v)));  // mean J2000 equator
    v = Solve(bias, Rx(eps0, v));                                          // planetary frame
    m[0][i] = v.x;
    m[1][i] = v.y;
    m[2][i] = v.z;
  }
}

// Degrees, minutes and arcseconds to radians.
constexpr double Dms(double degrees, double minutes, double seconds) {
  return (degrees * 3600.0 + minutes * 60.0 + seconds) * kArcsecond;
}

}  // namespace

ElpMpp02Theory::Constants ElpMpp02Theory::ComputeConstants(ElpMpp02Fit fit) {
  const FitCorrections& d = fit == ElpMpp02Fit::Llr ? kLlr : kDe405;
  Constants c{};

  // Corrections of the rates of the perigee and the node that follow from the fitted
  // constants (arcseconds per century).
  const double am = 0.074801329;
  const double alpha = 0.002571881;
  const double delta = 2.0 * alpha / (3.0 * am);
  const double xa = 2.0 * alpha / 3.0;
  static constexpr double kBp[5][2] = {{0.311079095, -0.103837907},
                                       {-0.004482398, 0.000668287},
                                       {-0.001102485, -0.001298072},
                                       {0.001056062, -0.000178028},
                                       {0.000050928, -0.000037342}};
  const double nuArcsec = 1732559343.73604 + d.w1[1];
  const double nu = nuArcsec * kArcsecond;  // radians per century
  const double x2 = (14643420.3171 + d.w2[1]) / nuArcsec;
  const double x3 = (-6967919.5383 + d.w3[1]) / nuArcsec;
  double rateCorrection[2];
  for (int column = 0; column < 2; ++column) {
    const double y = am * kBp[0][column] + xa * kBp[4][column];
    const double x = column == 0 ? x2 : x3;
    rateCorrection[column] = (x - y) * d.w1[1] + (y / am) * d.earth1 + nu * kBp[1][column] * d.gamma +
                             nu * kBp[2][column] * d.e + nu * kBp[3][column] * d.eprime;
  }

  double w2[5], w3[5], earth[5], perihelion[5];
  c.w1[0] = Dms(218, 18, 59.95571 + d.w1[0]);
  c.w1[1] = (1732559343.73604 + d.w1[1]) * kArcsecond;
  c.w1[2] = (-6.8084 + d.w1[2]) * kArcsecond;
  c.w1[3] = (0.006604 + d.w1[3]) * kArcsecond;
  c.w1[4] = (-3.169e-5 + d.w1[4]) * kArcsecond;
  w2[0] = Dms(83, 21, 11.67475 + d.w2[0]);
  w2[1] = (14643420.3171 + d.w2[1] + rateCorrection[0]) * kArcsecond;
  w2[2] = (-38.2631 + d.w2[2]) * kArcsecond;
  w2[3] = (-0.045047 + d.w2[3]) * kArcsecond;
  w2[4] = 0.00021301 * kArcsecond;
  w3[0] = Dms(125, 2, 40.39816 + d.w3[0]);
  w3[1] = (-6967919.5383 + d.w3[1] + rateCorrection[1]) * kArcsecond;
  w3[2] = (6.359 + d.w3[2]) * kArcsecond;
  w3[3] = (0.007625 + d.w3[3]) * kArcsecond;
  w3[4] = -3.586e-5 * kArcsecond;
  earth[0] = Dms(100, 27, 59.13885 + d.earth0);
  earth[1] = (129597742.293 + d.earth1) * kArcsecond;
  earth[2] = -0.0202 * kArcsecond;
  earth[3] = 9e-6 * kArcsecond;
  earth[4] = 1.5e-7 * kArcsecond;
  perihelion[0] = Dms(102, 56, 14.45766 + d.perihelion0);
  perihelion[1] = 1161.24342 * kArcsecond;
  perihelion[2] = 0.529265 * kArcsecond;
  perihelion[3] = -1.1814e-4 * kArcsecond;
  perihelion[4] = 1.1379e-5 * kArcsecond;
  for (int k = 0; k < 5; ++k) {
    c.delaunay[0][k] = c.w1[k] - earth[k];       // D
    c.delaunay[1][k] = c.w1[k] - w3[k];          // F
    c.delaunay[2][k] = c.w1[k] - w2[k];          // l
    c.delaunay[3][k] = earth[k] - perihelion[k]; // l'
  }
  c.delaunay[0][0] += kPi;

  // Mean longitudes of Me, Ve, EM, Ma, Ju, Sa, Ur, Ne at J2000 and their rates.
  static constexpr double kPlanets[8][4] = {
      {252, 15, 3.216919, 538101628.66888}, {181, 58, 44.758419, 210664136.45777},
      {100, 27, 59.13885, 129597742.293},   {355, 26, 3.642778, 68905077.65936},
      {34, 21, 5.379392, 10925660.57335},   {50, 4, 38.902495, 4399609.33632},
      {314, 3, 4.354234, 1542482.57845},    {304, 20, 56.808371, 786547.897}};
  for (int i = 0; i < 8; ++i) {
    c.planets[i][0] = Dms(kPlanets[i][0], kPlanets[i][1], kPlanets[i][2]);
    c.planets[i][1] = kPlanets[i][3] * kArcsecond;
  }
  // zeta: the whole mean longitude W1 plus the precession in longitude at the theory's rate.
  for (int k = 0; k < 5; ++k) c.zeta[k] = c.w1[k];
  c.zeta[1] += (5029.0966 - 0.29965) * kArcsecond;

  // Amplitude corrections of the main problem for the fitted constants.
  const double dnu = (0.55604 + d.w1[1]) / nuArcsec;
  const double de = (0.01789 + d.e) * kArcsecond;
  const double dgamma = (-0.08066 + d.gamma) * kArcsecond;
  const double dnprime = (-0.06424 + d.earth1) / nuArcsec;
  const double deprime = (-0.12879 + d.eprime) * kArcsecond;
  c.distanceA = 1.0 - 2.0 * dnu / 3.0;
  c.fB[0] = -am * dnu + dnprime;
  c.fB[1] = dgamma;
  c.fB[2] = de;
  c.fB[3] = deprime;
  c.fB[4] = -xa * dnu + delta * dnprime;
  FrameRotation(fit, c.frame);
  return c;
}

namespace {

// Whether every record holds values of the published series' kind: multipliers of a few
// dozen at most, finite amplitudes below a million kilometres and phases within a few
// radians. A damaged file is refused rather than summed: its angles could be far beyond the
// fast sine's range, and the library's sine of such angles takes seconds over all terms.
bool RecordsAreSane(const std::vector<uint8_t>& file) {
  constexpr int32_t kLargestMultiplier = 1000;
  constexpr double kLargestValue = 1e7;
  auto sane = [](double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; };
  for (int index = 0; index < elpmpp02::kSeriesCount; ++index) {
    const elpmpp02::SeriesInfo& info = elpmpp02::kSeries[static_cast<size_t>(index)];
    const uint8_t* record = file.data() + elpmpp02::SeriesOffset(index);
    for (int32_t n = 0; n < info.terms; ++n, record += elpmpp02::kRecordSize) {
      const int multipliers = info.main ? elpmpp02::kMainMultiplierCount : elpmpp02::kPerturbationMultiplierCount;
      for (int i = 0; i < multipliers; ++i) {
        const int32_t k = Int32At(record + 4 * i);
        if (k < -kLargestMultiplier || k > kLargestMultiplier) return false;
      }
      if (info.main) {
        for (int i = 0; i < 1 + elpmpp02::kMainBCount; ++i)
          if (!sane(DoubleAt(record + elpmpp02::kMainA + 8 * i), kLargestValue)) return false;
      } else if (!sane(DoubleAt(record + elpmpp02::kPerturbationAmplitude), kLargestValue) ||
                 !sane(DoubleAt(record + elpmpp02::kPerturbationPhase), 8.0)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool ElpMpp02Theory::Load(const std::string& dataDirectory) {
  file_.clear();
  for (Sums& s : sums_) s = Sums{};
  std::vector<uint8_t> buffer;
  // One byte more than expected is allowed in, so that a longer file is seen and refused.
  if (ReadWholeFile(dataDirectory + "ElpMpp02.dat", elpmpp02::kFileSize + 1, buffer) != 0) return false;
  if (buffer.size() != elpmpp02::kFileSize || !RecordsAreSane(buffer)) return false;
  file_ = std::move(buffer);
  return true;
}

bool ElpMpp02Theory::Ensure(const std::string& dataDirectory, ElpMpp02Fit fit) {
  if (!loaded() && !Load(dataDirectory)) return false;
  Sums& s = sums_[static_cast<size_t>(fit)];
  if (!s.built) Build(s, fit);
  return true;
}

void ElpMpp02Theory::Build(Sums& s, ElpMpp02Fit fit) const {
  s.constants = ComputeConstants(fit);
  const Constants& c = s.constants;
  for (int coordinate = 0; coordinate < 3; ++coordinate) {
    // The fused sums: no earlier results to keep to the bit. The distance is a cosine series.
    s.main[static_cast<size_t>(coordinate)] = SineSeries(4, coordinate == 2, false, false, SineKernel::Fused);
    // Perturbation arguments: B + C t plus their group's part in t^2, t^3, t^4. Their
    // amplitudes (below 7e-5 rad and 1.1 km, 2.2e-4 rad and 15 km in all) take the short
    // sine's error (6e-14) to below 2e-17 rad and 1e-9 m.
    for (SineSeries& p : s.perturbations[static_cast<size_t>(coordinate)])
      p = SineSeries(1, false, false, true, SineKernel::FusedShort);
  }
  for (std::vector<double>& h : s.higher) h.clear();
  s.largestHigher = {};
  std::map<std::array<int32_t, 5>, int32_t> groups;
  struct Pending {
    double amplitude, phase, rate;
    int32_t group;
  };
  std::array<std::array<std::vector<Pending>, 4>, 3> pending;
  for (int index = 0; index < elpmpp02::kSeriesCount; ++index) {
    const elpmpp02::SeriesInfo& info = elpmpp02::kSeries[static_cast<size_t>(index)];
    const uint8_t* record = file_.data() + elpmpp02::SeriesOffset(index);
    SineSeries& target = s.main[static_cast<size_t>(info.coordinate)];
    if (info.main) target.Reserve(target.Size() + static_cast<size_t>(info.terms));
    for (int32_t n = 0; n < info.terms; ++n, record += elpmpp02::kRecordSize) {
      if (info.main) {
        double multipliers[4];
        for (int i = 0; i < 4; ++i) multipliers[i] = Int32At(record + elpmpp02::kMainMultipliers + 4 * i);
        double amplitude = DoubleAt(record + elpmpp02::kMainA);
        if (info.coordinate == 2) amplitude *= c.distanceA;
        for (int k = 0; k < 5; ++k) amplitude += c.fB[k] * DoubleAt(record + elpmpp02::kMainB + 8 * k);
        target.Add(amplitude, 0.0, multipliers);
        continue;
      }
      const uint8_t* m = record + elpmpp02::kPerturbationMultipliers;
      double phase = DoubleAt(record + elpmpp02::kPerturbationPhase);
      double polynomial[4] = {};  // t, t^2, t^3, t^4
      for (int i = 0; i < 4; ++i) {
        const int32_t k = Int32At(m + 4 * i);
        phase += k * c.delaunay[i][0];
        for (int p = 1; p < 5; ++p) polynomial[p - 1] += k * c.delaunay[i][p];
      }
      for (int i = 0; i < 8; ++i) {
        const int32_t k = Int32At(m + 4 * (4 + i));
        phase += k * c.planets[i][0];
        polynomial[0] += k * c.planets[i][1];
      }
      const int32_t kz = Int32At(m + 4 * 12);
      phase += kz * c.zeta[0];
      for (int p = 1; p < 5; ++p) polynomial[p - 1] += kz * c.zeta[p];
      const std::array<int32_t, 5> key{Int32At(m), Int32At(m + 4), Int32At(m + 8), Int32At(m + 12), kz};
      const auto [where, isNew] = groups.emplace(key, static_cast<int32_t>(s.higher[0].size()));
      if (isNew)
        for (size_t p = 0; p < 3; ++p) {
          s.higher[p].push_back(polynomial[p + 1]);
          s.largestHigher[p] = std::max(s.largestHigher[p], std::fabs(polynomial[p + 1]));
        }
      pending[static_cast<size_t>(info.coordinate)][static_cast<size_t>(info.power)].push_back(
          {DoubleAt(record + elpmpp02::kPerturbationAmplitude), phase, polynomial[0], where->second});
    }
  }
  // A term is small when the short sine's error on it stays within the tolerance, 30
  // centuries from J2000 for the series in t^k: 73 % of the terms are, and even if all their
  // errors added up they would stay below 1e-14 rad in longitude, 6e-15 in latitude and
  // 2e-9 km in distance.
  double smallest[3][4];
  for (size_t coordinate = 0; coordinate < 3; ++coordinate)
    for (size_t power = 0; power < 4; ++power)
      smallest[coordinate][power] = ToleranceOf(coordinate) / std::pow(30.0, static_cast<double>(power)) /
                                    SineSeries::kSmallTermSineError;
  auto isSmall = [&](const Pending& term, size_t coordinate, size_t power) {
    return std::fabs(term.amplitude) <= smallest[coordinate][power];
  };
  // Each series' terms of one group and size make whole blocks of four in the grouped
  // series, and what is left of them goes to the loose one: whole blocks alone would be a
  // sixth zero terms (6,404), which the sums would read. 148 of the 1,183 groups have whole
  // blocks: numbered first (those of the distance before the others), so that an evaluation
  // makes only their parts.
  const size_t groupCount = s.higher[0].size();
  std::vector<int> rank(groupCount, 2);  // 0: blocks in the distance, 1: elsewhere, 2: none
  for (size_t coordinate = 0; coordinate < 3; ++coordinate)
    for (size_t power = 0; power < 4; ++power) {
      std::map<std::pair<int32_t, bool>, int> count;
      for (const Pending& term : pending[coordinate][power])
        if (++count[{term.group, isSmall(term, coordinate, power)}] >= 4) {
          int& r = rank[static_cast<size_t>(term.group)];
          r = std::min(r, coordinate == 2 ? 0 : 1);
        }
    }
  std::vector<int32_t> renumbered(groupCount);
  std::array<std::vector<double>, 3> higher;
  for (int pass = 0; pass <= 2; ++pass)
    for (size_t g = 0; g < groupCount; ++g)
      if (rank[g] == pass) {
        renumbered[g] = static_cast<int32_t>(higher[0].size());
        for (size_t p = 0; p < 3; ++p) higher[p].push_back(s.higher[p][g]);
      }
  s.higher = std::move(higher);
  s.distanceGroups = static_cast<size_t>(std::count(rank.begin(), rank.end(), 0));
  s.blockGroups = s.distanceGroups + static_cast<size_t>(std::count(rank.begin(), rank.end(), 1));
  for (auto& byPower : pending)
    for (auto& terms : byPower)
      for (Pending& term : terms) term.group = renumbered[static_cast<size_t>(term.group)];
  // Each series' terms by size and group (in file order within a group), the small terms
  // after the others.
  for (size_t coordinate = 0; coordinate < 3; ++coordinate) {
    for (size_t power = 0; power < 4; ++power) {
      auto& terms = pending[coordinate][power];
      std::stable_sort(terms.begin(), terms.end(), [&](const Pending& a, const Pending& b) {
        return std::make_pair(isSmall(a, coordinate, power), a.group) <
               std::make_pair(isSmall(b, coordinate, power), b.group);
      });
      SineSeries& grouped = s.perturbations[coordinate][power];
      SineSeries& loose = s.loose[coordinate][power];
      SineSeries& looseByGroup = s.looseByGroup[coordinate][power];
      loose = SineSeries(4, false, false, false, SineKernel::FusedShort);
      looseByGroup = SineSeries(1, false, false, true);
      grouped.Reserve(terms.size());
      for (size_t first = 0, end; first < terms.size(); first = end) {
        const bool small = isSmall(terms[first], coordinate, power);
        end = first + 1;
        while (end < terms.size() && terms[end].group == terms[first].group &&
               isSmall(terms[end], coordinate, power) == small)
          ++end;
        if (small) {
          grouped.StartSmallTerms();
          loose.StartSmallTerms();
        }
        const size_t whole = first + (end - first) / 4 * 4;
        for (size_t i = first; i < end; ++i) {
          const Pending& term = terms[i];
          if (i < whole) {
            grouped.Add(term.amplitude, term.phase, &term.rate, term.group);
            continue;
          }
          const auto g = static_cast<size_t>(term.group);
          const double multipliers[4] = {term.rate, s.higher[0][g], s.higher[1][g], s.higher[2][g]};
          loose.Add(term.amplitude, term.phase, multipliers);
          looseByGroup.Add(term.amplitude, term.phase, &term.rate, term.group);
        }
      }
    }
  }
  for (size_t coordinate = 0; coordinate < 3; ++coordinate)
    s.mainLinear[coordinate].Build(s.main[coordinate], c.delaunay, 4);
  s.built = true;
}

void ElpMpp02Theory::GroupOffsets(const Sums& s, double t, size_t n) {
  offsets_.resize(s.higher[0].size());
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  // Plain arrays and no bound kept in the loop, so that it runs on whole vectors.
  const double* c2 = s.higher[0].data();
  const double* c3 = s.higher[1].data();
  const double* c4 = s.higher[2].data();
  double* offsets = offsets_.data();
  for (size_t g = 0; g < n; ++g) offsets[g] = c2[g] * t2 + c3[g] * t3 + c4[g] * t4;
  largestOffset_ = s.largestHigher[0] * t2 + s.largestHigher[1] * std::fabs(t3) + s.largestHigher[2] * t4;
}

double ElpMpp02Theory::Coordinate(const Sums& s, int coordinate, const double* arguments,
                                  const double* powers) const {
  const auto& p = s.perturbations[static_cast<size_t>(coordinate)];
  const double t = powers[0];
  const double* g = offsets_.data();
  const auto& l = s.loose[static_cast<size_t>(coordinate)];
  auto part = [&](size_t power) { return p[power].Sum(powers, g, largestOffset_) + l[power].Sum(powers); };
  double sum = s.main[static_cast<size_t>(coordinate)].Sum(arguments) + part(0);
  sum += t * part(1);
  sum += powers[1] * part(2);
  sum += powers[2] * part(3);
  return sum;
}

bool ElpMpp02Theory::Evaluate(ElpMpp02Fit fit, bool raw, double t, bool theoryFrame) {
  const Sums& s = sums_[static_cast<size_t>(fit)];
  if (!s.built) return false;
  const Constants& c = s.constants;
  const double powers[4] = {t, t * t, t * t * t, t * t * t * t};
  double arguments[4];
  for (int i = 0; i < 4; ++i)
    arguments[i] = c.delaunay[i][0] + c.delaunay[i][1] * t + c.delaunay[i][2] * powers[1] +
                   c.delaunay[i][3] * powers[2] + c.delaunay[i][4] * powers[3];
  const double w1 = c.w1[0] + c.w1[1] * t + c.w1[2] * powers[1] + c.w1[3] * powers[2] + c.w1[4] * powers[3];
  GroupOffsets(s, t, s.blockGroups);
  const double lambda = w1 + Coordinate(s, 0, arguments, powers);
  const double beta = Coordinate(s, 1, arguments, powers);
  const double r = Coordinate(s, 2, arguments, powers) * kDistanceScale * 1000.0;
  Finish(c, raw, theoryFrame, t, lambda, beta, r);
  return true;
}

bool ElpMpp02Theory::ExpandSeries(Sums& s, double start, double length, int parts, ChebyshevFit* series) {
  if (parts < 1 || parts > SineSeriesExpansion::kMostIntervals) return false;
  const double halfLength = 0.5 * length / parts;
  if (s.expansionFailed && s.failedHalfLength == halfLength) return false;
  // Each term's neglected coefficients stay below 5e-18 rad (1e-12 km): below 2e-13 rad
  // and 4e-5 m over the 33,000 terms even if they all added up. A term whose weights are
  // kept in single precision moves its sum by less than RoundingToleranceOf (1e-16 rad,
  // 2e-11 km without a power of t): 25,000 terms are, and within 30 centuries of J2000 they
  // stay below 1.1e-12 rad in longitude, 6e-13 rad in latitude and 2.3e-7 km in distance
  // even if they all added up.
  auto prepare = [&](SineSeriesExpansion& e, const SineSeries& series, size_t coordinate, int power,
                     const SineSeries* more = nullptr) {
    const double tolerance = ToleranceOf(coordinate);
    if (e.IsPreparedFor(halfLength) ||
        e.Prepare(series, halfLength, tolerance, RoundingToleranceOf(tolerance, power), more))
      return true;
    s.expansionFailed = true;
    s.failedHalfLength = halfLength;
    return false;
  };
  for (size_t c = 0; c < 3; ++c) {
    if (!prepare(s.mainExpansions[c], s.mainLinear[c].linear, c, 0)) return false;
    for (size_t power = 0; power < 4; ++power)
      if (!prepare(s.expansions[c][power], s.perturbations[c][power], c, static_cast<int>(power),
                   &s.looseByGroup[c][power]))
        return false;
  }
  constexpr int kMost = SineSeriesExpansion::kMostIntervals;
  double centres[kMost];
  for (int i = 0; i < parts; ++i) centres[i] = start + (2 * i + 1) * halfLength;
  const size_t groups = s.higher[0].size();
  // Kept by the thread: not zeroed for each block.
  thread_local std::vector<double> offsets[kMost], rates[kMost];
  const double *offset[kMost], *rate[kMost], *none[kMost] = {};
  for (int i = 0; i < parts; ++i) {
    GroupOffsets(s, centres[i], groups);
    if (offsets[i].size() < groups) offsets[i].resize(groups);
    if (rates[i].size() < groups) rates[i].resize(groups);
    std::copy(offsets_.begin(), offsets_.begin() + static_cast<std::ptrdiff_t>(groups), offsets[i].begin());
    const double centre = centres[i];
    for (size_t g = 0; g < groups; ++g)
      rates[i][g] = centre * (2.0 * s.higher[0][g] + centre * (3.0 * s.higher[1][g] + centre * 4.0 * s.higher[2][g]));
    offset[i] = offsets[i].data();
    rate[i] = rates[i].data();
  }
  std::vector<double> coefficients[kMost][3][4];
  double* out[kMost];
  for (size_t c = 0; c < 3; ++c)
    for (size_t power = 0; power < 4; ++power) {
      const SineSeriesExpansion& e = s.expansions[c][power];
      for (int i = 0; i < parts; ++i) {
        coefficients[i][c][power].resize(static_cast<size_t>(e.Coefficients()));
        out[i] = coefficients[i][c][power].data();
      }
      e.Expand(parts, centres, out, offset, rate, none);
    }
  // The main problem joins the perturbations without a power of t.
  for (size_t c = 0; c < 3; ++c) {
    std::vector<double>* into[kMost];
    for (int i = 0; i < parts; ++i) into[i] = &coefficients[i][c][0];
    s.mainLinear[c].AddExpansion(s.mainExpansions[c], parts, centres, into);
  }
  std::vector<double> sums[3];
  for (int i = 0; i < parts; ++i) {
    for (size_t c = 0; c < 3; ++c) SumOverPowers(coefficients[i][c], 4, centres[i], halfLength, sums[c]);
    if (!series[i].Assign(centres[i] - halfLength, 2.0 * halfLength, 3, sums)) return false;
  }
  return true;
}

bool ElpMpp02Theory::EvaluateInSpan(ElpMpp02Fit fit, bool raw, double start, double length, const double* t,
                                    int count, double* xyz) {
  Sums& s = sums_[static_cast<size_t>(fit)];
  if (!s.built) return false;
  const Constants& c = s.constants;
  // A block longer than kLongestExpansion is expanded as intervals of it, in one pass.
  ChebyshevFit series[SineSeriesExpansion::kMostIntervals];
  const int parts = IntervalsFor(length, kLongestExpansion);
  const bool expanded = ExpandSeries(s, start, length, parts, series);
  thread_local std::vector<double> sums;
  if (expanded) {
    sums.resize(3 * static_cast<size_t>(count));
    ChebyshevFit::EvaluateMany(series, parts, t, count, sums.data());
  }
  for (int i = 0; i < count; ++i) {
    const double ti = t[i];
    if (expanded) {
      const double powers[4] = {ti, ti * ti, ti * ti * ti, ti * ti * ti * ti};
      const double w1 = c.w1[0] + c.w1[1] * ti + c.w1[2] * powers[1] + c.w1[3] * powers[2] + c.w1[4] * powers[3];
      const double* sum = &sums[3 * static_cast<size_t>(i)];
      Finish(c, raw, false, ti, w1 + sum[0], sum[1], sum[2] * kDistanceScale * 1000.0, false);
    } else if (!Evaluate(fit, raw, ti)) {
      return false;
    }
    xyz[3 * i] = x;
    xyz[3 * i + 1] = y;
    xyz[3 * i + 2] = z;
  }
  return true;
}

void ElpMpp02Theory::Finish(const Constants& c, bool raw, bool theoryFrame, double t, double lambda, double beta,
                            double r, bool spherical) {
  // The longitude counts from the J2000 departure point on the ecliptic of date; the equinox
  // of date is ahead of it by the general precession in longitude.
  ModelSet iau2006;
  iau2006.precession = 8;
  const double lambdaOfDate = lambda + EclipticPrecessionAngles(iau2006, t).pA;
  if (spherical) {
    longitude = std::fmod(lambdaOfDate, 2.0 * kPi);
    if (longitude < 0) longitude += 2.0 * kPi;
    latitude = beta;
    distance = r;
  }
  if (raw) {
    x = r * std::cos(beta) * std::cos(lambdaOfDate);
    y = r * std::cos(beta) * std::sin(lambdaOfDate);
    z = r * std::sin(beta);
    return;
  }
  const double x1 = r * std::cos(beta) * std::cos(lambda);
  const double x2 = r * std::cos(beta) * std::sin(lambda);
  const double x3 = r * std::sin(beta);
  double x4, x5, x6;
  LaskarToJ2000(t, x1, x2, x3, x4, x5, x6);
  if (!theoryFrame) {
    x = c.frame[0][0] * x4 + c.frame[0][1] * x5 + c.frame[0][2] * x6;
    y = c.frame[1][0] * x4 + c.frame[1][1] * x5 + c.frame[1][2] * x6;
    z = c.frame[2][0] * x4 + c.frame[2][1] * x5 + c.frame[2][2] * x6;
  } else {
    x = x4;
    y = x5;
    z = x6;
  }
}

bool ElpMpp02Theory::EvaluateDistance(ElpMpp02Fit fit, double t) {
  const Sums& s = sums_[static_cast<size_t>(fit)];
  if (!s.built) return false;
  const Constants& c = s.constants;
  const double powers[4] = {t, t * t, t * t * t, t * t * t * t};
  double arguments[4];
  for (int i = 0; i < 4; ++i)
    arguments[i] = c.delaunay[i][0] + c.delaunay[i][1] * t + c.delaunay[i][2] * powers[1] +
                   c.delaunay[i][3] * powers[2] + c.delaunay[i][4] * powers[3];
  GroupOffsets(s, t, s.distanceGroups);
  distance = Coordinate(s, 2, arguments, powers) * kDistanceScale * 1000.0;
  return true;
}

}  // namespace orbitane
