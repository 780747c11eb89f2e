/*
 * Turns a vector from the theory's J2000 ecliptic into the frame, plane and system of a request,
 * with precession, obliquity and nutation from the request's models at T.
 */
#include "engine/orientation.h"

#include "engine/frame_bias.h"
#include "engine/nutation.h"
#include "engine/precession.h"

namespace orbitane {

namespace {

// The ecliptic vector in the mean ecliptic of date, turned by the nutation in longitude
// into the true ecliptic of date.
Vector3 TrueEcliptic(const ModelSet& models, double T, const Vector3& v, double dpsi) {
  // Nutation in longitude is counted from the mean equinox of date, so the vector is precessed to
  // the mean ecliptic of date first and only then turned about the ecliptic pole.
  return TurnAboutZ(PrecessEcliptic(models, T, v), dpsi);
}

}  // namespace

double TrueObliquity(const ModelSet& models, double T) {
  return MeanObliquity(models, T) + NutationInObliquity(models, T);
}

bool OrientVector(const PositionRequest& request, int32_t plane, double T, Vector3& v) {
  if (request.frame == kFrameFk5) {
    v = VsopToFk5(v);
  } else if (request.frame != kFrameVsop) {
    return false;
  }
  const ModelSet& m = request.models;
  const int32_t system = request.system;
  // An out-of-range system fails here after the FK5 rotation may already have changed v.
  if (system < kSystemRaw || system > kSystemApparent) return false;
  const bool trueOfDate = system == kSystemTrueOfDate || system == kSystemApparent;
  // Any other system in the range leaves an ecliptic vector as it is.
  if (plane == kPlaneEcliptic) {
    if (system == kSystemMeanOfDate) {
      v = PrecessEcliptic(m, T, v);
    } else if (trueOfDate) {
      v = TrueEcliptic(m, T, v, NutationInLongitude(m, T));
    }
  } else if (plane == kPlaneEquatorial) {
    // In the equatorial plane the raw system matches no branch, so its vector stays in the
    // ecliptic.
    if (system == kSystemMeanJ2000 || system == kSystemAstrometricJ2000) {
      v = EclipticToEquatorial(v, ObliquityJ2000(m));
    } else if (system == kSystemMeanOfDate) {
      v = PrecessEquatorial(m, T, EclipticToEquatorial(v, ObliquityJ2000(m)));
    } else if (trueOfDate) {
      // One call gives both angles, so the nutation sums run once; the true obliquity is the mean
      // obliquity plus deps.
      const NutationAngles n = Nutation(m, T);
      v = EclipticToEquatorial(TrueEcliptic(m, T, v, n.longitude), MeanObliquity(m, T) + n.obliquity);
    }
  }
  return true;
}

}  // namespace orbitane
