// The results table as CSV for the spreadsheets used in France: UTF-8 with a byte-order
// mark (so the accents are read right), ";" between cells (the comma is the decimal
// separator), the cells exactly as the page shows them, header row first, CRLF line ends.
#pragma once

#include <string>

#include "calculation/calculation_run.h"

namespace orbitane {

// One cell: quoted, with its quotes doubled, when it holds ";", a quote, CR or LF.
std::string CsvCell(const std::string& cell);
// The same cell added to the end of out.
void AppendCsvCell(std::string& out, const std::string& cell);
// The whole table, byte-order mark first.
std::string ResultsAsCsv(const ResultsTable& table);

// Writes ResultsAsCsv(table) into the file (replaced if it exists); false when it cannot.
bool SaveResultsCsv(const ResultsTable& table, const std::string& path);

}  // namespace orbitane
