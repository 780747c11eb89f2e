// Phenomena found, not tabulated: the instants of the Moon's phases, the equinoxes and
// solstices, the apsides of the Earth, the Moon and the planets, the Moon's nodes and
// greatest declinations, the planets' conjunctions with the Sun, oppositions, quadratures,
// greatest elongations and stations, and the conjunctions of two chosen bodies.
//
// Every quantity comes from the position engine with the caller's models, frame and time
// scale, so an event falls where the positions the program shows put it:
// - longitudes, latitudes, right ascensions and declinations are apparent and geocentric
//   (light time, aberration, precession and nutation of date), in the ecliptic or the
//   equator of date;
// - distances are geometric: the Moon's from the Earth's centre, a planet's (and the
//   Earth's) from the Sun's centre, as the theories give them;
// - an elongation is the angle between the body and the Sun seen from the Earth.
//
// Instants are Julian centuries from J2000.0 in the query's time scale, refined to within
// a millisecond of the root of the engine's quantities. Their accuracy is that of the
// theories; against a modern numerical ephemeris (the Swiss Ephemeris on JPL DE431, in
// TT, tests/engine_phenomena), worst figures over the years tested:
// - Moon phases 2.8 s (1900-2100; 1.0 s over 1950-2050), equinoxes and solstices 1.1 s;
// - perigee and apogee instants 2 s, their distances 0.03 km; nodes 1.5 s; greatest
//   declinations 9 s; the Earth's perihelion 150 s, aphelion 65 s (flat extrema);
// - conjunctions, oppositions and quadratures: Mars 2 s, Jupiter and Saturn 8 s, Uranus
//   36 s, Neptune 48 s, Pluto 5.5 min (its theory departs from modern ephemerides by up
//   to 18"); Mercury and Venus conjunctions 0.5 s;
// - greatest elongations of Mercury and Venus 5 s, the elongation 0.006"; stations 10 s
//   (Mercury) to 75 s (Neptune), 5.5 min (Pluto);
// - perihelia and aphelia of the planets: minutes for Mercury and Mars, hours to days for
//   the slow, nearly circular orbits (very flat extrema), the same count of events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/position_engine.h"

namespace orbitane {

struct BodyRef {
  int32_t kind = kBodyKindSolarSystem;
  int32_t id = 0;
  bool operator==(const BodyRef& other) const { return kind == other.kind && id == other.id; }
};

constexpr BodyRef kSun{kBodyKindSolarSystem, kBodySun};
constexpr BodyRef kMoon{kBodyKindSolarSystem, kBodyMoon};
constexpr BodyRef kEarth{kBodyKindSolarSystem, kBodyEarth};
constexpr BodyRef kPluto{kBodyKindDwarfPlanet, kBodyPluto};

enum class PhenomenonKind {
  NewMoon,
  FirstQuarter,
  FullMoon,
  LastQuarter,
  MarchEquinox,
  JuneSolstice,
  SeptemberEquinox,
  DecemberSolstice,
  Perihelion,  // the Earth or a planet
  Aphelion,
  Perigee,  // the Moon
  Apogee,
  AscendingNode,  // the Moon crosses the ecliptic northwards
  DescendingNode,
  GreatestNorthernDeclination,  // the Moon
  GreatestSouthernDeclination,
  Conjunction,          // an outer planet with the Sun
  InferiorConjunction,  // Mercury or Venus between the Earth and the Sun
  SuperiorConjunction,  // Mercury or Venus beyond the Sun
  Opposition,
  EasternQuadrature,  // the planet 90 degrees east of the Sun (evening sky)
  WesternQuadrature,
  GreatestEasternElongation,
  GreatestWesternElongation,
  RetrogradeStation,  // the longitude stops growing and turns back
  DirectStation,      // the longitude turns forward again
  BodiesConjunction,  // two chosen bodies at the same longitude or right ascension
};

// What Phenomenon::value holds for a kind.
enum class PhenomenonValue {
  None,
  Fraction,  // illuminated fraction of the Moon, 0 to 1 (phases)
  Angle,     // radians: elongation, separation, declination, longitude
  Distance,  // metres
};
PhenomenonValue ValueOf(PhenomenonKind kind);

struct Phenomenon {
  PhenomenonKind kind = PhenomenonKind::NewMoon;
  double t = 0;   // Julian centuries from J2000.0 in the query's time scale
  BodyRef body;   // the body the event belongs to (the Moon for phases, the Sun for seasons)
  BodyRef other;  // the second body of a conjunction of two bodies
  double value = 0;
  // Phases, seasons: value as ValueOf says. Perigee, apogee, perihelion, aphelion: the
  // distance. Nodes, stations: the apparent ecliptic longitude. Greatest declinations: the
  // declination. Conjunctions, oppositions, quadratures, greatest elongations: the
  // elongation. Conjunction of two bodies: their separation.
};

// The groups of phenomena a query asks for (bits).
enum PhenomenonGroup : uint32_t {
  kGroupPhases = 1,        // Moon phases
  kGroupSeasons = 2,       // equinoxes and solstices
  kGroupApsides = 4,       // the Earth's perihelion and aphelion, the Moon's perigee and apogee
  kGroupMoon = 8,          // the Moon's nodes and greatest declinations
  kGroupPlanets = 16,      // per planet: conjunctions, oppositions, quadratures, elongations, stations, apsides
  kGroupConjunctions = 32, // conjunctions of the chosen pairs of bodies
};

struct PhenomenaQuery {
  double begin = 0;  // Julian centuries from J2000.0, in timeScale
  double end = 0;
  int32_t timeScale = kScaleTt;
  ModelSet models{8, 6, 1, 1, 2};
  int32_t frame = kFrameFk5;
  uint32_t groups = 0;
  std::vector<BodyRef> planets;  // for kGroupPlanets; empty: Mercury to Neptune and Pluto
  std::vector<std::pair<BodyRef, BodyRef>> pairs;  // for kGroupConjunctions
  bool pairsInRightAscension = false;              // else in ecliptic longitude
};

struct PhenomenaOutcome {
  EngineStatus status = EngineStatus::Ok;
  bool stopped = false;  // the progress callback asked to stop
};

// Progress of a search, 0 to 1; returning false stops it.
using PhenomenaProgress = std::function<bool(double fraction)>;

// Mercury to Neptune (the Earth excepted) and Pluto.
std::vector<BodyRef> AllPlanets();

// True for a body a conjunction search accepts: the Sun, the Moon, a planet or Pluto (not
// the Earth); for a pair, two different such bodies.
bool ConjunctionBodyAccepted(const BodyRef& body);
bool ConjunctionPairAccepted(const BodyRef& a, const BodyRef& b);

// Every phenomenon of the query's groups in [begin, end], in time order. On a status other
// than Ok (a date outside a theory's validity: DateOutOfRange) the phenomena found before
// stay in the list. The engine is pointed back to its request on return.
PhenomenaOutcome FindPhenomena(PositionEngine& engine, const std::string& dataDirectory,
                               const PhenomenaQuery& query, std::vector<Phenomenon>& phenomena,
                               const PhenomenaProgress& progress = {});

}  // namespace orbitane
