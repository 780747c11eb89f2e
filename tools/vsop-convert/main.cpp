// vsop-convert <published series folder> <data folder>
// Writes VSOP87B-1.dat ... VSOP87B-8.dat: every term as three little-endian doubles (A, B, C)
// in published order. Any mismatch with the expected layout stops the build.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/vsop_layout.h"
#include "tools/vsop-convert/vsop_text_reader.h"

namespace {

constexpr std::array<const char*, orbitane::kVsopPlanetCount> kSourceSuffixes = {
    "mer", "ven", "ear", "mar", "jup", "sat", "ura", "nep"};

std::string AsFolder(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Written beside the target and renamed, so a failed run never leaves a partial file.
bool WriteLittleEndian(const std::string& path, const std::vector<double>& values) {
  std::string bytes(values.size() * 8, '\0');
  for (size_t i = 0; i < values.size(); ++i) {
    uint64_t raw;
    std::memcpy(&raw, &values[i], sizeof raw);
    for (int b = 0; b < 8; ++b) bytes[i * 8 + b] = static_cast<char>(raw >> (8 * b));
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
      return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage : vsop-convert <dossier des séries publiées> <dossier de données>\n");
    return 2;
  }
  const std::string source = AsFolder(argv[1]);
  const std::string target = AsFolder(argv[2]);
  for (int planet = 0; planet < orbitane::kVsopPlanetCount; ++planet) {
    std::vector<double> terms;
    std::string error;
    const std::string input = source + "VSOP87B." + kSourceSuffixes[planet];
    if (!orbitane::ReadVsopText(input, planet, terms, error)) {
      std::fprintf(stderr, "vsop-convert : %s\n", error.c_str());
      return 1;
    }
    const std::string output = target + orbitane::VsopFileName(planet);
    if (!WriteLittleEndian(output, terms)) {
      std::fprintf(stderr, "vsop-convert : écriture impossible de %s\n", output.c_str());
      return 1;
    }
  }
  return 0;
}
