// setup's windows shown for real (under a virtual display in the suite), driven by the
// autopilot that the program itself uses for unattended runs.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "Install/Setup/record/record_install.h"
#include "Install/Setup/windows/dlg_choices.h"
#include "Install/Setup/windows/dlg_progress.h"
#include "Install/Setup/windows/setup_autopilot.h"
#include "Install/Setup/windows/setup_dlg.h"
#include "platform/registry.h"
#include "tests/setup_windows/media.h"
#include "tests/support/toolkit_environment.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;
using test::Sandbox;

// Registration runs at static initialisation, before main, and the returned pointer is kept only
// so that the call has somewhere to go; gtest owns the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::ToolkitEnvironment("setup_windows_test"));

// The tests' expected texts contain accented and dash characters, so they are decoded from UTF-8
// rather than in the current locale.
wxString U(const char* text) { return wxString::FromUTF8(text); }

// Yields null both when no child has the id and when that child is not a wxButton, so tests
// ASSERT_NE before reading a label.
wxButton* Button(wxWindow* dlg, int id) { return wxDynamicCast(dlg->FindWindow(id), wxButton); }

// Looks only at direct children of the window, not grandchildren, so a label nested inside a panel
// would not be found.
bool HasText(wxWindow* parent, const wxString& text) {
  for (wxWindow* child : parent->GetChildren()) {
    // dynamic_cast, not wxDynamicCast: the latter downcasts before it checks the class.
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (label != nullptr && label->GetLabel() == text) return true;
  }
  return false;
}

// A folder of nullopt leaves the proposed folder in place, which is why the runs without a folder
// install into target_.
AutopilotPlan Plan(AutopilotPlan::Action action, std::optional<std::string> folder = std::nullopt) {
  AutopilotPlan plan;
  plan.action = action;
  plan.folder = std::move(folder);
  return plan;
}

class SetupWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a started toolkit nothing is prepared: no helper program, no media and no script are
    // written.
    if (!test::ToolkitEnvironment::started) return;
    box_.AddProgram("xdg-open", "exit 0\n");  // the menu folder is not opened in tests
    media_ = box_.Root() + "media/";
    target_ = box_.Root() + "Program Files/Velquor Orbitane";
    // The 3000 bytes are what the full-sequence test later reads back as 3000 'p' characters in
    // the installed program.
    WriteMedia(3000);
  }
  void WriteMedia(size_t programBytes) {
    test::WriteTestMedia(media_, test::TestSetupScript("SetupWindowsTest", target_ + "/"), programBytes);
    // An ASSERT inside a void helper only returns from the helper, so a failed read leaves script_
    // as it was and the test carries on.
    ASSERT_TRUE(ReadSetupScript(media_, &script_));
  }

  // Runs the whole sequence behind the background window.
  int RunSequence(SetupAutopilot& pilot) {
    // The progress dialog is gone once the sequence returns, so its return code and bar value are
    // copied while it closes. 99 and -1 stay put when no progress dialog ever closed.
    pilot.onExit = [this](wxDialog& dlg) {
      if (auto* progress = dynamic_cast<CDlgProgress*>(&dlg)) {
        progressResult_ = progress->GetReturnCode();
        finalBar_ = progress->Bar()->GetValue();
      }
    };
    // The background dialog opens the following windows itself, so its modal result is the result
    // of the whole sequence.
    CSetupDlg background(nullptr, script_);
    return background.ShowModal();
  }

  Sandbox box_;
  std::string media_, target_;
  SetupScript script_;
  int progressResult_ = 99;
  int finalBar_ = -1;
};

TEST_F(SetupWindowsTest, ChoicesDialogShowsItsTexts) {
  REQUIRE_DISPLAY();
  // The second argument fills the software label and the third the folder field, as the
  // expectations below check.
  CDlgChoices dlg(nullptr, "Orbitane 2 — éphémérides", "/opt/Velquor/Orbitane/");
  EXPECT_EQ(dlg.GetTitle(), "Installation");
  EXPECT_EQ(dlg.SoftwareLabel()->GetLabel(), U("Orbitane 2 — éphémérides"));
  EXPECT_EQ(dlg.FindWindow(kIdSoftwareLabel), dlg.SoftwareLabel());
  EXPECT_TRUE(HasText(&dlg, U("Bienvenue dans le programme d'installation !")));
  EXPECT_TRUE(HasText(&dlg, U("Choix du répertoire d'installation :")));
  EXPECT_EQ(dlg.FolderEdit()->GetValue(), "/opt/Velquor/Orbitane/");
  EXPECT_EQ(dlg.FindWindow(kIdFolderEdit), dlg.FolderEdit());
  ASSERT_NE(Button(&dlg, kIdBrowseButton), nullptr);
  ASSERT_NE(Button(&dlg, wxID_OK), nullptr);
  ASSERT_NE(Button(&dlg, wxID_CANCEL), nullptr);
  EXPECT_EQ(Button(&dlg, kIdBrowseButton)->GetLabel(), "...");
  EXPECT_EQ(Button(&dlg, wxID_OK)->GetLabel(), "Installer");
  EXPECT_EQ(Button(&dlg, wxID_CANCEL)->GetLabel(), "Annuler");
  EXPECT_EQ(dlg.GetDefaultItem(), Button(&dlg, wxID_OK));
}

