#include "calculation/results_csv.h"

#include "common/whole_file.h"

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

bool SaveResultsCsv(const ResultsTable& table, const std::string& path) {
  // A file is replaced whole (an export that fails keeps the earlier one); a device or a
  // pipe is written as it is.
  return WriteOutputFile(path, ResultsAsCsv(table)) == 0;
}

}  // namespace orbitane
