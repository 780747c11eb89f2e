/*
 * A floating preview frame starts the renderer on the web view's page and waits for its callback
 * or a one-shot deadline. It then loads the written PDF into PdfPages and draws one page at a time
 * as a bitmap on a scrolled canvas. state_ is kRendering until the callback or the timer, then
 * kShown or kFailed. Page and zoom commands, drawing and the page number act only in kShown;
 * otherwise the canvas shows a waiting or failure text.
 */
#include "shell/desktop/print_preview_window.h"

#include <algorithm>
#include <cmath>

#include <wx/accel.h>
#include <wx/activityindicator.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/webview.h>

#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

// Grey around the sheet, and the space between the sheet and the window's edges.
const wxColour kDeskColour(128, 128, 128);
constexpr int kMargin = 16;
// A page at 100 % is as large on the screen as on paper for a screen of 96 dots per inch.
constexpr double kScreenDotsPerInch = 96.0;
// Percent steps of the zoom list. Their order must match kZoom50 to kZoom200, since DrawPage
// indexes this array by zoom_ - kZoom50.
constexpr int kPercents[] = {50, 75, 100, 150, 200};

// Maps a renderer status to the id of its reason text; kRunning, kDone and kNoFile share the
// default id.
int TextOf(PageRenderStatus status) {
  switch (status) {
    case PageRenderStatus::kNoFolder: return 10612;
    case PageRenderStatus::kNoEngine: return 10613;
    case PageRenderStatus::kPrintFailed: return 10614;
    default: return 10615;
  }
}

int TextOf(PdfStatus status) { return status == PdfStatus::kNoPages ? 10617 : 10616; }

}  // namespace

CPrintPreviewWindow::CPrintPreviewWindow(wxWindow* parent, wxWebView* browser, const std::string& parentFolder,
                                         std::function<void()> print)
    : wxFrame(parent, wxID_ANY, Tx(10600), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      renderer_(std::make_unique<PagePdfRenderer>(parentFolder)),
      print_(std::move(print)),
      deadline_(this) {
  auto* panel = new wxPanel(this);
  auto* commands = new wxBoxSizer(wxHORIZONTAL);
  const auto addButton = [&](int id) {
    auto* button = new wxButton(panel, id, Tx(id));
    commands->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
  };
  addButton(kCmdPreviewPrint);
  commands->AddSpacer(FromDIP(12));
  addButton(kCmdPreviewPrevious);
  addButton(kCmdPreviewNext);
  pageNumber_ = new wxStaticText(panel, wxID_ANY, wxString());
  commands->Add(pageNumber_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(6));
  commands->AddSpacer(FromDIP(12));
  // Entries go in Zoom order: the two fitted sizes at 0 and 1, then one per kPercents value, so a
  // selection index is a Zoom value.
  zoomList_ = new wxChoice(panel, kCmdPreviewZoom);
  zoomList_->Append(Tx(10607));
  zoomList_->Append(Tx(10608));
  for (int percent : kPercents) zoomList_->Append(TxFormat(10609, wxString::Format("%d", percent)));
  zoomList_->SetSelection(zoom_);
  zoomList_->SetToolTip(Tx(10606));
  commands->Add(zoomList_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
  busy_ = new wxActivityIndicator(panel);
  commands->Add(busy_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
  commands->AddStretchSpacer();
  addButton(kCmdPreviewClose);

  canvas_ = new wxScrolledCanvas(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  canvas_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  canvas_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaintCanvas(); });
  canvas_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    // The fitted sizes follow the window.
    if (zoom_ <= kZoomPageWidth) CallAfter([this] { DrawPage(); });
  });

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(commands, 0, wxEXPAND | wxALL, FromDIP(6));
  sizer->Add(canvas_, 1, wxEXPAND);
  panel->SetSizer(sizer);

  Bind(wxEVT_BUTTON, &CPrintPreviewWindow::OnCommand, this);
  // The accelerators below send menu events, so the keys and the buttons both end up in OnCommand.
  Bind(wxEVT_MENU, &CPrintPreviewWindow::OnCommand, this);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { SetZoom(event.GetSelection()); }, kCmdPreviewZoom);
  wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_PAGEUP, kCmdPreviewPrevious},
                               {wxACCEL_NORMAL, WXK_PAGEDOWN, kCmdPreviewNext},
                               {wxACCEL_CTRL, 'P', kCmdPreviewPrint},
                               {wxACCEL_NORMAL, WXK_ESCAPE, kCmdPreviewClose}};
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // A late tick after the callback or after a failure is ignored.
    if (state_ != State::kRendering) return;
    // The engine never answered: what it may still write goes with the folder.
    renderer_.reset();
    Fail(TxFormat(10618, wxString::Format("%d", kDeadlineSeconds)));
  });

  // About a sheet's proportions, within the screen the parent is on.
  wxSize size = FromDIP(wxSize(860, 980));
  const int display = wxDisplay::GetFromWindow(parent ? parent : this);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  // Caps the size to 90 % of the usable area. On an area of 1920 × 1040 the cap is 1728 × 936, so
  // 860 × 980 at a scale of 1 becomes 860 × 936.
  size.DecTo(wxSize(area.width * 9 / 10, area.height * 9 / 10));
  SetSize(size);
  CentreOnParent();
  UpdateCommands();
  Show();

  // Feedback while the engine prints: the turning wheel and the text on the sheet's place.
  busy_->Start();
  const PageRenderStatus started =
      renderer_->Start(browser ? browser->GetNativeBackend() : nullptr,
                       [this](PageRenderStatus status) { OnRendered(status); });
  // A start failure is reported at once and no callback follows, so no deadline is armed;
  // otherwise the timer fires once after 60 000 ms.
  if (started != PageRenderStatus::kRunning)
    Fail(Tx(TextOf(started)));
  else
    deadline_.StartOnce(kDeadlineSeconds * 1000);
}

