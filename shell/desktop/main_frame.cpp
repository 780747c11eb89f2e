/*
 * Builds the main window: a ribbon, the results page in a web view under a caption bar, and an
 * output pane, all laid out by an AUI manager whose layout is saved on close and restored when
 * still usable. Ribbon lists and dialogs edit a copy of the active document's parameters, which
 * goes back through SetParameters before the buttons and page are refreshed. Calculate runs the
 * active view's calculation on this thread, with a progress window for long series, then renders
 * the results and logs the timing. Export, printing, styles, help and About complete the commands.
 */
#include "shell/desktop/main_frame.h"

#include <memory>
#include <string_view>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "calculation/dialog_about.h"
#include "calculation/doc_param.h"
#include "calculation/calculation_run.h"
#include "calculation/formatters.h"
#include "calculation/dialog_iteration.h"
#include "calculation/results_csv.h"
#include "calculation/text_fill.h"
#include "shell/desktop/help_window.h"
#include "shell/desktop/message_box.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/output_wnd.h"
#include "shell/desktop/print_preview_window.h"
#include "shell/desktop/progress_window.h"
#include "shell/desktop/ribbon_icons.h"
#include "shell/desktop/ribbon_lists.h"
#include "shell/desktop/visual_style.h"
#include "shell/desktop/window_hooks.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

// The style in force in this process; read from the user's settings by the first frame.
int g_applicationLook = kDefaultLook;

// Holds the AUI perspective string: written on close, read once when the frame is built.
constexpr const char* kLayoutKey = "Layout/Panes";

}  // namespace

int CMainFrame::ApplicationLook() { return g_applicationLook; }

CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, wxTheApp->GetAppDisplayName(), wxDefaultPosition,
                       wxSize(1200, 800)) {
  // Read from the user's settings at each frame's construction and normalised; the value is shared
  // by the whole process.
  g_applicationLook = NormalisedLook(
      static_cast<int>(wxConfigBase::Get()->ReadLong(kApplicationLookKey, kDefaultLook)));

  BuildMenuBar();
  BuildToolBar();
  aui_.SetManagedWindow(this);
  aui_.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_LIVE_RESIZE | wxAUI_MGR_VENETIAN_BLINDS_HINT);
  // BuildRibbon comes after the manager has its window and must set ribbon_, which AddPane uses
  // below.
  BuildRibbon();

  // Status bar: one pane.
  CreateStatusBar(1);
  // The same string is put back after each calculation, whether or not it ran.
  ShowStatusText(124);

  // Results page, with the caption bar above it (hidden until asked for).
  auto* centre = new wxPanel(this);
  // The caption bar is a child of the centre panel, so showing or hiding it relays out that panel
  // only.
  captionBar_ = new wxInfoBar(centre, kCmdCaptionBar);
  captionBar_->AddButton(kCmdCaptionOptions, Tx(231));
  captionBar_->SetToolTip(Tx(232));
  browser_ = wxWebView::New(centre, 1038, wxWebViewDefaultURLStr);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(captionBar_, 0, wxEXPAND);
  sizer->Add(browser_, 1, wxEXPAND);
  centre->SetSizer(sizer);

  output_ = new COutputWnd(this);

  aui_.AddPane(ribbon_, wxAuiPaneInfo()
                            .Name("ribbon")
                            .Top()
                            .CaptionVisible(false)
                            .PaneBorder(false)
                            .Floatable(false)
                            .Movable(false)
                            .Dockable(false)
                            .Resizable(false)
                            .MinSize(-1, ribbon_->GetBestSize().y)
                            .Layer(10));
  aui_.AddPane(centre, wxAuiPaneInfo().Name("page").CenterPane().PaneBorder(false));
  aui_.AddPane(output_, wxAuiPaneInfo()
                            .Name("output")
                            .Caption(Tx(157))
                            .Icon(DrawRibbonIcon(RibbonIcon::kOutput, 16))
                            .Bottom()
                            .BestSize(400, 150)
                            .MinSize(100, 100)
                            .CloseButton(false)
                            .MaximizeButton(true)
                            .MinimizeButton(false)
                            .Floatable(true)
                            .Dockable(true));
  // Taken after the panes are added and before any restore: ResetLayout and a refused saved layout
  // both fall back to it.
  defaultLayout_ = aui_.SavePerspective();
  wxString layout;
  // A missing or empty saved layout leaves the default in place.
  if (wxConfigBase::Get()->Read(kLayoutKey, &layout) && !layout.empty()) RestoreLayout(layout);
  OnApplicationLook(g_applicationLook);

  // Sets the buttons once now; the update handlers below keep them in step with the runner.
  EnableDialogButtons();
  // The dialogs may be installed after the frame is built: the buttons follow at idle time.
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(static_cast<bool>(GetParameterDialogRunner())); },
       kCmdAdvanced, kCmdComputedValues);
  for (int id : {kCmdBody, kCmdEpoch, kCmdIterations})
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(static_cast<bool>(GetParameterDialogRunner())); },
         id);
  // Any list change rereads every list, not just the one changed.
  for (wxChoice* list : lists_) list->Bind(wxEVT_CHOICE, &CMainFrame::OnRibbonList, this);
  for (wxRibbonButtonBar* bar : {bodyBar_, epochBar_, otherBar_, calcBar_})
    bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CMainFrame::OnRibbonButton, this);
  // The "?" button offers the manual and About; F1 opens the manual.
  ribbon_->Bind(wxEVT_RIBBONBAR_HELP_CLICK, [this](wxRibbonBarEvent&) {
    std::unique_ptr<wxMenu> menu(NewHelpMenu());
    PopupMenu(menu.get(), ScreenToClient(wxGetMousePosition()));
  });
  // F1 sends kCmdHelp, the same id the help menu item and OnHelp use.
  wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, kCmdHelp);
  SetAcceleratorTable(wxAcceleratorTable(1, &help));
  Bind(wxEVT_MENU, &CMainFrame::OnStyle, this, kFirstLook, kLastLook);
  // A look value is its menu item id, so the item whose id equals the current look is checked.
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(e.GetId() == g_applicationLook); }, kFirstLook,
       kLastLook);
  Bind(wxEVT_MENU, &CMainFrame::OnPrint, this, kCmdPrint);
  Bind(wxEVT_MENU, &CMainFrame::OnPrint, this, kCmdQuickPrint);
  Bind(wxEVT_MENU, &CMainFrame::OnPrintPreview, this, kCmdPrintPreview);
  // The preview command shows as checked while a preview window is alive.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(PrintPreview() != nullptr); }, kCmdPrintPreview);
  Bind(wxEVT_MENU, &CMainFrame::OnPrintSetup, this, kCmdPrintSetup);
  Bind(wxEVT_MENU, &CMainFrame::OnCloseDocument, this, kCmdClose);
  Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, kCmdAbout);
  Bind(wxEVT_MENU, &CMainFrame::OnHelp, this, kCmdHelp);
  Bind(wxEVT_MENU, &CMainFrame::OnExportResults, this, kCmdExportResults);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ToggleCaptionBar(); }, kCmdCaptionBar);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ResetLayout(); }, kCmdResetLayout);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
}

