// The desktop program under Xvfb: a long run shows its progress window and "Annuler" stops
// it, keeping the rows computed; the results export writes the table as CSV.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/timer.h>

#include "calculation/results_csv.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/output_wnd.h"
#include "shell/desktop/progress_window.h"
#include "shell/desktop/window_hooks.h"
#include "tests/common_ini/temp_dir.h"
#include "tests/desktop/gui_harness.h"

namespace orbitane {
namespace {

class ResultsExtrasGui : public ::testing::Test {
 protected:
  void SetUp() override {
    StartNewDocument();
    ASSERT_NE(Doc(), nullptr);
  }
  static void SetSeries(uint32_t count, int32_t unit) {
    COrbitaneDocParam p = Doc()->parameters;
    p.epoch = EpochRecord{2008, 10, 20, 23, 3, 12, 0, 1};
    p.iteration = IterationRecord{count, 1, unit, 1};
    Doc()->SetParameters(p);
    Frame().SyncRibbonFromDocument();
  }
};

TEST_F(ResultsExtrasGui, AnnulerStopsALongRunAndKeepsItsRows) {
  // The complete series at every epoch: interpolated on all cores, 20,000 minutes may be
  // done before the progress window is looked at, on a quiet machine.
  SetDirectSeriesPreference(true);
  struct Restore {
    ~Restore() { SetDirectSeriesPreference(false); }
  } restore;
  SetSeries(20000, kIterationMinute);
  // Once the run is under way, look at its window and press "Annuler" as a person would.
  bool seen = false;
  wxString buttonLabel;
  int gaugeAtCancel = -1;
  wxTimer timer;
  // The chart needs two epochs: wait for them (a slow build, such as the sanitizer one, may
  // still be on the first when the window appears).
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    CProgressWindow* window = CProgressWindow::Current();
    if (!window || View()->GetPageData().results.size() < 3) return;
    timer.Stop();
    seen = window->IsShown();
    buttonLabel = window->CancelButton()->GetLabel();
    gaugeAtCancel = static_cast<int>(View()->GetPageData().results.size());
    wxCommandEvent click(wxEVT_BUTTON, window->CancelButton()->GetId());
    click.SetEventObject(window->CancelButton());
    window->CancelButton()->GetEventHandler()->ProcessEvent(click);
  });
  timer.Start(100);
  const unsigned linesBefore = Frame().Output()->List()->GetCount();
  ClickRibbonButton(kCmdCalculate);
  timer.Stop();

  EXPECT_TRUE(seen);
  EXPECT_EQ(buttonLabel, "Annuler");
  EXPECT_EQ(CProgressWindow::Current(), nullptr);  // gone with the run
  const ResultsTable& results = View()->GetPageData().results;
  ASSERT_GE(results.size(), 3u);
  const size_t computed = results.size() - 1;
  EXPECT_LT(computed, 20000u);
  EXPECT_GE(static_cast<int>(results.size()), gaugeAtCancel);  // stopped soon after the click
  // The interruption line, then the timing line.
  wxListBox* list = Frame().Output()->List();
  ASSERT_EQ(list->GetCount(), linesBefore + 2);
  EXPECT_EQ(list->GetString(linesBefore),
            wxString::FromUTF8("Calcul interrompu par l'utilisateur après " + std::to_string(computed) +
                               " époques sur 20000."));
  EXPECT_TRUE(list->GetString(linesBefore + 1).StartsWith(wxString::FromUTF8("Temps d'opération")));
  EXPECT_TRUE(TakeShownBoxes().empty());
  // The partial table is on the page, with its chart.
  const std::string page = PageFileText();
  EXPECT_NE(page.find(results.back()[0]), std::string::npos);
  EXPECT_NE(page.find("<svg "), std::string::npos);
}

TEST_F(ResultsExtrasGui, ShortRunsShowNoProgressWindow) {
  SetSeries(5, kIterationHour);
  bool shown = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { shown = shown || CProgressWindow::Current(); });
  timer.Start(1);
  ClickRibbonButton(kCmdCalculate);
  timer.Stop();
  EXPECT_FALSE(shown);
  EXPECT_EQ(View()->GetPageData().results.size(), 6u);
}

TEST_F(ResultsExtrasGui, ExportWritesTheTableAsCsv) {
  testing::TempDir dir;
  std::string asked;
  SetExportFileChooser([&](wxWindow*) { return asked = dir.File("résultats.csv"); });
  // Nothing computed yet: a warning, no file.
  SendMenuCommand(kCmdExportResults);
  auto boxes = TakeShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, wxString::FromUTF8("Il n'y a pas de résultats à exporter : lancez d'abord le calcul."));
  EXPECT_TRUE(asked.empty());

  SetSeries(3, kIterationDay);
  ClickRibbonButton(kCmdCalculate);
  SendMenuCommand(kCmdExportResults);
  EXPECT_TRUE(TakeShownBoxes().empty());
  EXPECT_EQ(testing::ReadBytes(asked), ResultsAsCsv(View()->GetPageData().results));

  // A folder that does not exist: the warning names the file.
  SetExportFileChooser([&](wxWindow*) { return dir.File("absent/r.csv"); });
  SendMenuCommand(kCmdExportResults);
  boxes = TakeShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.Contains("absent/r.csv")) << boxes[0].text;
  SetExportFileChooser({});
}

}  // namespace
}  // namespace orbitane
