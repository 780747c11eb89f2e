// The start-up window where its start page cannot be shown (no server at the address, an
// error answer, no address at all): the data folder's French page with the reason, and no
// English text of the web engine anywhere in the window. The window is also captured from
// the screen; ORBITANE_SCREENSHOT_DIR keeps the pictures.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "common/string_table.h"
#include "shell/desktop/dialogs/dlg_about.h"
#include "shell/desktop/dlg_splash.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "tests/startup/startup_gui.h"
#include "tests/update/test_server.h"
#include "update/unavailable_page.h"
#include "update/update_check.h"

namespace orbitane {
namespace {

using test::PumpUntil;

wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

// The text of the page the view shows, asked of the page itself.
wxString PageText(wxWebView* view) {
  wxString text;
  if (!view->RunScript("document.body ? document.body.innerText : ''", &text)) return wxString();
  return text;
}

// A port of 127.0.0.1 where nothing listens: bound, then closed again.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) close(fd);
    return 0;
  }
  close(fd);
  return ntohs(address.sin_port);
}

// Words of the web engine's and the network library's English error pages.
const char* const kEnglishWords[] = {"The URL", "can't", "cannot", "Could not", "could not", "Error", "error",
                                     "Not Found", "refused", "Connection", "failed", "Failed", "host",
                                     "Unacceptable", "TLS"};

void ExpectNoEnglish(const wxString& text) {
  for (const char* word : kEnglishWords) EXPECT_EQ(text.Find(word), wxNOT_FOUND) << word << " in: " << text;
}

// Every text of the window's own controls.
wxString WindowTexts(wxWindow* window) {
  wxString all = window->GetLabel() + "\n";
  for (wxWindow* child : window->GetChildren()) {
    if (dynamic_cast<wxWebView*>(child) != nullptr) continue;
    all += WindowTexts(child);
  }
  return all;
}

// The window as it stands on the screen; kept under ORBITANE_SCREENSHOT_DIR when set.
wxImage Capture(wxWindow* window, const std::string& name) {
  wxScreenDC screen;
  const wxRect rect = window->GetScreenRect();
  wxBitmap shot(rect.width, rect.height);
  {
    wxMemoryDC dc(shot);
    dc.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  if (const char* dir = std::getenv("ORBITANE_SCREENSHOT_DIR"))
    shot.SaveFile(std::string(dir) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
  return shot.ConvertToImage();
}

// Number of pixels of the picture close to the page's title colour (#1f3d7a).
int TitleColouredPixels(const wxImage& image) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (std::abs(image.GetRed(x, y) - 0x1f) < 24 && std::abs(image.GetGreen(x, y) - 0x3d) < 24 &&
          std::abs(image.GetBlue(x, y) - 0x7a) < 24)
        ++n;
  return n;
}

TEST(StartupWindowOffline, ShowsTheLocalFrenchPageWithTheReason) {
  const int closed = ClosedPort();
  ASSERT_NE(closed, 0);
  struct Case {
    std::string name;
    std::string startPageUrl;
    std::string reason;
  } cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(closed) + "/accueil", LoadString(kTextReasonRefused)},
      {"http404", Server().Url("/notfound"), "erreur HTTP 404"},
      {"no-address", "", LoadString(kTextReasonNoAddress)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettings settings = TheApp().settings;
    settings.startPageUrl = c.startPageUrl;
    CDlgSplash splash(&Frame(), CheckForUpdate("", ProgramFolder() + "Orbitane.ini"), settings);
    splash.Show();
    wxWebView* page = splash.Browser();
    const bool shown = PumpUntil([&] {
      return !page->IsBusy() && page->GetCurrentTitle() == Text(kTextStartPageUnavailable) &&
             PageText(page).Find(wxString::FromUTF8(c.reason)) != wxNOT_FOUND;
    });
    ASSERT_TRUE(shown) << "waited for the local page with the reason \"" << c.reason << "\"; title \""
                       << page->GetCurrentTitle() << "\", text: " << PageText(page);
    const wxString text = PageText(page);
    EXPECT_NE(text.Find(Text(kTextStartPageUnavailable)), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("Raison : " + wxString::FromUTF8(c.reason) + "."), wxNOT_FOUND) << text;
    ExpectNoEnglish(text);
    ExpectNoEnglish(WindowTexts(&splash));
    // What the screen shows is the page of the data folder (its title's colour), not a blank
    // or an engine page. Without a window manager a window shown where the last one was may
    // keep its pixels until it draws: only the first case, where no such page was on the
    // screen before, tells by the screen alone.
    splash.Raise();
    splash.Update();
    PumpUntil([&] { return TitleColouredPixels(Capture(&splash, "startup-offline-" + c.name)) > 40; }, 30000);
    if (&c == &cases[0]) {
      EXPECT_GT(TitleColouredPixels(Capture(&splash, "startup-offline-" + c.name)), 40)
          << "the page's title is not on the screen";
    }
    splash.Hide();
  }
}

