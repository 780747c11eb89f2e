// "Aperçu avant impression": the page printed by the web engine into a PDF file of a private
// folder, shown a page at a time; read back here with the PDF reader's text and from the
// screen's pixels.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/activityindicator.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/webview.h>

#include "calculation/doc_param.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "shell/desktop/print_preview_window.h"
#include "tests/desktop/gui_harness.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// Text with every kind of space and line break taken out: the PDF's text runs and the
// page's cells compare alike.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (text.compare(i, 2, "\xC2\xA0") == 0) {  // no-break space
      ++i;
      continue;
    }
    if (text.compare(i, 3, "\xE2\x80\xAF") == 0) {  // narrow no-break space
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Everything below a folder, as relative paths.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.insert(fs::relative(it->path(), folder).string());
  return names;
}

// Share of pixels of a picture that are not white, and how many distinct shades it has.
struct Ink {
  double darkShare = 0;
  size_t shades = 0;
};
Ink InkOf(const wxImage& image, const wxRect& area) {
  Ink ink;
  std::set<unsigned> shades;
  size_t dark = 0, all = 0;
  for (int y = area.y; y < area.GetBottom(); ++y)
    for (int x = area.x; x < area.GetRight(); ++x) {
      const unsigned r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
      ++all;
      if (r + g + b < 3 * 160) ++dark;
      shades.insert((r << 16) | (g << 8) | b);
    }
  ink.darkShare = all ? static_cast<double>(dark) / all : 0;
  ink.shades = shades.size();
  return ink;
}

