// The desktop program under Xvfb: the "Phénomènes" button opens its dialog, the search runs
// with the progress window and "Annuler", the events become the page, and export as CSV.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "shell/desktop/dialogs/dlg_phenomena.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/output_wnd.h"
#include "shell/desktop/progress_window.h"
#include "tests/common_ini/temp_dir.h"
#include "tests/desktop/gui_harness.h"

namespace orbitane {
namespace {

// Returns the first shown CDlgPhenomena among the top-level windows, or nullptr while none is up;
// a hidden one is skipped.
CDlgPhenomena* OpenDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<CDlgPhenomena*>(w); d && d->IsShown()) return d;
  return nullptr;
}

// Sends a button event with that id straight to the dialog's handler, as a click would, and
// returns once it is handled. The event object is the child with that id.
void Press(wxWindow* dialog, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog->FindWindow(id));
  dialog->GetEventHandler()->ProcessEvent(click);
}

class PhenomenaGui : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a new document. Earlier boxes are taken here so that later
    // TakeShownBoxes calls see only this test's.
    StartNewDocument();
    ASSERT_NE(Doc(), nullptr);
    TakeShownBoxes();
  }
  // Clicks the ribbon button, then lets act() fill the dialog once it is up.
  static void ThroughTheDialog(const std::function<void(CDlgPhenomena&)>& act) {
    // ClickRibbonButton does not return while the dialog is open, so the dialog can only be filled
    // from this timer, which fires inside that call every 20 ms.
    wxTimer timer;
    bool acted = false;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      CDlgPhenomena* dialog = OpenDialog();
      // act runs once: after the first pass, acted stays true and later ticks do nothing even if
      // the dialog is still open.
      if (!dialog || acted) return;
      acted = true;
      timer.Stop();
      act(*dialog);
    });
    timer.Start(20);
    ClickRibbonButton(kCmdPhenomena);
    // This stops the timer if the dialog never showed, so it cannot fire after the locals it
    // captures are gone.
    timer.Stop();
    EXPECT_TRUE(acted) << "the dialog was not seen";
  }
  static wxListBox* OutputList() { return Frame().Output()->List(); }
};

TEST_F(PhenomenaGui, TheDialogsSearchBecomesThePage) {
  const unsigned linesBefore = OutputList()->GetCount();
  ThroughTheDialog([](CDlgPhenomena& d) {
    d.FromEdit()->SetValue("2024/01/01 00:00:00");
    d.ToEdit()->SetValue("2024/02/01 00:00:00");
    // Among groups only phases and conjunctions are ticked, and among bodies only the Moon and
    // Jupiter; every other box is cleared.
    for (size_t i = 0; i < std::size(kPhenomenaGroupItems); ++i)
      d.GroupBox(i)->SetValue(kPhenomenaGroupItems[i].group == kGroupPhases ||
                              kPhenomenaGroupItems[i].group == kGroupConjunctions);
    for (size_t i = 0; i < std::size(kPhenomenaBodyItems); ++i)
      d.BodyBox(i)->SetValue(kPhenomenaBodyItems[i] == kMoon ||
                             kPhenomenaBodyItems[i] == BodyRef{kBodyKindSolarSystem, kBodyJupiter});
    Press(&d, wxID_OK);
  });
  // No message box appeared, so the request passed the dialog's checks.
  EXPECT_TRUE(TakeShownBoxes().empty());
  const ResultsTable& results = View()->GetPageData().results;
  ASSERT_GE(results.size(), 5u);
  // Row 0 is the header and the other rows are events, so a size of at least 5 means at least four
  // events.
  EXPECT_EQ(results[0][0], "Date (TT)");  // the document's time scale
  bool full = false, pair = false;
  for (const ResultsRow& row : results) {
    // Columns 1 and 2 are the phenomenon and the bodies. A full Moon row and a Moon and Jupiter
    // row must both appear.
    full = full || row[1] == "Pleine Lune";
    pair = pair || row[2] == "Lune / Jupiter";
  }
  EXPECT_TRUE(full && pair);
  const std::string page = PageFileText();
  EXPECT_NE(page.find("Pleine Lune"), std::string::npos);
  EXPECT_NE(page.find("Recherche des phénomènes"), std::string::npos);
  EXPECT_NE(page.find("class=\"st4\""), std::string::npos);
  // The search adds two output lines. The first counts the events, results.size() - 1, because the
  // header row is not an event.
  ASSERT_EQ(OutputList()->GetCount(), linesBefore + 2);
  EXPECT_EQ(OutputList()->GetString(linesBefore),
            wxString::FromUTF8(std::to_string(results.size() - 1) + " phénomènes trouvés."));
  EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(), wxString::FromUTF8("Prêt"));

  // Exported as the positions are.
  testing::TempDir dir;
  ASSERT_TRUE(Frame().ExportResults(wxString::FromUTF8(dir.File("phénomènes.csv"))));
  const std::string csv = testing::ReadBytes(dir.File("phénomènes.csv"));
  // The CSV starts with a UTF-8 byte order mark, then a semicolon-separated header ending in CRLF;
  // rfind at position 0 tests for that prefix.
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "Date (TT);Phénomène;Corps;Valeur\r\n", 0), 0u);
  EXPECT_NE(csv.find(";Pleine Lune;Lune;"), std::string::npos);
}

