/*
 * Builds parameter dialogs made of labelled drop-down lists. CListsDialog lays out one choice per
 * ParameterList in a two-column grid and remembers the selections. Its Unfinished constructor
 * leaves grid_ unplaced, so a derived dialog can add controls around it and call Finish itself.
 * CDlgAdvancedParams adds a box of observer lists and text fields whose texts are checked on read,
 * and CDlgPreferences adds a direct-series check box. Each WriteTo applies the saved selections to
 * the record.
 */
#include "shell/desktop/dialogs/dlg_lists.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "calculation/doc_param.h"
#include "calculation/observer_fields.h"

#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

// Control ids in the order of AdvancedParameterLists; controlIds[i] goes to lists[i].
constexpr int kAdvancedIds[] = {1020, 1001, 1002, 1003, 1004, 1005,
                                 1042};  // lunar theory
// Control ids in the order of PreferenceLists; the same number may appear in the advanced list
// because the two dialogs are separate windows.
constexpr int kPreferenceIds[] = {1028, 1030, 1032, 1034, 1036, 1005, 1006, 1007, 1038, 1040};

}  // namespace

// Delegates to the unfinished constructor, then finishes with the grid as the whole content.
CListsDialog::CListsDialog(wxWindow* parent, int captionId, std::span<const ParameterList> lists,
                           std::span<const int> controlIds, const COrbitaneDocParam& record)
    : CListsDialog(Unfinished{}, parent, captionId, lists, controlIds, record) {
  Finish(grid_);
}

CListsDialog::CListsDialog(Unfinished, wxWindow* parent, int captionId, std::span<const ParameterList> lists,
                           std::span<const int> controlIds, const COrbitaneDocParam& record)
    : CParameterDialog(parent, captionId), lists_(lists) {
  auto* grid = grid_ = new wxFlexGridSizer(2, 6, 8);
  // Column 1 grows, so the lists widen with the dialog.
  grid->AddGrowableCol(1);
  for (size_t i = 0; i < lists.size(); ++i) {
    auto* choice = new wxChoice(this, controlIds[i]);
    for (int id : lists[i].itemIds) choice->Append(Tx(id));
    choice->SetSelection(ListSelectionOf(lists[i], record));
    grid->Add(RightLabel(lists[i].labelId), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(choice, 0, wxEXPAND);
    choices_.push_back(choice);
  }
  // selections_ holds the starting choices until ReadControls replaces them.
  selections_ = Selections();
}

std::vector<int> CListsDialog::Selections() const {
  std::vector<int> selections;
  for (const wxChoice* choice : choices_) selections.push_back(choice->GetSelection());
  return selections;
}

// A list cannot hold an invalid entry, so reading always succeeds with 0.
int CListsDialog::ReadControls() {
  selections_ = Selections();
  return 0;
}

CDlgAdvancedParams::CDlgAdvancedParams(wxWindow* parent, const COrbitaneDocParam& record)
    : CListsDialog(Unfinished{}, parent, 35100, AdvancedParameterLists(), kAdvancedIds, record) {
  // The observer's block, in a box of its own below the models.
  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Tx(35109));
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  const auto lists = ObserverModelLists();
  for (size_t i = 0; i < lists.size(); ++i) {
    auto* choice = new wxChoice(box->GetStaticBox(), kObserverListIds[i]);
    for (int id : lists[i].itemIds) choice->Append(Tx(id));
    choice->SetSelection(ListSelectionOf(lists[i], record));
    auto* label = new wxStaticText(box->GetStaticBox(), wxID_ANY, Tx(lists[i].labelId));
    grid->Add(label, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(choice, 0, wxEXPAND);
    observerChoices_.push_back(choice);
  }
  observerTexts_ = ObserverFieldTexts(record);
  for (size_t i = 0; i < ObserverFields().size(); ++i) {
    auto* field = new wxTextCtrl(box->GetStaticBox(), kObserverFieldIds[i], wxString::FromUTF8(observerTexts_[i]));
    auto* label = new wxStaticText(box->GetStaticBox(), wxID_ANY, Tx(ObserverFields()[i].labelId));
    grid->Add(label, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(field, 0, wxEXPAND);
    observerFields_.push_back(field);
  }
  box->Add(grid, 1, wxEXPAND | wxALL, 6);
  // The observer selections are recorded at the start, as selections_ is in the base.
  for (const wxChoice* choice : observerChoices_) observerSelections_.push_back(choice->GetSelection());

  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(grid_, 0, wxEXPAND);
  content->Add(box, 0, wxEXPAND | wxTOP, 10);
  Finish(content);
}

int CDlgAdvancedParams::ReadControls() {
  // The base reads the model lists first; its result is always 0.
  CListsDialog::ReadControls();
  observerSelections_.clear();
  for (const wxChoice* choice : observerChoices_) observerSelections_.push_back(choice->GetSelection());
  std::array<std::string, 3> texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = observerFields_[i]->GetValue().utf8_string();
  // The texts are parsed into a throwaway record only to check them. On a nonzero warning,
  // observerTexts_ keeps its earlier texts and the warning is returned.
  COrbitaneDocParam check;
  const int warning = ReadObserverFieldTexts(texts, check);
  if (warning != 0) return warning;
  observerTexts_ = texts;
  return 0;
}

void CDlgAdvancedParams::WriteTo(COrbitaneDocParam& record) const {
  // The model lists are applied first, then the observer lists, then the texts already checked by
  // ReadControls are parsed into the real record.
  ApplyListSelections(lists_, selections_, record);
  ApplyListSelections(ObserverModelLists(), observerSelections_, record);
  ReadObserverFieldTexts(observerTexts_, record);
}

CDlgPreferences::CDlgPreferences(wxWindow* parent, const COrbitaneDocParam& record)
    : CListsDialog(Unfinished{}, parent, 35120, PreferenceLists(), kPreferenceIds, record) {
  direct_ = new wxCheckBox(this, kDirectSeriesId, Tx(35131));
  // The direct-series box reflects a program preference, not a document field.
  direct_->SetValue(DirectSeriesPreference());
  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(grid_, 0, wxEXPAND);
  content->Add(direct_, 0, wxTOP, 10);
  Finish(content);
}

void CDlgPreferences::WriteTo(COrbitaneDocParam& record) const {
  ApplyPreferenceSelections(selections_, record);
  // The preference is written only when the box differs from its stored value.
  if (direct_->GetValue() != DirectSeriesPreference()) SetDirectSeriesPreference(direct_->GetValue());
}

}  // namespace orbitane
