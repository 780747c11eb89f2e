// Prints the page a web view shows into a PDF file, without any dialog, for the print
// preview: the web engine's own print operation, with the "file" printer, writes the file
// into a private folder this object makes and removes again. No window of its own.
#pragma once

#include <functional>
#include <string>

namespace orbitane {

// How a rendering ended.
enum class PageRenderStatus {
  kRunning,
  kDone,
  kNoFolder,       // the private folder could not be made
  kNoEngine,       // the view is not the web engine this class drives
  kPrintFailed,    // the engine reported a failure
  kNoFile,         // the engine finished without writing the file
};

class PagePdfRenderer {
 public:
  using Finished = std::function<void(PageRenderStatus)>;

  // The private folder is made inside parentFolder (which ends with '/').
  explicit PagePdfRenderer(std::string parentFolder);
  // Leaves the operation to finish unheard, then removes the folder and all it holds.
  ~PagePdfRenderer();
  PagePdfRenderer(const PagePdfRenderer&) = delete;
  PagePdfRenderer& operator=(const PagePdfRenderer&) = delete;

  // Starts printing the page of webKitView (the web view's native object) to PdfPath().
  // `finished` is called once, from the event loop, when the file is written or the
  // operation failed; a failure to start is returned at once (and `finished` not called).
  PageRenderStatus Start(void* webKitView, Finished finished);
  PageRenderStatus Status() const { return status_; }

  // The private folder (empty until Start made it) and the file in it.
  const std::string& Folder() const { return folder_; }
  std::string PdfPath() const;

 private:
  static void OnFailed(void* operation, void* error, void* self);
  static void OnFinished(void* operation, void* self);
  static int ReportFinished(void* self);
  void Report(PageRenderStatus status);
  void Disconnect();

  std::string parentFolder_;
  std::string folder_;
  void* operation_ = nullptr;
  unsigned long failedHandler_ = 0;
  unsigned long finishedHandler_ = 0;
  unsigned idleSource_ = 0;
  PageRenderStatus status_ = PageRenderStatus::kRunning;
  Finished finished_;
};

// File name of the PDF inside the private folder.
inline constexpr char kPreviewPdfName[] = "apercu.pdf";

}  // namespace orbitane
