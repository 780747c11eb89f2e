// "Paramètres avancés" and "Préférences": labelled drop-down lists, one per record field.
#pragma once

#include <span>
#include <vector>

#include "calculation/dialog_lists.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxChoice;

namespace orbitane {

class CListsDialog : public CParameterDialog {
 public:
  // The lists selected from the record; their controls take the given ids.
  CListsDialog(wxWindow* parent, int captionId, std::span<const ParameterList> lists,
               std::span<const int> controlIds, const COrbitaneDocParam& record);

  std::vector<int> Selections() const;

 protected:
  int ReadControls() override;

  std::span<const ParameterList> lists_;
  std::vector<wxChoice*> choices_;
  std::vector<int> selections_;
};

class CDlgAdvancedParams : public CListsDialog {
 public:
  CDlgAdvancedParams(wxWindow* parent, const COrbitaneDocParam& record);
  void WriteTo(COrbitaneDocParam& record) const override;
};

class CDlgPreferences : public CListsDialog {
 public:
  CDlgPreferences(wxWindow* parent, const COrbitaneDocParam& record);
  void WriteTo(COrbitaneDocParam& record) const override;
};

}  // namespace orbitane