CPrintPreviewWindow::~CPrintPreviewWindow() {
  deadline_.Stop();
  renderer_.reset();  // removes the private folder and the printed file
}

wxButton* CPrintPreviewWindow::Button(int command) const {
  return wxDynamicCast(FindWindow(command), wxButton);
}

wxString CPrintPreviewWindow::PageNumberText() const { return pageNumber_->GetLabel(); }

void CPrintPreviewWindow::OnRendered(PageRenderStatus status) {
  deadline_.Stop();
  if (status != PageRenderStatus::kDone) {
    Fail(Tx(TextOf(status)));
    return;
  }
  // The PDF is read whole, so the pages stay usable after the renderer's folder is removed.
  const PdfStatus loaded = pages_.Load(renderer_->PdfPath());
  if (loaded != PdfStatus::kOk) {
    Fail(Tx(TextOf(loaded)));
    return;
  }
  state_ = State::kShown;
  busy_->Stop();
  busy_->Hide();
  page_ = 0;
  DrawPage();
  UpdateCommands();
}

void CPrintPreviewWindow::Fail(const wxString& reason) {
  state_ = State::kFailed;
  // failure_ keeps the formatted text that the paint handler shows, and the refresh makes it
  // replace the waiting text.
  failure_ = TxFormat(10611, reason);
  busy_->Stop();
  busy_->Hide();
  UpdateCommands();
  canvas_->Refresh();
}

void CPrintPreviewWindow::ShowPage(int index) {
  if (state_ != State::kShown) return;
  // In kShown, Load has already rejected documents without pages, so PageCount is at least 1 and
  // the clamp range is valid.
  page_ = std::clamp(index, 0, PageCount() - 1);
  DrawPage();
  UpdateCommands();
}

void CPrintPreviewWindow::SetZoom(int zoom) {
  // An index outside 0 to 6 is pulled to the nearest end. The list follows even before a page is
  // shown, and DrawPage then does nothing.
  zoom_ = std::clamp(zoom, 0, static_cast<int>(kZoom200));
  zoomList_->SetSelection(zoom_);
  DrawPage();
}

