// The confirmation window: the software's name, the question, "Désinstaller" and "Annuler".
#pragma once

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <string>

namespace orbitane {

class CUncoilDlg : public wxDialog {
 public:
  // `applicationName` replaces the label "Logiciel" (empty when the record names none).
  CUncoilDlg(wxWindow* parent, const std::string& applicationName);

  wxStaticText* NameLabel() const { return nameLabel_; }

 private:
  void OnUninstall(wxCommandEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnAbout(wxCommandEvent& event);

  wxStaticText* nameLabel_ = nullptr;
};

// The About box: "About Uncoil", "Uncoil, Version 1.0", a second line and OK.
class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent);
  // The same box for another program of the suite (setup): its caption, version line,
  // second line, picture (an art id) and button text.
  CAboutDlg(wxWindow* parent, const wxString& caption, const wxString& versionLine, const wxString& secondLine,
            const wxString& pictureArtId, const wxString& okText);
};

// Command of the About item (the system menu's command 16 where windows have one).
inline constexpr int kIdAboutUncoil = wxID_HIGHEST + 16;

}  // namespace orbitane
