// The phenomena dialog: the date range, the kinds of phenomena as boxes, the bodies of the
// conjunctions. Its logic lives in calculation/dialog_phenomena.
#pragma once

#include <array>

#include "calculation/dialog_phenomena.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxCheckBox;
class wxTextCtrl;

namespace orbitane {

class CDlgPhenomena : public CParameterDialog {
 public:
  CDlgPhenomena(wxWindow* parent, const COrbitaneDocParam& record);

  // The phenomena change nothing in the record.
  void WriteTo(COrbitaneDocParam&) const override {}
  // The request read on OK.
  const PhenomenaRequest& Request() const { return request_; }

  PhenomenaFields Fields() const;
  wxTextCtrl* FromEdit() const { return from_; }
  wxTextCtrl* ToEdit() const { return to_; }
  wxCheckBox* GroupBox(size_t i) const { return groups_[i]; }
  wxCheckBox* BodyBox(size_t i) const { return bodies_[i]; }

 protected:
  int ReadControls() override;

 private:
  const COrbitaneDocParam& record_;
  PhenomenaRequest request_;
  wxTextCtrl* from_ = nullptr;
  wxTextCtrl* to_ = nullptr;
  std::array<wxCheckBox*, std::size(kPhenomenaGroupItems)> groups_{};
  std::array<wxCheckBox*, std::size(kPhenomenaBodyItems)> bodies_{};
  wxCheckBox* rightAscension_ = nullptr;
};

}  // namespace orbitane
