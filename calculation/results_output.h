// The results as text: aligned columns, tab-separated cells, and the parameter summary.
#pragma once

#include <string>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/page_data.h"

namespace orbitane {

// Columns padded with blanks to their widest cell (counted in characters), the numbers
// aligned to the right, the header underlined. One line per row, each ending with '\n'.
std::string ResultsAsText(const ResultsTable& table);
// Widths (in characters) of the columns of the table's widest cells.
std::vector<size_t> TextColumnWidths(const ResultsTable& table);
// One line of ResultsAsText for a row (header or not), cells padded to the widths (a
// wider cell is written whole), without its '\n'.
std::string TextLine(const ResultsRow& row, const std::vector<size_t>& widths, bool header);
// The header's underline for the widths.
std::string TextUnderline(const std::vector<size_t>& widths);
// The cells exactly, separated by tabs, one row per line, header first.
std::string ResultsAsTsv(const ResultsTable& table);
// The summary lines of the page, "label value", the line breaks of a value as "; ".
std::string SummaryAsText(const PageData& page);

}  // namespace orbitane
