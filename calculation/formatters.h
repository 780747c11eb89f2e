// Every value the program shows is turned into text here: decimal comma, fixed decimals per
// unit, sexagesimal angles with milliarcseconds, dates with slashes. Text is UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "calculation/doc_param.h"

namespace orbitane {

// Pi as every conversion of the output takes it.
constexpr double kFormatPi = 3.141592653589793;

std::string FormatInteger(int32_t n);
// At least width digits, left-padded with zeros ("%0<width>i").
std::string FormatPadded(int32_t n, int width);
// Exactly `decimals` decimals, rounded, comma as separator, no thousands separator.
std::string FormatFixed(int decimals, double x);
// Date and time of T (Julian centuries from J2000.0) in the table's date format; empty for
// an unknown format. Milliseconds are dropped.
std::string FormatTableDate(const COrbitaneDocParam& param, double t);
// Angle in radians: 1 d°mm'ss,fff", 2 decimal degrees, 3 radians, 4 grads, 5 h:mm:ss,fff.
std::string FormatAngle(int32_t format, double radians);
// Apparent diameter in radians: ss,fff" for unit 1.
std::string FormatDiameter(int32_t unit, double radians);
std::string FormatDistance(double metres, double factor, int decimals);
std::string FormatJulianDay(double jd);
// yyyy/mm/dd hh:mm:ss[,mmm]; empty when the epoch is not set.
std::string FormatEpoch(const COrbitaneDocParam& param, bool withMilliseconds);
// 2°39'16,00" E  /  49°35'23,00" N  /  104 m; empty when the site is not set.
std::string FormatSite(const COrbitaneDocParam& param);

// Unit texts of the column headings.
std::string DistanceUnitText(int32_t unit);
std::string AngleFormatText(int32_t format);
std::string DiameterUnitColumnText(int32_t unit);

}  // namespace orbitane
