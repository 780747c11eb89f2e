// Theory data files (VSOP87B-N.dat, Elp2000.dat, ElpMpp02.dat): short, long and random
// files load or are refused without harm, and whatever loads runs through a whole
// calculation (positions, physical quantities, rise and set) into formatted cells.
//
// Input: byte 0 picks the file (0-7 a planet, 8 and 9 the Moon's two theories) and its shape (short:
// the bytes as they are; long: one size too many; exact size tiled with the bytes; exact
// size of pseudo-random bytes seeded by them); byte 1 picks the request; the rest is the
// content.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/doc_param.h"
#include "engine/elp_layout.h"
#include "engine/elp_mpp02_layout.h"
#include "engine/elp_mpp02_theory.h"
#include "engine/elp_theory.h"
#include "engine/vsop_layout.h"
#include "engine/vsop_theory.h"
#include "fuzz/fuzz_support.h"

using namespace orbitane;

namespace {

constexpr int kMoonFile = kVsopPlanetCount;
constexpr int kMoonMpp02File = kVsopPlanetCount + 1;
enum Shape { kShort, kLong, kTiled, kRandom };

const int32_t kPlanetBodies[kVsopPlanetCount] = {kBodyMercury, kBodyVenus, kBodyEarth, kBodyMars,
                                                 kBodyJupiter, kBodySaturn, kBodyUranus, kBodyNeptune};

const std::string& DataFolder() {
  static const std::string folder = [] {
    const std::string path = fuzz::ScratchFolder() + "data/";
    ::mkdir(path.c_str(), 0700);
    return path;
  }();
  return folder;
}

std::vector<uint8_t> Content(Shape shape, size_t fullSize, const uint8_t* bytes, size_t count) {
  std::vector<uint8_t> out;
  switch (shape) {
    case kShort:
      out.assign(bytes, bytes + (count < fullSize ? count : fullSize - 1));
      break;
    case kLong:
    case kTiled:
      out.resize(fullSize + (shape == kLong ? 1 + (count % 64) : 0));
      for (size_t i = 0; i < out.size(); ++i) out[i] = count > 0 ? bytes[i % count] : 0;
      break;
    case kRandom: {
      uint64_t state = 0x9E3779B97F4A7C15ull;  // splitmix64 seeded by the bytes
      for (size_t i = 0; i < count; ++i) state = (state ^ bytes[i]) * 0x100000001B3ull;
      out.resize(fullSize);
      for (size_t i = 0; i < fullSize; i += 8) {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        std::memcpy(out.data() + i, &z, fullSize - i < 8 ? fullSize - i : 8);
      }
      break;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int file = data[0] % 10;
  const auto shape = static_cast<Shape>((data[0] / 10) % 4);
  const uint8_t request = data[1];
  const uint8_t* bytes = data + 2;
  const size_t count = size - 2;

  const std::string folder = DataFolder();
  for (int p = 0; p < kVsopPlanetCount; ++p) ::unlink((folder + VsopFileName(p)).c_str());
  ::unlink((folder + "Elp2000.dat").c_str());
  ::unlink((folder + "ElpMpp02.dat").c_str());

  const size_t fullSize = file == kMoonFile        ? elp::kFileSize
                          : file == kMoonMpp02File ? elpmpp02::kFileSize
                                                   : VsopFileBytes(file);
  const std::vector<uint8_t> content = Content(shape, fullSize, bytes, count);
  const std::string name = file == kMoonFile        ? std::string("Elp2000.dat")
                           : file == kMoonMpp02File ? std::string("ElpMpp02.dat")
                                                    : VsopFileName(file);
  fuzz::WriteScratchFile("data/" + name, content.data(), content.size());

  // The loaders alone: a short file is refused; one of the fixed size loads.
  double t = 0.0;
  if (count >= 8) std::memcpy(&t, bytes, 8);
  if (file == kMoonMpp02File) {
    ElpMpp02Theory mpp02;
    const ElpMpp02Fit fit = (request & 1) ? ElpMpp02Fit::Llr : ElpMpp02Fit::De405;
    const bool ready = mpp02.Ensure(folder, fit);
    // Only a file of the exact size loads, and only when its values are of the series' kind.
    FUZZ_REQUIRE(!ready || content.size() == elpmpp02::kFileSize);
    if (ready) {
      mpp02.Evaluate(fit, true, t);
      mpp02.Evaluate(fit, false, 0.5);
      mpp02.EvaluateDistance(fit, -2.0);
    }
  } else if (file == kMoonFile) {
    ElpTheory elp;
    const bool loaded = elp.LoadElp(folder);
    FUZZ_REQUIRE(loaded == (content.size() == elp::kFileSize));
    if (loaded) {
      elp.EvaluateElp(true, t);
      elp.EvaluateElp(false, 0.5);
      elp.EvaluateElpDistance(-2.0);
    }
  } else {
    VsopTheory vsop;
    FUZZ_REQUIRE(vsop.LoadVsop(folder));
    FUZZ_REQUIRE(vsop.IsAvailable(file) == (content.size() >= fullSize));
    for (int p = 0; p < kVsopPlanetCount; ++p) FUZZ_REQUIRE(p == file || !vsop.IsAvailable(p));
    if (vsop.IsAvailable(file)) {
      FUZZ_REQUIRE(vsop.EvaluateVsop(file, t));
      FUZZ_REQUIRE(vsop.EvaluateVsopDistance(file, 0.5));
    }
  }

  // A whole calculation with that file: one epoch, the request drawn from byte 1.
  COrbitaneDocParam param;
  param.bodyKind = kBodyKindSolarSystem;
  param.bodyId = file >= kMoonFile ? kBodyMoon : kPlanetBodies[file];
  // The Moon from the file written above.
  param.lunarTheory = file != kMoonMpp02File ? kLunarElp2000 : (request & 1) ? kLunarElpMpp02Llr : kLunarElpMpp02De405;
  if (file == 2 && (request & 0x80)) param.bodyId = kBodySun;
  param.centre = 1 + request % 3;
  param.coordinateType = 2 + (request / 3) % 4;
  param.coordinateSystem = 1 + (request / 12) % 6;
  param.computedValues = {1, static_cast<uint8_t>((request >> 4) & 1), static_cast<uint8_t>((request >> 5) & 1),
                          static_cast<uint8_t>((request >> 6) & 1), static_cast<uint8_t>((request >> 7) & 1)};
  param.epoch = {2000 + static_cast<int32_t>(count % 200) - 100, 3, 20, 12, 0, 0, 0, 1};
  param.iteration = {1, 1, kIterationDay, 1};
  ResultsTable table;
  PositionEngine engine;
  RunEpochSeries(param, table, engine, folder);
  return 0;
}
