/*
 * Reads the autopilot plan from text and acts on it through the modal dialog hook. Each modal
 * dialog is reported to Enter before it shows. Enter records and answers message boxes itself, and
 * queues button presses for the choices and progress dialogs.
 */
#include "Install/Setup/windows/setup_autopilot.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "Install/Setup/windows/dlg_choices.h"
#include "Install/Setup/windows/dlg_progress.h"

namespace orbitane {

std::optional<AutopilotPlan> ParseAutopilotPlan(const std::string& text) {
  // Without a colon the whole text is the word; "install:" sets an empty folder rather than none.
  const size_t colon = text.find(':');
  const std::string word = text.substr(0, colon);
  AutopilotPlan plan;
  if (word == "install") plan.action = AutopilotPlan::Action::kInstall;
  else if (word == "abandon") plan.action = AutopilotPlan::Action::kAbandon;
  else if (word == "cancel") plan.action = AutopilotPlan::Action::kCancelProgress;
  else return std::nullopt;
  if (colon != std::string::npos) plan.folder = text.substr(colon + 1);
  return plan;
}

void PressButton(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  if (button == nullptr) return;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  // The click is sent to the button and rises to the dialog's own handlers, as a real press would.
  button->GetEventHandler()->ProcessEvent(click);
}

SetupAutopilot::SetupAutopilot(AutopilotPlan plan) : plan_(std::move(plan)) { Register(); }

SetupAutopilot::~SetupAutopilot() { Unregister(); }

int SetupAutopilot::Enter(wxDialog* dialog) {
  if (onEnter) onEnter(*dialog);
  if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
    messages_.push_back({message->GetTitle().utf8_string(), message->GetMessage().utf8_string(),
                         message->GetMessageDialogStyle()});
    if (echoMessages)
      std::fprintf(stderr, "%s : %s\n", messages_.back().caption.c_str(), messages_.back().text.c_str());
    // Returning wxID_OK makes ShowModal return it without showing the box; wxID_NONE lets the box
    // show.
    return showMessages ? wxID_NONE : wxID_OK;
  }
  // The presses are queued: they happen once the dialog's own loop runs, and before any
  // message the dialog posts to itself as it opens.
  if (auto* choices = dynamic_cast<CDlgChoices*>(dialog)) {
    const AutopilotPlan plan = plan_;
    choices->CallAfter([choices, plan] {
      if (plan.folder) choices->FolderEdit()->SetValue(wxString::FromUTF8(*plan.folder));
      if (plan.action != AutopilotPlan::Action::kAbandon) {
        PressButton(choices, wxID_OK);
        // A non-empty ChosenFolder means OnInstall accepted the folder and closed the dialog.
        if (!choices->ChosenFolder().empty()) return;
        // The folder was refused: nobody is there to type another one.
      }
      PressButton(choices, wxID_CANCEL);
    });
  } else if (auto* progress = dynamic_cast<CDlgProgress*>(dialog)) {
    // Only the cancel plan touches the progress dialog; otherwise the run goes on to its end.
    if (plan_.action == AutopilotPlan::Action::kCancelProgress)
      progress->CallAfter([progress] { PressButton(progress, wxID_CANCEL); });
  }
  return wxID_NONE;
}

void SetupAutopilot::Exit(wxDialog* dialog) {
  if (onExit) onExit(*dialog);
}

}  // namespace orbitane
