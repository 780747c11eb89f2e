// The confirmation and About windows, shown for real (under a virtual display in the suite).
#include "Install/Uncoil/uncoil_dlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "tests/support/toolkit_environment.h"

namespace orbitane {
namespace {

// Registers a global environment named after this test binary before any test runs; gtest takes
// ownership of it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::ToolkitEnvironment("uncoil_dlg_test"));

// Gives null when no child has that id or the child is not a button.
wxButton* Button(wxWindow* dlg, int id) { return wxDynamicCast(dlg->FindWindow(id), wxButton); }

// Presses a button once the modal loop runs.
void PressLater(wxDialog& dlg, int id) {
  // CallAfter queues the lambda until the event loop runs inside ShowModal; the dialog is captured
  // by reference, so it must outlive the modal call.
  dlg.CallAfter([&dlg, id] {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(Button(&dlg, id));
    // Sending a button event through the button's handler ends the modal loop with that id, which
    // ShowModal returns.
    Button(&dlg, id)->GetEventHandler()->ProcessEvent(click);
  });
}

bool HasText(wxWindow* parent, const wxString& text) {
  // Only direct children are searched.
  for (wxWindow* child : parent->GetChildren()) {
    // dynamic_cast, not wxDynamicCast: the latter downcasts before it checks the class.
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (label != nullptr && label->GetLabel() == text) return true;
  }
  return false;
}

TEST(UncoilDlgTest, ShowsTheSoftwareAndTheQuestion) {
  REQUIRE_DISPLAY();
  CUncoilDlg dlg(nullptr, "Orbitane 2 — éphémérides");
  EXPECT_EQ(dlg.GetTitle(), "Uncoil");
  EXPECT_EQ(dlg.NameLabel()->GetLabel(), wxString::FromUTF8("Orbitane 2 — éphémérides"));
  EXPECT_TRUE(HasText(&dlg, wxString::FromUTF8("Voulez-vous vraiment désinstaller ce logiciel ?")));
  ASSERT_NE(Button(&dlg, wxID_OK), nullptr);
  ASSERT_NE(Button(&dlg, wxID_CANCEL), nullptr);
  EXPECT_EQ(Button(&dlg, wxID_OK)->GetLabel(), wxString::FromUTF8("Désinstaller"));
  EXPECT_EQ(Button(&dlg, wxID_CANCEL)->GetLabel(), "Annuler");
  // "Annuler" is the default: Enter does not uninstall.
  EXPECT_EQ(dlg.GetDefaultItem(), Button(&dlg, wxID_CANCEL));
}

TEST(UncoilDlgTest, AnEmptyNameLeavesTheLabelEmpty) {
  REQUIRE_DISPLAY();
  CUncoilDlg dlg(nullptr, "");
  // An empty name gives an empty label, with no placeholder text.
  EXPECT_EQ(dlg.NameLabel()->GetLabel(), "");
}

TEST(UncoilDlgTest, ButtonsEndTheDialog) {
  REQUIRE_DISPLAY();
  {
    CUncoilDlg dlg(nullptr, "Orbitane");
    PressLater(dlg, wxID_OK);
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  }
  {
    CUncoilDlg dlg(nullptr, "Orbitane");
    PressLater(dlg, wxID_CANCEL);
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
  }
}

TEST(UncoilDlgTest, AboutBoxTexts) {
  REQUIRE_DISPLAY();
  CAboutDlg about(nullptr);
  EXPECT_EQ(about.GetTitle(), "About Uncoil");
  EXPECT_TRUE(HasText(&about, "Uncoil, Version 1.0"));
  PressLater(about, wxID_OK);
  EXPECT_EQ(about.ShowModal(), wxID_OK);
}

}  // namespace
}  // namespace orbitane
