/*
 * Reads a PDF file whole into memory as a poppler document, then answers the page count, page
 * sizes, page pictures and page text from it. Load must succeed before the other calls give
 * anything. Until then, and after a failed Load, PageCount is 0 and each per-page call returns its
 * empty value. Each per-page call makes its own poppler page object and drops it on return.
 */
#include "shell/desktop/pdf_pages.h"

#include <cstring>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include "common/whole_file.h"

namespace orbitane {
namespace {

// The reader's own diagnostics are English lines on the standard error: the caller's status
// says what went wrong instead.
void QuietReader() {
  // A function-local static runs its initialiser once, so the empty handler is installed by the
  // first Load only.
  static const bool quiet = [] {
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    return true;
  }();
  (void)quiet;
}

// Largest picture of a page: a sheet at 600 dots per inch is well within it.
constexpr double kMaxPixels = 64.0 * 1024 * 1024;

}  // namespace

PdfPages::PdfPages() = default;
PdfPages::~PdfPages() = default;

PdfStatus PdfPages::Load(const std::string& path) {
  QuietReader();
  // Dropped first, so a failed Load leaves no document and PageCount falls to 0.
  document_.reset();
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, kMaxPreviewPdfBytes, bytes) != 0 || bytes.empty()) return PdfStatus::kUnreadable;
  poppler::byte_array data(bytes.begin(), bytes.end());
  bytes.clear();
  // The vector's memory is released at once, so only the byte_array's copy stays held while the
  // document is parsed.
  bytes.shrink_to_fit();
  // The document takes the bytes over.
  std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
  if (!document || document->is_locked()) return PdfStatus::kDamaged;
  if (document->pages() <= 0) return PdfStatus::kNoPages;
  document_ = std::move(document);
  return PdfStatus::kOk;
}

int PdfPages::PageCount() const { return document_ ? document_->pages() : 0; }

double PdfPages::PageWidthPoints(int index) const {
  if (index < 0 || index >= PageCount()) return 0;
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  return page ? page->page_rect().width() : 0;
}

double PdfPages::PageHeightPoints(int index) const {
  if (index < 0 || index >= PageCount()) return 0;
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  return page ? page->page_rect().height() : 0;
}

PageRaster PdfPages::RenderPage(int index, double dotsPerInch) const {
  PageRaster raster;
  // The negated test !(dotsPerInch > 0) also turns away NaN.
  if (index < 0 || index >= PageCount() || !(dotsPerInch > 0)) return raster;
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  if (!page) return raster;
  const poppler::rectf box = page->page_rect();
  // The pixel count is width × height in points × (dpi / 72)². An A4 sheet of 595 × 842 points
  // gives about 34.8 million pixels at 600 dpi, under the limit. At 1000 dpi it gives about 96.6
  // million, so an empty raster comes back.
  if (box.width() * box.height() * dotsPerInch * dotsPerInch / (72.0 * 72.0) > kMaxPixels) return raster;
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_paper_color(0xffffffff);
  renderer.set_image_format(poppler::image::format_rgb24);
  const poppler::image image = renderer.render_page(page.get(), dotsPerInch, dotsPerInch);
  if (!image.is_valid() || image.format() != poppler::image::format_rgb24) return raster;
  raster.width = image.width();
  raster.height = image.height();
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  // Rows of three bytes a pixel (red, green, blue), each row padded to a multiple of four.
  const size_t rowBytes = static_cast<size_t>(raster.width) * 3;
  // A row shorter than its packed pixels means a layout this copy cannot read, so the half-filled
  // raster is dropped.
  if (image.bytes_per_row() < static_cast<int>(rowBytes)) return PageRaster{};
  const char* data = image.const_data();
  // Only the packed part of each row is copied, so the padding never reaches rgb.
  for (int y = 0; y < raster.height; ++y)
    std::memcpy(raster.rgb.data() + y * rowBytes, data + static_cast<size_t>(y) * image.bytes_per_row(), rowBytes);
  return raster;
}

std::string PdfPages::PageText(int index) const {
  if (index < 0 || index >= PageCount()) return std::string();
  std::unique_ptr<poppler::page> page(document_->create_page(index));
  if (!page) return std::string();
  const poppler::byte_array utf8 = page->text().to_utf8();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace orbitane
