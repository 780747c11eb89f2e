// The output pane "Sortie": one tab "Informations" holding a list of text lines; the
// calculate command appends one timing line per run.
#pragma once

#include <wx/listbox.h>
#include <wx/panel.h>

class wxAuiNotebook;

namespace orbitane {

// The list of lines: a right click gives it the focus and offers to copy the selected
// line or to clear the list.
class COutputList : public wxListBox {
 public:
  explicit COutputList(wxWindow* parent);

  void CopySelection();

 private:
  void OnContextMenu(wxContextMenuEvent& event);
  void OnRightDown(wxMouseEvent& event);
};

class COutputWnd : public wxPanel {
 public:
  explicit COutputWnd(wxWindow* parent);

  // Appends the text as the last line and selects it.
  void AddLine(const wxString& text);
  COutputList* List() const { return list_; }

 private:
  wxAuiNotebook* tabs_ = nullptr;
  COutputList* list_ = nullptr;
};

}  // namespace orbitane