// The canvas of the preview as it is on the screen.
wxImage CanvasOnScreen(CPrintPreviewWindow& preview) {
  wxWindow* canvas = preview.Canvas();
  const wxRect rect = canvas->GetScreenRect();
  wxBitmap shot(rect.width, rect.height);
  {
    wxScreenDC screen;
    wxMemoryDC dc(shot);
    dc.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  return shot.ConvertToImage();
}

void PressButton(CPrintPreviewWindow& preview, int command) {
  wxButton* button = preview.Button(command);
  ASSERT_NE(button, nullptr) << command;
  ASSERT_TRUE(button->IsEnabled()) << command;
  wxCommandEvent click(wxEVT_BUTTON, command);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

class PrintPreview : public testing::Test {
 protected:
  void SetUp() override {
    StartNewDocument();
    ASSERT_NE(View(), nullptr);
    Frame().Raise();
  }
  void TearDown() override {
    if (CPrintPreviewWindow* preview = Frame().PrintPreview()) preview->Destroy();
    Pump(100);
  }

  // A series of `count` epochs a day apart from 2026-12-15, calculated, its page loaded.
  static void CalculateSeries(uint32_t count) {
    // Each step once the page has loaded, as a person would: a page asked for while the
    // previous one loads can be left unfinished by the web view.
    wxWebView* page = Frame().Browser();
    ASSERT_TRUE(PumpUntil([page] { return !page->IsBusy(); })) << "waited for the new document's page";
    COrbitaneDocParam p = Doc()->parameters;
    p.epoch = {2026, 12, 15, 0, 0, 0, 0, 1};
    p.iteration.count = count;
    p.iteration.step = 1;
    p.iteration.unit = kIterationDay;
    p.iteration.enabled = 1;
    Doc()->SetParameters(p);
    Frame().SyncRibbonFromDocument();
    ASSERT_TRUE(PumpUntil([page] { return !page->IsBusy(); })) << "waited for the page of the parameters";
    ClickRibbonButton(kCmdCalculate);
    for (const ShownBox& box : TakeShownBoxes()) ADD_FAILURE() << box.text;
    ASSERT_EQ(View()->GetPageData().results.size(), count + 1);
    const auto rows = [page] {
      wxString n;
      long value = -1;
      if (page->RunScript("String(document.querySelectorAll('#resultats tr.st4').length)", &n)) n.ToLong(&value);
      return value;
    };
    ASSERT_TRUE(PumpUntil([&] { return !page->IsBusy() && rows() == static_cast<long>(count); }))
        << "waited for the page with its " << count << " rows of results; rows: " << rows() << " "
        << page->GetCurrentURL() << " " << page->IsBusy();
  }

  // Sends the menu command and waits for the preview to be prepared.
  static CPrintPreviewWindow* OpenPreview() {
    SendMenuCommand(kCmdPrintPreview);
    CPrintPreviewWindow* preview = Frame().PrintPreview();
    if (preview == nullptr) return nullptr;
    // The engine prints while the event loop runs: until then the window says it is working.
    EXPECT_EQ(preview->GetState(), CPrintPreviewWindow::State::kRendering);
    EXPECT_TRUE(preview->Activity()->IsRunning());
    EXPECT_TRUE(PumpUntil([&] { return preview->GetState() != CPrintPreviewWindow::State::kRendering; }, 60000))
        << "waited for the page printed into the preview";
    return preview;
  }
};

TEST_F(PrintPreview, TheCommandShowsThePrintedPageAndClosingRemovesItsFile) {
  ASSERT_NO_FATAL_FAILURE(CalculateSeries(3));
  const std::string pageFolder = TheApp().PageFolder();
  const std::set<std::string> before = Listing(pageFolder);

  // The command opens the preview window (the print dialog would hold this call until answered).
  CPrintPreviewWindow* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsShown());
  EXPECT_EQ(preview->GetTitle(), wxString::FromUTF8("Aperçu avant impression"));
  ASSERT_EQ(preview->GetState(), CPrintPreviewWindow::State::kShown) << preview->FailureText();
  EXPECT_FALSE(preview->Activity()->IsShown());
  Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
  wxMenuItem* item = Frame().GetMenuBar()->FindItem(kCmdPrintPreview);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsChecked());

  // The file lies in a private folder of the program's own folder, readable only by the user.
  const std::string folder = preview->PrivateFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.rfind(pageFolder, 0), 0u) << folder;
  EXPECT_TRUE(fs::is_regular_file(folder + kPreviewPdfName));
  EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  // The printed page holds the page's title and the calculated values.
  ASSERT_GE(preview->PageCount(), 1);
  EXPECT_EQ(preview->CurrentPage(), 0);
  EXPECT_EQ(preview->PageNumberText(), wxString::Format("Page 1 sur %d", preview->PageCount()));
  std::string text;
  for (int i = 0; i < preview->PageCount(); ++i) text += preview->Pages().PageText(i);
  const std::string printed = Squeezed(text);
  const PageData& data = View()->GetPageData();
  EXPECT_NE(printed.find(Squeezed(data.resultsTitle)), std::string::npos) << data.resultsTitle << "\n" << text;
  for (size_t row = 1; row < data.results.size(); ++row)
    for (const std::string& cell : data.results[row])
      EXPECT_NE(printed.find(Squeezed(cell)), std::string::npos) << "cell " << cell << " not in\n" << text;

  // The sheet drawn, and on the screen: white paper with dark text on it, not a blank page.
  ASSERT_TRUE(preview->PageBitmap().IsOk());
  const wxImage sheet = preview->PageBitmap().ConvertToImage();
  const Ink drawn = InkOf(sheet, wxRect(sheet.GetSize()));
  EXPECT_GT(drawn.darkShare, 0.002);
  EXPECT_LT(drawn.darkShare, 0.5);
  EXPECT_GT(drawn.shades, 8u);
  preview->Raise();
  const wxSize size = preview->PageBitmap().GetSize();
  bool onScreen = PumpUntil([&] {
    const wxImage screen = CanvasOnScreen(*preview);
    const wxRect sheetArea = wxRect(wxPoint((screen.GetWidth() - size.x) / 2, (screen.GetHeight() - size.y) / 2), size)
                                 .Intersect(wxRect(screen.GetSize()));
    const Ink ink = InkOf(screen, sheetArea);
    return ink.darkShare > 0.002 && ink.darkShare < 0.5 && ink.shades > 8;
  });
  EXPECT_TRUE(onScreen) << "waited for the sheet with its text in the window on the screen";

  // "Fermer": the window goes, and the folder with it; nothing else of the program's folder moves.
  PressButton(*preview, CPrintPreviewWindow::kCmdPreviewClose);
  EXPECT_TRUE(PumpUntil([] { return Frame().PrintPreview() == nullptr; })) << "waited for the preview to close";
  Pump(200);
  EXPECT_FALSE(fs::exists(folder)) << folder;
  EXPECT_EQ(Listing(pageFolder), before);
  Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_FALSE(item->IsChecked());
}

