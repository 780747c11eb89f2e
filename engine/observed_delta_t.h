// ΔT = TT - UT from observations, for epochs before UTC began (1961-01-01).
//
// Source: the values of ΔT at the beginning of the even years 1620-1962 derived from
// observations (occultations and transits), as tabulated in The Astronomical Almanac and
// reprinted by J. Meeus, Astronomical Algorithms, 2nd ed. (Willmann-Bell, 1998), table 10.A;
// linear interpolation between the tabulated years. Before 1600 no yearly series exists: the
// polynomials of Espenak and Meeus (NASA, 2006), themselves fitted to the eclipse and
// occultation record of Morrison and Stephenson (2004), are used (the "Standard 1" values),
// joined linearly to the table between 1600 and 1620.
// The values are those of the observations reduced with the lunar tidal acceleration of
// the modern lunar ephemerides (-25.7376"/cy^2 rather than the -26 of the older series,
// which reads 1.5 s higher in 1700 and 0.07 s in 1900: tests/engine_time checks the relation
// against PyEphem's series). Between 1620 and 1700 the published series part ways by up to
// tens of seconds, the observations being sparse.
// Accuracy: about 1 s after 1800, a few seconds in the 18th century, 10-20 s in the 17th,
// and the uncertainty of the historical record before (minutes in antiquity).
// Units: the argument is a decimal year (UT); the result is in seconds.
#pragma once

namespace orbitane {

// First and last years of the table.
constexpr double kObservedDeltaTFirstYear = 1620.0;
constexpr double kObservedDeltaTLastYear = 1962.0;

// ΔT in seconds at a decimal year.
double ObservedDeltaT(double year);

}  // namespace orbitane
