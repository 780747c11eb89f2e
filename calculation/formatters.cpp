#include "calculation/formatters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/date_time.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

constexpr const char* kDegree = "°";

struct Sexagesimal {
  double whole, minutes, seconds, thousandths;
};

// Whole units, minutes, seconds and thousandths of a second of a non-negative value in
// units. A rounding step that lands just below zero counts as zero, so no part is negative.
Sexagesimal Split(double a) {
  Sexagesimal r{};
  r.whole = std::floor(a);
  a = a - r.whole;
  r.minutes = std::floor(a * 60);
  a = std::max(0.0, a - r.minutes / 60);
  r.seconds = std::floor(a * 3600);
  r.thousandths = std::max(0.0, std::floor((a - r.seconds / 3600) * 3600000));
  return r;
}

// A magnitude whose whole units fit the 32-bit integer the text is made from; a value out
// of that range or not a number at all (a damaged theory file gives such) has no text.
bool WholeUnitsFit(double magnitude) { return magnitude < 2147483648.0; }

// Cells are made for every row of long series: the parts are written straight into the
// text, digits without the C library's formatted output, which is what "%0*i" and "%.*f"
// write (std::to_chars rounds the exact binary value to the decimals asked for, as printf
// does).

// The decimal digits of a non-negative n, at least width of them (zeros to the left).
void AppendPadded(std::string& text, int32_t n, int width) {
  if (n < 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*i", width, n);
    text += buffer;
    return;
  }
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  for (int i = count; i < width; ++i) text += '0';
  while (count > 0) text += digits[--count];
}

void AppendPadded(std::string& text, double v, int width) { AppendPadded(text, static_cast<int32_t>(v), width); }

void AppendFixed(std::string& text, int decimals, double x) {
  char buffer[512];  // the longest double written with 12 decimals and more
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  char* end = r.ptr;
  if (r.ec != std::errc()) {  // too long for to_chars: the C library writes what fits
    const int written = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    end = buffer + std::clamp(written, 0, static_cast<int>(sizeof buffer) - 1);
  }
  std::replace(buffer, end, '.', ',');
  text.append(buffer, end);
}

}  // namespace

std::string FormatInteger(int32_t n) { return std::to_string(n); }

std::string FormatPadded(int32_t n, int width) {
  std::string text;
  AppendPadded(text, n, width);
  return text;
}

std::string FormatFixed(int decimals, double x) {
  std::string text;
  AppendFixed(text, decimals, x);
  return text;
}

std::string FormatTableDate(const COrbitaneDocParam& param, double t) {
  if (param.units.date != kDateIso8601) return {};
  const double count = t * 36525 * 86400000000.0 + 211813488000000000.0;
  if (!(std::fabs(count) < 9.2e18)) return {};  // not a date at all
  // Rounded to the nearest millisecond before the split into fields: an epoch of a series is
  // often a hair below its whole second (16:00 plus one hour in centuries), and truncating
  // it would show the second before.
  const double milliseconds = std::round(count / 1000.0);
  CxtDateTime value;
  value.SetCount(static_cast<int64_t>(milliseconds) * 1000);
  CalendarFields f;
  if (!value.GetComponents(f)) return {};
  std::string text = FormatInteger(f.year);
  text.reserve(24);
  text += '/';
  AppendPadded(text, f.month, 2);
  text += '/';
  AppendPadded(text, f.day, 2);
  text += ' ';
  AppendPadded(text, f.hour, 2);
  text += ':';
  AppendPadded(text, f.minute, 2);
  text += ':';
  AppendPadded(text, f.second, 2);
  return text;
}

namespace {

// Appends units as whole, minutes, seconds and thousandths with the given marks ("12°34'56,789\""
// or "12:34:56,789"); empty when the whole units do not fit.
std::string AppendSexagesimal(std::string& text, double units, const char* wholeMark, const char* minutesMark,
                              const char* secondsMark) {
  if (!WholeUnitsFit(units)) return {};
  const Sexagesimal s = Split(units);
  AppendPadded(text, s.whole, 1);
  text += wholeMark;
  AppendPadded(text, s.minutes, 2);
  text += minutesMark;
  AppendPadded(text, s.seconds, 2);
  text += ',';
  AppendPadded(text, s.thousandths, 3);
  text += secondsMark;
  return text;
}

}  // namespace

std::string FormatAngle(int32_t format, double x) {
  std::string text;
  if (x < 0) text += '-';
  switch (format) {
    case kAngleSexagesimalDegrees: return AppendSexagesimal(text, std::fabs(x) * 180 / kFormatPi, kDegree, "'", "\"");
    case kAngleDecimalDegrees: return FormatFixed(12, x * 180 / kFormatPi);
    case kAngleRadians: return FormatFixed(12, x);
    case kAngleGrads: return FormatFixed(12, x * 200 / kFormatPi);
    case kAngleSexagesimalHours: return AppendSexagesimal(text, std::fabs(x) * 12 / kFormatPi, ":", ":", "");
    default: return {};
  }
}

std::string FormatDiameter(int32_t unit, double x) {
  if (unit != kDiameterArcsecond) return {};
  const double a = std::fabs(x) * 180 * 3600 / kFormatPi;
  if (!WholeUnitsFit(a)) return {};
  const double s = std::floor(a);
  const double f = std::floor((a - s) * 1000);
  // Whole seconds as a number is written ("8,921\"", not "08,921\"").
  return FormatInteger(static_cast<int32_t>(s)) + "," + FormatPadded(static_cast<int32_t>(f), 3) +
         "\"";
}

std::string FormatDistance(double metres, double factor, int decimals) {
  return FormatFixed(decimals, metres * factor);
}

std::string FormatJulianDay(double jd) { return FormatFixed(8, jd); }

std::string FormatEpoch(const COrbitaneDocParam& param, bool withMilliseconds) {
  const EpochRecord& e = param.epoch;
  if (e.isSet != 1) return {};
  std::string text = FormatInteger(e.year) + "/" + FormatPadded(e.month, 2) + "/" +
                     FormatPadded(e.day, 2) + " " + FormatPadded(e.hour, 2) + ":" +
                     FormatPadded(e.minute, 2) + ":" + FormatPadded(e.second, 2);
  if (withMilliseconds) text += "," + FormatPadded(e.millisecond, 3);
  return text;
}

std::string FormatSite(const COrbitaneDocParam& param) {
  const SiteRecord& s = param.site;
  if (s.isSet != 1) return {};
  auto part = [](uint8_t d, uint8_t m, uint8_t sec, uint8_t h) {
    return FormatInteger(d) + kDegree + FormatPadded(m, 2) + "'" + FormatPadded(sec, 2) + "," +
           FormatPadded(h, 2) + "\"";
  };
  return part(s.longitudeDegrees, s.longitudeMinutes, s.longitudeSeconds,
              s.longitudeHundredths) +
         (s.longitudeSign <= 0 ? " E  /  " : " O  /  ") +
         part(s.latitudeDegrees, s.latitudeMinutes, s.latitudeSeconds, s.latitudeHundredths) +
         (s.latitudeSign <= 0 ? " S  /  " : " N  /  ") + FormatInteger(s.altitude) + " " +
         LoadString(1601);
}

std::string DistanceUnitText(int32_t unit) { return EnumText(ParamEnum::DistanceUnit, unit); }
std::string AngleFormatText(int32_t format) { return EnumText(ParamEnum::AngleFormat, format); }
std::string DiameterUnitColumnText(int32_t unit) {
  return EnumText(ParamEnum::DiameterUnit, unit);
}

}  // namespace orbitane
