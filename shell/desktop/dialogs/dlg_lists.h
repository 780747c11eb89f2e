// "Paramètres avancés" and "Préférences": labelled drop-down lists, one per record field.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "calculation/dialog_lists.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;
class wxFlexGridSizer;

namespace orbitane {

class CListsDialog : public CParameterDialog {
 public:
  // The lists selected from the record; their controls take the given ids.
  CListsDialog(wxWindow* parent, int captionId, std::span<const ParameterList> lists,
               std::span<const int> controlIds, const COrbitaneDocParam& record);

  std::vector<int> Selections() const;

 protected:
  // The lists' grid, laid out by the caller (which may add more below it).
  struct Unfinished {};
  CListsDialog(Unfinished, wxWindow* parent, int captionId, std::span<const ParameterList> lists,
               std::span<const int> controlIds, const COrbitaneDocParam& record);
  int ReadControls() override;

  std::span<const ParameterList> lists_;
  wxFlexGridSizer* grid_ = nullptr;
  std::vector<wxChoice*> choices_;
  std::vector<int> selections_;
};

// The models, then the observer's block: magnitudes, rise and set, refraction with its
// pressure and temperature, UT1 - UTC.
class CDlgAdvancedParams : public CListsDialog {
 public:
  static constexpr int kObserverListIds[] = {1060, 1061, 1062};
  static constexpr int kObserverFieldIds[] = {1063, 1064, 1065};

  CDlgAdvancedParams(wxWindow* parent, const COrbitaneDocParam& record);
  void WriteTo(COrbitaneDocParam& record) const override;

 protected:
  int ReadControls() override;

 private:
  std::vector<wxChoice*> observerChoices_;
  std::vector<wxTextCtrl*> observerFields_;
  std::vector<int> observerSelections_;
  std::array<std::string, 3> observerTexts_;
};

// The units, then the user's choice of complete series at every epoch (kept in the user's
// settings, not in the document).
class CDlgPreferences : public CListsDialog {
 public:
  static constexpr int kDirectSeriesId = 1044;

  CDlgPreferences(wxWindow* parent, const COrbitaneDocParam& record);
  void WriteTo(COrbitaneDocParam& record) const override;

 private:
  wxCheckBox* direct_ = nullptr;
};

}  // namespace orbitane
