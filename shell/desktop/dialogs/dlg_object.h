// "Choix du corps": the body tree with the bodies' pictures; a heading is not a choice.
#pragma once

#include "calculation/dialog_body.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxImageList;
class wxTreeCtrl;
class wxTreeEvent;

namespace orbitane {

class CDlgObject : public CParameterDialog {
 public:
  static constexpr int kTreeId = 1048;
  static constexpr int kImageSize = 24;

  CDlgObject(wxWindow* parent, const COrbitaneDocParam& record);

  void WriteTo(COrbitaneDocParam& record) const override;
  const BodyChoice& Choice() const { return choice_; }
  wxTreeCtrl* Tree() const { return tree_; }

 private:
  int ReadControls() override;
  void OnActivated(wxTreeEvent& event);
  BodyChoice SelectedChoice() const;

  wxTreeCtrl* tree_ = nullptr;
  BodyChoice choice_;
};

// The image strip of the tree: the body pictures of the data folder scaled to size, the
// two heading pictures drawn.
wxImageList* MakeBodyImageList(int size);

}  // namespace orbitane
