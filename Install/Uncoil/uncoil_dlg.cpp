/*
 * Builds the uninstall confirmation dialog and the About box with wx sizers, taking their texts
 * from the string table by id. The confirmation returns wxID_OK only through its uninstall button,
 * while Cancel is both the default and the Escape action. Its context menu opens the About box
 * modally above it.
 */
#include "Install/Uncoil/uncoil_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "Install/Uncoil/logic/uncoil_texts.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

// LoadString's result is read as UTF-8.
wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

}  // namespace

CUncoilDlg::CUncoilDlg(wxWindow* parent, const std::string& applicationName)
    : wxDialog(parent, wxID_ANY, Text(uncoil_text::kDialogCaption)) {
  SetIcon(wxArtProvider::GetIcon(wxART_DELETE, wxART_FRAME_ICON));

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)),
           0, wxALL, 10);
  auto* texts = new wxBoxSizer(wxVERTICAL);
  // The string-table label is replaced at once by the application name, even when that name is
  // empty.
  nameLabel_ = new wxStaticText(this, 1000, Text(uncoil_text::kSoftwareLabel));
  nameLabel_->SetLabelText(wxString::FromUTF8(applicationName));
  texts->Add(nameLabel_, 0, wxBOTTOM, 6);
  texts->Add(new wxStaticText(this, wxID_ANY, Text(uncoil_text::kConfirmQuestion)));
  top->Add(texts, 1, wxTOP | wxRIGHT | wxBOTTOM | wxEXPAND, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* uninstall = new wxButton(this, wxID_OK, Text(uncoil_text::kUninstallButton));
  auto* cancel = new wxButton(this, wxID_CANCEL, Text(uncoil_text::kCancelButton));
  buttons->AddStretchSpacer();
  buttons->Add(uninstall, 0, wxRIGHT, 8);
  buttons->Add(cancel);
  // Making Cancel the default, focused and the Escape id means Enter and Escape cancel instead of
  // uninstalling.
  cancel->SetDefault();
  cancel->SetFocus();
  SetEscapeId(wxID_CANCEL);

  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(top, 1, wxEXPAND);
  all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  // The minimum width is set after the first fit, then Fit runs again so the dialog grows to at
  // least that width.
  SetSizerAndFit(all);
  SetMinSize(wxSize(FromDIP(360), -1));
  Fit();
  CentreOnScreen();

  // Only this binding ends the dialog with wxID_OK.
  Bind(wxEVT_BUTTON, &CUncoilDlg::OnUninstall, this, wxID_OK);
  Bind(wxEVT_CONTEXT_MENU, &CUncoilDlg::OnContextMenu, this);
  Bind(wxEVT_MENU, &CUncoilDlg::OnAbout, this, kIdAboutUncoil);
}

void CUncoilDlg::OnUninstall(wxCommandEvent&) { EndModal(wxID_OK); }

// The toolkit gives dialogs no system menu to extend: the About item lives in the
// window's context menu instead.
void CUncoilDlg::OnContextMenu(wxContextMenuEvent&) {
  wxMenu menu;
  menu.Append(kIdAboutUncoil, Text(uncoil_text::kAboutItem));
  // PopupMenu blocks until a choice is made; the About item's command then reaches OnAbout through
  // the wxEVT_MENU binding in the constructor.
  PopupMenu(&menu);
}

void CUncoilDlg::OnAbout(wxCommandEvent&) {
  CAboutDlg about(this);
  about.ShowModal();
}

// Delegates to the general constructor with the uninstaller's own texts and the delete art.
CAboutDlg::CAboutDlg(wxWindow* parent)
    : CAboutDlg(parent, Text(uncoil_text::kAboutCaption), Text(uncoil_text::kAboutVersion),
                Text(uncoil_text::kAboutSecondLine), wxART_DELETE, Text(uncoil_text::kOkButton)) {}

CAboutDlg::CAboutDlg(wxWindow* parent, const wxString& caption, const wxString& versionLine,
                     const wxString& secondLine, const wxString& pictureArtId, const wxString& okText)
    : wxDialog(parent, wxID_ANY, caption) {
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(pictureArtId, wxART_MESSAGE_BOX)),
           0, wxALL, 10);
  auto* texts = new wxBoxSizer(wxVERTICAL);
  texts->Add(new wxStaticText(this, wxID_ANY, versionLine), 0, wxBOTTOM, 4);
  texts->Add(new wxStaticText(this, wxID_ANY, secondLine));
  top->Add(texts, 1, wxALL, 10);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(top, 1, wxEXPAND);
  auto* ok = new wxButton(this, wxID_OK, okText);
  ok->SetDefault();
  all->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(all);
  // Centres over the parent, which for the uninstaller is the confirmation dialog.
  CentreOnParent();
}

}  // namespace orbitane
