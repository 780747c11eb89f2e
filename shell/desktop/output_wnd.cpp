/*
 * Builds the output pane, a notebook tab holding one list of text lines. A right-click menu on the
 * list offers two commands: copy the selected line to the clipboard, or empty the list. Each new
 * line is appended, selected and scrolled into view, so the latest line stays visible.
 */
#include "shell/desktop/output_wnd.h"

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

constexpr int kCopyCommand = 7634;  // copy and clear, 50000 below the framework numbers
constexpr int kClearCommand = 7632;

}  // namespace

COutputList::COutputList(wxWindow* parent)
    : wxListBox(parent, 2, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB) {
  SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  Bind(wxEVT_CONTEXT_MENU, &COutputList::OnContextMenu, this);
  // Right-clicking first gives the list the focus, and the event is passed on so the context menu
  // still follows.
  Bind(wxEVT_RIGHT_DOWN, &COutputList::OnRightDown, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { CopySelection(); }, kCopyCommand);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Clear(); }, kClearCommand);
}

// Nothing is copied when no line is selected or the clipboard cannot be opened. The locker closes
// the clipboard on return.
void COutputList::CopySelection() {
  const int selection = GetSelection();
  if (selection == wxNOT_FOUND) return;
  wxClipboardLocker locker;
  if (!locker) return;
  wxTheClipboard->SetData(new wxTextDataObject(GetString(static_cast<unsigned>(selection))));
}

void COutputList::OnRightDown(wxMouseEvent& event) {
  SetFocus();
  event.Skip();  // the context menu follows
}

void COutputList::OnContextMenu(wxContextMenuEvent&) {
  wxMenu menu;
  menu.Append(kCopyCommand, Tx(9110));
  menu.Append(kClearCommand, Tx(9111));
  // Copy is disabled without a selection, and Clear is disabled on an empty list.
  menu.Enable(kCopyCommand, GetSelection() != wxNOT_FOUND);
  menu.Enable(kClearCommand, GetCount() > 0);
  PopupMenu(&menu);
}

COutputWnd::COutputWnd(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  tabs_ = new wxAuiNotebook(this, 1, wxDefaultPosition, wxDefaultSize,
                            wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT);
  list_ = new COutputList(tabs_);
  tabs_->AddPage(list_, Tx(303), true);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(tabs_, 1, wxEXPAND);
  SetSizer(sizer);
}

// Selecting the new line replaces any line the user had selected, so Copy then takes the latest
// line.
void COutputWnd::AddLine(const wxString& text) {
  const int index = list_->Append(text);
  list_->SetSelection(index);
  list_->EnsureVisible(index);
}

}  // namespace orbitane
