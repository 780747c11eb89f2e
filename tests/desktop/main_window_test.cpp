// The desktop program driven in-process: new document, ribbon lists, calculate command,
// output pane, dialogs hook, styles.
#include <functional>

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/choice.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include <functional>
#include <wx/config.h>
#include <wx/infobar.h>
#include <wx/statusbr.h>

#include "calculation/doc_param.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/output_wnd.h"
#include "shell/desktop/ribbon_contrast.h"
#include "shell/desktop/visual_style.h"
#include "shell/desktop/window_hooks.h"
#include "tests/desktop/gui_harness.h"

namespace orbitane {
namespace {

// Starts each test from a new, unmodified document.
class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    StartNewDocument();
    ASSERT_NE(Doc(), nullptr);
    ASSERT_NE(View(), nullptr);
    installedDialogs_ = GetParameterDialogRunner();
  }
  // A test that answers the dialogs itself gives the program's own dialogs back.
  void TearDown() override { SetParameterDialogRunner(installedDialogs_); }

  static wxString ListText(int commandId) { return Frame().RibbonChoice(commandId)->GetStringSelection(); }
  static bool PageHasResults() { return PageFileText().find("class=\"st3\"") != std::string::npos; }
  static wxListBox* OutputList() { return Frame().Output()->List(); }

 private:
  ParameterDialogRunner installedDialogs_;
};

TEST_F(MainWindow, StartsWithANewDocument) {
  const COrbitaneDocParam& p = Doc()->parameters;
  EXPECT_EQ(p.bodyKind, 1);
  EXPECT_EQ(p.bodyId, 16);
  EXPECT_EQ(p.referenceFrame, 2);
  EXPECT_EQ(p.precessionModel, 8);
  EXPECT_EQ(p.nutationModel, 6);
  EXPECT_EQ(p.units.distance, 2);
  EXPECT_EQ(p.iteration.count, 1u);
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(Doc()->GetUserReadableName(), wxString::FromUTF8("Sans nom"));
  EXPECT_EQ(Frame().GetTitle(), wxString::FromUTF8("Sans nom - Orbitane"));

  EXPECT_EQ(ListText(kCmdCentreList), wxString::FromUTF8("Géocentrique"));
  EXPECT_EQ(ListText(kCmdPlaneList), wxString::FromUTF8("Équatorial"));
  EXPECT_EQ(ListText(kCmdCoordinateTypeList), "Rectangulaires");
  EXPECT_EQ(ListText(kCmdCoordinateSystemList), "Vraies");
  EXPECT_EQ(ListText(kCmdTimeScaleList), "TT");
  EXPECT_EQ(Frame().BodyButtonImage(), 14);  // the Moon
  EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(), wxString::FromUTF8("Prêt"));

  // The page shows the record: the Moon, FK5, the two IAU 2006 models, and no results.
  const std::string page = PageFileText();
  for (const char* text : {"Lune", "Rectangulaire / Géocentrique / Équatoriale / Vraie", "FK5",
                           "UAI 2006 (ex P03)", "UAI 2006A", "(TT)"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_FALSE(PageHasResults());
  EXPECT_TRUE(View()->GetPageData().results.empty());
}

TEST_F(MainWindow, CalculateFillsThePageAndWritesOneLinePerRun) {
  const unsigned before = OutputList()->GetCount();
  for (int run = 1; run <= 3; ++run) {
    ClickRibbonButton(kCmdCalculate);
    ASSERT_EQ(OutputList()->GetCount(), before + static_cast<unsigned>(run));
  }
  EXPECT_EQ(OutputList()->GetSelection(), static_cast<int>(before + 2));
  const wxString line = OutputList()->GetString(before + 2);
  EXPECT_TRUE(line.StartsWith(wxString::FromUTF8("Temps d'opération : "))) << line;
  EXPECT_TRUE(line.Contains(wxString::FromUTF8(" ms dont temps de calcul d'éphéméride : "))) << line;
  EXPECT_TRUE(line.EndsWith(" ms")) << line;
  EXPECT_TRUE(line.Contains(",")) << line;  // three decimals after a comma

  EXPECT_TRUE(TakeShownBoxes().empty());
  // Header and one epoch: date, X, Y, Z, distance in km.
  const ResultsTable& results = View()->GetPageData().results;
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].size(), 5u);
  EXPECT_EQ(results[0][1], "X (km)");
  const std::string page = PageFileText();
  EXPECT_NE(page.find("class=\"st3\""), std::string::npos);
  EXPECT_NE(page.find("class=\"st4\""), std::string::npos);
  EXPECT_NE(page.find(results[1][4]), std::string::npos);  // the distance cell
  EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(), wxString::FromUTF8("Prêt"));
}

