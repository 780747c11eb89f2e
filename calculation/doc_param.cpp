/*
 * Gives the record's enumerated values, bodies and distance units their texts, pictures and sizes,
 * and sets the record's defaults and derived values. EnumEntries maps each ParamEnum to its table,
 * and EnumText looks a value up in it. FindBody does the same for a kind and id pair, and BodyName
 * and BodyImageFile reach it through ChosenBody. ResetParameters sets the defaults of a new
 * document, while SelectOriginalObserverModels changes only the observer fields added in version
 * 4.
 */
#include "calculation/doc_param.h"

#include <cmath>
#include <numbers>

#include "calculation/epoch_now.h"
#include "common/date_time.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

// Each entry pairs a stored value with a string id. The values are not always contiguous or
// 1-based: coordinate types start at 2, nutation skips 3 and refraction starts at 0.
constexpr EnumEntry kBodyKinds[] = {{1, 3001}, {2, 3002}};
constexpr EnumEntry kCentres[] = {{1, 1311}, {2, 1312}, {3, 1313}};
constexpr EnumEntry kFrames[] = {{1, 1501}, {2, 1502}};
constexpr EnumEntry kPlanes[] = {{1, 1321}, {2, 1322}};
constexpr EnumEntry kCoordinateTypes[] = {{2, 1301}, {3, 1302}, {4, 1303}, {5, 1304}};
constexpr EnumEntry kSystems[] = {{1, 1331}, {2, 1332}, {3, 1333},
                                  {4, 1334}, {5, 1335}, {6, 1336}};
constexpr EnumEntry kTimeScales[] = {{1, 1401}, {2, 1402}, {3, 1403}};
constexpr EnumEntry kPrecessionModels[] = {{3, 1511}, {4, 1512}, {5, 1513},
                                           {6, 1514}, {7, 1515}, {8, 1516}};
constexpr EnumEntry kNutationModels[] = {{2, 1521}, {4, 1523}, {5, 1524}, {6, 1525}};
constexpr EnumEntry kTdbTtModels[] = {{1, 1531}};
constexpr EnumEntry kTaiUtcModels[] = {{1, 1541}, {2, 1542}};
constexpr EnumEntry kSiderealModels[] = {{1, 1551}, {2, 1552}};
constexpr EnumEntry kLunarTheories[] = {{1, 1591}, {2, 1592}, {3, 1593}};
constexpr EnumEntry kMagnitudeModels[] = {{1, 1571}, {2, 1572}};
constexpr EnumEntry kRiseSetConventions[] = {{1, 1581}, {2, 1582}};
constexpr EnumEntry kRefractionModels[] = {{0, 1585}, {1, 1586}};
// Value 4 is the lunar distance (1605) and 5 the astronomical unit (1604): the values
// follow the preferences list, not the string numbers.
constexpr EnumEntry kDistanceUnits[] = {{1, 1601}, {2, 1602}, {3, 1603}, {4, 1605},
                                        {5, 1604}, {6, 1606}, {7, 1607}};
constexpr EnumEntry kAngleFormats[] = {{1, 1611}, {2, 1612}, {3, 1613}, {4, 1614}, {5, 1615}};
constexpr EnumEntry kDateFormats[] = {{1, 1621}};
constexpr EnumEntry kDiameterUnits[] = {{1, 1641}};
constexpr EnumEntry kIterationUnits[] = {{1, 3101}, {2, 3102}, {3, 3103}, {4, 3104}, {5, 3105}};

// Kind, id, name string, tree and ribbon image indexes, and the results picture. Pluto alone has
// kind 2, so FindBody reaches it only through the dwarf planet choice.
constexpr BodyEntry kBodies[] = {
    {1, kBodySun, 1201, 1, 4, "img-sun-128.png"},
    {1, kBodyMercury, 1202, 2, 5, "img-mercury-128.png"},
    {1, kBodyVenus, 1203, 3, 6, "img-venus-128.png"},
    {1, kBodyEarth, 1204, 4, 7, "img-earth-128.png"},
    {1, kBodyMoon, 1205, 5, 14, "img-moon-128.png"},
    {1, kBodyMars, 1206, 6, 8, "img-mars-128.png"},
    {1, kBodyJupiter, 1207, 7, 9, "img-jupiter-128.png"},
    {1, kBodySaturn, 1208, 8, 10, "img-saturn-128.png"},
    {1, kBodyUranus, 1209, 9, 11, "img-uranus-128.png"},
    {1, kBodyNeptune, 1210, 10, 12, "img-neptune-128.png"},
    {2, kBodyPluto, 1211, 12, 13, "img-pluto-128.png"},
};

