/*
 * Runs setup's visible sequence from a full-screen, captionless background dialog painted with a
 * blue gradient. Once its modal loop starts, a message it posts to itself opens the choices
 * dialog. Then the progress dialog runs with the chosen folder written into the shared script, and
 * a success or failure box follows. The background ends with wxID_OK only on success. A
 * right-click menu offers the About box.
 */
#include "Install/Setup/windows/setup_dlg.h"

#include <wx/artprov.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <vector>

#include "Install/Setup/install_texts.h"
#include "Install/Setup/windows/dialog_logic.h"
#include "Install/Setup/windows/dlg_choices.h"
#include "Install/Setup/windows/dlg_progress.h"
#include "Install/Setup/windows/setup_events.h"
#include "Install/Setup/windows/setup_window_texts.h"
#include "Install/Uncoil/uncoil_dlg.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

wxIconBundle ProgramIcons() {
  wxIconBundle icons;
  icons.AddIcon(wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_FRAME_ICON));
  icons.AddIcon(wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_MESSAGE_BOX));
  return icons;
}

}  // namespace

// The 256 brushes are rebuilt on every paint, one for each colour of GradientColour.
void PaintGradient(wxDC& dc, const wxSize& size) {
  std::vector<wxBrush> brushes;
  brushes.reserve(kGradientBrushes);
  for (int i = 0; i < kGradientBrushes; ++i) {
    const Rgb c = GradientColour(i);
    brushes.emplace_back(wxColour(c.red, c.green, c.blue));
  }
  dc.SetPen(*wxTRANSPARENT_PEN);
  // Rows that share a brush are filled at once: the same pixels as row by row.
  for (int y = 0; y < size.y;) {
    const int index = GradientBrushIndex(y, size.y);
    // Grows the run while the next row maps to the same brush: at height 1024, rows 0–4 share
    // brush 0 and fill one rectangle.
    int end = y + 1;
    while (end < size.y && GradientBrushIndex(end, size.y) == index) ++end;
    dc.SetBrush(brushes[index]);
    dc.DrawRectangle(0, y, size.x, end - y);
    y = end;
  }
  // Releases the last brush from the device context before the local brushes are destroyed.
  dc.SetBrush(wxNullBrush);
}

void ShowSetupAbout(wxWindow* parent) {
  CAboutDlg about(parent, Text(setup_text::kAboutCaption), Text(setup_text::kAboutVersion),
                  Text(setup_text::kAboutSecondLine), wxART_EXECUTABLE_FILE, Text(setup_text::kOkButton));
  about.ShowModal();
}

CSetupDlg::CSetupDlg(wxWindow* parent, SetupScript& script)
    : wxDialog(parent, wxID_ANY, Text(setup_text::kBackgroundTitle), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE),
      script_(script) {
  // Required by wxAutoBufferedPaintDC; the window draws all of its own background.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetIcons(ProgramIcons());
  // The whole screen, from its top left corner; there is no caption to move it by.
  const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
  SetSize(screen);

  Bind(wxEVT_INIT_DIALOG, &CSetupDlg::OnInit, this);
  Bind(wxEVT_PAINT, &CSetupDlg::OnPaint, this);
  Bind(EVT_SETUP_MESSAGE, &CSetupDlg::OnMessage, this);
  Bind(wxEVT_CONTEXT_MENU, &CSetupDlg::OnContextMenu, this);
  Bind(wxEVT_MENU, &CSetupDlg::OnAbout, this, kIdAboutSetup);
}

void CSetupDlg::OnInit(wxInitDialogEvent& event) {
  // Posted rather than run here, so the sequence starts from the background's own modal loop once
  // it is shown.
  PostSetupMessage(this, kMsgStartSequence);
  event.Skip();
}

void CSetupDlg::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  PaintGradient(dc, GetClientSize());
}

// The toolkit gives this captionless window no system menu: the About item lives in its
// context menu.
void CSetupDlg::OnContextMenu(wxContextMenuEvent&) {
  wxMenu menu;
  menu.Append(kIdAboutSetup, Text(setup_text::kAboutItem));
  PopupMenu(&menu);
}

void CSetupDlg::OnAbout(wxCommandEvent&) { ShowSetupAbout(this); }

void CSetupDlg::OnMessage(wxThreadEvent& event) {
  if (event.GetId() == kMsgStartSequence) RunSequence();
  else event.Skip();
}

void CSetupDlg::RunSequence() {
  int chosen;
  std::string folder;
  {
    // Each nested dialog lives in its own block, so it is gone before the next step; the folder is
    // copied out first.
    CDlgChoices choices(this, script_.applicationName, script_.installFolder);
    chosen = choices.ShowModal();
    folder = choices.ChosenFolder();
  }
  if (chosen != wxID_OK) {
    EndModal(wxID_CANCEL);
    return;
  }
  // Adds the final '/' that the choices dialog leaves off.
  script_.installFolder = ChosenInstallFolder(folder);

  int result;
  {
    CDlgProgress progress(this, script_);
    result = progress.ShowModal();
  }
  const wxString caption = wxString::FromUTF8(script_.applicationName);
  // Failure and cancellation both take the failure message and end with wxID_CANCEL.
  if (result == kProgressSucceeded) {
    wxMessageBox(Text(kTextInstallSucceeded), caption, wxOK | wxICON_INFORMATION, this);
    EndModal(wxID_OK);
  } else {
    wxMessageBox(Text(kTextInstallFailed), caption, wxOK | wxICON_WARNING, this);
    EndModal(wxID_CANCEL);
  }
}

}  // namespace orbitane
