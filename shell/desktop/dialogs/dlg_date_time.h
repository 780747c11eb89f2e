// "Époque": date and time through masked edits, the before-the-era box, and the
// "Maintenant" and "J2000.0" fillings.
#pragma once

#include "calculation/dialog_epoch.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxCheckBox;

namespace orbitane {

class CMaskedEdit;

class CDlgDateTime : public CParameterDialog {
 public:
  static constexpr int kDateId = 1013;
  static constexpr int kTimeId = 1014;
  static constexpr int kBeforeEraId = 1017;
  static constexpr int kNowId = 1044;
  static constexpr int kJ2000Id = 1045;

  CDlgDateTime(wxWindow* parent, const COrbitaneDocParam& record);

  void WriteTo(COrbitaneDocParam& record) const override;
  EpochFields Fields() const;

 private:
  int ReadControls() override;
  void Show(const EpochFields& fields);

  CMaskedEdit* date_ = nullptr;
  CMaskedEdit* time_ = nullptr;
  wxCheckBox* beforeEra_ = nullptr;
  EpochRecord epoch_;
};

}  // namespace orbitane
