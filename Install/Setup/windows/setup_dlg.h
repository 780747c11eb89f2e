// The background window: covers the whole screen with a blue gradient and leads the
// sequence: choices dialog, then progress dialog, then the final message.
#pragma once

#include <wx/dialog.h>

#include "Install/Setup/setup_script.h"

class wxDC;
class wxThreadEvent;

namespace orbitane {

inline constexpr int kIdAboutSetup = wxID_HIGHEST + 16;

class CSetupDlg : public wxDialog {
 public:
  // `script` is the run's settings; its install folder becomes the one chosen.
  CSetupDlg(wxWindow* parent, SetupScript& script);

 private:
  void OnInit(wxInitDialogEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnMessage(wxThreadEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnAbout(wxCommandEvent& event);
  void RunSequence();

  SetupScript& script_;
};

// Paints the background gradient over an area of `size`: 256 bands of blue, top to bottom.
void PaintGradient(wxDC& dc, const wxSize& size);

// Shows setup's About box.
void ShowSetupAbout(wxWindow* parent);

}  // namespace orbitane
