// The parameter record of a document: which body, which epochs, from where, in which frame,
// with which models, which values and in which units. The numbers are stored in files and
// passed to the engine unchanged: never renumber them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/position_request.h"

namespace orbitane {

class CxArchive;

enum DistanceUnit : int32_t {
  kDistanceMetre = 1,
  kDistanceKilometre = 2,
  kDistanceEarthRadius = 3,
  kDistanceLunarDistance = 4,
  kDistanceAstronomicalUnit = 5,
  kDistanceLightYear = 6,
  kDistanceParsec = 7,
};

enum AngleFormat : int32_t {
  kAngleSexagesimalDegrees = 1,
  kAngleDecimalDegrees = 2,
  kAngleRadians = 3,
  kAngleGrads = 4,
  kAngleSexagesimalHours = 5,
};

enum DateFormat : int32_t { kDateIso8601 = 1 };
enum DiameterUnit : int32_t { kDiameterArcsecond = 1 };

enum IterationUnit : int32_t {
  kIterationSecond = 1,
  kIterationMinute = 2,
  kIterationHour = 3,
  kIterationDay = 4,
  kIterationYear = 5,
};

struct EpochRecord {
  int32_t year = 0;  // negative before the common era
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
  int32_t isSet = 0;  // 1 when the record holds a date

  bool operator==(const EpochRecord&) const = default;
};

struct SiteRecord {
  int8_t longitudeSign = 1;  // -1 East, +1 West
  uint8_t longitudeDegrees = 0;
  uint8_t longitudeMinutes = 0;
  uint8_t longitudeSeconds = 0;
  uint8_t longitudeHundredths = 0;
  int8_t latitudeSign = 1;  // +1 North, -1 South
  uint8_t latitudeDegrees = 0;
  uint8_t latitudeMinutes = 0;
  uint8_t latitudeSeconds = 0;
  uint8_t latitudeHundredths = 0;
  int16_t altitude = 0;  // metres
  int32_t isSet = 0;

  bool operator==(const SiteRecord&) const = default;
};

struct IterationRecord {
  uint32_t count = 1;
  int32_t step = 1;  // taken as unsigned when multiplied
  int32_t unit = kIterationDay;
  int32_t enabled = 1;

  bool operator==(const IterationRecord&) const = default;
};

struct DisplayUnits {
  int32_t distance = kDistanceKilometre;
  int32_t eclipticSpherical = kAngleSexagesimalDegrees;
  int32_t rightAscension = kAngleSexagesimalHours;
  int32_t equatorialDeclination = kAngleSexagesimalDegrees;
  int32_t hourAngle = kAngleSexagesimalHours;
  int32_t hourDeclination = kAngleSexagesimalDegrees;
  int32_t horizontal = kAngleSexagesimalDegrees;
  int32_t date = kDateIso8601;
  int32_t elongationPhase = kAngleSexagesimalDegrees;
  int32_t apparentDiameter = kDiameterArcsecond;
  int32_t loadVersion = 0;  // not a preference: version that decides what a load reads

  bool operator==(const DisplayUnits&) const = default;
};

struct ComputedValues {
  uint8_t coordinates = 1;
  uint8_t riseTransitSet = 0;
  uint8_t diameterMagnitude = 0;
  uint8_t elongationPhaseFraction = 0;
  uint8_t twilights = 0;

  bool operator==(const ComputedValues&) const = default;
};

// Enumerated fields of the record that have texts.
enum class ParamEnum {
  BodyKind,
  Centre,
  ReferenceFrame,
  ReferencePlane,
  CoordinateType,
  CoordinateSystem,
  TimeScale,
  PrecessionModel,
  NutationModel,
  TdbTtModel,
  TaiUtcModel,
  SiderealTimeModel,
  LunarTheory,
  MagnitudeModel,
  RiseSetConvention,
  RefractionModel,
  DistanceUnit,
  AngleFormat,
  DateFormat,
  DiameterUnit,
  IterationUnit,
};

struct EnumEntry {
  int32_t value;
  int textId;  // the text the page summary (or the list of units) shows
};

// The values of an enumeration with their texts, in value order.
std::span<const EnumEntry> EnumEntries(ParamEnum which);
// Text of a value; empty for a value that has none.
std::string EnumText(ParamEnum which, int32_t value);

struct BodyEntry {
  int32_t kind;
  int32_t id;
  int nameId;
  int treeImage;
  int ribbonImage;
  const char* imageFile;  // picture of the results page
};

// The eleven bodies, in the order of the body tree.
std::span<const BodyEntry> Bodies();
// Null for a kind and value that name no body.
const BodyEntry* FindBody(int32_t kind, int32_t id);

struct DistanceUnitInfo {
  double metres;  // length of one unit
  int decimals;   // decimals printed
  int textId;
};
// False for a value outside 1-7.
bool GetDistanceUnitInfo(int32_t unit, DistanceUnitInfo* info);

class COrbitaneDocParam {
 public:
  static constexpr int32_t kCurrentVersion = 4;
  static constexpr int32_t kPrecessionIau2006 = 8;
  static constexpr int32_t kNutationIau2006A = 6;
  static constexpr int32_t kSidereal2000 = 2;
  // Observers' models: the modern ones for a new document, the original ones (and no
  // refraction) for a document of an earlier version.
  static constexpr int32_t kTimeModelNew = 2;         // "IERS" (1 is "Standard 1")
  static constexpr int32_t kMagnitudeModelNew = 2;    // 2018 (1 is the original formulas)
  static constexpr int32_t kRiseSetNew = 2;           // upper limb, standard refraction
  static constexpr int32_t kPressureDefault = 10100;  // tenths of hPa: 1010 hPa
  static constexpr int32_t kTemperatureDefault = 100; // tenths of a degree C: 10 degrees C