// In a window of usual size the results lie below the parameters: after "Calcule !" the page
// shows them (the top of the results table is inside the view), asked of the page itself.
TEST_F(MainWindow, CalculateScrollsThePageToTheResults) {
  const wxSize size = Frame().GetSize();
  Frame().SetSize(1000, 620);
  wxWebView* page = Frame().Browser();
  ClickRibbonButton(kCmdCalculate);
  auto resultsTop = [page]() -> long {
    wxString top;
    if (!page->RunScript("var t = document.getElementById('resultats');"
                         "t ? String(Math.round(t.getBoundingClientRect().top)) : 'none'",
                         &top))
      return -1000000;
    long value = -1000000;
    top.ToLong(&value);
    return value;
  };
  auto viewHeight = [page]() -> long {
    wxString height;
    long value = 0;
    if (page->RunScript("String(window.innerHeight)", &height)) height.ToLong(&value);
    return value;
  };
  const bool shown = test::PumpUntil([&] {
    const long top = resultsTop();
    return !page->IsBusy() && top >= 0 && top < viewHeight() - 40;
  });
  EXPECT_TRUE(shown) << "waited for the results table inside the view: its top at " << resultsTop()
                     << " px, the view " << viewHeight() << " px high";
  Frame().SetSize(size);
}

// The page the web view shows holds the results of every run: after a parameter change
// empties them, the next "Calcule !" brings the page with its anchor on the results back,
// read from the file again (not the emptied page scrolled to its anchor).
TEST_F(MainWindow, EveryCalculationShowsItsResultsInThePage) {
  wxWebView* page = Frame().Browser();
  const auto shownRows = [page] {
    wxString n;
    long value = -1;
    if (page->RunScript("String(document.querySelectorAll('#resultats tr.st4').length)", &n)) n.ToLong(&value);
    return value;
  };
  for (int round = 0; round < 3; ++round) {
    ChooseInList(kCmdTimeScaleList, round % 2);  // empties the results
    ASSERT_TRUE(test::PumpUntil([&] { return !page->IsBusy() && shownRows() == 0; }))
        << "round " << round << ": waited for the page without results; rows " << shownRows();
    ClickRibbonButton(kCmdCalculate);
    ASSERT_EQ(View()->GetPageData().results.size(), 2u);
    EXPECT_TRUE(test::PumpUntil([&] { return !page->IsBusy() && shownRows() == 1; }))
        << "round " << round << ": waited for the page with its row of results; rows " << shownRows()
        << ", loading " << page->IsBusy();
  }
}

TEST_F(MainWindow, AFailingRunWarnsAndStillRendersAndTimes) {
  ChooseInList(kCmdCoordinateTypeList, 2);  // hour coordinates need a topocentric centre
  const unsigned before = OutputList()->GetCount();
  ClickRibbonButton(kCmdCalculate);
  const auto boxes = TakeShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Erreur");
  EXPECT_EQ(boxes[0].text, wxString::FromUTF8("Cette éphéméride requiert des coordonnées topocentriques"));
  EXPECT_TRUE(boxes[0].style & wxICON_WARNING);
  EXPECT_EQ(View()->GetPageData().results.size(), 1u);  // the header alone
  EXPECT_TRUE(PageHasResults());
  EXPECT_EQ(OutputList()->GetCount(), before + 1);
}

// Runs the window cannot show are refused before anything is computed or kept in memory:
// a count beyond the table's limit (a document written elsewhere, which once ended in
// bad_alloc), and a first epoch that is no date; Pluto out of its theory names its range.
TEST_F(MainWindow, RunsThatCannotBeShownOrAreNoDateAreRefused) {
  const struct {
    void (*edit)(COrbitaneDocParam&);
    const char* message;
    size_t rows;
  } cases[] = {
      {[](COrbitaneDocParam& p) { p.iteration.count = 4294967295u; },
       "Le nombre d'itérations est limité à 99999", 0},
      {[](COrbitaneDocParam& p) { p.epoch = EpochRecord{2026, 2, 31, 0, 0, 0, 0, 1}; },
       "L'époque est incorrecte : la date doit exister", 0},
      {[](COrbitaneDocParam& p) {
         p.bodyKind = 2;
         p.dwarfPlanetId = 1;
         p.epoch = EpochRecord{1600, 1, 1, 0, 0, 0, 0, 1};
       },
       "Date incompatible : la théorie de Pluton couvre les dates du 1700/01/01 au 2100/01/24.", 1},
  };
  for (const auto& c : cases) {
    COrbitaneDocParam p;
    p.epoch = EpochRecord{2026, 12, 15, 0, 0, 0, 0, 1};
    c.edit(p);
    Doc()->SetParameters(p);
    ClickRibbonButton(kCmdCalculate);
    const auto boxes = TakeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.message;
    EXPECT_TRUE(boxes[0].text.StartsWith(wxString::FromUTF8(c.message))) << boxes[0].text;
    EXPECT_LE(View()->GetPageData().results.size(), c.rows) << c.message;
    EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(), wxString::FromUTF8("Prêt"));
  }
}

