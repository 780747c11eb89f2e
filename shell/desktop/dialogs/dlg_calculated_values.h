// " Valeurs calculées": the five groups of values, as check boxes in group boxes.
#pragma once

#include <array>

#include "calculation/dialog_values.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxCheckBox;

namespace orbitane {

class CDlgCalculatedValues : public CParameterDialog {
 public:
  CDlgCalculatedValues(wxWindow* parent, const COrbitaneDocParam& record);

  void WriteTo(COrbitaneDocParam& record) const override;

 private:
  int ReadControls() override;

  std::array<wxCheckBox*, 5> boxes_{};
  ComputedValues values_;
};

}  // namespace orbitane
