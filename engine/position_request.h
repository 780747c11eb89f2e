// The request handed to the engine for one epoch, and the enumerations shared with the
// parameters and the document file. Stored values: never renumber them.
#pragma once

#include <cstdint>

namespace orbitane {

enum BodyKind : int32_t { kBodyKindSolarSystem = 1, kBodyKindDwarfPlanet = 2 };

// Kind 1 bodies are powers of two; kind 2 has Pluto only.
enum BodyId : int32_t {
  kBodySun = 1,
  kBodyMercury = 2,
  kBodyVenus = 4,
  kBodyEarth = 8,
  kBodyMoon = 16,
  kBodyMars = 32,
  kBodyJupiter = 64,
  kBodySaturn = 128,
  kBodyUranus = 256,
  kBodyNeptune = 512,
};
constexpr int32_t kBodyPluto = 1;  // with kBodyKindDwarfPlanet

enum CentreType : int32_t { kCentreHeliocentric = 1, kCentreGeocentric = 2, kCentreTopocentric = 3 };
enum ReferenceFrame : int32_t { kFrameVsop = 1, kFrameFk5 = 2 };
enum ReferencePlane : int32_t { kPlaneEcliptic = 1, kPlaneEquatorial = 2 };
enum CoordinateType : int32_t {
  kCoordDistance = 1,
  kCoordRectangular = 2,
  kCoordSpherical = 3,
  kCoordHour = 4,
  kCoordHorizontal = 5,
};
enum CoordinateSystem : int32_t {
  kSystemRaw = 1,
  kSystemMeanJ2000 = 2,
  kSystemMeanOfDate = 3,
  kSystemTrueOfDate = 4,
  kSystemAstrometricJ2000 = 5,
  kSystemApparent = 6,
};
enum TimeScale : int32_t { kScaleUtc = 1, kScaleTt = 2, kScaleTdb = 3 };

// The only request kind the engine serves.
constexpr int32_t kRequestKindPosition = 2;

// Lunar theories (the document's "Théorie lunaire"); 0 stands for the first.
enum LunarTheory : int32_t { kLunarElp2000 = 1, kLunarElpMpp02De405 = 2, kLunarElpMpp02Llr = 3 };

// The model selectors: the five of the parameters, in this order, then the lunar theory and
// the observer's models.
struct ModelSet {
  int32_t precession = 0;  // 1..8
  int32_t nutation = 0;    // 1..6
  int32_t tdbMinusTt = 0;  // 1 = "1990l"
  int32_t deltaT = 0;      // TimeModel (engine/time_scales.h): 1 = "Standard 1", 2 = "IERS"
  int32_t sidereal = 0;    // 1 = 1982, 2 = 2000
  int32_t lunarTheory = 0;  // LunarTheory; 0 as 1 (ELP2000-82B)
  // Observer's models. Zero values give the original behaviour: the first magnitude
  // formulas, rise and set of the centre at -0.61 degrees, no refraction.
  int32_t magnitude = 0;   // MagnitudeModel (engine/physical.h)
  int32_t riseSet = 0;     // RiseSetConvention (engine/rise_set.h)
  int32_t refraction = 0;  // RefractionModel (engine/refraction.h)
  double pressure = 1010.0;   // hPa, for the refraction
  double temperature = 10.0;  // degrees Celsius, for the refraction
  double ut1MinusUtc = 0;     // seconds, under the time model "IERS"
};

struct ObserverSite {
  double longitude = 0;  // radians, positive towards the west
  double latitude = 0;   // geodetic, radians, positive north
  double height = 0;     // metres above the ellipsoid
  double rhoSinPhi = 0;  // metres
  double rhoCosPhi = 0;  // metres
};

struct PositionRequest {
  int32_t bodyKind = 0;
  int32_t bodyId = 0;
  int32_t requestKind = 0;
  int32_t centre = 0;
  int32_t frame = 0;
  int32_t plane = 0;
  int32_t coordinateType = 0;
  int32_t system = 0;
  int32_t timeScale = 0;
  ModelSet models;
  ObserverSite observer;
  double epoch = 0;          // input epoch T, Julian centuries from J2000.0 in timeScale
  double epochTdb = 0;       // resolved epoch in TDB (light time subtracted from it)
  double epochUtc = 0;       // input epoch kept when the input scale is UTC
  double siderealTime = 0;   // Greenwich apparent sidereal time, radians
  bool tdbResolved = false;
  bool utcKept = false;
  bool siderealDone = false;

  // To call whenever the request is refilled for a new epoch.
  void ClearCache() { tdbResolved = utcKept = siderealDone = false; }
};

enum class EngineStatus {
  Ok,
  Unspecified,        // 13001
  DistanceOnly,       // 14001
  RectangularOnly,    // 14002
  SphericalOnly,      // 14003
  NeedsTopocentric,   // 14004
  NeedsApparent,      // 14005
  ComputationFailed,  // 14006
  BadContext,         // 14007
  EarthTopocentric,   // 14008
  DateOutOfRange,     // 14009
};

// String id of a status's message (0 for Ok).
int EngineStatusMessageId(EngineStatus status);

}  // namespace orbitane
