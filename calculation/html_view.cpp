/*
 * Answers the template engine's three questions from one PageData, and passes Load and Generate
 * through to its mask. For each block the engine calls CountOf, then SetIndex at each repetition,
 * then ValueOf for the fields inside. SetIndex stores the current row and column in the view and
 * ValueOf reads them back, so every answer depends on that call order. The chart's SVG is drawn
 * while its block is counted and kept for its field.
 */
#include "calculation/html_view.h"

#include <cstdint>
#include <vector>

#include "calculation/formatters.h"
#include "common/string_table.h"
#include "common/whole_file.h"

namespace orbitane {
namespace {

// The body's picture inside the page, as a data address: a page that is saved, copied or
// mailed keeps it (a path into the program's folder would be lost). A picture that cannot
// be read stays a path.
std::string EmbeddedImage(const std::string& path) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> bytes;
  // A non-zero answer from ReadWholeFile, or a file with no bytes, leaves the path itself as the
  // picture's source.
  if (path.empty() || ReadWholeFile(path, 1 << 20, bytes) != 0 || bytes.empty()) return path;
  std::string text = "data:image/png;base64,";
  text.reserve(text.size() + (bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Each group of three bytes becomes a 24-bit number, read as four 6-bit digits; a missing byte
    // counts as zero.
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
    text += kDigits[(n >> 18) & 63];
    text += kDigits[(n >> 12) & 63];
    // A last group of one byte ends in "==" and one of two bytes ends in "="; four bytes give 8
    // digits, matching the reserved (4 + 2) / 3 * 4.
    text += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return text;
}

}  // namespace


// mask_ gets this view as its owner. The view holds page only by reference, so the PageData must
// outlive the view.
COrbitaneHtmlView::COrbitaneHtmlView(const PageData& page, std::string outputFolder,
                                     std::string outputFileName)
    : page_(page),
      mask_(this),
      outputFolder_(std::move(outputFolder)),
      outputFileName_(std::move(outputFileName)) {}

// Only the first character of each level's key is compared. The chart is drawn here rather than in
// ValueOf, so @@g?s inside block 3 already has its text when the engine reaches it; an empty
// drawing makes the count 0, which skips the block.
int COrbitaneHtmlView::CountOf(const HtmlMaskPath& path, int* count) {
  if (path.size() == 1 && path[0].key == '3') {
    chartSvg_ = ResultsChartSvg(page_.chart);
    *count = chartSvg_.empty() ? 0 : 1;
    return 0;
  }
  if (path.size() == 1 && path[0].key == '1') {
    *count = static_cast<int>(page_.parameterRows.size());
    return 0;
  }
  // Any path not handled here returns 1, which the engine takes as a failure, ending that block's
  // repetition.
  if (path.empty() || path[0].key != '2') return 1;
  if (path.size() == 1) {
    *count = page_.results.empty() ? 0 : 1;
    return 0;
  }
  if (path[1].key != '1') return 1;
  if (path.size() == 2) {
    *count = static_cast<int>(page_.results.size());
    return 0;
  }
  // The third level repeats once per header cell, whatever its key; with no results it fails.
  if (path.size() == 3 && !page_.results.empty()) {
    *count = static_cast<int>(page_.results[0].size());
    return 0;
  }
  return 1;
}

// row_ is shared: block 1 and the second level of block 2 both write it, so a field reads the row
// of whichever block last set it.
int COrbitaneHtmlView::SetIndex(int index, const HtmlMaskPath& path) {
  if (path.size() == 1 && path[0].key == '1') {
    list_ = 0;
    row_ = static_cast<size_t>(index);
  } else if (path.size() == 1 && path[0].key == '2') {
    list_ = 1;
  } else if (path.size() == 2) {
    row_ = static_cast<size_t>(index);
  } else if (path.size() == 3) {
    column_ = static_cast<size_t>(index);
  }
  return 0;
}

int COrbitaneHtmlView::ValueOf(const std::string& key, const HtmlMaskPath&, std::string* text) {
  text->clear();
  // key[1] is never read. For "p1b" with row_ 2, kind 'p' and what 'b' give the label of the third
  // parameter line.
  if (key.size() < 3) return 0;
  const char kind = key[0];
  const char what = key[2];
  const bool parameterRow = row_ < page_.parameterRows.size();
  switch (kind) {
    case 't':
      if (what == 'a') *text = page_.title;
      if (what == 'b') *text = page_.parametersTitle;
      if (what == 'c') *text = page_.resultsTitle;
      break;
    case 'p':
      if (what == 'a') *text = "st1";
      if (what == 'b' && parameterRow) *text = page_.parameterRows[row_].first;
      if (what == 'c') *text = row_ == 0 ? "st2b" : "st2";
      if (what == 'd' && parameterRow) *text = page_.parameterRows[row_].second;
      break;
    case 'r':
      if (what == 'a') *text = row_ == 0 ? "st3" : "st4";
      // A row shorter than the header leaves its last cells empty.
      if (what == 'b' && row_ < page_.results.size() && column_ < page_.results[row_].size())
        *text = page_.results[row_][column_];
      break;
    case 'i':
      if (what == 's') *text = EmbeddedImage(page_.imageSource);
      if (what == 'w') *text = FormatInteger(page_.imageWidth);
      if (what == 'h') *text = FormatInteger(page_.imageHeight);
      if (what == 'a') *text = page_.imageAlt;
      break;
    case 'c':
      if (what == 'a') *text = page_.notice;
      break;
    case 'g':
      if (what == 's') *text = chartSvg_;
      break;
    default: break;
  }
  return 0;
}

bool RenderPage(const PageData& page, const std::string& templatePath,
                const std::string& outputFolder, const std::string& outputFileName) {
  COrbitaneHtmlView view(page, outputFolder, outputFileName);
  // The output path is the folder and the file name joined as they are, so the folder needs its
  // own trailing separator.
  view.Load(templatePath);  // a missing template gives an empty page
  return view.Generate();
}

std::string RenderPageBytes(const PageData& page, const std::string& templatePath) {
  COrbitaneHtmlView view(page, "", "");
  view.Load(templatePath);  // a missing template gives an empty page
  return view.PageBytes();
}

}  // namespace orbitane
