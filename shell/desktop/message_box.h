// Every message box of the desktop program goes through here, so that tests driving the
// windows in-process can answer them instead of a person.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

namespace orbitane {

// Shows a modal message box (wxOK, wxYES_NO, wxCANCEL, icon flags) and returns the
// button chosen (wxOK, wxYES, wxNO, wxCANCEL). A yes/no/cancel question about saving
// carries the labels "Enregistrer", "Ne pas enregistrer", "Annuler".
int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);

// The warning of the main program: title "Erreur", warning icon, OK button.
void ShowWarning(const wxString& text, wxWindow* parent);

// Replaces the boxes by a function (tests); an empty function restores the boxes.
using MessageBoxHook =
    std::function<int(const wxString& text, const wxString& caption, long style)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace orbitane
