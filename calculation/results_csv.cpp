#include "calculation/results_csv.h"

#include "common/whole_file.h"

namespace orbitane {

void AppendCsvCell(std::string& out, const std::string& cell) {
  // One pass over the cell (find_first_of looks each character up in the set in turn).
  bool quoted = false;
  for (char c : cell) quoted = quoted || c == ';' || c == '"' || c == '\r' || c == '\n';
  if (!quoted) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvCell(const std::string& cell) {
  std::string out;
  AppendCsvCell(out, cell);
  return out;
}

std::string ResultsAsCsv(const ResultsTable& table) {
  std::string out = "\xEF\xBB\xBF";
  for (const ResultsRow& row : table) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += ';';
      AppendCsvCell(out, row[c]);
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
