/*
 * Holds what every parameter dialog shares, and builds and runs them. OnOK is bound to the OK
 * button: ReadControls either returns 0 and the dialog closes, or returns a string id that is
 * shown as a warning. InstallDialogWindows registers a runner that builds the dialog
 * MakeParameterDialog picks and writes to the given record only after OK.
 */
#include "shell/desktop/dialogs/parameter_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "calculation/doc_param.h"
#include "shell/desktop/dialogs/dlg_about.h"
#include "shell/desktop/dialogs/dlg_calculated_values.h"
#include "shell/desktop/dialogs/dlg_coordinates.h"
#include "shell/desktop/dialogs/dlg_date_time.h"
#include "shell/desktop/dialogs/dlg_iteration.h"
#include "shell/desktop/dialogs/dlg_lists.h"
#include "shell/desktop/dialogs/dlg_object.h"
#include "shell/desktop/message_box.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {

CParameterDialog::CParameterDialog(wxWindow* parent, int captionId)
    : wxDialog(parent, wxID_ANY, Tx(captionId)) {
  // The handler never skips the event, so the dialog closes only through the EndModal in OnOK.
  Bind(wxEVT_BUTTON, &CParameterDialog::OnOK, this, wxID_OK);
}

void CParameterDialog::OnOK(wxCommandEvent&) {
  if (const int warning = ReadControls()) {
    ShowWarning(Tx(warning), this);
    return;
  }
  EndModal(wxID_OK);
}

void CParameterDialog::Finish(wxSizer* content) {
  auto* buttons = new wxStdDialogButtonSizer;
  // As the default button, OK also answers the Enter key.
  auto* ok = new wxButton(this, wxID_OK, Tx(35001));
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, Tx(35002)));
  buttons->Realize();
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(content, 1, wxEXPAND | wxALL, 10);
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  // The dialog is sized to its content, so Finish comes after every control has been added.
  SetSizerAndFit(top);
  CentreOnParent();
}

wxStaticText* CParameterDialog::RightLabel(int textId) {
  return new wxStaticText(this, wxID_ANY, Tx(textId), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
}

std::unique_ptr<CParameterDialog> MakeParameterDialog(ParameterDialog which, wxWindow* parent,
                                                      const COrbitaneDocParam& record) {
  switch (which) {
    case ParameterDialog::kBody:
      return std::make_unique<CDlgObject>(parent, record);
    case ParameterDialog::kEpoch:
      return std::make_unique<CDlgDateTime>(parent, record);
    case ParameterDialog::kIterations:
      return std::make_unique<CDlgIteration>(parent, record);
    case ParameterDialog::kSite:
      return std::make_unique<CDlgCoordinates>(parent, record);
    case ParameterDialog::kAdvanced:
      return std::make_unique<CDlgAdvancedParams>(parent, record);
    case ParameterDialog::kPreferences:
      return std::make_unique<CDlgPreferences>(parent, record);
    case ParameterDialog::kComputedValues:
      return std::make_unique<CDlgCalculatedValues>(parent, record);
  }
  // An unknown value gives no dialog, and the runner then reports nothing done.
  return nullptr;
}

void InstallDialogWindows() {
  SetParameterDialogRunner([](ParameterDialog which, wxWindow* parent, COrbitaneDocParam& record) {
    // The dialog is deleted when the runner returns, after its modal loop has ended.
    std::unique_ptr<CParameterDialog> dialog = MakeParameterDialog(which, parent, record);
    if (!dialog || dialog->ShowModal() != wxID_OK) return false;
    // Cancel or a missing dialog returns false before this point, leaving the record as it was.
    dialog->WriteTo(record);
    return true;
  });
  SetAboutWindowRunner([](wxWindow* parent) {
    CDlgAbout about(parent);
    about.ShowModal();
  });
}

}  // namespace orbitane