// The parsec: one astronomical unit over the tangent of one arcsecond.
double ParsecMetres() {
  // Computed once, on first call, from the same astronomical unit length used in
  // GetDistanceUnitInfo: about 3.0857e16 m.
  static const double parsec =
      149597870691.0 / std::tan(std::numbers::pi / 180.0 / 3600.0);
  return parsec;
}

}  // namespace

std::span<const EnumEntry> EnumEntries(ParamEnum which) {
  switch (which) {
    case ParamEnum::BodyKind: return kBodyKinds;
    case ParamEnum::Centre: return kCentres;
    case ParamEnum::ReferenceFrame: return kFrames;
    case ParamEnum::ReferencePlane: return kPlanes;
    case ParamEnum::CoordinateType: return kCoordinateTypes;
    case ParamEnum::CoordinateSystem: return kSystems;
    case ParamEnum::TimeScale: return kTimeScales;
    case ParamEnum::PrecessionModel: return kPrecessionModels;
    case ParamEnum::NutationModel: return kNutationModels;
    case ParamEnum::TdbTtModel: return kTdbTtModels;
    case ParamEnum::TaiUtcModel: return kTaiUtcModels;
    case ParamEnum::SiderealTimeModel: return kSiderealModels;
    case ParamEnum::LunarTheory: return kLunarTheories;
    case ParamEnum::MagnitudeModel: return kMagnitudeModels;
    case ParamEnum::RiseSetConvention: return kRiseSetConventions;
    case ParamEnum::RefractionModel: return kRefractionModels;
    case ParamEnum::DistanceUnit: return kDistanceUnits;
    case ParamEnum::AngleFormat: return kAngleFormats;
    case ParamEnum::DateFormat: return kDateFormats;
    case ParamEnum::DiameterUnit: return kDiameterUnits;
    case ParamEnum::IterationUnit: return kIterationUnits;
  }
  // Reached only for a value outside the enumeration. The empty span makes EnumText return an
  // empty string.
  return {};
}

std::string EnumText(ParamEnum which, int32_t value) {
  for (const EnumEntry& e : EnumEntries(which))
    if (e.value == value) return LoadString(e.textId);
  return {};
}

std::span<const BodyEntry> Bodies() { return kBodies; }

const BodyEntry* FindBody(int32_t kind, int32_t id) {
  for (const BodyEntry& b : kBodies)
    if (b.kind == kind && b.id == id) return &b;
  return nullptr;
}

bool GetDistanceUnitInfo(int32_t unit, DistanceUnitInfo* info) {
  switch (unit) {
    // Each case gives the metres in one unit, the decimals to print and the unit's string.
    // Dividing metres by that length gives the value in the unit: 149597870691 m over 1000.0 is
    // 149597870.691 km.
    case kDistanceMetre: *info = {1.0, 1, 1601}; return true;
    case kDistanceKilometre: *info = {1000.0, 4, 1602}; return true;
    case kDistanceEarthRadius: *info = {6378136.6, 8, 1603}; return true;
    case kDistanceLunarDistance: *info = {383397791.6, 8, 1605}; return true;
    case kDistanceAstronomicalUnit: *info = {149597870691.0, 12, 1604}; return true;
    case kDistanceLightYear: *info = {9460730472580800.0, 15, 1606}; return true;
    case kDistanceParsec: *info = {ParsecMetres(), 15, 1607}; return true;
    // info is left untouched for an unknown unit.
    default: return false;
  }
}

// The member initialisers run first, so ResetParameters reads an initialised dwarfPlanetId of 0
// and keeps it.
COrbitaneDocParam::COrbitaneDocParam() { ResetParameters(); }

