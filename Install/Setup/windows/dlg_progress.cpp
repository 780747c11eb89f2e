#include "Install/Setup/windows/dlg_progress.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>

#include "Install/Setup/windows/setup_events.h"
#include "Install/Setup/windows/setup_window_texts.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

// How long the window waits for the worker once the run has said it ended.
constexpr std::chrono::milliseconds kWorkerEndWait(3610);

}  // namespace

CDlgProgress::CDlgProgress(wxWindow* parent, const SetupScript& script)
    : wxDialog(parent, wxID_ANY, Text(setup_text::kProgressCaption)), script_(script) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(new wxStaticText(this, wxID_ANY, Text(setup_text::kProgressLabel)), 0, wxLEFT | wxRIGHT | wxTOP, 12);
  bar_ = new wxGauge(this, kIdProgressBar, static_cast<int>(kProgressSteps), wxDefaultPosition, wxSize(FromDIP(360), -1),
                     wxGA_HORIZONTAL | wxGA_SMOOTH);
  all->Add(bar_, 0, wxEXPAND | wxALL, 12);
  cancel_ = new wxButton(this, wxID_CANCEL, Text(setup_text::kCancelButton));
  all->Add(cancel_, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(all);

  Bind(wxEVT_INIT_DIALOG, &CDlgProgress::OnInit, this);
  Bind(EVT_SETUP_MESSAGE, &CDlgProgress::OnMessage, this);
  Bind(wxEVT_BUTTON, &CDlgProgress::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgProgress::OnClose, this);
}

CDlgProgress::~CDlgProgress() {
  if (busy_) wxEndBusyCursor();
}

void CDlgProgress::OnInit(wxInitDialogEvent& event) {
  CentreOnParent();
  bar_->Show();
  bar_->SetRange(static_cast<int>(kProgressSteps));
  PostSetupMessage(this, kMsgStartRun);
  event.Skip();
}

void CDlgProgress::OnMessage(wxThreadEvent& event) {
  switch (event.GetId()) {
    case kMsgStartRun:
      run_.Start(script_, this);
      break;
    case kMsgRunEnded:
      run_.WaitFinished(kWorkerEndWait);
      EndModal(cancelPressed_ ? kProgressCancelled : event.GetInt());
      break;
    default:
      event.Skip();
  }
}

void CDlgProgress::OnCancel(wxCommandEvent&) {
  // Only flags are set: the dialog stays open until the file being copied is done.
  cancel_->Disable();
  cancelPressed_ = true;
  run_.RequestCancel();
}

void CDlgProgress::OnClose(wxCloseEvent& event) {
  // Closing the window is the same as "Annuler": the run must end before the window goes.
  if (event.CanVeto()) {
    event.Veto();
    if (cancel_->IsEnabled()) {
      wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
      OnCancel(press);
    }
  }
}

void CDlgProgress::OnBytesCopied(uint32_t bytesSoFar, bool) {
  SendToUiThread(this, [this, bytesSoFar] {
    if (std::optional<int> position = tracker_.Update(bytesSoFar, run_.Files().totalBytes()))
      bar_->SetValue(*position);
  });
}

void CDlgProgress::OnCopyError(uint32_t, const std::string& text) {
  // The text lives only during the call, as it did on the message that carried it.
  SendToUiThread(this, [this, &text] { lastCopyError_ = text; });
}

void CDlgProgress::OnBusy(bool busy) {
  CallAfter([this, busy] {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) wxBeginBusyCursor();
    else wxEndBusyCursor();
  });
}

void CDlgProgress::OnFinished(bool success) {
  PostSetupMessage(this, kMsgRunEnded, success ? kProgressSucceeded : kProgressFailed);
}

}  // namespace orbitane
