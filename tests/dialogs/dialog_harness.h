// Drives the modal dialogs of the desktop program in-process: the action given is run once
// the dialog of that class is shown modally (it is queued before the command that opens
// it), and a dialog the action leaves open is closed with "Annuler".
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace orbitane {

template <class D>
D* ShownModal() {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<D*>(w);
    if (dialog && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

template <class D>
void WhenShown(std::function<void(D&)> act) {
  wxTheApp->CallAfter([act] {
    D* dialog = ShownModal<D>();
    if (!dialog) {
      ADD_FAILURE() << "the dialog did not open";
      return;
    }
    act(*dialog);
    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  });
}

// Clicks a button of a dialog as a person would.
void Press(wxWindow& dialog, int buttonId);
// Types characters into a control through its key handling, from the caret position given
// (-1: where the caret or selection already is).
void TypeInto(wxWindow* control, const wxString& keys, long caret = 0);

}  // namespace orbitane
