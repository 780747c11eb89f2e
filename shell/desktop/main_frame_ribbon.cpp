// Building the ribbon, the menu bar and the quick access toolbar of the main frame.
#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "shell/desktop/main_frame.h"
#include "shell/desktop/ribbon_contrast.h"
#include "shell/desktop/ribbon_icons.h"
#include "shell/desktop/ribbon_lists.h"
#include "shell/desktop/visual_style.h"
#include "shell/desktop/wx_text.h"

namespace orbitane {
namespace {

constexpr int kLarge = 32;
constexpr int kSmall = 16;

// A drop-down list of the ribbon: no edit box, no label of its own.
wxChoice* MakeList(wxWindow* parent, RibbonList list) {
  auto* choice = new wxChoice(parent, RibbonListCommandId(list));
  for (const RibbonListItem& item : RibbonListItems(list)) choice->Append(Tx(item.textId));
  choice->SetMinSize(wxSize(choice->GetBestSize().x, -1));
  return choice;
}

// A button shown small (picture and text on one line).
void AddSmallButton(wxRibbonButtonBar* bar, int id, const wxString& label, RibbonIcon icon) {
  bar->AddButton(id, label, DrawRibbonIcon(icon, kLarge), DrawRibbonIcon(icon, kSmall), wxNullBitmap,
                 wxNullBitmap, wxRIBBON_BUTTON_NORMAL, label);
  bar->SetButtonMaxSizeClass(id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
  bar->SetButtonMinSizeClass(id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
}

// The lists' captions take the colour of the ribbon's page texts.
void ColourRibbonCaptions(wxWindow* window, const wxColour& colour) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->GetName() == "ribbon-label") child->SetForegroundColour(colour);
    ColourRibbonCaptions(child, colour);
  }
}

wxStaticText* MakeLabel(wxWindow* parent, int textId) {
  auto* label = new wxStaticText(parent, wxID_ANY, Tx(textId));
  label->SetName("ribbon-label");  // coloured with the ribbon's labels (ApplyReadableLabels)
  return label;
}

}  // namespace

void CMainFrame::BuildMenuBar() {
  auto* file = new wxMenu;
  file->Append(wxID_NEW, Tx(262) + "\tCtrl+N");
  file->Append(wxID_OPEN, Tx(263) + "\tCtrl+O");
  file->Append(wxID_SAVE, Tx(264) + "\tCtrl+S");
  file->Append(wxID_SAVEAS, Tx(265) + "\tShift+Ctrl+S");
  file->Append(kCmdExportResults, Tx(4501), Tx(4502));
  auto* print = new wxMenu;
  print->Append(wxID_ANY, Tx(267))->Enable(false);  // the sub-menu's heading
  print->AppendSeparator();
  print->Append(kCmdQuickPrint, Tx(268) + "\tCtrl+P", Tx(267));
  print->AppendCheckItem(kCmdPrintPreview, Tx(269), Tx(267));
  print->Append(kCmdPrintSetup, Tx(270), Tx(267));
  file->AppendSubMenu(print, Tx(266));
  file->AppendSeparator();
  file->Append(kCmdClose, Tx(271) + "\tCtrl+W");
  // No document is remembered between sessions: the list stays empty.
  auto* recent = new wxMenu;
  file->AppendSubMenu(recent, Tx(272))->Enable(false);
  file->AppendSeparator();
  file->Append(wxID_EXIT, Tx(273) + "\tCtrl+Q");

  auto* style = new wxMenu;
  for (int look = 215; look <= 218; ++look) style->AppendRadioItem(look, Tx(look), Tx(288));
  style->AppendSeparator();
  style->Append(kCmdResetLayout, Tx(kCmdResetLayout));

  auto* bar = new wxMenuBar;
  bar->Append(file, Tx(260));
  bar->Append(style, Tx(286));
  SetMenuBar(bar);
}

void CMainFrame::BuildToolBar() {
  // The quick access commands: new, open, save, quick print.
  wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  const wxSize size(kSmall, kSmall);
  tools->AddTool(wxID_NEW, wxStripMenuCodes(Tx(262)), wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, size), wxStripMenuCodes(Tx(262)));
  tools->AddTool(wxID_OPEN, wxStripMenuCodes(Tx(263)), wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, size), wxStripMenuCodes(Tx(263)));
  tools->AddTool(wxID_SAVE, wxStripMenuCodes(Tx(264)), wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_TOOLBAR, size), wxStripMenuCodes(Tx(264)));
  tools->AddTool(kCmdQuickPrint, wxStripMenuCodes(Tx(268)), wxArtProvider::GetBitmap(wxART_PRINT, wxART_TOOLBAR, size), wxStripMenuCodes(Tx(268)));
  tools->Realize();
}