TEST_F(SetupWindowsTest, AnnulerInTheChoicesSaysInstallationAbandonnee) {
  REQUIRE_DISPLAY();
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kAbandon));
  CDlgChoices dlg(nullptr, "Orbitane", "/opt/Orbitane/");
  EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
  ASSERT_EQ(pilot.Messages().size(), 1u);
  EXPECT_EQ(pilot.Messages()[0].text, "Installation abandonnée");
  // The caption is the program's title: its executable's name.
  EXPECT_EQ(pilot.Messages()[0].caption, "setup_windows_test");
  // A cancelled dialog reports no folder, even though its field held the proposed one.
  EXPECT_TRUE(dlg.ChosenFolder().empty());
}

TEST_F(SetupWindowsTest, InstallerTakesTheFieldAndRefusesAFolderThatIsNotAFullPath) {
  REQUIRE_DISPLAY();
  struct Case {
    std::string typed;
    bool accepted;
  };
  // The empty text and the relative name are both refused, each yielding a warning followed by the
  // abandon message.
  for (const Case& c : {Case{"/srv/Orbitane", true}, Case{"", false}, Case{"Orbitane", false}}) {
    SetupAutopilot pilot(Plan(AutopilotPlan::Action::kInstall, c.typed));
    CDlgChoices dlg(nullptr, "Orbitane", "/opt/Orbitane/");
    const int result = dlg.ShowModal();
    if (c.accepted) {
      EXPECT_EQ(result, wxID_OK);
      EXPECT_EQ(dlg.ChosenFolder(), c.typed);
      EXPECT_TRUE(pilot.Messages().empty());
    } else {
      // Refused with a word, and the dialog stayed open until "Annuler".
      EXPECT_EQ(result, wxID_CANCEL) << c.typed;
      ASSERT_EQ(pilot.Messages().size(), 2u) << c.typed;
      EXPECT_NE(pilot.Messages()[0].text.find("chemin complet"), std::string::npos);
      EXPECT_TRUE(pilot.Messages()[0].style & wxICON_WARNING);
      EXPECT_EQ(pilot.Messages()[1].text, "Installation abandonnée");
    }
  }
}

TEST_F(SetupWindowsTest, BackgroundCoversTheScreen) {
  REQUIRE_DISPLAY();
  CSetupDlg background(nullptr, script_);
  EXPECT_EQ(background.GetTitle(), "Setup...");
  // Index 0 is the first display; the background must match its geometry exactly, not merely fit
  // inside it.
  EXPECT_EQ(background.GetRect(), wxDisplay(0u).GetGeometry());
  EXPECT_FALSE(background.HasFlag(wxCAPTION));
}

TEST_F(SetupWindowsTest, GradientRunsFromBrightToDarkBlue) {
  REQUIRE_DISPLAY();
  wxBitmap bitmap(40, 512, 24);
  {
    // The DC lives in its own block so the bitmap is released from it before ConvertToImage reads
    // the pixels.
    wxMemoryDC dc(bitmap);
    PaintGradient(dc, wxSize(40, 512));
  }
  const wxImage image = bitmap.ConvertToImage();
  // Worked rows: for y=256 the brush is 256×255/512 = 127, and 127² / 384 = 42, giving blue 213;
  // for y=511 the brush is 254, and 64516 / 384 = 168, giving blue 87.
  struct Row {
    int y, blue;
  };
  // Row y has brush y × 255 / 512 of blue 255 − brush² / 384.
  for (const Row& r : {Row{0, 255}, Row{1, 255}, Row{256, 213}, Row{511, 87}}) {
    // Columns 0 and 39 are both checked, so each row must be one flat colour across the width.
    for (int x : {0, 39}) {
      EXPECT_EQ(image.GetRed(x, r.y), 68) << r.y;
      EXPECT_EQ(image.GetGreen(x, r.y), 34) << r.y;
      EXPECT_EQ(image.GetBlue(x, r.y), r.blue) << r.y;
    }
  }
}

