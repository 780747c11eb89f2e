// Answers setup's windows without a person, for unattended runs and tests: it presses the
// choices dialog's buttons (after typing a folder, if one is given), can press "Annuler" in
// the progress dialog, and answers every message box with OK, writing its caption and text
// to the standard error instead of showing it. The program turns it on with the
// environment variable ORBITANE_SETUP_AUTOPILOT (see Parse).
#pragma once

#include <wx/modalhook.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace orbitane {

struct AutopilotPlan {
  enum class Action {
    kInstall,         // "Installer" in the choices dialog
    kAbandon,         // "Annuler" in the choices dialog
    kCancelProgress,  // "Installer", then "Annuler" in the progress dialog before the run starts
  };
  Action action = Action::kInstall;
  std::optional<std::string> folder;  // typed into the folder field first
};

// "install", "install:FOLDER", "abandon", "cancel" or "cancel:FOLDER"; nothing otherwise.
std::optional<AutopilotPlan> ParseAutopilotPlan(const std::string& text);

struct AutopilotMessage {
  std::string caption;
  std::string text;
  long style = 0;
};

// Active from construction to destruction.
class SetupAutopilot : public wxModalDialogHook {
 public:
  explicit SetupAutopilot(AutopilotPlan plan);
  ~SetupAutopilot() override;

  // Message boxes answered so far, in order.
  const std::vector<AutopilotMessage>& Messages() const { return messages_; }
  // Called for every modal dialog as it opens (before the plan acts) and as it closes.
  std::function<void(wxDialog&)> onEnter;
  std::function<void(wxDialog&)> onExit;
  // Writes each message box to the standard error as "caption : text".
  bool echoMessages = false;
  // Shows message boxes for real instead of answering them (for pictures of them).
  bool showMessages = false;

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  AutopilotPlan plan_;
  std::vector<AutopilotMessage> messages_;
};

// Presses the button `id` of `dialog` as a click would.
void PressButton(wxWindow* dialog, int id);

}  // namespace orbitane
