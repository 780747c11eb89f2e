#include "calculation/results_csv.h"

namespace orbitane {

std::string CsvCell(const std::string& cell) {
  if (cell.find_first_of(";\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string ResultsAsCsv(const ResultsTable& table) {
  std::string out = "\xEF\xBB\xBF";
  for (const ResultsRow& row : table) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += ';';
      out += CsvCell(row[c]);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace orbitane
