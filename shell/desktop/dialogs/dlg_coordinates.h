// "Coordonnées topographiques": longitude and latitude through masked edits with their
// hemisphere buttons, and the altitude in metres.
#pragma once

#include "calculation/dialog_site.h"
#include "shell/desktop/dialogs/parameter_dialog.h"

class wxRadioButton;
class wxTextCtrl;

namespace orbitane {

class CMaskedEdit;

class CDlgCoordinates : public CParameterDialog {
 public:
  // Control ids given to the controls made in the constructor, one per edit and one per radio
  // button.
  static constexpr int kLongitudeId = 1001;
  static constexpr int kLatitudeId = 1004;
  static constexpr int kAltitudeId = 1005;
  static constexpr int kEastId = 1007;
  static constexpr int kWestId = 1008;
  static constexpr int kNorthId = 1009;
  static constexpr int kSouthId = 1010;

  CDlgCoordinates(wxWindow* parent, const COrbitaneDocParam& record);

  void WriteTo(COrbitaneDocParam& record) const override;
  // Reads the controls as they are now, not site_, so it includes edits that ReadControls has not
  // yet parsed.
  SiteFields Fields() const;

 private:
  int ReadControls() override;

  // The controls belong to the dialog's window tree; these pointers only reach them.
  CMaskedEdit* longitude_ = nullptr;
  CMaskedEdit* latitude_ = nullptr;
  wxRadioButton* east_ = nullptr;
  wxRadioButton* west_ = nullptr;
  wxRadioButton* north_ = nullptr;
  wxRadioButton* south_ = nullptr;
  wxTextCtrl* altitude_ = nullptr;
  // site_ starts as the record's site, is changed by ReadControls and is copied out by WriteTo.
  SiteRecord site_;
};

}  // namespace orbitane
