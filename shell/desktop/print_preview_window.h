// The print preview: the page of the web view printed into a PDF file of a private folder
// (PagePdfRenderer), then shown a page at a time (PdfPages) with "Imprimer...", the page
// commands, the page number, the size of display and "Fermer". Closing the window removes
// the folder and its file. A thin window: printing and drawing happen in those classes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "shell/desktop/page_pdf_renderer.h"
#include "shell/desktop/pdf_pages.h"

class wxActivityIndicator;
class wxButton;
class wxChoice;
class wxStaticText;
class wxWebView;

namespace orbitane {

class CPrintPreviewWindow : public wxFrame {
 public:
  // Commands of the window's buttons (also reached from the keyboard: Page up, Page down,
  // Ctrl+P, Escape).
  enum Command {
    kCmdPreviewPrint = 10601,
    kCmdPreviewPrevious = 10602,
    kCmdPreviewNext = 10603,
    kCmdPreviewClose = 10605,
    kCmdPreviewZoom = 10606,
  };
  // Positions in the list of display sizes.
  enum Zoom { kZoomWholePage = 0, kZoomPageWidth = 1, kZoom50, kZoom75, kZoom100, kZoom150, kZoom200 };
  enum class State { kRendering, kShown, kFailed };

  // Starts printing the page `browser` shows into a folder made inside parentFolder, and
  // shows the window. "Imprimer..." closes the window, then calls print.
  CPrintPreviewWindow(wxWindow* parent, wxWebView* browser, const std::string& parentFolder,
                      std::function<void()> print);
  ~CPrintPreviewWindow() override;

  State GetState() const { return state_; }
  // The reason shown when the preview could not be prepared.
  const wxString& FailureText() const { return failure_; }
  int PageCount() const { return pages_.PageCount(); }
  // Index (from 0) of the page shown.
  int CurrentPage() const { return page_; }
  void ShowPage(int index);
  void SetZoom(int zoom);
  // The page as drawn in the window, and the text of the page number.
  const wxBitmap& PageBitmap() const { return bitmap_; }
  wxString PageNumberText() const;
  const PdfPages& Pages() const { return pages_; }
  // The private folder of the printed file (empty when none was made).
  std::string PrivateFolder() const { return renderer_ ? renderer_->Folder() : std::string(); }
  wxScrolledCanvas* Canvas() const { return canvas_; }
  wxButton* Button(int command) const;
  // The turning wheel shown while the page is being printed.
  wxActivityIndicator* Activity() const { return busy_; }

  // Longest wait for the printed file.
  static constexpr int kDeadlineSeconds = 60;

 private:
  void OnRendered(PageRenderStatus status);
  void Fail(const wxString& reason);
  void DrawPage();
  void UpdateCommands();
  void OnCommand(wxCommandEvent& event);
  void OnPaintCanvas();

  std::unique_ptr<PagePdfRenderer> renderer_;
  PdfPages pages_;
  std::function<void()> print_;
  State state_ = State::kRendering;
  wxString failure_;
  int page_ = 0;
  int zoom_ = kZoomWholePage;
  wxBitmap bitmap_;
  wxTimer deadline_;
  wxScrolledCanvas* canvas_ = nullptr;
  wxStaticText* pageNumber_ = nullptr;
  wxChoice* zoomList_ = nullptr;
  wxActivityIndicator* busy_ = nullptr;
};

}  // namespace orbitane
