#include "engine/sidereal_time.h"

#include <cmath>

#include "engine/nutation.h"
#include "engine/precession.h"
#include "engine/time_scales.h"

namespace orbitane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerHour = 15.0 * kPi / 180.0;

// Fraction of a day count, keeping the sign (whole days are whole turns).
double Frac(double x) { return x - std::trunc(x); }

}  // namespace

double Gmst1982(double tu) {
  const double hours = 18.697374558333333 + 24.0 * Frac(36525.0 * tu) +
                       (8640184.812866 * tu + 0.093104 * tu * tu - 6.2e-6 * tu * tu * tu) / 3600.0;
  return hours * kRadiansPerHour;
}

double Gmst2000(double tu, double tt) {
  const double hours = 18.697374826972222 + 24.0 * Frac(36525.0 * tu) + 8640184.79447925 * tu / 3600.0 +
                       0.08541032222222222 * (tt - tu) +
                       (0.09277211 - 2.93e-7 * tt - 1.997e-6 * tt * tt - 3.7e-8 * tt * tt * tt) * tt * tt / 3600.0;
  return hours * kRadiansPerHour;
}

bool Gast(PositionRequest& request) {
  if (request.siderealDone) return true;
  if (!request.tdbResolved && !ResolveEpoch(request)) return false;
  const double tdb = request.epochTdb;
  // UT1 from the epoch: exact from the kept UTC epoch under "IERS"; otherwise through TT (TDB
  // standing for TT, as the 1.7 ms between them does not matter here).
  const double tu = request.models.deltaT == kTimeModelIers && request.utcKept
                        ? Ut1OfUtc(request.models, request.epochUtc)
                        : Ut1OfTt(request.models, tdb);
  double gmst;
  switch (request.models.sidereal) {
    case 1: gmst = Gmst1982(tu); break;
    case 2: gmst = Gmst2000(tu, tdb); break;
    default:
      request.siderealTime = 0;
      request.siderealDone = true;
      return true;
  }
  // Equation of the equinoxes, with the request's models evaluated at UT.
  const NutationAngles n = Nutation(request.models, tu);
  request.siderealTime = gmst + n.longitude * std::cos(MeanObliquity(request.models, tu) + n.obliquity);
  request.siderealDone = true;
  return true;
}

}  // namespace orbitane
