// An edit control typed through a template (epoch date and time, longitude, latitude): the
// fixed characters are shown and skipped, digits go only into the input positions, and the
// text read back holds the input characters alone. The typing rules live in MaskedField.
#pragma once

#include <string>

#include <wx/textctrl.h>

#include "calculation/dialog_masked_field.h"

namespace orbitane {

class CMaskedEdit : public wxTextCtrl {
 public:
  CMaskedEdit(wxWindow* parent, wxWindowID id, const MaskedField& field);

  // The input characters, in order (a blank reads as a space).
  std::string GetInputText() const { return field_.InputText(); }
  void SetInputText(const std::string& inputs);

 private:
  void OnChar(wxKeyEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void Show(size_t caret);
  size_t Caret() const;

  MaskedField field_;
};

}  // namespace orbitane
