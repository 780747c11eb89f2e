/*
 * Places an observer on the Earth ellipsoid and turns equatorial vectors of date into local hour
 * and horizontal coordinates. InitObserver must fill the site first: ObserverVector reads the rho
 * sin phi' and rho cos phi' it stores (metres), and the conversions read its longitude and
 * latitude.
 */
#include "engine/observer.h"

#include <cmath>
#include <numbers>

#include "engine/spherical.h"

namespace orbitane {

ObserverSite InitObserver(double longitude, double latitude, double height) {
  ObserverSite site;
  site.longitude = longitude;
  site.latitude = latitude;
  site.height = height;
  // d is tan u for the reduced latitude u (tan u = (b/a) tan phi); cos u and sin u follow from it
  // without computing u itself.
  const double d = kEarthPolarRatio * std::tan(latitude);
  const double cosU = 1.0 / std::sqrt(1.0 + d * d);
  const double sinU = d * cosU;
  // The point (a cos u, b sin u) on the ellipsoid, plus the height along the normal, whose
  // direction is the geodetic latitude.
  site.rhoSinPhi = kEarthPolarRadius * sinU + height * std::sin(latitude);
  site.rhoCosPhi = kEarthEquatorialRadius * cosU + height * std::cos(latitude);
  return site;
}

Vector3 ObserverVector(const ObserverSite& site, double gast) {
  const double theta = gast - site.longitude;  // local apparent sidereal time
  return {site.rhoCosPhi * std::cos(theta), site.rhoCosPhi * std::sin(theta), site.rhoSinPhi};
}

namespace {

// Local hour angle and declination of an equatorial vector, with its length.
void HourAngle(const Vector3& equatorial, double gast, const ObserverSite& site, double& hourAngle,
               double& declination, double& distance) {
  const SphericalCoordinates s = ToSpherical(equatorial);
  // Hour angle is local sidereal time minus right ascension; the longitude is positive to the
  // west, so it is subtracted.
  hourAngle = gast - s.longitude - site.longitude;
  declination = s.latitude;
  distance = s.distance;
}

}  // namespace

Vector3 ToHourCoordinates(const Vector3& equatorial, double gast, const ObserverSite& site) {
  double h = 0, dec = 0, r = 0;
  HourAngle(equatorial, gast, site, h, dec, r);
  return FromSpherical(h, dec, r);
}

Vector3 ToHorizontalCoordinates(const Vector3& equatorial, double gast, const ObserverSite& site) {
  double h = 0, dec = 0, r = 0;
  HourAngle(equatorial, gast, site, h, dec, r);
  const double phi = site.latitude;
  const double sinAlt = std::cos(h) * std::cos(phi) * std::cos(dec) + std::sin(dec) * std::sin(phi);
  // Clamped because rounding can push sinAlt just past ±1, where asin returns NaN.
  const double altitude = std::asin(std::fmax(-1.0, std::fmin(1.0, sinAlt)));
  // The atan2 measures azimuth from the south, growing westwards; adding pi measures it from the
  // north through the east, in (0, 2pi].
  const double azimuth =
      std::atan2(std::sin(h) * std::cos(dec),
                 std::cos(h) * std::sin(phi) * std::cos(dec) - std::sin(dec) * std::cos(phi)) +
      std::numbers::pi;
  return FromSpherical(azimuth, altitude, r);
}

}  // namespace orbitane
