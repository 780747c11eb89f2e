// The pages of a PDF file as pictures and text, for the print preview: the file is read
// (checked to be a regular file of sane size), then each page is drawn at the resolution
// asked for. No window: the preview window shows what this class draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace poppler {
class document;
}

namespace orbitane {

// Why a PDF file could not be used.
enum class PdfStatus {
  kOk,
  kUnreadable,  // missing, not a regular file, or too large
  kDamaged,     // not a PDF document the reader understands, or locked
  kNoPages,
};

// One page drawn: width × height pixels, three bytes (red, green, blue) each, row by row.
struct PageRaster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

class PdfPages {
 public:
  PdfPages();
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // Reads the whole file; the pages stay usable after the file is removed.
  PdfStatus Load(const std::string& path);
  int PageCount() const;
  // Size of page `index` (from 0) in points (1/72 inch); 0 × 0 outside the document.
  double PageWidthPoints(int index) const;
  double PageHeightPoints(int index) const;
  // Page `index` drawn at dotsPerInch on a white sheet; empty (0 × 0) when it cannot be.
  PageRaster RenderPage(int index, double dotsPerInch) const;
  // The text of page `index`, UTF-8, in reading order.
  std::string PageText(int index) const;

 private:
  std::unique_ptr<poppler::document> document_;
};

// Largest PDF file the preview reads: a page of results is a few hundred kilobytes a page.
inline constexpr size_t kMaxPreviewPdfBytes = 256u * 1024u * 1024u;

}  // namespace orbitane