void CPrintPreviewWindow::DrawPage() {
  if (state_ != State::kShown) return;
  const double width = pages_.PageWidthPoints(page_);
  const double height = pages_.PageHeightPoints(page_);
  if (width <= 0 || height <= 0) return;
  // room can be negative on a very small canvas; the floor of 8 dpi below keeps the render request
  // positive.
  const wxSize room = canvas_->GetClientSize() - wxSize(2 * kMargin, 2 * kMargin);
  double dotsPerInch;
  // For the whole page the smaller fit wins: a 595 × 842 point sheet in 800 × 1000 room gives 72 ×
  // min(1.34, 1.19) ≈ 85.5 dpi, a bitmap about 707 × 1000. Page width leaves room for a vertical
  // scroll bar. A fixed percent is 96 dpi × percent × content scale, so 150 % at scale 2 renders
  // at 288 dpi.
  if (zoom_ == kZoomWholePage)
    dotsPerInch = 72.0 * std::min(room.x / width, room.y / height);
  else if (zoom_ == kZoomPageWidth)
    dotsPerInch = 72.0 * (room.x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, canvas_)) / width;
  else
    dotsPerInch = kScreenDotsPerInch * kPercents[zoom_ - kZoom50] / 100.0 * canvas_->GetContentScaleFactor();
  dotsPerInch = std::max(dotsPerInch, 8.0);
  const PageRaster raster = pages_.RenderPage(page_, dotsPerInch);
  if (raster.width <= 0 || raster.height <= 0) {
    // A page that could not be drawn leaves an empty bitmap and a zero virtual size, so the canvas
    // shows the waiting text.
    bitmap_ = wxBitmap();
  } else {
    // The image takes its own copy of the pixels.
    wxImage image(raster.width, raster.height, false);
    std::copy(raster.rgb.begin(), raster.rgb.end(), image.GetData());
    bitmap_ = wxBitmap(image);
  }
  canvas_->SetVirtualSize(bitmap_.IsOk() ? bitmap_.GetSize() + wxSize(2 * kMargin, 2 * kMargin) : wxSize());
  canvas_->SetScrollRate(FromDIP(16), FromDIP(16));
  canvas_->Scroll(0, 0);
  canvas_->Refresh();
}

void CPrintPreviewWindow::UpdateCommands() {
  const bool shown = state_ == State::kShown;
  if (wxButton* previous = Button(kCmdPreviewPrevious)) previous->Enable(shown && page_ > 0);
  if (wxButton* next = Button(kCmdPreviewNext)) next->Enable(shown && page_ + 1 < PageCount());
  zoomList_->Enable(shown);
  // The page number counts from 1, so page_ 0 of 3 pages is filled with 1 and 3.
  pageNumber_->SetLabel(shown ? wxString::FromUTF8(FillString(10604, {std::to_string(page_ + 1),
                                                                      std::to_string(PageCount())}))
                              : wxString());
  pageNumber_->GetParent()->Layout();
}

void CPrintPreviewWindow::OnCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kCmdPreviewPrevious: ShowPage(page_ - 1); break;
    case kCmdPreviewNext: ShowPage(page_ + 1); break;
    case kCmdPreviewClose: Close(); break;
    case kCmdPreviewPrint: {
      // The real print dialog, once the preview is gone.
      std::function<void()> print = print_;
      Close();
      if (print) wxTheApp->CallAfter(print);
      break;
    }
    default: event.Skip();
  }
}

void CPrintPreviewWindow::OnPaintCanvas() {
  wxPaintDC dc(canvas_);
  canvas_->DoPrepareDC(dc);
  dc.SetBackground(wxBrush(kDeskColour));
  dc.Clear();
  const wxSize client = canvas_->GetClientSize();
  if (state_ == State::kShown && bitmap_.IsOk()) {
    // The sheet centred where it is smaller than the window, with a thin edge.
    const int x = std::max(kMargin, (client.x - bitmap_.GetWidth()) / 2);
    const int y = std::max(kMargin, (client.y - bitmap_.GetHeight()) / 2);
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(x - 1, y - 1, bitmap_.GetWidth() + 2, bitmap_.GetHeight() + 2);
    dc.DrawBitmap(bitmap_, x, y);
    return;
  }
  // The failure text is shown in kFailed, and the waiting text while rendering or when a shown
  // page gave no bitmap.
  const wxString text = state_ == State::kFailed ? failure_ : Tx(10610);
  dc.SetTextForeground(*wxWHITE);
  dc.SetFont(canvas_->GetFont().Larger());
  const wxRect box(kMargin, kMargin, std::max(0, client.x - 2 * kMargin), std::max(0, client.y - 2 * kMargin));
  dc.DrawLabel(text, box, wxALIGN_CENTER);
}

}  // namespace orbitane
