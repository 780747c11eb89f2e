#include "shell/desktop/message_box.h"

#include <wx/msgdlg.h>

#include "calculation/text_elide.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
  // A box is as wide as its longest line: a long path would make it wider than any screen.
  const wxString text = wxString::FromUTF8(ElideLongRuns(message.utf8_string()));
  if (Hook()) return Hook()(text, caption, style);
  wxMessageDialog dialog(parent, text, caption, style);
  if ((style & wxYES_NO) && (style & wxCANCEL))
    dialog.SetYesNoCancelLabels(Tx(9102), Tx(9103), Tx(9104));
  switch (dialog.ShowModal()) {
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    case wxID_CANCEL: return wxCANCEL;
    default: return wxOK;
  }
}

void ShowWarning(const wxString& text, wxWindow* parent) {
  ShowMessageBox(text, Tx(13001), wxOK | wxICON_WARNING, parent);
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

}  // namespace orbitane