TEST_F(SetupWindowsTest, InstallsThroughTheWindowsIntoTheFolderTypedWithoutItsSlash) {
  REQUIRE_DISPLAY();
  const std::string typed = box_.Root() + "elsewhere/Orbitane";
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kInstall, typed));
  std::vector<std::string> opened;
  pilot.onEnter = [&](wxDialog& dlg) { opened.push_back(dlg.GetTitle().utf8_string()); };
  EXPECT_EQ(RunSequence(pilot), wxID_OK);

  // onEnter also sees the message boxes, so the fourth title is the caption of the final
  // "Installation réussie" box.
  EXPECT_EQ(opened, (std::vector<std::string>{"Setup...", "Installation", "Installation en cours", "Orbitane"}));
  EXPECT_EQ(progressResult_, kProgressSucceeded);
  EXPECT_EQ(finalBar_, 512);
  ASSERT_EQ(pilot.Messages().size(), 1u);
  EXPECT_EQ(pilot.Messages()[0].caption, "Orbitane");
  EXPECT_EQ(pilot.Messages()[0].text, "Installation réussie");
  EXPECT_TRUE(pilot.Messages()[0].style & wxICON_INFORMATION);

  // The typed folder had no trailing slash; the script's folder gains one, and the registry value
  // below carries the same form.
  EXPECT_EQ(script_.installFolder, typed + "/");
  EXPECT_EQ(Sandbox::ReadFile(typed + "/orbitane"), std::string(3000, 'p'));
  EXPECT_FALSE(fs::exists(typed + "orbitane"));  // not a sibling named after the folder
  CxRecordInstall record;
  ASSERT_TRUE(record.LoadFromFile(typed + "/Uncoil.unr"));
  std::string value;
  ASSERT_TRUE(Registry(kHkeyLocalMachine).GetValue("Software\\Velquor\\Orbitane", "InstallDir", &value));
  EXPECT_EQ(value, typed + "/");
  // Choosing another folder must not create the proposed one as a side effect.
  EXPECT_FALSE(fs::exists(target_));  // the proposed folder was not used
}

TEST_F(SetupWindowsTest, APackageBelow512BytesKeepsTheBarAtZero) {
  REQUIRE_DISPLAY();
  WriteMedia(10);
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kInstall));
  EXPECT_EQ(RunSequence(pilot), wxID_OK);
  EXPECT_EQ(finalBar_, 0);
  EXPECT_TRUE(fs::exists(target_ + "/Uncoil.unr"));
}

TEST_F(SetupWindowsTest, AbandonEndsWithoutAFinalMessageAndInstallsNothing) {
  REQUIRE_DISPLAY();
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kAbandon));
  std::vector<std::string> opened;
  pilot.onEnter = [&](wxDialog& dlg) { opened.push_back(dlg.GetTitle().utf8_string()); };
  EXPECT_EQ(RunSequence(pilot), wxID_CANCEL);
  EXPECT_EQ(opened, (std::vector<std::string>{"Setup...", "Installation", "setup_windows_test"}));
  ASSERT_EQ(pilot.Messages().size(), 1u);
  EXPECT_EQ(pilot.Messages()[0].text, "Installation abandonnée");
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(SetupWindowsTest, AnnulerInTheProgressEndsWithInstallationEchouee) {
  REQUIRE_DISPLAY();
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kCancelProgress));
  EXPECT_EQ(RunSequence(pilot), wxID_CANCEL);
  EXPECT_EQ(progressResult_, kProgressCancelled);
  ASSERT_EQ(pilot.Messages().size(), 1u);
  EXPECT_EQ(pilot.Messages()[0].caption, "Orbitane");
  EXPECT_EQ(pilot.Messages()[0].text, "Installation échouée");
  EXPECT_TRUE(pilot.Messages()[0].style & wxICON_WARNING);
  // Cancelled before the first file: nothing was copied, registered or recorded.
  EXPECT_FALSE(fs::exists(target_ + "/orbitane"));
  EXPECT_FALSE(fs::exists(target_ + "/Uncoil.unr"));
  std::string value;
  EXPECT_FALSE(Registry(kHkeyLocalMachine).GetValue("Software\\Velquor\\Orbitane", "InstallDir", &value));
}

// Presses "Annuler" as soon as the run reports its first bytes (each report is a call
// that the worker waits for on the windows' thread).
class CancelAtFirstBytes : public wxEventFilter {
 public:
  // The filter is global to the application, so the object must outlive the modal loop; the
  // destructor unregisters it before the object goes away.
  CancelAtFirstBytes() { wxEvtHandler::AddFilter(this); }
  ~CancelAtFirstBytes() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    auto* progress = dynamic_cast<CDlgProgress*>(event.GetEventObject());
    // Only the first asynchronous call aimed at a progress dialog triggers the press; pressed
    // keeps later reports from pressing again.
    if (!pressed && progress != nullptr && event.GetEventType() == wxEVT_ASYNC_METHOD_CALL) {
      pressed = true;
      // CallAfter defers the press until after the current report is handled, instead of clicking
      // from inside the filter.
      progress->CallAfter([progress] { PressButton(progress, wxID_CANCEL); });
    }
    // Event_Skip lets every event, the matched one included, go on to its normal handler.
    return Event_Skip;
  }
  bool pressed = false;
};

