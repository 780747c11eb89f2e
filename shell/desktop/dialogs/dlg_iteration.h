// "Choix des itérations": count with its up-down control, unit list, step.
#pragma once

#include "calculation/dialog_iteration.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;

namespace orbitane {

class CDlgIteration : public CParameterDialog {
 public:
  static constexpr int kCountId = 1010;
  static constexpr int kUnitId = 1012;
  static constexpr int kStepId = 1013;

  CDlgIteration(wxWindow* parent, const COrbitaneDocParam& record);

  // Count, step and unit; enabled is set by the main frame.
  void WriteTo(COrbitaneDocParam& record) const override;
  IterationFields Fields() const;

 private:
  int ReadControls() override;

  wxSpinCtrl* count_ = nullptr;
  wxChoice* unit_ = nullptr;
  wxTextCtrl* step_ = nullptr;
  IterationRecord iteration_;
};

}  // namespace orbitane