void COrbitaneDocParam::ResetParameters() {
  // Saved here and restored below, so a reset keeps the dwarf planet already chosen.
  const int32_t keptDwarfPlanet = dwarfPlanetId;
  version = kCurrentVersion;
  bodyKind = kBodyKindSolarSystem;
  bodyId = kBodyMoon;
  dwarfPlanetId = keptDwarfPlanet;
  requestKind = kRequestKindPosition;
  centre = kCentreGeocentric;
  referenceFrame = kFrameFk5;
  referencePlane = kPlaneEquatorial;
  coordinateType = kCoordRectangular;
  coordinateSystem = kSystemTrueOfDate;
  timeScale = kScaleTt;
  precessionModel = kPrecessionIau2006;
  nutationModel = kNutationIau2006A;
  tdbTtModel = 1;
  taiUtcModel = kTimeModelNew;
  siderealTimeModel = kSidereal2000;
  lunarTheory = kLunarElpMpp02De405;
  magnitudeModel = kMagnitudeModelNew;
  riseSetConvention = kRiseSetNew;
  refractionModel = 0;
  pressure = kPressureDefault;
  temperature = kTemperatureDefault;
  // NowInScale receives the record itself, so the epoch line must stay after the time scale and
  // time models are assigned.
  ut1MinusUtc = 0;

  // The present instant, read on the UTC clock and expressed in the record's scale.
  epoch = NowInScale(*this);

  // 2°39'16" East, 49°35'23" North, 104 m.
  site = SiteRecord{-1, 2, 39, 16, 0, 1, 49, 35, 23, 0, 104, 1};
  // These return to their member initialisers, which also sets loadVersion back to 0.
  iteration = IterationRecord{};
  units = DisplayUnits{};
  computedValues = ComputedValues{};
}

void COrbitaneDocParam::SelectOriginalObserverModels() {
  // Unlike ResetParameters, this changes only the version 4 fields and leaves the epoch, the site
  // and the rest as they are. Magnitude model 1 is the original formulas.
  lunarTheory = kLunarElp2000;
  magnitudeModel = 1;
  riseSetConvention = 1;
  refractionModel = 0;
  pressure = kPressureDefault;
  temperature = kTemperatureDefault;
  ut1MinusUtc = 0;
}

bool COrbitaneDocParam::SiteToAngles(double* longitude, double* latitude,
                                     double* altitude) const {
  // Any isSet other than 1 counts as unset.
  if (site.isSet != 1) return false;
  constexpr double kDegree = std::numbers::pi / 180.0;
  // Degrees, plus minutes over 60, plus seconds and hundredths over 3600. The default site's
  // 2°39'16" gives 2 + 0.65 + 0.004444 ≈ 2.654444°, about 0.04633 rad, made negative below because
  // its sign is -1 (East).
  const double lon = site.longitudeDegrees + site.longitudeMinutes / 60.0 +
                     (site.longitudeSeconds + 0.01 * site.longitudeHundredths) / 3600.0;
  const double lat = site.latitudeDegrees + site.latitudeMinutes / 60.0 +
                     (site.latitudeSeconds + 0.01 * site.latitudeHundredths) / 3600.0;
  *longitude = (site.longitudeSign < 0 ? -lon : lon) * kDegree;
  *latitude = (site.latitudeSign < 0 ? -lat : lat) * kDegree;
  *altitude = site.altitude;
  return true;
}

int32_t COrbitaneDocParam::ChosenBody() const {
  // A kind other than 1 or 2 gives 0. FindBody has no entry of such a kind, so BodyName and
  // BodyImageFile then return empty strings.
  if (bodyKind == kBodyKindSolarSystem) return bodyId;
  if (bodyKind == kBodyKindDwarfPlanet) return dwarfPlanetId;
  return 0;
}

std::string COrbitaneDocParam::BodyName() const {
  const BodyEntry* body = FindBody(bodyKind, ChosenBody());
  return body ? LoadString(body->nameId) : std::string();
}

std::string COrbitaneDocParam::BodyImageFile() const {
  const BodyEntry* body = FindBody(bodyKind, ChosenBody());
  return body ? body->imageFile : std::string();
}

}  // namespace orbitane