bool CMainFrame::RestoreLayout(const wxString& saved) {
  // The saved layout is loaded and shown first; if it fails or is unusable, the default is
  // reloaded and a line in the output pane says so.
  if (aui_.LoadPerspective(saved, true) && LayoutIsUsable()) return true;
  ResetLayout();
  output_->AddLine(Tx(10293));
  return false;
}

void CMainFrame::ResetLayout() { aui_.LoadPerspective(defaultLayout_, true); }

bool CMainFrame::LayoutIsUsable() {
  // Every pane shown (none has a close button), the ribbon docked, and a floating pane with
  // enough of it on some screen to be caught and moved back.
  for (const char* name : {"ribbon", "page", "output"}) {
    const wxAuiPaneInfo& pane = aui_.GetPane(name);
    if (!pane.IsOk() || !pane.IsShown()) return false;
    if (!pane.IsFloating()) continue;
    if (std::string_view(name) == "ribbon") return false;
    // With no stored position there is nothing to check on screen.
    if (pane.floating_pos == wxDefaultPosition) continue;  // placed by the window manager
    // Without a full size the pane counts as 100 × 100; at x 1900 on a single 1920-wide display it
    // shows only 20 px, under the 40 needed, so the layout is refused.
    const wxRect rect(pane.floating_pos, pane.floating_size.IsFullySpecified() ? pane.floating_size : wxSize(100, 100));
    bool seen = false;
    for (unsigned i = 0; i < wxDisplay::GetCount() && !seen; ++i) {
      const wxRect part = wxDisplay(i).GetGeometry().Intersect(rect);
      seen = part.width >= 40 && part.height >= 20;
    }
    if (!seen) return false;
  }
  return true;
}

// The manager lets go of the frame before it is destroyed.
CMainFrame::~CMainFrame() { aui_.UnInit(); }

