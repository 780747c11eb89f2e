// What the seven parameter dialogs share: each is filled from the record when it is built,
// checks its controls when OK is pressed (a warning keeps it open with the input as typed),
// and keeps what it read until the main frame copies it into the record.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "shell/desktop/window_hooks.h"

class wxSizer;
class wxStaticText;

namespace orbitane {

class COrbitaneDocParam;

class CParameterDialog : public wxDialog {
 public:
  CParameterDialog(wxWindow* parent, int captionId);

  // Writes the fields this dialog edits, as read on OK.
  virtual void WriteTo(COrbitaneDocParam& record) const = 0;

  // Reads and checks the controls; closes with OK, or shows the warning and stays open.
  void OnOK(wxCommandEvent& event);

 protected:
  // Reads the controls into the members; 0, or the string id of the warning to show.
  virtual int ReadControls() = 0;
  // Lays out the content above the "OK" and "Annuler" buttons.
  void Finish(wxSizer* content);
  wxStaticText* RightLabel(int textId);
};

// The dialog behind a ribbon button, filled from the record.
std::unique_ptr<CParameterDialog> MakeParameterDialog(ParameterDialog which, wxWindow* parent,
                                                      const COrbitaneDocParam& record);

// Installs the dialogs and the About window behind the main frame's buttons.
void InstallDialogWindows();

}  // namespace orbitane