TEST_F(MainWindow, ARibbonListWritesItsFieldAndEmptiesTheResults) {
  ClickRibbonButton(kCmdCalculate);
  ASSERT_FALSE(View()->GetPageData().results.empty());
  ASSERT_TRUE(PageHasResults());

  ChooseInList(kCmdCentreList, 0);
  EXPECT_EQ(Doc()->parameters.centre, 1);
  EXPECT_TRUE(View()->GetPageData().results.empty());
  EXPECT_FALSE(PageHasResults());
  EXPECT_NE(PageFileText().find("Héliocentrique"), std::string::npos);
  EXPECT_TRUE(Doc()->IsModified());

  const struct {
    int list, position;
    int32_t COrbitaneDocParam::*field;
    int32_t value;
  } cases[] = {
      {kCmdCentreList, 2, &COrbitaneDocParam::centre, 3},
      {kCmdPlaneList, 0, &COrbitaneDocParam::referencePlane, 1},
      {kCmdCoordinateTypeList, 3, &COrbitaneDocParam::coordinateType, 5},
      {kCmdCoordinateSystemList, 5, &COrbitaneDocParam::coordinateSystem, 6},
      {kCmdTimeScaleList, 0, &COrbitaneDocParam::timeScale, 3},
      {kCmdTimeScaleList, 2, &COrbitaneDocParam::timeScale, 1},
  };
  for (const auto& c : cases) {
    ChooseInList(c.list, c.position);
    EXPECT_EQ(Doc()->parameters.*(c.field), c.value) << c.list;
  }
}

TEST_F(MainWindow, ParameterDialogsRunThroughTheirHook) {
  std::vector<ParameterDialog> opened;
  bool accept = false;
  SetParameterDialogRunner([&](ParameterDialog dialog, wxWindow*, COrbitaneDocParam& record) {
    opened.push_back(dialog);
    if (dialog == ParameterDialog::kBody) record.bodyId = 32;  // Mars
    if (dialog == ParameterDialog::kIterations) {
      record.iteration.count = 3;
      record.iteration.enabled = 0;
    }
    if (dialog == ParameterDialog::kEpoch) record.epoch = {2008, 10, 20, 23, 3, 12, 0, 1};
    return accept;
  });
  ClickRibbonButton(kCmdCalculate);
  const COrbitaneDocParam before = Doc()->parameters;

  // Cancel: record, page and modified flag untouched.
  ClickRibbonButton(kCmdBody);
  EXPECT_EQ(Doc()->parameters, before);
  EXPECT_FALSE(View()->GetPageData().results.empty());
  EXPECT_FALSE(Doc()->IsModified());

  accept = true;
  ClickRibbonButton(kCmdBody);
  EXPECT_EQ(Doc()->parameters.bodyId, 32);
  EXPECT_EQ(Frame().BodyButtonImage(), 8);
  EXPECT_NE(PageFileText().find("Mars"), std::string::npos);
  EXPECT_TRUE(View()->GetPageData().results.empty());
  EXPECT_TRUE(Doc()->IsModified());

  ClickRibbonButton(kCmdIterations);
  EXPECT_EQ(Doc()->parameters.iteration.count, 3u);
  EXPECT_EQ(Doc()->parameters.iteration.enabled, 1);  // the frame enables the series

  ClickRibbonButton(kCmdEpoch);
  EXPECT_EQ(Frame().EpochButtonText().Left(10), "2008/10/20");

  EXPECT_EQ(opened, (std::vector<ParameterDialog>{ParameterDialog::kBody, ParameterDialog::kBody,
                                                  ParameterDialog::kIterations, ParameterDialog::kEpoch}));
}

TEST_F(MainWindow, StyleMenuStoresTheLook) {
  SendMenuCommand(217);
  EXPECT_EQ(CMainFrame::ApplicationLook(), 217);
  EXPECT_EQ(wxConfigBase::Get()->ReadLong("ApplicationLook", 0), 217);
  SendMenuCommand(215);
  EXPECT_EQ(wxConfigBase::Get()->ReadLong("ApplicationLook", 0), 215);
}

