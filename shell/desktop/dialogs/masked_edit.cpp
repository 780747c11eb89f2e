#include "shell/desktop/dialogs/masked_edit.h"

#include <wx/clipbrd.h>

namespace orbitane {

CMaskedEdit::CMaskedEdit(wxWindow* parent, wxWindowID id, const MaskedField& field)
    : wxTextCtrl(parent, id, wxString::FromUTF8(field.Display()), wxDefaultPosition, wxDefaultSize),
      field_(field) {
  SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
  SetInitialSize(GetSizeFromTextSize(GetTextExtent(wxString('0', field_.Length() + 1))));
  Bind(wxEVT_CHAR, &CMaskedEdit::OnChar, this);
  Bind(wxEVT_KEY_DOWN, &CMaskedEdit::OnKeyDown, this);
  // The text changes only through typing at the inputs: pasting and cutting would break the
  // template.
  Bind(wxEVT_TEXT_PASTE, [](wxClipboardTextEvent&) {});
  Bind(wxEVT_TEXT_CUT, [](wxClipboardTextEvent&) {});
}

void CMaskedEdit::SetInputText(const std::string& inputs) {
  field_.SetInputText(inputs);
  Show(field_.NextInput(0));
}

size_t CMaskedEdit::Caret() const {
  // With a selection (the whole text is selected when the field takes the focus), typing
  // starts at its beginning.
  long from = 0, to = 0;
  GetSelection(&from, &to);
  return static_cast<size_t>(from != to ? from : GetInsertionPoint());
}

void CMaskedEdit::Show(size_t caret) {
  ChangeValue(wxString::FromUTF8(field_.Display()));
  SetInsertionPoint(static_cast<long>(caret));
}

void CMaskedEdit::OnKeyDown(wxKeyEvent& event) {
  // Back space and delete blank one input; the native editing would remove characters.
  const int key = event.GetKeyCode();
  if (key == WXK_BACK) {
    size_t caret = Caret();
    field_.Backspace(caret);
    Show(caret);
    return;
  }
  if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) {
    const size_t caret = Caret();
    field_.Delete(caret);
    Show(caret);
    return;
  }
  event.Skip();
}

void CMaskedEdit::OnChar(wxKeyEvent& event) {
  const wxChar ch = event.GetUnicodeKey();
  if (ch == WXK_NONE || ch < ' ' || event.HasModifiers()) {
    event.Skip();  // moves, tab, Enter and shortcuts keep their native meaning
    return;
  }
  if (ch == WXK_BACK || ch == WXK_DELETE) return;  // handled on key down
  size_t caret = Caret();
  if (field_.Type(caret, static_cast<char16_t>(ch)))
    Show(caret);
  else
    wxBell();
}

}  // namespace orbitane
