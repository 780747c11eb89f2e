/*
 * Edits the observing site. The constructor splits the record's site into text fields and shows
 * longitude and latitude in masked edits with hemisphere radio buttons. The altitude sits in a
 * plain text control filtered key by key. Fields gathers the controls back into SiteFields,
 * ReadControls parses them into site_ and returns the parser's code, and WriteTo copies site_ into
 * the record.
 */
#include "shell/desktop/dialogs/dlg_coordinates.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/desktop/dialogs/masked_edit.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {

CDlgCoordinates::CDlgCoordinates(wxWindow* parent, const COrbitaneDocParam& record)
    : CParameterDialog(parent, 35060), site_(record.site) {
  const SiteFields fields = SiteFieldsOf(record.site);

  auto* lonBox = new wxStaticBoxSizer(wxHORIZONTAL, this, Tx(35061));
  longitude_ = new CMaskedEdit(lonBox->GetStaticBox(), kLongitudeId, LongitudeField());
  // wxRB_GROUP on east starts a group, so east and west exclude each other without touching north
  // and south.
  east_ = new wxRadioButton(lonBox->GetStaticBox(), kEastId, Tx(35062), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  west_ = new wxRadioButton(lonBox->GetStaticBox(), kWestId, Tx(35063));
  lonBox->Add(longitude_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  lonBox->Add(east_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  lonBox->Add(west_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

  auto* latBox = new wxStaticBoxSizer(wxHORIZONTAL, this, Tx(35064));
  latitude_ = new CMaskedEdit(latBox->GetStaticBox(), kLatitudeId, LatitudeField());
  // wxRB_GROUP here starts the second group, for north and south.
  north_ = new wxRadioButton(latBox->GetStaticBox(), kNorthId, Tx(35065), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  south_ = new wxRadioButton(latBox->GetStaticBox(), kSouthId, Tx(35066));
  latBox->Add(latitude_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  latBox->Add(north_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  latBox->Add(south_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

  auto* altBox = new wxStaticBoxSizer(wxHORIZONTAL, this, Tx(35067));
  altitude_ = new wxTextCtrl(altBox->GetStaticBox(), kAltitudeId, wxString::FromUTF8(fields.altitude));
  // Digits, and a minus sign in front for a place below sea level.
  altitude_->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
    const int ch = e.GetUnicodeKey();
    // Control characters, Delete, non-character keys and keys with modifiers pass unfiltered, so
    // navigation and shortcuts keep working.
    if (ch == WXK_NONE || ch < ' ' || ch == WXK_DELETE || e.HasModifiers()) {
      e.Skip();
      return;
    }
    long from = 0, to = 0;
    altitude_->GetSelection(&from, &to);
    wxString text = altitude_->GetValue();
    // The selection is removed first because a typed key replaces it. For "1234" with 1..3
    // selected, the test sees "14" with the key going in at position 1.
    text.erase(from, to - from);
    // Only ASCII keys are tested; any other key, or one AltitudeAccepts refuses, is swallowed with
    // a bell.
    if (ch < 128 && AltitudeAccepts(text.utf8_string(), static_cast<size_t>(from), static_cast<char>(ch)))
      e.Skip();
    else
      wxBell();
  });
  altBox->Add(altitude_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  altBox->Add(new wxStaticText(altBox->GetStaticBox(), 1039, Tx(35068)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

  longitude_->SetInputText(fields.longitude);
  latitude_->SetInputText(fields.latitude);
  (fields.east ? east_ : west_)->SetValue(true);
  (fields.south ? south_ : north_)->SetValue(true);

  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(lonBox, 0, wxEXPAND | wxBOTTOM, 6);
  content->Add(latBox, 0, wxEXPAND | wxBOTTOM, 6);
  content->Add(altBox, 0, wxEXPAND);
  Finish(content);
  longitude_->SetFocus();
}

SiteFields CDlgCoordinates::Fields() const {
  return {longitude_->GetInputText(), latitude_->GetInputText(), east_->GetValue(), south_->GetValue(),
          altitude_->GetValue().utf8_string()};
}

// The code from ReadSiteFields is returned unchanged, and site_ is written by that call.
int CDlgCoordinates::ReadControls() { return ReadSiteFields(Fields(), site_); }

void CDlgCoordinates::WriteTo(COrbitaneDocParam& record) const { record.site = site_; }

}  // namespace orbitane
