// The progress dialog: owns the installation run, starts it on a worker thread once shown,
// moves its bar as bytes are copied and closes when the run ends.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "Install/Setup/install_progress.h"
#include "Install/Setup/installation_run.h"
#include "Install/Setup/setup_script.h"
#include "Install/Setup/windows/dialog_logic.h"

class wxButton;
class wxGauge;
class wxThreadEvent;

namespace orbitane {

inline constexpr int kIdProgressBar = 1003;

// ShowModal's result: 1 installed, 0 failed, kProgressCancelled after "Annuler".
inline constexpr int kProgressSucceeded = 1;
inline constexpr int kProgressFailed = 0;
inline constexpr int kProgressCancelled = -1;

class CDlgProgress : public wxDialog, private InstallProgress {
 public:
  CDlgProgress(wxWindow* parent, const SetupScript& script);
  ~CDlgProgress() override;

  wxGauge* Bar() const { return bar_; }
  wxButton* CancelButton() const { return cancel_; }
  const InstallationRun& Run() const { return run_; }
  // Text of the last copy error the run reported (empty when none).
  const std::string& LastCopyError() const { return lastCopyError_; }

 private:
  void OnInit(wxInitDialogEvent& event);
  void OnMessage(wxThreadEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  // Called by the run on its worker thread.
  void OnBytesCopied(uint32_t bytesSoFar, bool byBlock) override;
  void OnCopyError(uint32_t code, const std::string& text) override;
  void OnBusy(bool busy) override;
  void OnFinished(bool success) override;

  SetupScript script_;
  InstallationRun run_;
  ProgressBarTracker tracker_;
  wxGauge* bar_ = nullptr;
  wxButton* cancel_ = nullptr;
  bool cancelPressed_ = false;
  bool busy_ = false;
  std::string lastCopyError_;
};

}  // namespace orbitane
