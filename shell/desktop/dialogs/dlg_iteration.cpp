/*
 * Edits the iteration count, unit and step with a spin control, a choice and a digits-only text.
 * Fields turns the controls into text, and ReadControls parses that text into iteration_. WriteTo
 * copies only count, step and unit into the record.
 */
#include "shell/desktop/dialogs/dlg_iteration.h"

#include <algorithm>
#include <limits>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "shell/desktop/wx_text.h"

namespace orbitane {

CDlgIteration::CDlgIteration(wxWindow* parent, const COrbitaneDocParam& record)
    : CParameterDialog(parent, 35080), iteration_(record.iteration) {
  const IterationFields fields = IterationFieldsOf(record.iteration);
  // The count is a uint32_t but the spin control holds an int, so the starting value is clamped:
  // 3000000000 shows as 2147483647.
  count_ = new wxSpinCtrl(this, kCountId, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxSP_ARROW_KEYS | wxALIGN_RIGHT, 0, std::numeric_limits<int>::max(),
                          static_cast<int>(std::min<uint32_t>(record.iteration.count,
                                                              std::numeric_limits<int>::max())));
  unit_ = new wxChoice(this, kUnitId);
  for (int id : kIterationUnitItems) unit_->Append(Tx(id));
  unit_->SetSelection(fields.unitSelection);
  step_ = new wxTextCtrl(this, kStepId, wxString::FromUTF8(fields.step), wxDefaultPosition, wxDefaultSize, 0,
                         wxTextValidator(wxFILTER_DIGITS));

  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->Add(new wxStaticText(this, 1007, Tx(35081)), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(count_, 0, wxEXPAND);
  grid->Add(new wxStaticText(this, 1008, Tx(35082)), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(unit_, 0, wxEXPAND);
  grid->Add(new wxStaticText(this, 1009, Tx(35083)), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(step_, 0, wxEXPAND);
  Finish(grid);
  count_->SetFocus();
  // Selecting the whole count lets typing replace it directly.
  count_->SetSelection(-1, -1);
}

IterationFields CDlgIteration::Fields() const {
  // The spin control takes any count, so that one above the limit is refused with its
  // message on OK instead of being cut silently.
  return {std::to_string(count_->GetValue()), step_->GetValue().utf8_string(), unit_->GetSelection()};
}

int CDlgIteration::ReadControls() { return ReadIterationFields(Fields(), iteration_); }

// Other members of record.iteration keep the values they had.
void CDlgIteration::WriteTo(COrbitaneDocParam& record) const {
  record.iteration.count = iteration_.count;
  record.iteration.step = iteration_.step;
  record.iteration.unit = iteration_.unit;
}

}  // namespace orbitane