TEST_F(PrintPreview, ALongSeriesGivesSeveralPagesToGoThrough) {
  ASSERT_NO_FATAL_FAILURE(CalculateSeries(150));
  CPrintPreviewWindow* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->GetState(), CPrintPreviewWindow::State::kShown) << preview->FailureText();
  const int pages = preview->PageCount();
  ASSERT_GE(pages, 3);
  EXPECT_FALSE(preview->Button(CPrintPreviewWindow::kCmdPreviewPrevious)->IsEnabled());

  // The last epoch is on a later page than the first.
  const ResultsTable& results = View()->GetPageData().results;
  const std::string first = Squeezed(results[1][0]), last = Squeezed(results.back()[0]);
  int firstPage = -1, lastPage = -1;
  for (int i = 0; i < pages; ++i) {
    const std::string text = Squeezed(preview->Pages().PageText(i));
    if (firstPage < 0 && text.find(first) != std::string::npos) firstPage = i;
    if (text.find(last) != std::string::npos) lastPage = i;
  }
  EXPECT_GE(firstPage, 0) << first;
  EXPECT_GT(lastPage, firstPage) << last;

  // "Page suivante" to the end, each page drawn anew; then "Page précédente" back once.
  wxImage previous = preview->PageBitmap().ConvertToImage();
  for (int i = 1; i < pages; ++i) {
    PressButton(*preview, CPrintPreviewWindow::kCmdPreviewNext);
    EXPECT_EQ(preview->CurrentPage(), i);
    EXPECT_EQ(preview->PageNumberText(), wxString::Format("Page %d sur %d", i + 1, pages));
    const wxImage shown = preview->PageBitmap().ConvertToImage();
    EXPECT_GT(InkOf(shown, wxRect(shown.GetSize())).darkShare, 0.0005) << "page " << i + 1;
    if (i == 1) {
      ASSERT_EQ(shown.GetSize(), previous.GetSize());
      EXPECT_NE(memcmp(shown.GetData(), previous.GetData(), 3u * shown.GetWidth() * shown.GetHeight()), 0);
    }
  }
  EXPECT_FALSE(preview->Button(CPrintPreviewWindow::kCmdPreviewNext)->IsEnabled());
  PressButton(*preview, CPrintPreviewWindow::kCmdPreviewPrevious);
  EXPECT_EQ(preview->CurrentPage(), pages - 2);
  EXPECT_TRUE(preview->Button(CPrintPreviewWindow::kCmdPreviewNext)->IsEnabled());

  // The sizes of display: 200 % draws the sheet four times as large as 100 %.
  preview->SetZoom(CPrintPreviewWindow::kZoom100);
  const wxSize normal = preview->PageBitmap().GetSize();
  preview->SetZoom(CPrintPreviewWindow::kZoom200);
  const wxSize doubled = preview->PageBitmap().GetSize();
  EXPECT_NEAR(doubled.x, 2 * normal.x, 2);
  EXPECT_NEAR(doubled.y, 2 * normal.y, 2);
  // At 100 % an A4 or Letter sheet is about 8.3 or 8.5 inches wide at 96 dots per inch.
  EXPECT_NEAR(normal.x, 8.4 * 96, 0.2 * 96);

  // The command again while the preview is open: a new preview of the page, the old one's
  // folder gone.
  const std::string oldFolder = preview->PrivateFolder();
  CPrintPreviewWindow* again = OpenPreview();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetState(), CPrintPreviewWindow::State::kShown);
  Pump(200);
  EXPECT_FALSE(fs::exists(oldFolder));
  EXPECT_NE(again->PrivateFolder(), oldFolder);
}

