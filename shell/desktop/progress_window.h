// The progress window of a long calculation: a gauge, the epoch reached and "Annuler".
// The run stays on the user-interface thread: between epochs it calls Update, which lets
// the window's events through (at most every 50 ms) and says whether to go on. The rest
// of the program is disabled while the window is shown.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/dialog.h>
#include <wx/stopwatch.h>

class wxButton;
class wxGauge;
class wxStaticText;
class wxWindowDisabler;

namespace orbitane {

class CProgressWindow : public wxDialog {
 public:
  // Runs of at least this many epochs show the window.
  static constexpr uint32_t kMinimumEpochs = 500;

  CProgressWindow(wxWindow* parent, uint32_t count);
  // Same, with the caption and the text (filled with the count done and the count) given.
  CProgressWindow(wxWindow* parent, uint32_t count, int captionId, int textId);
  ~CProgressWindow() override;

  // After each epoch: false once "Annuler" was pressed.
  bool Update(uint32_t done);
  bool Cancelled() const { return cancelled_; }
  wxButton* CancelButton() const { return cancel_; }

  // The window of the run in progress, if any (tests press its button).
  static CProgressWindow* Current();

 private:
  uint32_t count_;
  int textId_ = 4511;
  bool cancelled_ = false;
  wxGauge* gauge_ = nullptr;
  wxStaticText* text_ = nullptr;
  wxButton* cancel_ = nullptr;
  wxStopWatch sinceUpdate_;
  std::unique_ptr<wxWindowDisabler> disabler_;
};

}  // namespace orbitane