TEST_F(SetupWindowsTest, AnnulerDuringTheCopyFinishesTheFileAndSkipsTheRest) {
  REQUIRE_DISPLAY();
  // Twenty extra data files lengthen the copy so the cancel lands while files remain to be copied.
  for (int i = 0; i < 20; ++i)
    Sandbox::WriteFile(media_ + "Package/data/part" + std::to_string(i), std::string(1000, 'd'));
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kInstall));
  bool cancelDisabled = false;
  pilot.onExit = [&](wxDialog& dlg) {
    if (auto* progress = dynamic_cast<CDlgProgress*>(&dlg)) {
      progressResult_ = progress->GetReturnCode();
      // Read at exit: after "Annuler" the button must already be disabled.
      cancelDisabled = !progress->CancelButton()->IsEnabled();
    }
  };
  // Declared before the background so it is still registered while that dialog runs, and removed
  // only after it is destroyed.
  CancelAtFirstBytes canceller;
  {
    CSetupDlg background(nullptr, script_);
    EXPECT_EQ(background.ShowModal(), wxID_CANCEL);
  }
  EXPECT_TRUE(canceller.pressed);
  EXPECT_EQ(progressResult_, kProgressCancelled);
  EXPECT_TRUE(cancelDisabled);
  ASSERT_EQ(pilot.Messages().size(), 1u);
  EXPECT_EQ(pilot.Messages()[0].text, "Installation échouée");
  int copied = 0;
  for (const auto& entry : fs::recursive_directory_iterator(target_)) {
    // Uncoil.unr has no counterpart in the package, so it is left out of the comparison.
    if (!entry.is_regular_file() || entry.path().filename() == "Uncoil.unr") continue;
    ++copied;
    // The path relative to the target, appended to Package/, names the file the copy came from.
    const std::string source = media_ + "Package/" + fs::relative(entry.path(), target_).string();
    EXPECT_EQ(entry.file_size(), fs::file_size(source)) << entry.path();  // whole files only
  }
  EXPECT_GE(copied, 1);
  // At least one file arrived; the upper bound shows the run stopped before copying everything.
  EXPECT_LT(copied, 24);
  // What the cancelled run copied is recorded, so that Uncoil can remove it.
  EXPECT_TRUE(fs::exists(target_ + "/Uncoil.unr"));
}

TEST_F(SetupWindowsTest, AFailedRunEndsWithInstallationEchouee) {
  REQUIRE_DISPLAY();
  // The settings file the script names is not in the package: the run stops there.
  fs::remove(media_ + "Package/Orbitane.ini");
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kInstall));
  EXPECT_EQ(RunSequence(pilot), wxID_CANCEL);
  EXPECT_EQ(progressResult_, kProgressFailed);
  ASSERT_EQ(pilot.Messages().size(), 1u);
  EXPECT_EQ(pilot.Messages()[0].text, "Installation échouée");
  EXPECT_TRUE(fs::exists(target_ + "/orbitane"));      // nothing is undone
  EXPECT_TRUE(fs::exists(target_ + "/Uncoil.unr"));   // but recorded, for Uncoil to remove
}

TEST_F(SetupWindowsTest, AboutBoxTexts) {
  REQUIRE_DISPLAY();
  SetupAutopilot pilot(Plan(AutopilotPlan::Action::kInstall));
  wxString title;
  bool version = false, secondLine = false;
  pilot.onEnter = [&](wxDialog& dlg) {
    title = dlg.GetTitle();
    version = HasText(&dlg, "Setup, version 1.0");
    secondLine = HasText(&dlg, "Programme d'installation");
    // The expectation runs inside the hook, while the dialog is still open and its button still
    // exists.
    EXPECT_EQ(Button(&dlg, wxID_OK)->GetLabel(), "OK");
    // Deferred so the press happens once the about box's modal loop is running, which makes
    // ShowSetupAbout return.
    dlg.CallAfter([&dlg] { PressButton(&dlg, wxID_OK); });
  };
  ShowSetupAbout(nullptr);
  EXPECT_EQ(title, U("À propos de Setup"));
  EXPECT_TRUE(version);
  EXPECT_TRUE(secondLine);
}

}  // namespace
}  // namespace orbitane
