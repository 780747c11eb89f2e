/*
 * Edits the document's epoch with a date edit, a time edit and a before-the-era box. The Now and
 * J2000 buttons only refill the controls through Show. Nothing reaches epoch_ until ReadControls
 * parses the fields, and WriteTo then copies epoch_ into the record.
 */
#include "shell/desktop/dialogs/dlg_date_time.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/desktop/dialogs/masked_edit.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {

CDlgDateTime::CDlgDateTime(wxWindow* parent, const COrbitaneDocParam& record)
    : CParameterDialog(parent, 35040), epoch_(record.epoch) {
  date_ = new CMaskedEdit(this, kDateId, EpochDateField());
  time_ = new CMaskedEdit(this, kTimeId, EpochTimeField());
  beforeEra_ = new wxCheckBox(this, kBeforeEraId, Tx(35043));
  auto* now = new wxButton(this, kNowId, Tx(35044));
  auto* j2000 = new wxButton(this, kJ2000Id, Tx(35045));
  // "Now" in the document's own time scale.
  now->Bind(wxEVT_BUTTON, [this, record](wxCommandEvent&) { Show(EpochFieldsNow(record)); });
  j2000->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Show(J2000Fields()); });

  // Two columns, labels then fields; the spacer under the labels puts the before-era box in the
  // field column.
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->Add(RightLabel(35041), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
  grid->Add(date_, 0);
  grid->Add(RightLabel(35042), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
  grid->Add(time_, 0);
  grid->AddSpacer(0);
  grid->Add(beforeEra_, 0);
  auto* fillings = new wxBoxSizer(wxHORIZONTAL);
  fillings->Add(now, 0, wxRIGHT, 6);
  fillings->Add(j2000, 0);
  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(grid, 0);
  content->Add(fillings, 0, wxTOP | wxALIGN_RIGHT, 10);

  // The record's own epoch fills the controls through the same Show that both buttons use.
  Show(EpochFieldsOf(record.epoch));
  Finish(content);
  date_->SetFocus();
}

void CDlgDateTime::Show(const EpochFields& fields) {
  date_->SetInputText(fields.date);
  time_->SetInputText(fields.time);
  beforeEra_->SetValue(fields.beforeEra);
}

EpochFields CDlgDateTime::Fields() const {
  return {date_->GetInputText(), time_->GetInputText(), beforeEra_->GetValue()};
}

// The code from ReadEpochFields is returned unchanged; the buttons' fillings take effect only
// through this parse.
int CDlgDateTime::ReadControls() { return ReadEpochFields(Fields(), epoch_); }

void CDlgDateTime::WriteTo(COrbitaneDocParam& record) const { record.epoch = epoch_; }

}  // namespace orbitane
