#include "shell/desktop/dialogs/dlg_lists.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

constexpr int kAdvancedIds[] = {1020, 1001, 1002, 1003, 1004, 1005,
                                 1042};  // lunar theory
constexpr int kPreferenceIds[] = {1028, 1030, 1032, 1034, 1036, 1005, 1006, 1007, 1038, 1040};

}  // namespace

CListsDialog::CListsDialog(wxWindow* parent, int captionId, std::span<const ParameterList> lists,
                           std::span<const int> controlIds, const COrbitaneDocParam& record)
    : CParameterDialog(parent, captionId), lists_(lists) {
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  for (size_t i = 0; i < lists.size(); ++i) {
    auto* choice = new wxChoice(this, controlIds[i]);
    for (int id : lists[i].itemIds) choice->Append(Tx(id));
    choice->SetSelection(ListSelectionOf(lists[i], record));
    grid->Add(RightLabel(lists[i].labelId), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(choice, 0, wxEXPAND);
    choices_.push_back(choice);
  }
  selections_ = Selections();
  Finish(grid);
}

std::vector<int> CListsDialog::Selections() const {
  std::vector<int> selections;
  for (const wxChoice* choice : choices_) selections.push_back(choice->GetSelection());
  return selections;
}

int CListsDialog::ReadControls() {
  selections_ = Selections();
  return 0;
}

CDlgAdvancedParams::CDlgAdvancedParams(wxWindow* parent, const COrbitaneDocParam& record)
    : CListsDialog(parent, 35100, AdvancedParameterLists(), kAdvancedIds, record) {}

void CDlgAdvancedParams::WriteTo(COrbitaneDocParam& record) const {
  ApplyListSelections(lists_, selections_, record);
}

CDlgPreferences::CDlgPreferences(wxWindow* parent, const COrbitaneDocParam& record)
    : CListsDialog(parent, 35120, PreferenceLists(), kPreferenceIds, record) {}

void CDlgPreferences::WriteTo(COrbitaneDocParam& record) const { ApplyPreferenceSelections(selections_, record); }

}  // namespace orbitane