void CMainFrame::OnClose(wxCloseEvent& event) {
  // The pane layout is kept for the next start, as the window's place is.
  wxConfigBase::Get()->Write(kLayoutKey, aui_.SavePerspective());
  event.Skip();  // the document frame asks about unsaved documents, then closes
}

// Found by window id; nullptr when no list has it.
wxChoice* CMainFrame::RibbonChoice(int commandId) const {
  for (wxChoice* list : lists_)
    if (list && list->GetId() == commandId) return list;
  return nullptr;
}

// The first bar holding the command wins; nullptr when none does.
wxRibbonButtonBar* CMainFrame::RibbonButtons(int commandId) const {
  for (wxRibbonButtonBar* bar : {bodyBar_, epochBar_, otherBar_, calcBar_})
    if (bar && bar->GetItemById(commandId)) return bar;
  return nullptr;
}

COrbitaneView* CMainFrame::ActiveView() const {
  wxDocManager* manager = GetDocumentManager();
  // A view that is not a COrbitaneView counts as no view.
  return manager ? dynamic_cast<COrbitaneView*>(manager->GetAnyUsableView()) : nullptr;
}

COrbitaneDoc* CMainFrame::ActiveDocument() const {
  COrbitaneView* view = ActiveView();
  return view ? dynamic_cast<COrbitaneDoc*>(view->GetDocument()) : nullptr;
}

void CMainFrame::ShowStatusText(int stringId) {
  if (wxStatusBar* bar = GetStatusBar()) {
    bar->SetStatusText(Tx(stringId));
    // The bar is repainted at once so the text shows before a long synchronous calculation.
    bar->Update();
  }
}

void CMainFrame::RebuildActivePage() {
  if (COrbitaneView* view = ActiveView()) view->RebuildPage();
}

void CMainFrame::ReadRibbonLists() {
  COrbitaneDoc* doc = ActiveDocument();
  if (!doc) return;
  RibbonSelections selections{};
  for (size_t i = 0; i < kRibbonLists.size(); ++i) {
    wxChoice* list = lists_[i];
    // A missing list returns before the document is touched.
    if (!list) return;  // a list that cannot be found stops here
    selections[i] = list->GetSelection();
  }
  COrbitaneDocParam changed = doc->parameters;
  // The lists are applied to a copy, which then replaces the document's parameters and the page is
  // rebuilt.
  ApplyRibbonSelections(selections, changed);
  doc->SetParameters(changed);
  RebuildActivePage();
}

void CMainFrame::SyncRibbonFromDocument() {
  COrbitaneDoc* doc = ActiveDocument();
  if (!doc) return;
  const RibbonSelections selections = RibbonSelectionsOf(doc->parameters);
  for (size_t i = 0; i < kRibbonLists.size(); ++i) {
    // A value that the list does not offer (only a damaged file holds one) shows no item.
    if (lists_[i]) lists_[i]->SetSelection(selections[i] >= 0 ? selections[i] : wxNOT_FOUND);
  }
  // Each of the two buttons' updates rebuilds the page.
  UpdateEpochButton();
  UpdateBodyButton();
}

wxString CMainFrame::EpochButtonText() const {
  COrbitaneDoc* doc = ActiveDocument();
  return doc ? wxString::FromUTF8(FormatEpoch(doc->parameters, false)) : wxString();
}

void CMainFrame::SetButtonLabel(int commandId, const wxString& label) {
  if (wxRibbonButtonBar* bar = RibbonButtons(commandId)) {
    bar->SetButtonText(commandId, label);
    // The label changes the button's width, so the bar is laid out again.
    bar->Realize();
    bar->Refresh();
  }
}

void CMainFrame::SetButtonBitmap(int commandId, const wxBitmap& large, const wxBitmap& small) {
  if (wxRibbonButtonBar* bar = RibbonButtons(commandId)) {
    bar->SetButtonIcon(commandId, large, small);
    bar->Refresh();
  }
}

void CMainFrame::UpdateEpochButton() {
  SetButtonLabel(kCmdEpoch, EpochButtonText());
  RebuildActivePage();
}

void CMainFrame::UpdateBodyButton() {
  COrbitaneDoc* doc = ActiveDocument();
  if (!doc) return;
  const BodyEntry* body = FindBody(doc->parameters.bodyKind, doc->parameters.ChosenBody());
  // A body that cannot be found shows the fixed ribbon image 3.
  bodyImage_ = body ? body->ribbonImage : 3;
  SetButtonBitmap(kCmdBody, BodyIcon(bodyImage_, 32), BodyIcon(bodyImage_, 16));
  RebuildActivePage();
}

