// Runs the desktop program inside the test process under Xvfb: the application object,
// its main frame and document manager, with message boxes answered by the tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "tests/support/event_pump.h"

namespace orbitane {

class CMainFrame;
class COrbitaneDoc;
class COrbitaneView;

using test::Pump;
using test::PumpUntil;

CMainFrame& Frame();
COrbitaneDoc* Doc();
COrbitaneView* View();

// Selects an item of a ribbon list as a person would, with its change event.
void ChooseInList(int commandId, int position);
// Clicks a ribbon button.
void ClickRibbonButton(int commandId);
// Sends a menu command to the main frame.
void SendMenuCommand(int commandId);

// Message boxes shown since the last call, and the answer the next ones get.
struct ShownBox {
  wxString text;
  wxString caption;
  long style;
};
std::vector<ShownBox> TakeShownBoxes();
void AnswerBoxesWith(int answer);

// Where most tests start: a new, unmodified document (any question about unsaved changes
// answered "Non"), with no message box left over.
void StartNewDocument();

// Text of the page file the browser shows.
std::string PageFileText();
// A temporary folder of this test run, ending with '/'.
const std::string& ScratchFolder();

}  // namespace orbitane