  COrbitaneDocParam();
  virtual ~COrbitaneDocParam() = default;
  COrbitaneDocParam(const COrbitaneDocParam&) = default;
  COrbitaneDocParam& operator=(const COrbitaneDocParam&) = default;

  // Every default, dwarfPlanetId excepted; the epoch becomes the present UTC clock reading.
  void ResetParameters();

  // Stores the record into, or loads it from, the archive (document file layout).
  // Loading goes into a copy first: on failure the record is left as it was.
  virtual bool Serialize(CxArchive& archive);

  enum class LoadResult { Ok, EndOfData, BadVersion };
  // Loading with the reason of a failure; versionRead gets the file's version number.
  LoadResult Load(CxArchive& archive, int32_t* versionRead = nullptr);
  // Always writes the current version with the full layout.
  bool Store(CxArchive& archive) const;

  // Longitude (radians, negative East), latitude (radians, negative South) and altitude
  // (metres) of the site; false, outputs untouched, when the site is not set.
  bool SiteToAngles(double* longitude, double* latitude, double* altitude) const;

  // Body currently chosen (id for kind 1, dwarfPlanetId for kind 2); 0 for another kind.
  int32_t ChosenBody() const;
  std::string BodyName() const;
  std::string BodyImageFile() const;

  bool operator==(const COrbitaneDocParam& other) const = default;

  int32_t version = kCurrentVersion;
  int32_t bodyKind = kBodyKindSolarSystem;
  int32_t bodyId = kBodyMoon;
  int32_t dwarfPlanetId = 0;  // read only when bodyKind is 2
  int32_t requestKind = kRequestKindPosition;
  int32_t centre = kCentreGeocentric;
  int32_t referenceFrame = kFrameFk5;
  int32_t referencePlane = kPlaneEquatorial;
  int32_t coordinateType = kCoordRectangular;
  int32_t coordinateSystem = kSystemTrueOfDate;
  int32_t timeScale = kScaleTt;
  int32_t precessionModel = kPrecessionIau2006;
  int32_t nutationModel = kNutationIau2006A;
  int32_t tdbTtModel = 1;
  int32_t taiUtcModel = kTimeModelNew;
  int32_t siderealTimeModel = kSidereal2000;  // not stored in files
  EpochRecord epoch;
  SiteRecord site;
  IterationRecord iteration;
  DisplayUnits units;
  ComputedValues computedValues;
  // From version 4.
  // LunarTheory: new documents use ELP/MPP02 (DE405); a file before version 4 names none and
  // is read as ELP2000-82B.
  int32_t lunarTheory = kLunarElpMpp02De405;
  int32_t magnitudeModel = kMagnitudeModelNew; // MagnitudeModel (engine/physical.h)
  int32_t riseSetConvention = kRiseSetNew;     // RiseSetConvention (engine/rise_set.h)
  int32_t refractionModel = 0;                 // RefractionModel (engine/refraction.h), 0 none
  int32_t pressure = kPressureDefault;         // tenths of hPa, for the refraction
  int32_t temperature = kTemperatureDefault;   // tenths of a degree Celsius, for the refraction
  int32_t ut1MinusUtc = 0;                     // microseconds, under the time model "IERS"

  // The models of the records of versions 1 to 3: what such a document computed with.
  void SelectOriginalObserverModels();
};

}  // namespace orbitane
