// The program's single top-level window: ribbon (category "Éphémérides"), menu bar with the
// file commands, quick access toolbar, results page, output pane, caption bar and status
// bar. The ribbon's lists and buttons edit the active document's parameter record; the
// ribbon holds no state that the record does not.
#pragma once

#include <array>

#include <wx/aui/framemanager.h>
#include <wx/docview.h>
#include <wx/weakref.h>

#include "calculation/phenomena_run.h"

class wxChoice;
class wxMenu;
class wxInfoBar;
class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxWebView;

namespace orbitane {

class COrbitaneDoc;
class COrbitaneView;
class COutputWnd;
class CPrintPreviewWindow;

// Command numbers of the main frame. The framework's standard commands (57602 close, 57606
// to 57609 printing, 57664 About, 57667 help) are numbered 50000 lower: the toolkit's menu
// numbers stop at 32767.
enum FrameCommand {
  kCmdBody = 1365,
  kCmdCentreList = 1370,
  kCmdPlaneList = 1371,
  kCmdCoordinateTypeList = 1380,
  kCmdCoordinateSystemList = 1381,
  kCmdEpoch = 1390,
  kCmdTimeScaleList = 1391,
  kCmdIterations = 1392,
  kCmdAdvanced = 1400,
  kCmdPreferences = 1401,
  kCmdSite = 1402,
  kCmdComputedValues = 1403,
  kCmdCalculate = 1501,
  kCmdPhenomena = 1502,
  kCmdCaptionBar = 221,
  kCmdCaptionOptions = 220,
  kCmdClose = 7602,
  kCmdPrintSetup = 7606,
  kCmdPrint = 7607,
  kCmdQuickPrint = 7608,
  kCmdPrintPreview = 7609,
  kCmdAbout = 7664,
  kCmdHelp = 7667,
  kCmdExportResults = 4501,
  kCmdResetLayout = 10292,
};

class CMainFrame : public wxDocParentFrame {
 public:
  explicit CMainFrame(wxDocManager* manager);
  ~CMainFrame() override;

  // Puts a string of the table into the status bar.
  void ShowStatusText(int stringId);
  // Copies the five list selections into the active record, then rebuilds the page.
  void ReadRibbonLists();
  // Sets the ribbon from the active record: epoch button, body button, five lists.
  void SyncRibbonFromDocument();
  // Epoch button text from the record, then page rebuild.
  void UpdateEpochButton();
  // Body button picture from the record, then page rebuild.
  void UpdateBodyButton();
  // The calculate command: runs the series, renders the page, writes the timing line.
  void Calculate();
  // The "Phénomènes" command: the dialog, then the search (main_frame_phenomena.cpp).
  void FindPhenomena();
  // The search off the user-interface thread, with the progress window and "Annuler"; the
  // events become the page. Returns what the run gave.
  PhenomenaRunOutcome RunPhenomenaSearch(const PhenomenaRequest& request);
  // Selects a visual style (210 to 218), redraws and keeps it in the user's settings.
  void OnApplicationLook(int look);
  // Writes the results table as CSV into the file; false (and a warning) when it cannot.
  bool ExportResults(const wxString& path);
  // Shows the caption bar if hidden, hides it if shown.
  void ToggleCaptionBar();
  // Puts the panes as a saved layout says when every pane stays visible on the screens;
  // otherwise the default layout, with a line in the output pane. False in that case.
  bool RestoreLayout(const wxString& saved);
  // The panes as at the first start ("Réinitialiser la disposition").
  void ResetLayout();
  // The menu of the ribbon's "?" button: "Aide d'Orbitane" (kCmdHelp, also F1) and
  // "À propos de Orbitane" (kCmdAbout). The caller owns it.
  wxMenu* NewHelpMenu() const;

  static int ApplicationLook();

  wxWebView* Browser() const { return browser_; }
  COutputWnd* Output() const { return output_; }
  wxRibbonBar* Ribbon() const { return ribbon_; }
  wxChoice* RibbonChoice(int commandId) const;
  wxRibbonButtonBar* RibbonButtons(int commandId) const;
  wxInfoBar* CaptionBar() const { return captionBar_; }
  wxString EpochButtonText() const;
  int BodyButtonImage() const { return bodyImage_; }

  // The print preview window while it is open, else null.
  CPrintPreviewWindow* PrintPreview() const;

  COrbitaneDoc* ActiveDocument() const;
  COrbitaneView* ActiveView() const;

 private:
  void BuildMenuBar();
  void BuildToolBar();
  void BuildRibbon();
  void ApplyRibbonArt(int look);
  void RunParameterDialog(int commandId);
  void EnableDialogButtons();
  void RebuildActivePage();
  void SetButtonLabel(int commandId, const wxString& label);
  void SetButtonBitmap(int commandId, const wxBitmap& large, const wxBitmap& small);

  void OnRibbonList(wxCommandEvent& event);
  void OnRibbonButton(wxRibbonButtonBarEvent& event);
  void OnStyle(wxCommandEvent& event);
  void OnPrint(wxCommandEvent& event);
  void OnPrintPreview(wxCommandEvent& event);
  void ClosePrintPreview();
  void OnPrintSetup(wxCommandEvent& event);
  void OnCloseDocument(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnExportResults(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  bool LayoutIsUsable();

  wxAuiManager aui_;
  wxString defaultLayout_;
  wxRibbonBar* ribbon_ = nullptr;
  wxRibbonButtonBar* bodyBar_ = nullptr;
  wxRibbonButtonBar* epochBar_ = nullptr;
  wxRibbonButtonBar* otherBar_ = nullptr;
  wxRibbonButtonBar* calcBar_ = nullptr;
  std::array<wxChoice*, 5> lists_{};
  wxWebView* browser_ = nullptr;
  wxInfoBar* captionBar_ = nullptr;
  COutputWnd* output_ = nullptr;
  int bodyImage_ = 3;
  wxWeakRef<CPrintPreviewWindow> preview_;
};

}  // namespace orbitane
