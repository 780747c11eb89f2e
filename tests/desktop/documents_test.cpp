// Documents in the desktop program: open, save, round trip, bad files, unsaved changes, and
// the style kept across a restart of the program.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/translation.h>

#include "calculation/doc_file.h"
#include "calculation/doc_param.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "tests/desktop/gui_harness.h"

namespace orbitane {
namespace {

class Documents : public testing::Test {
 protected:
  void SetUp() override {
    StartNewDocument();
  }
  static wxDocManager* Manager() { return TheApp().DocManager(); }
  static std::string Path(const char* name) { return ScratchFolder() + name; }
  static bool Open(const std::string& path) {
    const bool opened = Manager()->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) != nullptr;
    Pump();
    return opened;
  }
};

TEST_F(Documents, OpeningAUtcDocumentSelectsUtc) {
  COrbitaneDocParam p;
  p.timeScale = kScaleUtc;
  p.centre = kCentreTopocentric;
  const std::string path = Path("utc.orbx");
  ASSERT_EQ(SaveDocumentFile(path, p), DocFileStatus::Ok);

  ASSERT_TRUE(Open(path));
  EXPECT_EQ(Doc()->parameters.timeScale, kScaleUtc);
  EXPECT_EQ(Frame().RibbonChoice(kCmdTimeScaleList)->GetSelection(), 2);
  EXPECT_EQ(Frame().RibbonChoice(kCmdTimeScaleList)->GetStringSelection(), "UTC");
  EXPECT_EQ(Frame().RibbonChoice(kCmdCentreList)->GetSelection(), 2);
  EXPECT_EQ(Frame().GetTitle(), "utc.orbx - Orbitane");
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_NE(PageFileText().find("(UTC)"), std::string::npos);
  EXPECT_TRUE(View()->GetPageData().results.empty());
}

TEST_F(Documents, SaveAndOpenRoundTrip) {
  ChooseInList(kCmdCentreList, 0);
  ChooseInList(kCmdPlaneList, 0);
  ChooseInList(kCmdCoordinateTypeList, 1);
  COrbitaneDocParam p = Doc()->parameters;
  p.bodyId = kBodyJupiter;
  p.iteration = {12, 3, 2, 1};
  p.units.distance = 5;
  p.computedValues.twilights = 1;
  Doc()->SetParameters(p);
  const COrbitaneDocParam saved = Doc()->parameters;

  const std::string path = Path("round.orbx");
  ASSERT_TRUE(Doc()->OnSaveDocument(wxString::FromUTF8(path)));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(std::filesystem::file_size(path), kDocFileSizeV4);

  SendMenuCommand(wxID_NEW);
  Pump();
  EXPECT_TRUE(TakeShownBoxes().empty());  // nothing unsaved to ask about
  ASSERT_NE(Doc()->parameters, saved);

  ASSERT_TRUE(Open(path));
  EXPECT_EQ(Doc()->parameters, saved);
  EXPECT_EQ(Frame().RibbonChoice(kCmdCentreList)->GetSelection(), 0);
  EXPECT_EQ(Frame().RibbonChoice(kCmdPlaneList)->GetSelection(), 0);
  EXPECT_EQ(Frame().RibbonChoice(kCmdCoordinateTypeList)->GetSelection(), 1);
  EXPECT_EQ(Frame().BodyButtonImage(), 9);  // Jupiter
}

TEST_F(Documents, ABadFileIsReportedAndLeavesANewDocument) {
  COrbitaneDocParam p;
  p.bodyId = kBodyMars;
  const std::string whole = Path("whole.orbx");
  ASSERT_EQ(SaveDocumentFile(whole, p), DocFileStatus::Ok);
  std::filesystem::resize_file(whole, 100);

  ChooseInList(kCmdCentreList, 0);  // changes to ask about
  AnswerBoxesWith(wxNO);
  EXPECT_FALSE(Open(whole));
  const auto boxes = TakeShownBoxes();
  ASSERT_EQ(boxes.size(), 2u);  // the question about changes, then the error
  EXPECT_TRUE(boxes[0].style & wxYES_NO);
  EXPECT_EQ(boxes[1].caption, "Erreur");
  EXPECT_TRUE(boxes[1].text.Contains("whole.orbx")) << boxes[1].text;

  ASSERT_NE(Doc(), nullptr);
  EXPECT_EQ(Doc()->parameters.bodyId, kBodyMoon);
  EXPECT_EQ(Doc()->parameters.centre, kCentreGeocentric);
  EXPECT_EQ(Doc()->GetUserReadableName(), "Sans nom");
  EXPECT_NE(PageFileText().find("Lune"), std::string::npos);

  EXPECT_FALSE(Open(Path("missing.orbx")));
  EXPECT_EQ(TakeShownBoxes().size(), 1u);
  EXPECT_NE(Doc(), nullptr);
}

TEST_F(Documents, ChangesAreNotDroppedWithoutAsking) {
  ChooseInList(kCmdCentreList, 2);
  ASSERT_TRUE(Doc()->IsModified());
  COrbitaneDoc* const worked = Doc();

  AnswerBoxesWith(wxCANCEL);
  SendMenuCommand(wxID_NEW);
  Pump();
  auto boxes = TakeShownBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.Contains("Sans nom")) << boxes[0].text;
  EXPECT_EQ(Doc(), worked);
  EXPECT_EQ(Doc()->parameters.centre, kCentreTopocentric);