// The same page where the data folder's template is missing too: built in, still French.
TEST(StartupWindowOffline, TheCreditsWindowWithoutItsFileShowsTheLocalPage) {
  ProgramSettings& settings = TheApp().settings;
  const ProgramSettings saved = settings;
  const std::string empty = ProgramFolder() + "empty data/";
  std::filesystem::create_directories(empty);
  settings.dataSubfolder = "empty data/";
  {
    CDlgCredits credits(nullptr);
    credits.Show();
    wxWebView* page = dynamic_cast<wxWebView*>(credits.FindWindow(CDlgCredits::kBrowserId));
    ASSERT_NE(page, nullptr);
    const bool shown = PumpUntil([&] {
      return !page->IsBusy() && page->GetCurrentTitle() == Text(kTextCreditsUnavailable) &&
             PageText(page).Find(Text(kTextReasonFileMissing)) != wxNOT_FOUND;
    });
    EXPECT_TRUE(shown) << "waited for the local credits page; title \"" << page->GetCurrentTitle()
                       << "\", text: " << PageText(page);
    ExpectNoEnglish(PageText(page));
    credits.Hide();
  }
  settings = saved;
}

TEST(UnavailablePage, ReasonsOfTheEnginesFailures) {
  struct Case {
    LoadErrorKind kind;
    const char* message;
    PageFailure failure;
  } cases[] = {
      {LoadErrorKind::kConnection, "Could not connect: Connection refused", PageFailure::kRefused},
      {LoadErrorKind::kConnection, "Error resolving \u201cexample\u201d: Name or service not known",
       PageFailure::kNameNotFound},
      {LoadErrorKind::kConnection, "Socket I/O timed out", PageFailure::kTimedOut},
      {LoadErrorKind::kCertificate, "Unacceptable TLS certificate", PageFailure::kCertificate},
      {LoadErrorKind::kConnection, "Network is unreachable", PageFailure::kNoNetwork},
      {LoadErrorKind::kConnection, "", PageFailure::kNoNetwork},
      {LoadErrorKind::kSecurity, "", PageFailure::kCertificate},
      {LoadErrorKind::kOther, "something else", PageFailure::kUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyLoadFailure(c.kind, c.message), c.failure) << c.message;
  EXPECT_EQ(PageFailureReason(PageFailure::kHttpStatus, 503), "erreur HTTP 503");
  EXPECT_EQ(PageFailureReason(PageFailure::kNoNetwork), "pas de réseau");
  EXPECT_EQ(PageFailureReason(PageFailure::kNameNotFound), "nom introuvable");
  EXPECT_EQ(PageFailureReason(PageFailure::kTimedOut), "délai dépassé");
  EXPECT_EQ(PageFailureReason(PageFailure::kCertificate), "certificat refusé");
  // Texts are escaped into the template; a template without its places gives the built-in page.
  const std::string page = UnavailablePageHtml("<h1>{titre}</h1><p>{raison}</p>", "A & B", "<x>");
  EXPECT_EQ(page, "<h1>A &amp; B</h1><p>Raison : &lt;x&gt;.</p>");
  const std::string builtIn = UnavailablePageHtml("", "Titre", "pas de réseau");
  EXPECT_NE(builtIn.find("<title>Titre</title>"), std::string::npos);
  EXPECT_NE(builtIn.find("Raison : pas de réseau."), std::string::npos);
}

}  // namespace
}  // namespace orbitane
