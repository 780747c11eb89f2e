// The user's manual from the main window: F1 (a real key press through the X server's test
// extension) and the "?" button's menu (clicked, its first item chosen with the keys) open
// the help window on the manual's first page, in the real web view; a picture of the window is taken and must show a drawn page. A missing manual is
// reported in French. ORBITANE_HELP_SHOT=<file.png> also keeps the picture (README, manual).
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "calculation/dialog_about.h"
#include "shell/desktop/help_window.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "tests/desktop/gui_harness.h"

namespace orbitane {
namespace {

void CloseHelp() {
  if (CHelpWindow* help = CHelpWindow::Current()) help->Destroy();
  PumpUntil([] { return CHelpWindow::Current() == nullptr; }, 5000);
}

wxImage CopyOfScreen(wxWindow& window) {
  wxScreenDC screen;
  const wxRect rect = window.GetScreenRect();
  wxBitmap shot(rect.width, rect.height);
  {
    wxMemoryDC dc(shot);
    dc.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  return shot.ConvertToImage();
}

// Distinct colours in the picture: a blank or unpainted window has one or two, a page of
// text with its headings and links many.
size_t ColourCount(const wxImage& image) {
  std::set<unsigned> colours;
  const unsigned char* p = image.GetData();
  for (long i = 0, n = static_cast<long>(image.GetWidth()) * image.GetHeight(); i < n; ++i, p += 3)
    colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
  return colours.size();
}

// Waits for the help window to show the manual's first page (its title read from the page
// by the browser) and to be painted on the screen, then checks and keeps its picture.
void ExpectManualShown(const char* how) {
  CHelpWindow* help = CHelpWindow::Current();
  ASSERT_NE(help, nullptr) << how << ": no help window";
  EXPECT_TRUE(help->IsShown()) << how;
  EXPECT_EQ(help->GetTitle(), wxString::FromUTF8("Aide d'Orbitane")) << how;
  ASSERT_TRUE(PumpUntil([&] { return help->Browser()->GetCurrentTitle() == wxString::FromUTF8("Manuel d'Orbitane"); }))
      << how << ": the page title was never \"Manuel d'Orbitane\"; URL " << help->Browser()->GetCurrentURL();
  EXPECT_TRUE(help->Browser()->GetCurrentURL().EndsWith("/manual/fr/index.html")) << help->Browser()->GetCurrentURL();
  help->Raise();
  wxImage picture;
  // The page is drawn by the browser's own process: the events are let through for half a
  // second between two copies of the screen (copying more often keeps it from drawing).
  ASSERT_TRUE(PumpUntil([&] {
    Pump(500);
    picture = CopyOfScreen(*help);
    return ColourCount(picture) > 50;
  }, 60000)) << how << ": the help window was never painted (" << ColourCount(picture) << " colours on the screen copy of "
       << help->GetScreenRect().x << "," << help->GetScreenRect().y << " " << help->GetScreenRect().width << "x"
       << help->GetScreenRect().height << ", browser " << help->Browser()->GetSize().x << "x"
       << help->Browser()->GetSize().y << (help->Browser()->IsShownOnScreen() ? " shown" : " hidden") << ")";
  const std::string path = ScratchFolder() + "help-" + how + ".png";
  EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) << path;
  if (const char* keep = std::getenv("ORBITANE_HELP_SHOT")) {
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(keep), wxBITMAP_TYPE_PNG)) << keep;
  }
}

TEST(HelpWindow, F1OpensTheManual) {
  StartNewDocument();
  CloseHelp();
  Frame().Raise();
  Frame().SetFocus();
  Pump(300);
  wxUIActionSimulator keyboard;
  // The key goes to whatever has the focus in the main window: the accelerator of the frame
  // takes it from there. Pressed again until the window shows (the X server may map the
  // frame's focus after the first press).
  ASSERT_TRUE(PumpUntil([&] {
    if (CHelpWindow::Current()) return true;
    keyboard.Char(WXK_F1);
    Pump(500);
    return CHelpWindow::Current() != nullptr;
  })) << "F1 opened no help window";
  ExpectManualShown("f1");
  CloseHelp();
}

TEST(HelpWindow, QuestionMarkMenuOffersHelpAndAbout) {
  StartNewDocument();
  CloseHelp();
  std::unique_ptr<wxMenu> menu(Frame().NewHelpMenu());
  ASSERT_EQ(menu->GetMenuItemCount(), 2u);
  const wxMenuItem* help = menu->FindItemByPosition(0);
  const wxMenuItem* about = menu->FindItemByPosition(1);
  EXPECT_EQ(help->GetItemLabelText(), wxString::FromUTF8("Aide d'Orbitane"));
  EXPECT_EQ(about->GetItemLabelText(), wxString::FromUTF8("À propos de Orbitane"));
  EXPECT_EQ(about->GetId(), kCmdAbout);
  // The item chosen reaches the frame as a person's choice would.
  SendMenuCommand(help->GetId());
  ExpectManualShown("menu");
  // Asked again, the same window comes back to the front.
  CHelpWindow* first = CHelpWindow::Current();
  SendMenuCommand(help->GetId());
  EXPECT_EQ(CHelpWindow::Current(), first);
  CloseHelp();
}

TEST(HelpWindow, QuestionMarkButtonShowsTheMenu) {
  StartNewDocument();
  CloseHelp();
  Frame().Raise();
  Pump(300);
  // The menu is shown by the "?" click and holds the program until an item is chosen: the
  // keys (down to the first item, then return) are pressed from a timer while it is shown,
  // and Escape later closes it if it never took them.
  wxUIActionSimulator keyboard;
  wxTimer choose, escape;
  choose.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    keyboard.Char(WXK_DOWN);
    keyboard.Char(WXK_RETURN);
  });
  escape.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { keyboard.Char(WXK_ESCAPE); });
  choose.StartOnce(1000);
  escape.StartOnce(15000);
  wxRibbonBarEvent click(wxEVT_RIBBONBAR_HELP_CLICK, Frame().Ribbon()->GetId());
  click.SetEventObject(Frame().Ribbon());
  Frame().Ribbon()->ProcessWindowEvent(click);
  escape.Stop();
  ASSERT_TRUE(PumpUntil([] { return CHelpWindow::Current() != nullptr; }, 20000))
      << "the first item of the \"?\" menu opened no help window";
  ExpectManualShown("button");
  CloseHelp();
}

TEST(HelpWindow, MissingManualIsReported) {
  StartNewDocument();
  CloseHelp();
  COrbitaneApp& app = TheApp();
  const std::string kept = app.settings.programFolder;
  app.settings.programFolder = ScratchFolder() + "no-program/";
  SendMenuCommand(kCmdHelp);
  app.settings.programFolder = kept;
  const std::vector<ShownBox> boxes = TakeShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, wxString::FromUTF8("Erreur"));
  EXPECT_TRUE(boxes[0].text.StartsWith(wxString::FromUTF8("Le manuel d'Orbitane est introuvable : « ")))
      << boxes[0].text;
  EXPECT_NE(boxes[0].text.Find("no-program/"), wxNOT_FOUND);
  EXPECT_EQ(CHelpWindow::Current(), nullptr);
}

}  // namespace
}  // namespace orbitane