  SendMenuCommand(kCmdClose);  // closing asks the same way
  Pump();
  EXPECT_EQ(TakeShownBoxes().size(), 1u);
  EXPECT_EQ(Doc(), worked);

  AnswerBoxesWith(wxNO);
  SendMenuCommand(wxID_NEW);
  Pump();
  EXPECT_EQ(TakeShownBoxes().size(), 1u);
  EXPECT_EQ(Doc()->parameters.centre, kCentreGeocentric);
  EXPECT_FALSE(Doc()->IsModified());
}

// Runs this test program once more as a separate start of the desktop program, with an
// optional document on its command line.
int StartAgain(const std::string& phase, int look, const std::string& configHome,
               const std::string& document = {}, int boxes = 0) {
  const std::string command = "ORBITANE_GUI_PHASE=" + phase + " ORBITANE_GUI_LOOK=" + std::to_string(look) +
                              " ORBITANE_GUI_BOXES=" + std::to_string(boxes) + " XDG_CONFIG_HOME='" +
                              configHome + "' '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                              "'" + (document.empty() ? "" : " '" + document + "'") + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Restart, TheStyleIsKeptAcrossARestart) {
  const std::string config = ScratchFolder() + "restart-config";
  EXPECT_EQ(StartAgain("check-look", 216, config), 0);  // the default at first start
  ASSERT_EQ(StartAgain("store-look", 217, config), 0);
  EXPECT_EQ(StartAgain("check-look", 217, config), 0);

  std::ifstream in(config + "/Velquor/Orbitane.ini");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ApplicationLook=217"), std::string::npos) << text;
}

}  // namespace
}  // namespace orbitane

namespace orbitane {
namespace {

TEST(CommandLine, TheNamedDocumentIsOpenedAtStart) {
  const std::string config = ScratchFolder() + "command-line-config";
  COrbitaneDocParam p;
  p.timeScale = kScaleUtc;
  const std::string path = ScratchFolder() + "start.orbx";
  ASSERT_EQ(SaveDocumentFile(path, p), DocFileStatus::Ok);
  EXPECT_EQ(StartAgain("check-document", kScaleUtc, config, path), 0);

  // A file that cannot be read: one error box, and the program starts with a new document.
  const std::string cut = ScratchFolder() + "cut.orbx";
  ASSERT_EQ(SaveDocumentFile(cut, p), DocFileStatus::Ok);
  std::filesystem::resize_file(cut, 100);
  EXPECT_EQ(StartAgain("check-document", kScaleTt, config, cut, 1), 0);

  // A document opens whatever its name ends with; a name that is not UTF-8 (here Latin-1)
  // gets one French refusal and a new document.
  const std::string renamed = ScratchFolder() + "start.document";
  std::filesystem::copy_file(path, renamed);
  EXPECT_EQ(StartAgain("check-document", kScaleUtc, config, renamed), 0);
  const std::string latin1 = ScratchFolder() + "caf\xE9.orbx";
  std::filesystem::copy_file(path, latin1);
  EXPECT_EQ(StartAgain("check-document", kScaleTt, config, latin1, 1), 0);
}

TEST(Toolkit, ItsOwnMessagesAreInFrench) {
  // The messages of the configuration file and of the document manager, as the toolkit
  // writes them, come out in French.
  EXPECT_EQ(wxGetTranslation("can't open user configuration file."),
            wxString::FromUTF8("impossible d'ouvrir le fichier de configuration utilisateur."));
  EXPECT_EQ(wxString::Format(wxGetTranslation("The format of file '%s' couldn't be determined."), "x"),
            wxString::FromUTF8("Le format du fichier «\u00a0x\u00a0» n'a pas pu être déterminé."));  // no-break spaces
}

}  // namespace
}  // namespace orbitane
