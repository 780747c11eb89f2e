/*
 * A progress dialog driven from a calculation loop on the interface thread. The constructor shows
 * it, disables every other window and registers it as Current. Each Update refreshes it at most
 * every 50 ms and reports whether cancel was asked. The destructor unregisters it and enables the
 * other windows again.
 */
#include "shell/desktop/progress_window.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "calculation/formatters.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

CProgressWindow* g_current = nullptr;

constexpr int kGaugeRange = 1000;

wxString EpochText(int textId, uint32_t done, uint32_t count) {
  return wxString::FromUTF8(FillString(textId, {FormatInteger(static_cast<int32_t>(done)),
                                              FormatInteger(static_cast<int32_t>(count))}));
}

}  // namespace

CProgressWindow::CProgressWindow(wxWindow* parent, uint32_t count)
    : CProgressWindow(parent, count, 4510, 4511) {}

CProgressWindow::CProgressWindow(wxWindow* parent, uint32_t count, int captionId, int textId)
    : wxDialog(parent, wxID_ANY, Tx(captionId), wxDefaultPosition, wxDefaultSize, wxCAPTION),
      count_(count),
      textId_(textId) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  text_ = new wxStaticText(this, wxID_ANY, EpochText(textId_, 0, count));
  gauge_ = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition, wxSize(360, -1));
  cancel_ = new wxButton(this, wxID_CANCEL, Tx(9104));
  sizer->Add(text_, 0, wxALL | wxEXPAND, 12);
  sizer->Add(gauge_, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
  sizer->Add(cancel_, 0, wxALL | wxALIGN_RIGHT, 12);
  SetSizerAndFit(sizer);
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancelled_ = true; });
  // The event is not skipped, so closing only marks the run cancelled and the dialog stays until
  // its owner destroys it.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { cancelled_ = true; });
  CentreOnParent();
  Show();
  // Everything else waits for the run: only this window answers.
  disabler_ = std::make_unique<wxWindowDisabler>(this);
  g_current = this;
  // Lets the dialog paint before the first epoch runs.
  wxYield();
}

CProgressWindow::~CProgressWindow() {
  if (g_current == this) g_current = nullptr;
  disabler_.reset();
}

CProgressWindow* CProgressWindow::Current() { return g_current; }

bool CProgressWindow::Update(uint32_t done) {
  // The stopwatch runs from construction, and the last epoch always refreshes so the gauge ends
  // full.
  if (sinceUpdate_.Time() >= 50 || done == count_) {
    sinceUpdate_.Start();
    // A count of 0 counts as finished instead of dividing by zero, and 250 of 1000 epochs sets the
    // gauge to 250 of 1000.
    const double share = count_ == 0 ? 1.0 : static_cast<double>(done) / count_;
    gauge_->SetValue(static_cast<int>(share * kGaugeRange));
    text_->SetLabel(EpochText(textId_, done, count_));
    wxYield();  // the window's own events: repaint, "Annuler"
  }
  // Between refreshes, the answer reflects the cancel seen at the last yield.
  return !cancelled_;
}

}  // namespace orbitane