void CMainFrame::OnRibbonList(wxCommandEvent&) { ReadRibbonLists(); }

void CMainFrame::OnRibbonButton(wxRibbonButtonBarEvent& event) {
  // Calculate and Phenomena run directly; any other id goes to RunParameterDialog, which ignores
  // ids that map to no dialog.
  if (event.GetId() == kCmdCalculate)
    Calculate();
  else if (event.GetId() == kCmdPhenomena)
    FindPhenomena();
  else
    RunParameterDialog(event.GetId());
}

void CMainFrame::EnableDialogButtons() {
  // Without an installed runner every dialog button stays disabled.
  const bool available = static_cast<bool>(GetParameterDialogRunner());
  for (int id : {kCmdBody, kCmdEpoch, kCmdIterations, kCmdSite, kCmdAdvanced, kCmdPreferences,
                 kCmdComputedValues}) {
    if (wxRibbonButtonBar* bar = RibbonButtons(id)) bar->EnableButton(id, available);
  }
}

void CMainFrame::RunParameterDialog(int commandId) {
  ParameterDialog dialog;
  if (!ParameterDialogFromCommandId(commandId, dialog)) return;
  const ParameterDialogRunner& runner = GetParameterDialogRunner();
  COrbitaneDoc* doc = ActiveDocument();
  if (!runner || !doc) return;
  // The dialog edits a copy, so Cancel leaves the document untouched.
  COrbitaneDocParam edited = doc->parameters;
  if (!runner(dialog, this, edited)) return;  // Cancel changes nothing
  // Confirming the iterations dialog always turns the series on, even if it was off.
  if (dialog == ParameterDialog::kIterations) edited.iteration.enabled = 1;
  doc->SetParameters(edited);
  // After an epoch dialog only the epoch button is refreshed; any other dialog rereads the ribbon
  // lists onto the new parameters, and the body dialog also redraws the body button.
  switch (dialog) {
    case ParameterDialog::kEpoch:
      UpdateEpochButton();
      break;
    case ParameterDialog::kBody:
      ReadRibbonLists();
      UpdateBodyButton();
      break;
    default:
      ReadRibbonLists();
      break;
  }
}

void CMainFrame::Calculate() {
  // Times the whole operation, drawing included, beside the engine's own computation time.
  const Stopwatch operation;
  ShowStatusText(125);
  COrbitaneView* view = ActiveView();
  if (!view) {
    ShowStatusText(124);
    return;
  }
  // A long series shows its progress and can be stopped; the run stays on this thread.
  const uint32_t count = ActiveDocument() ? ActiveDocument()->parameters.iteration.count : 0;
  // A table too large to be shown (a document or file written elsewhere) is refused with
  // the limit and the way to a longer series, before any memory is taken.
  if (count > static_cast<uint32_t>(kMaxIterationCount)) {
    ShowWarning(Tx(kIterationCountWarning), this);
    ShowStatusText(124);
    return;
  }
  std::unique_ptr<CProgressWindow> progress;
  // Only a series of at least kMinimumEpochs epochs gets a window; the callback reports index + 1,
  // so the first epoch shows as 1, and hands Update's result back to the run.
  if (count >= CProgressWindow::kMinimumEpochs) progress = std::make_unique<CProgressWindow>(this, count);
  const CalculationOutcome outcome = view->RunCalculation(
      progress ? EpochCallback([&](uint32_t index, uint32_t, const EpochValues&) {
        return progress->Update(index + 1);
      })
               : EpochCallback());
  // The progress window is closed before any warning or page is shown.
  progress.reset();
  // With a document the message is built from its parameters; without one, from the status alone.
  if (outcome.status != EngineStatus::Ok)
    ShowWarning(wxString::FromUTF8(ActiveDocument()
                                       ? EngineStatusMessage(outcome.status, ActiveDocument()->parameters)
                                       : EngineStatusMessage(outcome.status)),
                this);
  // The results are below the parameters, out of sight in a window of usual size: the page
  // opens on them.
  view->RenderPage("resultats");
  ShowStatusText(124);
  const double operationMs = operation.ElapsedMs();
  // A stopped run adds a line with the epochs done and asked, such as 250 and 1000.
  if (outcome.interrupted)
    output_->AddLine(wxString::FromUTF8(
        FillString(4512, {FormatInteger(static_cast<int32_t>(outcome.epochsDone)),
                          FormatInteger(static_cast<int32_t>(outcome.epochsAsked))})));
  // The timing line is added after every completed run, interrupted or not.
  output_->AddLine(wxString::FromUTF8(TimingLine(operationMs, outcome.computationMs)));
}

