/*
 * Lays out a results table as plain text: each column is as wide as its widest cell, counted in
 * characters, with cells joined by two spaces and a dashed line under the header row. It also
 * writes the table as tab-separated rows and the page's parameter summary as lines. ResultsAsText
 * measures the widths once, then formats every row with them.
 */
#include "calculation/results_output.h"

#include <algorithm>

namespace orbitane {
namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so the two bytes of "°" count
// once.
size_t CharacterCount(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Padded(const std::string& text, size_t width, bool right) {
  const size_t n = CharacterCount(text);
  // A cell already as wide as the column or wider gets no fill.
  const std::string fill(n < width ? width - n : 0, ' ');
  return right ? fill + text : text + fill;
}

}  // namespace

std::vector<size_t> TextColumnWidths(const ResultsTable& table) {
  std::vector<size_t> widths;
  for (const ResultsRow& row : table) {
    // Rows may differ in length; the widths grow to the longest row.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], CharacterCount(row[c]));
  }
  return widths;
}

std::string TextLine(const ResultsRow& row, const std::vector<size_t>& widths, bool header) {
  std::string line;
  for (size_t c = 0; c < row.size(); ++c) {
    if (c > 0) line += "  ";
    // Headings and dates to the left, numbers to the right.
    line += Padded(row[c], c < widths.size() ? widths[c] : 0, !header && c > 0);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string TextUnderline(const std::vector<size_t>& widths) {
  size_t total = 0;
  // Two spaces per gap, e.g. widths {3, 5} give 3 + 5 + 2 = 10 dashes.
  for (size_t c = 0; c < widths.size(); ++c) total += widths[c] + (c > 0 ? 2 : 0);
  return std::string(total, '-');
}

std::string ResultsAsText(const ResultsTable& table) {
  const std::vector<size_t> widths = TextColumnWidths(table);
  std::string out;
  for (size_t r = 0; r < table.size(); ++r) {
    out += TextLine(table[r], widths, r == 0) + "\n";
    if (r == 0) out += TextUnderline(widths) + "\n";
  }
  return out;
}

std::string ResultsAsTsv(const ResultsTable& table) {
  std::string out;
  for (const ResultsRow& row : table) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += '\t';
      out += row[c];
    }
    out += '\n';
  }
  return out;
}

std::string SummaryAsText(const PageData& page) {
  std::string out;
  for (const auto& [label, value] : page.parameterRows) {
    std::string v = value;
    for (size_t pos = v.find("<br />"); pos != std::string::npos; pos = v.find("<br />", pos))
      v.replace(pos, 6, "; ");
    // The label is joined to the value with nothing between, so any separator has to be part of
    // the label.
    out += label + v + "\n";
  }
  return out;
}

}  // namespace orbitane
