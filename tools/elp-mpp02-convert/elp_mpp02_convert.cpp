// elp-mpp02-convert: turns the 14 published ELP/MPP02 series files (elp_main.long ...
// elp_pert.distT3: a line with the number of terms, then one whitespace-separated line per
// term) into the engine's binary file ElpMpp02.dat (layout in engine/elp_mpp02_layout.h).
//
//   elp-mpp02-convert <folder of the series files> <output file>
//
// A missing file, a term count other than the published one (in the file's first line or in
// the lines that follow), a line with a wrong number of fields, a field that is not a plain
// integer or a finite real, or a wrong final size stops the conversion with a message and exit
// status 1, and leaves the output file as it was.
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "engine/elp_mpp02_layout.h"

namespace {

namespace layout = orbitane::elpmpp02;

// Far above the largest published file (about 1 MB).
constexpr size_t kMaxSeriesFileBytes = 16u << 20;

bool ParseInteger(const std::string& token, int32_t& value) {
  if (token.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(token.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

bool ParseReal(const std::string& token, double& value) {
  if (token.empty()) return false;
  // Decimal reals only: no hexadecimal, infinity or NaN spellings.
  for (char c : token)
    if (!std::strchr("+-.0123456789eE", c)) return false;
  char* end = nullptr;
  value = std::strtod(token.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  std::string token;
  while (in >> token) tokens.push_back(token);
  return tokens;
}

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void PutDouble(std::vector<uint8_t>& out, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void Fail(const std::string& message) { std::fprintf(stderr, "elp-mpp02-convert : %s\n", message.c_str()); }

// Appends the records of one series; false (with a message) on any fault.
bool ConvertSeries(const std::string& folder, int index, std::vector<uint8_t>& out) {
  const layout::SeriesInfo& series = layout::kSeries[static_cast<size_t>(index)];
  const std::string path = folder + series.name;
  std::string text;
  if (const int error = orbitane::ReadWholeFile(path, kMaxSeriesFileBytes, text); error != 0) {
    Fail("impossible de lire " + path + " (" + std::strerror(error) + ")");
    return false;
  }
  const size_t integers = series.main ? layout::kMainMultiplierCount : layout::kPerturbationMultiplierCount;
  const size_t reals = series.main ? 1 + layout::kMainBCount : 2;
  const size_t start = out.size();
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  int32_t declared = -1;
  int32_t records = 0;
  bool blankSeen = false;
  auto failLine = [&](const std::string& why) {
    Fail(std::string(series.name) + ", ligne " + std::to_string(lineNumber) + " : " + why + " : \"" + line + "\"");
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty()) {
      blankSeen = true;  // allowed only after the last term
      continue;
    }
    if (blankSeen) return failLine("ligne après une ligne vide");
    if (declared < 0) {
      if (tokens.size() != 1 || !ParseInteger(tokens[0], declared) || declared != series.terms)
        return failLine("nombre de termes attendu " + std::to_string(series.terms));
      continue;
    }
    if (records == declared) return failLine("terme en trop");
    if (tokens.size() != integers + reals)
      return failLine(std::to_string(tokens.size()) + " champs au lieu de " + std::to_string(integers + reals));
    for (size_t i = 0; i < integers; ++i) {
      int32_t value = 0;
      if (!ParseInteger(tokens[i], value)) return failLine("entier illisible « " + tokens[i] + " »");
      PutInt32(out, value);
    }
    if (!series.main) out.insert(out.end(), 4, 0);
    for (size_t i = integers; i < tokens.size(); ++i) {
      double value = 0;
      if (!ParseReal(tokens[i], value)) return failLine("réel illisible « " + tokens[i] + " »");
      PutDouble(out, value);  // main: A, B1 .. B6; perturbations: amplitude, phase
    }
    ++records;
  }
  if (declared < 0) {
    Fail(path + " est vide");
    return false;
  }
  if (records != series.terms) {
    Fail(std::string(series.name) + " : " + std::to_string(records) + " termes au lieu de " +
         std::to_string(series.terms));
    return false;
  }
  if (start != layout::SeriesOffset(index) ||
      out.size() - start != layout::kRecordSize * static_cast<size_t>(series.terms)) {
    Fail(std::string(series.name) + " : taille de série inattendue");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage : elp-mpp02-convert <dossier des séries> <fichier de sortie>\n");
    return 1;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string output = argv[2];

  std::vector<uint8_t> out;
  out.reserve(layout::kFileSize);
  for (int series = 0; series < layout::kSeriesCount; ++series)
    if (!ConvertSeries(folder, series, out)) return 1;
  if (out.size() != layout::kFileSize) {
    Fail("taille finale " + std::to_string(out.size()) + " octets au lieu de " + std::to_string(layout::kFileSize));
    return 1;
  }
  if (const int error = orbitane::ReplaceWholeFile(output, out.data(), out.size()); error != 0) {
    Fail("écriture de " + output + " impossible (" + std::strerror(error) + ")");
    return 1;
  }
  return 0;
}