namespace {

wxString ChooseExportFile(wxWindow* parent) {
  // An installed chooser fully replaces the file dialog; an empty path from either means nothing
  // is written.
  if (const ExportFileChooser& chooser = GetExportFileChooser())
    return wxString::FromUTF8(chooser(parent));
  wxFileDialog dialog(parent, Tx(4503), wxEmptyString, Tx(4505), Tx(4504),
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

}  // namespace

void CMainFrame::OnExportResults(wxCommandEvent&) {
  COrbitaneView* view = ActiveView();
  // With no view or no results, a warning is shown instead of the file dialog.
  if (!view || view->GetPageData().results.empty()) {
    ShowWarning(Tx(4506), this);
    return;
  }
  const wxString path = ChooseExportFile(this);
  if (!path.empty()) ExportResults(path);
}

bool CMainFrame::ExportResults(const wxString& path) {
  COrbitaneView* view = ActiveView();
  if (!view) return false;
  if (SaveResultsCsv(view->GetPageData().results, path.utf8_string())) return true;
  // A failed write is reported with the path.
  ShowWarning(TxFormat(4507, path), this);
  return false;
}

void CMainFrame::OnApplicationLook(int look) {
  wxBusyCursor wait;
  g_applicationLook = look;
  ApplyRibbonArt(look);
  aui_.Update();
  Refresh(true);
  // The look is written and flushed at once, not only when the program ends.
  wxConfigBase::Get()->Write(kApplicationLookKey, static_cast<long>(look));
  wxConfigBase::Get()->Flush();
}

// The menu id is the look value.
void CMainFrame::OnStyle(wxCommandEvent& event) { OnApplicationLook(event.GetId()); }

void CMainFrame::ToggleCaptionBar() {
  if (captionBar_->IsShown())
    captionBar_->Dismiss();
  else
    captionBar_->ShowMessage(Tx(233), wxICON_INFORMATION);
  // The parent is laid out again so the web view takes or gives back the bar's space.
  if (wxWindow* parent = captionBar_->GetParent()) parent->Layout();
}

void CMainFrame::OnPrint(wxCommandEvent&) {
  // The page is printed as the browser shows it, the preview closed first.
  ClosePrintPreview();
  if (COrbitaneView* view = ActiveView()) view->Print();
}

CPrintPreviewWindow* CMainFrame::PrintPreview() const {
  CPrintPreviewWindow* preview = preview_.get();
  // Destroy defers deletion, so a window already told to go counts as closed.
  return preview != nullptr && !preview->IsBeingDeleted() ? preview : nullptr;
}

void CMainFrame::ClosePrintPreview() {
  if (CPrintPreviewWindow* preview = PrintPreview()) preview->Destroy();
  preview_ = nullptr;
}

void CMainFrame::OnPrintPreview(wxCommandEvent&) {
  // A preview already open may show an older page: it gives way to a new one.
  ClosePrintPreview();
  if (!ActiveView()) return;
  // The print callback looks up the active view each time it runs, not when the preview opens.
  preview_ = new CPrintPreviewWindow(this, browser_, TheApp().PageFolder(), [this] {
    if (COrbitaneView* view = ActiveView()) view->Print();
  });
}

void CMainFrame::OnPrintSetup(wxCommandEvent&) {
  wxPageSetupDialog dialog(this);
  dialog.ShowModal();
}

void CMainFrame::OnCloseDocument(wxCommandEvent&) {
  // One document at a time: closing it leaves a new one, after asking about changes.
  GetDocumentManager()->CreateNewDocument();
}

wxMenu* CMainFrame::NewHelpMenu() const {
  // The caller owns the menu; the help button's handler frees it after the popup closes.
  auto* menu = new wxMenu;
  menu->Append(kCmdHelp, Tx(9113) + "\tF1");
  menu->Append(kCmdAbout, Tx(35160));
  return menu;
}

// A missing manual is reported by CHelpWindow::Show, which then opens nothing.
void CMainFrame::OnHelp(wxCommandEvent&) { CHelpWindow::Show(this, ManualPagePath(TheApp().settings)); }

void CMainFrame::OnAbout(wxCommandEvent&) {
  // Until the About window is installed, the command does nothing.
  if (const AboutWindowRunner& about = GetAboutWindowRunner()) about(this);
}

}  // namespace orbitane