void CMainFrame::BuildRibbon() {
  ribbon_ = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_ALWAYS_SHOW_TABS |
                                wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS | wxRIBBON_BAR_SHOW_HELP_BUTTON |
                                wxRIBBON_BAR_SHOW_TOGGLE_BUTTON);
  // The gradient art of the ribbon, set before any page so that every panel lays out with it.
  ribbon_->SetArtProvider(new wxRibbonMSWArtProvider);
  auto* page = new wxRibbonPage(ribbon_, 10000, Tx(10000));
  const wxBitmap panelIcon = DrawRibbonIcon(RibbonIcon::kPanel, kSmall);

  // "Objet": the body button, its picture following the chosen body.
  auto* bodyPanel = new wxRibbonPanel(page, 10100, Tx(10100), BodyIcon(3, kSmall));
  bodyBar_ = new wxRibbonButtonBar(bodyPanel);
  bodyBar_->AddButton(kCmdBody, Tx(10101), BodyIcon(3, kLarge), BodyIcon(3, kSmall),
                      wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_NORMAL, Tx(10101));

  // "Type d'éphémérides": centre and plane under "Repère", type and system under "Coordonnées".
  auto* typePanel = new wxRibbonPanel(page, 10200, Tx(10200), panelIcon);
  {
    auto* grid = new wxFlexGridSizer(3, 2, 2, 6);
    grid->Add(MakeLabel(typePanel, 10201), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(MakeLabel(typePanel, 10202), 0, wxALIGN_CENTER_VERTICAL);
    lists_[0] = MakeList(typePanel, RibbonList::kCentre);
    lists_[2] = MakeList(typePanel, RibbonList::kCoordinateType);
    lists_[1] = MakeList(typePanel, RibbonList::kPlane);
    lists_[3] = MakeList(typePanel, RibbonList::kCoordinateSystem);
    grid->Add(lists_[0], 0, wxEXPAND);
    grid->Add(lists_[2], 0, wxEXPAND);
    grid->Add(lists_[1], 0, wxEXPAND);
    grid->Add(lists_[3], 0, wxEXPAND);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->AddStretchSpacer(1);
    box->Add(grid, 0, wxALL, 4);
    box->AddStretchSpacer(1);
    typePanel->SetSizer(box);
  }

  // "Époque": the epoch button, the time scale, the iterations button.
  auto* epochPanel = new wxRibbonPanel(page, 10300, Tx(10300), panelIcon);
  {
    epochBar_ = new wxRibbonButtonBar(epochPanel);
    AddSmallButton(epochBar_, kCmdEpoch, "2008-10-20 23:03:12", RibbonIcon::kEpoch);
    AddSmallButton(epochBar_, kCmdIterations, Tx(10301), RibbonIcon::kIterations);
    epochBar_->SetButtonTextMinWidth(kCmdEpoch, wxString("0000-00-00 00:00:00"));
    lists_[4] = MakeList(epochPanel, RibbonList::kTimeScale);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->AddStretchSpacer(1);
    box->Add(epochBar_, 0, wxEXPAND);
    box->Add(lists_[4], 0, wxLEFT | wxRIGHT, 4);
    box->AddStretchSpacer(1);
    epochPanel->SetSizer(box);
  }

  // "Autres paramètres".
  auto* otherPanel = new wxRibbonPanel(page, 10400, Tx(10400), panelIcon);
  otherBar_ = new wxRibbonButtonBar(otherPanel);
  otherBar_->AddButton(kCmdComputedValues, Tx(10404), DrawRibbonIcon(RibbonIcon::kComputedValues, kLarge),
                       DrawRibbonIcon(RibbonIcon::kComputedValues, kSmall), wxNullBitmap, wxNullBitmap,
                       wxRIBBON_BUTTON_NORMAL, Tx(10404));
  AddSmallButton(otherBar_, kCmdSite, Tx(10403), RibbonIcon::kSite);
  AddSmallButton(otherBar_, kCmdAdvanced, Tx(10401), RibbonIcon::kAdvanced);
  AddSmallButton(otherBar_, kCmdPreferences, Tx(10402), RibbonIcon::kPreferences);

  // "Calculs".
  auto* calcPanel = new wxRibbonPanel(page, 10500, Tx(10500), panelIcon);
  calcBar_ = new wxRibbonButtonBar(calcPanel);
  calcBar_->AddButton(kCmdCalculate, Tx(10501), DrawRibbonIcon(RibbonIcon::kCalculate, kLarge),
                      DrawRibbonIcon(RibbonIcon::kCalculate, kSmall), wxNullBitmap, wxNullBitmap,
                      wxRIBBON_BUTTON_NORMAL, Tx(10501));
  calcBar_->AddButton(kCmdPhenomena, Tx(4861), DrawRibbonIcon(RibbonIcon::kEpoch, kLarge),
                      DrawRibbonIcon(RibbonIcon::kEpoch, kSmall), wxNullBitmap, wxNullBitmap,
                      wxRIBBON_BUTTON_NORMAL, Tx(4868));

  ribbon_->Realize();
}

void CMainFrame::ApplyRibbonArt(int look) {
  if (!ribbon_) return;
  // The art provider stays the one the ribbon was built with (replacing it would lose the
  // layout of the panels that hold lists); a style only changes its colours.
  const VisualStyle style = VisualStyleOf(look);
  auto colour = [](Rgb rgb) {
    return wxColour(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                    static_cast<unsigned char>(rgb));
  };
  if (style.desktopColours)
    ribbon_->GetArtProvider()->SetColourScheme(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE),
                                               wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT),
                                               wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
  else
    ribbon_->GetArtProvider()->SetColourScheme(colour(style.primary), colour(style.secondary),
                                               colour(style.tertiary));
  // Labels in black or white, whichever reads on the style's backgrounds; the lists'
  // captions are the page's texts too.
  const wxColour text = ApplyReadableLabelColours(ribbon_->GetArtProvider());
  ColourRibbonCaptions(ribbon_, text);
  ribbon_->Refresh();
}

}  // namespace orbitane