// "Fermer" while the engine is still printing: the window goes at once, and what the engine
// writes afterwards goes nowhere; the program's folder is as before.
TEST_F(PrintPreview, ClosingWhilePrintingLeavesNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(CalculateSeries(40));
  const std::string pageFolder = TheApp().PageFolder();
  const std::set<std::string> before = Listing(pageFolder);
  SendMenuCommand(kCmdPrintPreview);
  CPrintPreviewWindow* preview = Frame().PrintPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->GetState(), CPrintPreviewWindow::State::kRendering);
  const std::string folder = preview->PrivateFolder();
  EXPECT_TRUE(fs::is_directory(folder));
  PressButton(*preview, CPrintPreviewWindow::kCmdPreviewClose);
  EXPECT_TRUE(PumpUntil([] { return Frame().PrintPreview() == nullptr; })) << "waited for the preview to close";
  EXPECT_FALSE(fs::exists(folder));
  // Time for the engine to finish the print it was asked for.
  Pump(4000);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(Listing(pageFolder), before);
  // The page is still there to print and preview.
  CPrintPreviewWindow* again = OpenPreview();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetState(), CPrintPreviewWindow::State::kShown) << again->FailureText();
}

// "Imprimer..." closes the preview, then prints: the print itself is the caller's (the frame
// opens the web engine's print dialog, which the test cannot answer).
TEST_F(PrintPreview, PrintClosesThePreviewThenPrints) {
  ASSERT_NO_FATAL_FAILURE(CalculateSeries(2));
  int printed = 0;
  auto* preview = new CPrintPreviewWindow(&Frame(), Frame().Browser(), TheApp().PageFolder(), [&] { ++printed; });
  ASSERT_TRUE(PumpUntil([&] { return preview->GetState() != CPrintPreviewWindow::State::kRendering; }, 60000));
  ASSERT_EQ(preview->GetState(), CPrintPreviewWindow::State::kShown) << preview->FailureText();
  const std::string folder = preview->PrivateFolder();
  wxWeakRef<CPrintPreviewWindow> alive(preview);
  PressButton(*preview, CPrintPreviewWindow::kCmdPreviewPrint);
  EXPECT_TRUE(PumpUntil([&] { return printed == 1 && !alive; })) << "waited for the print after the close";
  EXPECT_EQ(printed, 1);
  EXPECT_FALSE(fs::exists(folder));
}

// Where the preview cannot be prepared, the window says why in French and prints nothing of
// its own; no folder is left.
TEST_F(PrintPreview, AFailureIsExplainedInFrench) {
  const std::string missing = ScratchFolder() + "absent/";
  const struct {
    wxWebView* browser;
    std::string folder;
    const char* reason;
  } cases[] = {
      {Frame().Browser(), missing, "Le dossier temporaire privé d'Orbitane n'a pas pu être créé."},
      {nullptr, ScratchFolder(), "L'afficheur de pages ne sait pas imprimer dans un fichier."},
  };
  for (const auto& c : cases) {
    const std::set<std::string> before = Listing(ScratchFolder());
    auto* preview = new CPrintPreviewWindow(&Frame(), c.browser, c.folder, [] {});
    EXPECT_EQ(preview->GetState(), CPrintPreviewWindow::State::kFailed) << c.reason;
    const wxString text = preview->FailureText();
    EXPECT_TRUE(text.StartsWith(wxString::FromUTF8("L'aperçu avant impression n'a pas pu être préparé :"))) << text;
    EXPECT_TRUE(text.Contains(wxString::FromUTF8(c.reason))) << text;
    EXPECT_TRUE(text.Contains(wxString::FromUTF8("« Imprimer... »"))) << text;
    EXPECT_TRUE(preview->PrivateFolder().empty());
    EXPECT_FALSE(preview->Button(CPrintPreviewWindow::kCmdPreviewNext)->IsEnabled());
    EXPECT_TRUE(preview->Button(CPrintPreviewWindow::kCmdPreviewPrint)->IsEnabled());
    preview->Destroy();
    Pump(100);
    EXPECT_EQ(Listing(ScratchFolder()), before);
  }
}

}  // namespace
}  // namespace orbitane
