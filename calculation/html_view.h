// Builds the results page from the template: answers the template engine with the page
// data (titles, parameter lines, picture, results table) and writes the page file. Made
// afresh for every rendering; the desktop view shows the file it writes.
//
// Template bindings (first character of each block key; first and third of each field):
//   block 1            one repetition per parameter line
//   block 2            once when there are results, else skipped
//   block 2 > 1        one repetition per results row (the header first)
//   block 2 > 1 > any  one repetition per column of the header
//   @@t?a @@t?b @@t?c  page, parameters and results titles
//   @@p?a              "st1"; @@p?b label; @@p?c "st2b" first line, else "st2"; @@p?d value
//   @@r?a              "st3" for the header row, else "st4"; @@r?b the cell
//   @@i?s @@i?w @@i?h @@i?a  picture source, width, height, alternative text
//   @@c?a              the notice
//   block 3            once when the run has a chart (two epochs or more), else skipped
//   @@g?s              the chart (inline SVG)
#pragma once

#include <string>

#include "calculation/html_mask.h"
#include "calculation/page_data.h"

namespace orbitane {

class COrbitaneHtmlView : public CHtmlMaskCallbacks {
 public:
  COrbitaneHtmlView(const PageData& page, std::string outputFolder, std::string outputFileName);
  ~COrbitaneHtmlView() override = default;

  bool Load(const std::string& templatePath) { return mask_.Load(templatePath); }
  bool Generate() { return mask_.Generate(OutputPath()); }
  std::string OutputPath() const { return outputFolder_ + outputFileName_; }
  const std::string& OutputText() const { return mask_.OutputText(); }
  // The page's bytes, as Generate would write them.
  std::string PageBytes() {
    mask_.GenerateText();
    return mask_.OutputBytes();
  }

  int ValueOf(const std::string& key, const HtmlMaskPath& path, std::string* text) override;
  int CountOf(const HtmlMaskPath& path, int* count) override;
  int SetIndex(int index, const HtmlMaskPath& path) override;

 private:
  const PageData& page_;
  int list_ = 0;  // 0 parameters, 1 results
  size_t row_ = 0;
  size_t column_ = 0;
  std::string chartSvg_;  // drawn when block 3 is counted
  CHtmlMask mask_;
  std::string outputFolder_;
  std::string outputFileName_;
};

// Renders the page: template from templatePath, page into outputFolder + outputFileName.
// A missing template gives an empty page; false when the page cannot be written.
bool RenderPage(const PageData& page, const std::string& templatePath,
                const std::string& outputFolder, const std::string& outputFileName);

// The page RenderPage would write, as bytes, for a caller that writes it itself.
std::string RenderPageBytes(const PageData& page, const std::string& templatePath);

}  // namespace orbitane
