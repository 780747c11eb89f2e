// The observer on the Earth: its geocentric place, and the local coordinates that
// depend on it (hour angle, azimuth and altitude).
#pragma once

#include "engine/position_request.h"
#include "engine/vector3.h"

namespace orbitane {

// Earth ellipsoid (metres).
constexpr double kEarthEquatorialRadius = 6378136.6;
constexpr double kEarthPolarRatio = 0.9966471803021038;  // b / a
constexpr double kEarthPolarRadius = kEarthEquatorialRadius * kEarthPolarRatio;

// Longitude positive to the west, geodetic latitude, height above the ellipsoid; fills
// rho sin phi' and rho cos phi'.
ObserverSite InitObserver(double longitude, double latitude, double height);

// Geocentric position of the observer (metres) in equatorial axes of date, for the
// Greenwich apparent sidereal time gast.
Vector3 ObserverVector(const ObserverSite& site, double gast);

// From an equatorial vector of date (true equator and equinox): hour coordinates
// (x towards the meridian, hour angle growing westwards) for the observer.
Vector3 ToHourCoordinates(const Vector3& equatorial, double gast, const ObserverSite& site);

// From an equatorial vector of date: horizontal coordinates, azimuth from the north
// through the east and altitude.
Vector3 ToHorizontalCoordinates(const Vector3& equatorial, double gast, const ObserverSite& site);

}  // namespace orbitane
