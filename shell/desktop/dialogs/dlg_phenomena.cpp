/*
 * Fills the phenomena dialog from PhenomenaFieldsFor(record) and reads it back the same way.
 * Fields collects the controls in the order they were built, and ReadControls hands that snapshot
 * with the record to ReadPhenomenaFields, which fills request_ and returns 0 or a warning id.
 * WriteTo changes nothing; callers read Request() after OK. record_ is a reference, so the record
 * must outlive the dialog.
 */
#include "shell/desktop/dialogs/dlg_phenomena.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/desktop/wx_text.h"

namespace orbitane {

CDlgPhenomena::CDlgPhenomena(wxWindow* parent, const COrbitaneDocParam& record)
    : CParameterDialog(parent, 4861), record_(record) {
  const PhenomenaFields fields = PhenomenaFieldsFor(record);
  auto* content = new wxBoxSizer(wxVERTICAL);

  // Two columns, 6 px between rows and 8 between columns: each label sits beside its edit.
  auto* dates = new wxFlexGridSizer(2, 6, 8);
  from_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(fields.from));
  to_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(fields.to));
  // Both edits get the width of the widest expected date text plus 16 px of margin.
  const wxSize width(from_->GetTextExtent("-0000/00/00 00:00:00,000").x + 16, -1);
  from_->SetMinSize(width);
  to_->SetMinSize(width);
  dates->Add(RightLabel(4862), 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
  dates->Add(from_, 0, wxEXPAND);
  dates->Add(RightLabel(4863), 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
  dates->Add(to_, 0, wxEXPAND);
  content->Add(dates, 0, wxBOTTOM, 8);

  auto* kinds = new wxStaticBoxSizer(wxVERTICAL, this, Tx(4864));
  for (size_t i = 0; i < groups_.size(); ++i) {
    // Index i joins the box, its label item and fields.groups[i]; the box's children are made
    // children of the static box.
    groups_[i] = new wxCheckBox(kinds->GetStaticBox(), wxID_ANY, Tx(kPhenomenaGroupItems[i].labelId));
    groups_[i]->SetValue(fields.groups[i]);
    kinds->Add(groups_[i], 0, wxALL, 3);
  }
  content->Add(kinds, 0, wxEXPAND | wxBOTTOM, 8);

  auto* bodies = new wxStaticBoxSizer(wxVERTICAL, this, Tx(4865));
  // Five check boxes per row, 4 px between rows and 12 between columns; ten bodies make two rows.
  auto* grid = new wxGridSizer(5, 4, 12);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    bodies_[i] = new wxCheckBox(bodies->GetStaticBox(), wxID_ANY,
                                wxString::FromUTF8(BodyRefName(kPhenomenaBodyItems[i])));
    bodies_[i]->SetValue(fields.bodies[i]);
    grid->Add(bodies_[i]);
  }
  bodies->Add(grid, 0, wxALL, 3);
  rightAscension_ = new wxCheckBox(bodies->GetStaticBox(), wxID_ANY, Tx(4866));
  rightAscension_->SetValue(fields.rightAscension);
  bodies->Add(rightAscension_, 0, wxALL, 3);
  content->Add(bodies, 0, wxEXPAND);
  Finish(content);
  from_->SetFocus();
}

PhenomenaFields CDlgPhenomena::Fields() const {
  PhenomenaFields f;
  f.from = from_->GetValue().utf8_string();
  f.to = to_->GetValue().utf8_string();
  for (size_t i = 0; i < groups_.size(); ++i) f.groups[i] = groups_[i]->GetValue();
  for (size_t i = 0; i < bodies_.size(); ++i) f.bodies[i] = bodies_[i]->GetValue();
  f.rightAscension = rightAscension_->GetValue();
  return f;
}

// A non-zero result is the warning id that OnOK shows before staying open.
int CDlgPhenomena::ReadControls() { return ReadPhenomenaFields(Fields(), record_, request_); }

}  // namespace orbitane
