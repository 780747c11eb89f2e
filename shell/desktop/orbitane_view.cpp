#include "shell/desktop/orbitane_view.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/webview.h>

#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/orbitane_doc.h"

namespace orbitane {

wxIMPLEMENT_DYNAMIC_CLASS(COrbitaneView, wxView);

bool COrbitaneView::OnCreate(wxDocument* doc, long flags) {
  if (!wxView::OnCreate(doc, flags)) return false;
  // One window for the program's life: the view is shown in the main frame's web view.
  frame_ = wxDynamicCast(wxTheApp->GetTopWindow(), CMainFrame);
  if (!frame_) return false;
  SetFrame(frame_);
  browser_ = frame_->Browser();
  Activate(true);
  return true;
}

bool COrbitaneView::OnClose(bool deleteWindow) {
  if (!wxView::OnClose(deleteWindow)) return false;
  Activate(false);
  browser_ = nullptr;  // the frame keeps its web view for the next document
  return true;
}

void COrbitaneView::OnChangeFilename() {
  wxDocument* doc = GetDocument();
  if (frame_ && doc) frame_->SetTitle(doc->GetDocumentManager()->MakeFrameTitle(doc));
}

void COrbitaneView::InitialUpdate() {
  const COrbitaneApp& app = TheApp();
  tempFolder_ = app.PageFolder();
  templatePath_ = app.settings.PageDataFolder() + kPageTemplateName;
  initialised_ = true;
  if (frame_) frame_->SyncRibbonFromDocument();
  RebuildPage();
}

void COrbitaneView::RebuildPage() {
  auto* doc = wxDynamicCast(GetDocument(), COrbitaneDoc);
  if (!doc || !initialised_) return;
  RebuildPageData(pageData_, doc->parameters, TheApp().settings.PageDataFolder());
  RenderPage();
}

void COrbitaneView::RenderPage(const char* anchor) {
  if (!initialised_) return;
  // Failures are not reported: a missing template gives an empty page.
  orbitane::RenderPage(pageData_, templatePath_, tempFolder_, tempFileName_);
  wxString url = wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(PagePath())));
  // Every rendering is a new address (the file's name with a number): an address that
  // differed from the page shown by its anchor alone would only scroll the old page, without
  // reading the file again, and leave the page without its results.
  url += wxString::Format("?%u", ++renderings_);
  if (anchor != nullptr) url += "#" + wxString::FromUTF8(anchor);
  if (browser_) browser_->LoadURL(url);
}

CalculationOutcome COrbitaneView::RunCalculation(const EpochCallback& onEpoch) {
  auto* doc = wxDynamicCast(GetDocument(), COrbitaneDoc);
  if (!doc) return {EngineStatus::BadContext, 0};
  COrbitaneApp& app = TheApp();
  EpochSeriesOptions options;
  options.direct = DirectSeriesPreference();
  return RunCalculationForPage(doc->parameters, pageData_, app.Engine(),
                               app.settings.EngineDataFolder(), onEpoch, options);
}

void COrbitaneView::ShowPhenomena(const PhenomenaRequest& request, const std::vector<Phenomenon>& events) {
  BuildPhenomenaPage(pageData_, request, events, TheApp().settings.PageDataFolder(),
                     ScaleDates(request.timeScale));
  RenderPage();
}

void COrbitaneView::Print() {
  if (browser_) browser_->Print();
}

}  // namespace orbitane
