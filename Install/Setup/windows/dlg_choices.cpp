/*
 * Builds the choices dialog: the software's name, a welcome line, the folder field with its browse
 * button, and the Install and Cancel buttons. Browse passes the field through CDirDialog, dropping
 * the final '/' on the way in and adding it on the way out. Install keeps the dialog open until
 * the field holds an absolute path, then stores the text for ChosenFolder and ends with wxID_OK.
 * Cancel shows the abandon message and ends with wxID_CANCEL.
 */
#include "Install/Setup/windows/dlg_choices.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Install/Setup/install_texts.h"
#include "Install/Setup/windows/dialog_logic.h"
#include "Install/Setup/windows/setup_window_texts.h"
#include "common/string_table.h"

namespace orbitane {
namespace {

wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

}  // namespace

wxString ProgramTitle() {
  // Falls back to "setup" when there is no application object yet or its name is empty.
  return wxTheApp != nullptr && !wxTheApp->GetAppName().empty() ? wxTheApp->GetAppName() : wxString("setup");
}

CDlgChoices::CDlgChoices(wxWindow* parent, const std::string& applicationName, const std::string& installFolder)
    : wxDialog(parent, wxID_ANY, Text(setup_text::kChoicesCaption)) {
  auto* head = new wxBoxSizer(wxHORIZONTAL);
  head->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_MESSAGE_BOX)), 0,
            wxRIGHT, 12);
  auto* names = new wxBoxSizer(wxVERTICAL);
  softwareLabel_ = new wxStaticText(this, kIdSoftwareLabel, Text(setup_text::kSoftwareLabel));
  // SetLabelText shows the name as typed, without reading '&' as a mnemonic marker.
  softwareLabel_->SetLabelText(wxString::FromUTF8(applicationName));
  names->Add(softwareLabel_, 0, wxBOTTOM, 4);
  names->Add(new wxStaticText(this, wxID_ANY, Text(setup_text::kWelcome)));
  head->Add(names, 1, wxALIGN_CENTER_VERTICAL);

  auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
  folderEdit_ = new wxTextCtrl(this, kIdFolderEdit, wxString::FromUTF8(installFolder), wxDefaultPosition,
                               wxSize(FromDIP(420), -1));
  folderRow->Add(folderEdit_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  auto* browse = new wxButton(this, kIdBrowseButton, Text(setup_text::kBrowseButton), wxDefaultPosition,
                              wxDefaultSize, wxBU_EXACTFIT);
  folderRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CANCEL, Text(setup_text::kCancelButton)), 0, wxRIGHT, 8);
  auto* install = new wxButton(this, wxID_OK, Text(setup_text::kInstallButton));
  // Pressing Enter in the field then presses Install.
  install->SetDefault();
  buttons->Add(install);

  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(head, 0, wxEXPAND | wxALL, 12);
  all->Add(new wxStaticText(this, wxID_ANY, Text(setup_text::kFolderLabel)), 0, wxLEFT | wxRIGHT | wxTOP, 12);
  all->Add(folderRow, 0, wxEXPAND | wxALL, 12);
  all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(all);
  CentreOnScreen();
  folderEdit_->SetFocus();

  // These handlers sit on the dialog itself and take the OK and Cancel clicks, so the dialog ends
  // only through OnInstall and OnCancel.
  Bind(wxEVT_BUTTON, &CDlgChoices::OnBrowse, this, kIdBrowseButton);
  Bind(wxEVT_BUTTON, &CDlgChoices::OnInstall, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDlgChoices::OnCancel, this, wxID_CANCEL);
}

void CDlgChoices::OnBrowse(wxCommandEvent&) {
  CDirDialog browser(BrowseStartFolder(folderEdit_->GetValue().utf8_string()));
  // Closing the browser without a choice leaves the field unchanged.
  if (browser.Browse(this)) folderEdit_->SetValue(wxString::FromUTF8(BrowsedFolderText(browser.SelectedPath())));
}

void CDlgChoices::OnInstall(wxCommandEvent&) {
  const std::string text = folderEdit_->GetValue().utf8_string();
  // The files must land in a folder the user named in full, not beside wherever setup runs.
  if (!IsAcceptableInstallFolder(text)) {
    wxMessageBox(Text(setup_text::kFolderNotAbsolute), ProgramTitle(), wxOK | wxICON_WARNING, this);
    // The dialog stays open and chosenFolder_ keeps its empty value, so a caller sees an empty
    // ChosenFolder after a refusal.
    folderEdit_->SetFocus();
    return;
  }
  // Stored as typed; the caller adds the final '/' through ChosenInstallFolder.
  chosenFolder_ = text;
  EndModal(wxID_OK);
}

void CDlgChoices::OnCancel(wxCommandEvent&) {
  wxMessageBox(Text(kTextInstallAbandoned), ProgramTitle(), wxOK, this);
  EndModal(wxID_CANCEL);
}

bool CDirDialog::Browse(wxWindow* owner) {
  // Only existing folders can be picked, and the browser starts at initialFolder_.
  wxDirDialog dialog(owner, wxEmptyString, wxString::FromUTF8(initialFolder_), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return false;
  selectedPath_ = dialog.GetPath().utf8_string();
  return true;
}

}  // namespace orbitane
