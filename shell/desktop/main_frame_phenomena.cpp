// The "Phénomènes" command of the main frame: the dialog, then the search on a worker
// thread while this thread shows the progress and listens to "Annuler".
#include <atomic>
#include <thread>

#include <wx/utils.h>

#include "calculation/formatters.h"
#include "calculation/text_fill.h"
#include "shell/desktop/dialogs/dlg_phenomena.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/message_box.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/output_wnd.h"
#include "shell/desktop/progress_window.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {

void CMainFrame::FindPhenomena() {
  COrbitaneDoc* doc = ActiveDocument();
  if (!doc) return;
  CDlgPhenomena dialog(this, doc->parameters);
  if (dialog.ShowModal() != wxID_OK) return;
  RunPhenomenaSearch(dialog.Request());
}

PhenomenaRunOutcome CMainFrame::RunPhenomenaSearch(const PhenomenaRequest& request) {
  const Stopwatch operation;
  PhenomenaRunOutcome outcome;
  COrbitaneView* view = ActiveView();
  if (!view) return outcome;
  ShowStatusText(125);
  COrbitaneApp& app = TheApp();
  PositionEngine& engine = app.Engine();
  const std::string dataFolder = app.settings.EngineDataFolder();
  // The engine is the program's one engine: while the worker uses it, the progress window
  // keeps every other window disabled, so nothing else reaches it.
  constexpr uint32_t kSteps = 100;
  auto progress = std::make_unique<CProgressWindow>(this, kSteps, 4854, 4859);
  PhenomenaRequest searched = request;
  searched.direct = DirectSeriesPreference();
  std::atomic<double> fraction{0};
  std::atomic<bool> cancel{false}, done{false};
  std::thread worker([&] {
    outcome = RunPhenomena(searched, engine, dataFolder, [&](double f) {
      fraction = f;
      return !cancel.load();
    });
    done = true;
  });
  while (!done.load()) {
    if (!progress->Update(static_cast<uint32_t>(fraction.load() * kSteps))) cancel = true;
    wxMilliSleep(10);
  }
  worker.join();
  progress.reset();
  if (outcome.refusedMessageId != 0 || outcome.status != EngineStatus::Ok)
    ShowWarning(wxString::FromUTF8(PhenomenaOutcomeMessage(outcome)), this);
  view->ShowPhenomena(request, outcome.events);
  ShowStatusText(124);
  if (outcome.interrupted) {
    output_->AddLine(wxString::FromUTF8(PhenomenaOutcomeMessage(outcome)));
  } else {
    output_->AddLine(wxString::FromUTF8(FillString(4855, {FormatInteger(static_cast<int32_t>(outcome.events.size()))})));
  }
  output_->AddLine(wxString::FromUTF8(TimingLine(operation.ElapsedMs(), outcome.computationMs)));
  return outcome;
}

}  // namespace orbitane
