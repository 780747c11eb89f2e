// elp-convert: turns the 36 published ELP2000-82B series files (ELP1 ... ELP36, Fortran
// fixed-column text) into the engine's binary file Elp2000.dat.
//
//   elp-convert <folder of ELP1..ELP36> <output file>
//
// Every line is read column by column as its Fortran format says; a line that does not fit,
// a wrong number of records, a non-zero zeta multiplier in series 22-36 or a wrong final size
// stops the conversion with a message and exit status 1, and leaves no output file behind.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/elp_layout.h"

namespace {

using orbitane::elp::KindOf;
using orbitane::elp::RecordKind;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// One field of a Fortran edit descriptor list: I (integer), F (real) or X (skipped blanks).
struct Field {
  char type;
  int width;
};

std::vector<Field> FormatOf(RecordKind kind) {
  std::vector<Field> fields;
  switch (kind) {
    case RecordKind::MainProblem:  // (4i3,2x,f13.5,6(2x,f10.2))
      for (int i = 0; i < 4; ++i) fields.push_back({'I', 3});
      fields.push_back({'X', 2});
      fields.push_back({'F', 13});
      for (int i = 0; i < 6; ++i) {
        fields.push_back({'X', 2});
        fields.push_back({'F', 10});
      }
      break;
    case RecordKind::Figure:  // (5i3,1x,f9.5,1x,f9.5,1x,f9.3)
    case RecordKind::Other:
    case RecordKind::Planetary:  // (11i3,1x,f9.5,1x,f9.5,1x,f9.3)
      for (int i = 0; i < (kind == RecordKind::Planetary ? 11 : 5); ++i) fields.push_back({'I', 3});
      for (int i = 0; i < 3; ++i) {
        fields.push_back({'X', 1});
        fields.push_back({'F', 9});
      }
      break;
  }
  return fields;
}

// Parses a whole field (surrounding blanks allowed, nothing else).
bool ParseInteger(const std::string& text, int32_t& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const long parsed = std::strtol(begin, &end, 10);
  if (end == begin) return false;
  while (*end == ' ') ++end;
  if (*end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

bool ParseReal(const std::string& text, double& value) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  if (*begin == '\0') return false;
  for (const char* p = begin; *p != '\0'; ++p) {
    // Fortran reals of these files: sign, digits, one decimal point.
    if (!(std::strchr("+-.0123456789 ", *p))) return false;
  }
  char* end = nullptr;
  value = std::strtod(begin, &end);
  if (end == begin) return false;
  while (*end == ' ') ++end;
  return *end == '\0' && std::isfinite(value);
}

// Reads one record line into its integers and reals; false when a column does not fit.
bool ParseLine(const std::string& line, const std::vector<Field>& format, std::vector<int32_t>& integers,
               std::vector<double>& reals) {
  integers.clear();
  reals.clear();
  size_t column = 0;
  for (const Field& field : format) {
    if (column + static_cast<size_t>(field.width) > line.size()) return false;
    const std::string text = line.substr(column, static_cast<size_t>(field.width));
    column += static_cast<size_t>(field.width);
    if (field.type == 'X') {
      if (text.find_first_not_of(' ') != std::string::npos) return false;
    } else if (field.type == 'I') {
      int32_t value = 0;
      if (!ParseInteger(text, value)) return false;
      integers.push_back(value);
    } else {
      double value = 0;
      if (!ParseReal(text, value)) return false;
      reals.push_back(value);
    }
  }
  // Nothing but blanks may follow the last field.
  return line.find_first_not_of(' ', column) == std::string::npos;
}

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void PutDouble(std::vector<uint8_t>& out, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void PutZeros(std::vector<uint8_t>& out, int count) { out.insert(out.end(), static_cast<size_t>(count), 0); }

void Fail(const std::string& message) { std::fprintf(stderr, "elp-convert : %s\n", message.c_str()); }

// Appends the records of one series; false (with a message) on any fault.
bool ConvertSeries(const std::string& folder, int series, std::vector<uint8_t>& out) {
  const std::string name = "ELP" + std::to_string(series);
  std::ifstream in(folder + name, std::ios::binary);
  if (!in) {
    Fail("impossible d'ouvrir " + folder + name);
    return false;
  }
  const RecordKind kind = KindOf(series);
  const std::vector<Field> format = FormatOf(kind);
  const size_t start = out.size();
  std::string line;
  std::vector<int32_t> integers;
  std::vector<double> reals;
  int lineNumber = 0;
  int records = 0;
  bool blankSeen = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1) continue;  // title line
    if (line.find_first_not_of(' ') == std::string::npos) {
      blankSeen = true;  // allowed only after the last record
      continue;
    }
    if (blankSeen || !ParseLine(line, format, integers, reals)) {
      Fail(name + ", ligne " + std::to_string(lineNumber) + " illisible : \"" + line + "\"");
      return false;
    }
    ++records;
    switch (kind) {
      case RecordKind::MainProblem:
        for (int32_t m : integers) PutInt32(out, m);
        for (double v : reals) PutDouble(out, v);  // A, B1 .. B6
        break;
      case RecordKind::Figure:
      case RecordKind::Planetary:
        for (int32_t m : integers) PutInt32(out, m);
        PutZeros(out, 4);
        PutDouble(out, reals[0] * kDegree);
        PutDouble(out, reals[1]);
        PutDouble(out, reals[2]);
        break;
      case RecordKind::Other:
        if (integers[0] != 0) {
          Fail(name + ", ligne " + std::to_string(lineNumber) + " : multiplicateur de zeta non nul (" +
               std::to_string(integers[0]) + ")");
          return false;
        }
        for (size_t i = 1; i < integers.size(); ++i) PutInt32(out, integers[i]);
        PutDouble(out, reals[0] * kDegree);
        PutDouble(out, reals[1]);
        PutDouble(out, reals[2]);
        break;
    }
  }
  if (in.bad()) {
    Fail("lecture de " + folder + name + " interrompue");
    return false;
  }
  if (lineNumber == 0) {
    Fail(name + " est vide");
    return false;
  }
  const int expected = orbitane::elp::kRecordCounts[static_cast<size_t>(series - 1)];
  if (records != expected) {
    Fail(name + " : " + std::to_string(records) + " enregistrements au lieu de " + std::to_string(expected));
    return false;
  }
  if (start != orbitane::elp::SeriesOffset(series) ||
      out.size() - start != orbitane::elp::RecordSize(series) * static_cast<size_t>(expected)) {
    Fail(name + " : taille de série inattendue");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage : elp-convert <dossier ELP1..ELP36> <fichier de sortie>\n");
    return 1;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string output = argv[2];

  std::vector<uint8_t> out;
  out.reserve(orbitane::elp::kFileSize);
  for (int series = 1; series <= orbitane::elp::kSeriesCount; ++series) {
    if (!ConvertSeries(folder, series, out)) return 1;
  }
  if (out.size() != orbitane::elp::kFileSize) {
    Fail("taille finale " + std::to_string(out.size()) + " octets au lieu de " +
         std::to_string(orbitane::elp::kFileSize));
    return 1;
  }

  // Written beside the target and renamed, so a failure never leaves a partial file.
  const std::string temporary = output + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      Fail("écriture de " + temporary + " impossible");
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::remove(temporary.c_str());
    Fail("impossible de renommer " + temporary + " en " + output);
    return 1;
  }
  return 0;
}
