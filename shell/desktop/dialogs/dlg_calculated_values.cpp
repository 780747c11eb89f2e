/*
 * Edits the document's computed values as check boxes grouped in static boxes. The constructor
 * builds one box per entry of ComputedValueBoxes and ticks them from the record. ReadControls
 * turns the five ticks back into values_, and WriteTo copies values_ into the record.
 */
#include "shell/desktop/dialogs/dlg_calculated_values.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/desktop/wx_text.h"

namespace orbitane {

CDlgCalculatedValues::CDlgCalculatedValues(wxWindow* parent, const COrbitaneDocParam& record)
    : CParameterDialog(parent, 35140), values_(record.computedValues) {
  auto* content = new wxBoxSizer(wxVERTICAL);
  auto* note = new wxStaticText(this, 1015, Tx(35141), wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
  note->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
  content->Add(note, 0, wxEXPAND | wxBOTTOM, 8);

  const auto& boxes = ComputedValueBoxes();
  const std::array<bool, 5> ticks = ComputedValueTicks(record.computedValues);
  wxStaticBoxSizer* group = nullptr;
  int groupId = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    // A new group box starts whenever groupId changes, so a group's boxes must be consecutive in
    // the list; an id met again later opens a second box.
    if (!group || boxes[i].groupId != groupId) {
      groupId = boxes[i].groupId;
      group = new wxStaticBoxSizer(wxVERTICAL, this, Tx(groupId));
      content->Add(group, 0, wxEXPAND | wxBOTTOM, 6);
    }
    boxes_[i] = new wxCheckBox(group->GetStaticBox(), boxes[i].controlId, Tx(boxes[i].labelId));
    boxes_[i]->SetValue(ticks[i]);
    // A disabled box still shows its tick and is still read back.
    boxes_[i]->Enable(boxes[i].enabled);
    group->Add(boxes_[i], 0, wxALL, 4);
  }
  Finish(content);
}

int CDlgCalculatedValues::ReadControls() {
  std::array<bool, 5> ticks{};
  for (size_t i = 0; i < ticks.size(); ++i) ticks[i] = boxes_[i]->GetValue();
  // values_ began as the record's values, so the ticks are applied on top of them rather than on
  // an empty set.
  ApplyComputedValueTicks(ticks, values_);
  return 0;
}

void CDlgCalculatedValues::WriteTo(COrbitaneDocParam& record) const { record.computedValues = values_; }

}  // namespace orbitane