// Every style's ribbon texts on what they are drawn on, as the art draws them: at least the
// contrast of level AA; the lists' captions ("Repère", "Coordonnées") likewise.
TEST_F(MainWindow, EveryStyleHasReadableRibbonTexts) {
  auto rgb = [](const wxColour& c) {
    return (static_cast<Rgb>(c.Red()) << 16) | (static_cast<Rgb>(c.Green()) << 8) | c.Blue();
  };
  const int before = CMainFrame::ApplicationLook();
  for (int look = kFirstLook; look <= kLastLook; ++look) {
    SCOPED_TRACE(look);
    SendMenuCommand(look);
    wxRibbonArtProvider* art = Frame().Ribbon()->GetArtProvider();
    for (const RibbonLabelOnBackgrounds& pair : RibbonLabelPairs())
      for (int background : pair.backgrounds)
        EXPECT_GE(ContrastRatio(rgb(art->GetColour(pair.label)), rgb(art->GetColour(background))), kReadableContrast)
            << "label " << pair.label << " " << art->GetColour(pair.label).GetAsString(wxC2S_HTML_SYNTAX) << " on " << background << " " << art->GetColour(background).GetAsString(wxC2S_HTML_SYNTAX);
    int captions = 0;
    std::function<void(wxWindow*)> visit = [&](wxWindow* w) {
      for (wxWindow* child : w->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child); text != nullptr && text->GetName() == "ribbon-label") {
          ++captions;
          EXPECT_GE(ContrastRatio(rgb(text->GetForegroundColour()),
                                  rgb(art->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR))),
                    kReadableContrast)
              << text->GetLabel();
        }
        visit(child);
      }
    };
    visit(Frame().Ribbon());
    EXPECT_EQ(captions, 2);
  }
  SendMenuCommand(before);
}

TEST_F(MainWindow, CaptionBarToggles) {
  ASSERT_FALSE(Frame().CaptionBar()->IsShown());
  SendMenuCommand(kCmdCaptionBar);
  EXPECT_TRUE(Frame().CaptionBar()->IsShown());
  SendMenuCommand(kCmdCaptionBar);
  // The bar hides with an effect, which takes longer on a busy machine.
  EXPECT_TRUE(PumpUntil([] { return !Frame().CaptionBar()->IsShown(); }))
      << "the caption bar was still shown 20 s after it was asked to hide";
}

}  // namespace
}  // namespace orbitane

namespace orbitane {
namespace {

TEST(Layout, AnUnusableSavedLayoutFallsBackAndTheMenuResetsIt) {
  wxAuiManager* aui = wxAuiManager::GetManager(&Frame());
  ASSERT_NE(aui, nullptr);
  const wxString usable = aui->SavePerspective();
  auto lastLine = [] {
    wxListBox* list = Frame().Output()->List();
    return list->GetCount() ? list->GetString(list->GetCount() - 1) : wxString();
  };

  // Layouts a person could not get out of: the ribbon hidden, the output pane floating far
  // off every screen, the output pane hidden. Each is refused for the default layout.
  const std::function<void(wxAuiManager&)> breakages[] = {
      [](wxAuiManager& m) { m.GetPane("ribbon").Hide(); },
      [](wxAuiManager& m) { m.GetPane("output").Float().FloatingPosition(-30000, -30000).FloatingSize(300, 150); },
      [](wxAuiManager& m) { m.GetPane("output").Hide(); },
  };
  for (const auto& breakIt : breakages) {
    breakIt(*aui);
    const wxString broken = aui->SavePerspective();
    EXPECT_FALSE(Frame().RestoreLayout(broken)) << broken;
    EXPECT_TRUE(aui->GetPane("ribbon").IsShown());
    EXPECT_TRUE(aui->GetPane("output").IsShown());
    EXPECT_FALSE(aui->GetPane("output").IsFloating());
    EXPECT_TRUE(lastLine().StartsWith(wxString::FromUTF8("La disposition enregistrée"))) << lastLine();
  }
  // A usable layout is kept as it was saved.
  EXPECT_TRUE(Frame().RestoreLayout(usable));

  // The menu entry puts the panes back where they were at the first start.
  aui->GetPane("output").Float().FloatingPosition(100, 100);
  aui->Update();
  SendMenuCommand(kCmdResetLayout);
  EXPECT_FALSE(aui->GetPane("output").IsFloating());
  EXPECT_TRUE(aui->GetPane("output").IsShown());
}

}  // namespace
}  // namespace orbitane
