// The theories behind every body, loaded once on first need from the data folder, and the
// single place where the engine evaluates them.
//
// The last few evaluations are kept with their TDB epoch: within a run the same theory is
// asked again at the same epoch (the Earth for the body and for the Sun, the body and the
// Sun for the physical quantities, the last step of an event search), and the kept result
// is the very value a new evaluation would give.
//
// Inside a run that asked for interpolation (engine/chebyshev_cache.h) the planets, Pluto
// and the Moon come from Chebyshev fits of these same series instead, within the fits'
// stated bound of the direct values. Interpolated values never go into the kept
// evaluations, nor come from them, so that a run's results never depend on what the engine
// computed before it (the fits' own direct evaluations may use them: a kept value is the
// very value a new evaluation gives). The fits are made by theories of the process's own
// (body_theories.cpp), so an engine whose run is interpolated need not read the files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/elp_mpp02_theory.h"
#include "engine/elp_theory.h"
#include "engine/pluto_theory.h"
#include "engine/position_request.h"
#include "engine/vector3.h"
#include "engine/vsop_theory.h"

namespace orbitane {

class BodyTheories {
 public:
  // Folder of the data files (ending with '/'); read at the first load of each theory.
  void SetDataDirectory(const std::string& directory) {
    if (directory != dataDirectory_) {
      dataDirectory_ = directory;
      sourceId_ = -1;
    }
  }
  const std::string& DataDirectory() const { return dataDirectory_; }

  // The Earth's heliocentric position (metres, J2000 ecliptic of the planetary theory) at
  // T (Julian centuries of TDB).
  bool Earth(double T, Vector3& position);

  // The body's position as its theory gives it: heliocentric for the planets and Pluto,
  // the Earth's heliocentric position for the Sun, geocentric for the Moon (in the mean
  // ecliptic of date when raw, else the planetary theory's J2000 ecliptic frame, the one the
  // pipeline expects of every body) from the lunar theory chosen
  // (LunarTheory; 0 or an unknown value is ELP2000-82B).
  bool Body(int32_t bodyKind, int32_t bodyId, bool raw, double T, Vector3& position,
            int32_t lunarTheory = kLunarElp2000);

  // The length of the vector Body() gives, from the shorter distance series where the
  // theory has one.
  bool TheoryDistance(int32_t bodyKind, int32_t bodyId, double T, double& distance,
                      int32_t lunarTheory = kLunarElp2000);

  // A run whose threads will mostly make fits (events searched on several threads): each
  // of them may take a theory of its own for its fits from the start, instead of waiting
  // for one while another thread's fit is being made.
  static void ExpectFitsOnThreads(unsigned threads);

  VsopTheory& Vsop() { return vsop_; }
  ElpTheory& Elp() { return elp_; }
  ElpMpp02Theory& ElpMpp02() { return elpMpp02_; }

 private:
  bool Planet(int planet, double T, Vector3& position);
  bool Moon(int32_t lunarTheory, bool raw, double T, Vector3& position);
  bool MoonDistance(int32_t lunarTheory, double T, double& distance);
  bool Pluto(double T, Vector3& position);
  bool PlanetDirect(int planet, double T, Vector3& position);
  bool MoonDirect(int32_t lunarTheory, bool raw, double T, Vector3& position);
  bool PlutoDirect(double T, Vector3& position);
  // The interpolated position of a theory (a ChebyshevKey) when the thread's run asked for
  // it and the span's fit could be made; false sends the caller to the direct evaluation.
  bool Interpolated(int chebyshevKey, double T, Vector3& position);
  bool DirectOfKey(int chebyshevKey, double T, Vector3& position);
  // DirectOfKey at count epochs t of the span [start, start + length] (x, y, z each).
  bool DirectAtNodes(int chebyshevKey, double start, double length, const double* t, int count, double* values);
  class FitterPool;

  // Keys of the kept evaluations: the VSOP87B planet index, Pluto, or the Moon's
  // kKeyMoon + 2 x (lunar theory - 1) + (1 when raw).
  enum : int { kKeyPluto = kVsopPlanetCount, kKeyMoon };
  static int MoonKey(int32_t lunarTheory, bool raw) { return kKeyMoon + 2 * (lunarTheory - 1) + (raw ? 1 : 0); }
  struct Kept {
    int key = -1;
    double T = 0;
    Vector3 position;
    double distance = 0;  // the theory's own distance: R, or the lunar distance
  };
  const Kept* Find(int key, double T) const;
  void Keep(int key, double T, const Vector3& position, double distance);

  std::string dataDirectory_;
  int sourceId_ = -1;  // the data folder's number in the shared fits
  std::array<Kept, 8> kept_{};
  size_t nextKept_ = 0;
  VsopTheory vsop_;
  ElpTheory elp_;
  ElpMpp02Theory elpMpp02_;
  PlutoState pluto_;
};

// VSOP87B index of a body of kind 1 (Mercury 0 ... Neptune 7, the Sun as the Earth), or -1.
int VsopIndexOfBody(int32_t bodyId);

}  // namespace orbitane