TEST_F(PhenomenaGui, AnEmptyRangeIsRefusedAndTheDialogStaysOpen) {
  const ResultsTable before = View()->GetPageData().results;
  bool stillOpen = false;
  ThroughTheDialog([&](CDlgPhenomena& d) {
    // Equal dates make the range empty. It is refused with one message box while the dialog stays
    // shown.
    d.ToEdit()->SetValue(d.FromEdit()->GetValue());
    Press(&d, wxID_OK);
    stillOpen = d.IsShown();
    const auto boxes = TakeShownBoxes();
    // An ASSERT here leaves only the lambda; the test itself goes on and later checks stillOpen.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, wxString::FromUTF8("La date de fin doit être postérieure à la date de début."));
    // A date with month 13 is unreadable and gives its own box.
    d.FromEdit()->SetValue("2024/13/45");
    d.ToEdit()->SetValue("2025/01/01 00:00:00");
    Press(&d, wxID_OK);
    const auto again = TakeShownBoxes();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].text.StartsWith("Date illisible"));
    // Closing with cancel lets ClickRibbonButton return.
    d.EndModal(wxID_CANCEL);
  });
  EXPECT_TRUE(stillOpen);
  // Neither refused attempt nor the cancel changed the page.
  EXPECT_EQ(View()->GetPageData().results, before);
}

TEST_F(PhenomenaGui, AnnulerStopsALongSearch) {
  PhenomenaRequest r = PhenomenaRequestFor(Doc()->parameters);
  r.beginJulianDay = 2415020.5;
  r.endJulianDay = 2488069.5;  // two centuries of everything
  // Many groups over a long range keep the search running long enough for the timer to find the
  // progress window.
  r.groups = kGroupPhases | kGroupSeasons | kGroupApsides | kGroupMoon | kGroupPlanets;
  bool seen = false;
  wxString label;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // Polls every 50 ms until a progress window exists, then clicks its cancel button once,
    // through the button's own handler.
    CProgressWindow* window = CProgressWindow::Current();
    if (!window) return;
    timer.Stop();
    seen = window->IsShown();
    label = window->GetTitle();
    wxCommandEvent click(wxEVT_BUTTON, window->CancelButton()->GetId());
    click.SetEventObject(window->CancelButton());
    window->CancelButton()->GetEventHandler()->ProcessEvent(click);
  });
  timer.Start(50);
  const unsigned linesBefore = OutputList()->GetCount();
  // RunPhenomenaSearch returns only when the search ends or is cancelled, and the timer fires
  // while it runs.
  const PhenomenaRunOutcome outcome = Frame().RunPhenomenaSearch(r);
  timer.Stop();
  EXPECT_TRUE(seen);
  EXPECT_EQ(label, wxString::FromUTF8("Recherche des phénomènes"));
  EXPECT_TRUE(outcome.interrupted);
  // The progress window is gone once the search returns.
  EXPECT_EQ(CProgressWindow::Current(), nullptr);
  // The events found before the stop still become the page, plus its header row.
  EXPECT_EQ(View()->GetPageData().results.size(), outcome.events.size() + 1);
  ASSERT_EQ(OutputList()->GetCount(), linesBefore + 2);
  EXPECT_EQ(OutputList()->GetString(linesBefore),
            wxString::FromUTF8("Recherche interrompue par l'utilisateur : " + std::to_string(outcome.events.size()) +
                               " phénomènes trouvés."));
  EXPECT_TRUE(TakeShownBoxes().empty());
}

}  // namespace
}  // namespace orbitane
