// The choices dialog: the software's name, the welcome line and the install folder, with
// a folder browser, "Installer" and "Annuler".
#pragma once

#include <wx/dialog.h>

#include <string>

class wxStaticText;
class wxTextCtrl;

namespace orbitane {

// Control ids kept from the dialog's resource.
inline constexpr int kIdBrowseButton = 1000;
inline constexpr int kIdFolderEdit = 1002;
inline constexpr int kIdSoftwareLabel = 1004;

class CDlgChoices : public wxDialog {
 public:
  // applicationName: shown above the welcome line; installFolder: the proposed folder.
  CDlgChoices(wxWindow* parent, const std::string& applicationName, const std::string& installFolder);

  // The folder of the field when "Installer" was pressed.
  const std::string& ChosenFolder() const { return chosenFolder_; }

  wxTextCtrl* FolderEdit() const { return folderEdit_; }
  wxStaticText* SoftwareLabel() const { return softwareLabel_; }

 private:
  void OnBrowse(wxCommandEvent& event);
  void OnInstall(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxStaticText* softwareLabel_ = nullptr;
  wxTextCtrl* folderEdit_ = nullptr;
  std::string chosenFolder_;
};

// The system's folder browser, opened on a folder; file-system folders only.
class CDirDialog {
 public:
  explicit CDirDialog(std::string initialFolder) : initialFolder_(std::move(initialFolder)) {}
  // True when a folder was chosen; SelectedPath() then holds it.
  bool Browse(wxWindow* owner);
  const std::string& SelectedPath() const { return selectedPath_; }

 private:
  std::string selectedPath_;
  std::string initialFolder_;
};

// The program's title in message boxes: its executable's name.
wxString ProgramTitle();

}  // namespace orbitane
