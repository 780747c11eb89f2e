// The parameter dialogs, About and Credits windows opened from the main window under Xvfb:
// filled from the record, written back on OK (record and page change), left without effect
// by "Annuler", and their warnings keeping them open.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/webview.h>

#include "calculation/doc_param.h"
#include "calculation/epoch_range.h"
#include "calculation/formatters.h"
#include "common/string_table.h"
#include "shell/desktop/dialogs/dlg_about.h"
#include "shell/desktop/dialogs/dlg_calculated_values.h"
#include "shell/desktop/dialogs/dlg_coordinates.h"
#include "shell/desktop/dialogs/dlg_date_time.h"
#include "shell/desktop/dialogs/dlg_iteration.h"
#include "shell/desktop/dialogs/dlg_lists.h"
#include "shell/desktop/dialogs/dlg_object.h"
#include "shell/desktop/dialogs/masked_edit.h"
#include "shell/desktop/main_frame.h"
#include "shell/desktop/orbitane_app.h"
#include "shell/desktop/orbitane_doc.h"
#include "shell/desktop/orbitane_view.h"
#include "tests/desktop/gui_harness.h"
#include "tests/dialogs/dialog_harness.h"

namespace orbitane {

// Sends the click straight to the button's own handlers instead of simulating a mouse press, so it
// takes effect at once, inside a running modal loop, whether or not the window is on screen. The
// id must name a child of the dialog; otherwise the assertion fails and returns from this function
// before any event is built.
void Press(wxWindow& dialog, int buttonId) {
  wxWindow* button = dialog.FindWindow(buttonId);
  ASSERT_NE(button, nullptr) << buttonId;
  wxCommandEvent click(wxEVT_BUTTON, buttonId);
  // With the button as event object, handlers that ask who sent the click see the same source as
  // after a real press.
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

// Sends each character as its own wxEVT_CHAR event, the path a masked field's key filtering sees,
// so refused characters are dropped just as when typed by hand. A negative caret leaves the
// insertion point where it is; a non-negative one is applied only when the control is a
// wxTextCtrl.
void TypeInto(wxWindow* control, const wxString& keys, long caret) {
  ASSERT_NE(control, nullptr);
  if (auto* text = dynamic_cast<wxTextCtrl*>(control); text && caret >= 0) text->SetInsertionPoint(caret);
  for (wxUniChar ch : keys) {
    wxKeyEvent key(wxEVT_CHAR);
    // Both the Unicode character and the key code are filled in, so a handler reading either one
    // sees the same key.
    key.m_uniChar = static_cast<wxChar>(ch.GetValue());
    key.m_keyCode = static_cast<int>(ch.GetValue());
    key.SetEventObject(control);
    control->ProcessWindowEvent(key);
  }
}

namespace {

// Literals in the tests are UTF-8 source text; converting them explicitly keeps accented labels
// such as "Époque" comparing equal whatever the locale's default encoding is.
wxString U(const char* text) { return wxString::FromUTF8(text); }

template <class T>
T* Control(wxWindow& dialog, int id) {
  // Finding the child and checking its type happen in one step: a missing id or a control of
  // another type both give a non-fatal failure naming the id and a null result.
  T* control = dynamic_cast<T*>(dialog.FindWindow(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

// Depth-first search under from that returns the first item whose label matches exactly, checking
// each child before that child's descendants; an invalid id comes back when nothing matches.
wxTreeItemId FindItem(wxTreeCtrl* tree, wxTreeItemId from, const wxString& text) {
  // The cookie is local to each call, so the recursion into a child does not disturb the iteration
  // over its siblings.
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tree->GetFirstChild(from, cookie); item.IsOk(); item = tree->GetNextChild(from, cookie)) {
    if (tree->GetItemText(item) == text) return item;
    if (wxTreeItemId inner = FindItem(tree, item, text); inner.IsOk()) return inner;
  }
  return {};
}

class Dialogs : public testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a new document, so the values the dialogs are expected to show on
    // opening, such as the body, site and lists checked below, are those of a fresh record.
    StartNewDocument();
    ASSERT_NE(Doc(), nullptr);
  }

  // Puts a record into the document and shows it, as opening a file would.
  static void Load(const COrbitaneDocParam& p) {
    Doc()->SetParameters(p);
    // Called after SetParameters so the ribbon is brought in line with the record just stored
    // rather than the one before it.
    Frame().SyncRibbonFromDocument();
  }

  // Checks that exactly one message box was recorded and that it is a warning with the "Erreur"
  // caption and the given text.
  static void ExpectOneWarning(const char* text) {
    const std::vector<ShownBox> boxes = TakeShownBoxes();
    // Being fatal, this stops the test before boxes[0] is read when no box, or more than one, was
    // shown.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U(text));
    EXPECT_EQ(boxes[0].caption, U("Erreur"));
    EXPECT_TRUE(boxes[0].style & wxICON_WARNING);
  }

  // Looks for a raw UTF-8 substring anywhere in the page's file text, so a match proves the text
  // appears but not where.
  static bool PageHas(const char* text) { return PageFileText().find(text) != std::string::npos; }
};

TEST_F(Dialogs, BodyTreeChoosesABodyAndRefusesTheHeadings) {
  // The handler is set up before the ribbon click that opens the dialog; its checks run while the
  // dialog is modal.
  WhenShown<CDlgObject>([](CDlgObject& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U("Choix du corps"));
    wxTreeCtrl* tree = dlg.Tree();
    ASSERT_NE(tree->GetImageList(), nullptr);
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), 13);
    int width = 0, height = 0;
    EXPECT_TRUE(tree->GetImageList()->GetSize(0, width, height));
    EXPECT_EQ(wxSize(width, height), wxSize(24, 24));
    // The record's body is selected, under an opened "Terre".
    const wxTreeItemId moon = tree->GetSelection();
    ASSERT_TRUE(moon.IsOk());
    EXPECT_EQ(tree->GetItemText(moon), "Lune");
    EXPECT_EQ(tree->GetItemText(tree->GetItemParent(moon)), "Terre");
    EXPECT_TRUE(tree->IsExpanded(tree->GetItemParent(moon)));
    EXPECT_EQ(tree->GetItemImage(moon), 5);

    // A heading is refused, by OK with a warning and by a double click without one.
    const wxTreeItemId dwarfs = FindItem(tree, tree->GetRootItem(), U("Planètes naines"));
    ASSERT_TRUE(dwarfs.IsOk());
    EXPECT_EQ(tree->GetItemImage(dwarfs), 11);
    tree->SelectItem(dwarfs);
    // OK on a heading must leave the dialog open and show one warning.
    Press(dlg, wxID_OK);
    EXPECT_TRUE(dlg.IsModal());
    ExpectOneWarning("Vous devez choisir un objet valide");
    // A double click is sent as the tree's activation event; on a heading it is ignored silently,
    // which the empty box list just after confirms.
    wxTreeEvent twice(wxEVT_TREE_ITEM_ACTIVATED, tree, dwarfs);
    tree->ProcessWindowEvent(twice);
    EXPECT_TRUE(dlg.IsModal());
    EXPECT_TRUE(TakeShownBoxes().empty());

    // A double click on Pluto is OK.
    const wxTreeItemId pluto = FindItem(tree, tree->GetRootItem(), U("Pluton"));
    ASSERT_TRUE(pluto.IsOk());
    tree->SelectItem(pluto);
    wxTreeEvent choose(wxEVT_TREE_ITEM_ACTIVATED, tree, pluto);
    tree->ProcessWindowEvent(choose);
    // Activating a body ends the modal state just as OK does, so IsModal is already false inside
    // the handler.
    EXPECT_FALSE(dlg.IsModal());
  });
  ClickRibbonButton(kCmdBody);
  // These checks run after the click returns, once the dialog has closed and its choice has been
  // written to the record, the ribbon and the page.
  EXPECT_EQ(Doc()->parameters.bodyKind, 2);
  EXPECT_EQ(Doc()->parameters.dwarfPlanetId, 1);
  EXPECT_EQ(Frame().BodyButtonImage(), 13);
  EXPECT_TRUE(PageHas("Pluton"));

  // Back to Mars with OK; the dwarf planet stays recorded.
  WhenShown<CDlgObject>([](CDlgObject& dlg) {
    // On the second opening the tree selects the body chosen the first time, so the dialog was
    // filled from the updated record.
    EXPECT_EQ(dlg.Tree()->GetItemText(dlg.Tree()->GetSelection()), "Pluton");
    dlg.Tree()->SelectItem(FindItem(dlg.Tree(), dlg.Tree()->GetRootItem(), "Mars"));
    Press(dlg, wxID_OK);
  });
  ClickRibbonButton(kCmdBody);
  EXPECT_EQ(Doc()->parameters.bodyKind, 1);
  EXPECT_EQ(Doc()->parameters.bodyId, 32);
  EXPECT_EQ(Doc()->parameters.dwarfPlanetId, 1);
  EXPECT_EQ(Frame().BodyButtonImage(), 8);
  EXPECT_TRUE(PageHas("Mars"));
}

TEST_F(Dialogs, EpochFromTheFieldsTheJ2000ButtonAndTyping) {
  COrbitaneDocParam p = Doc()->parameters;
  // Year -1234 appears as 1234/05/06 with the before-era box ticked, and the seventh field, 10,
  // appears as the ",010" after the seconds.
  p.epoch = {-1234, 5, 6, 7, 8, 9, 10, 1};
  Load(p);
  // The page is kept to compare after OK: a different page shows that accepting the dialog rewrote
  // it.
  const std::string page = PageFileText();
  WhenShown<CDlgDateTime>([](CDlgDateTime& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U("Époque"));
    auto* date = Control<CMaskedEdit>(dlg, CDlgDateTime::kDateId);
    auto* time = Control<CMaskedEdit>(dlg, CDlgDateTime::kTimeId);
    auto* beforeEra = Control<wxCheckBox>(dlg, CDlgDateTime::kBeforeEraId);
    EXPECT_EQ(date->GetValue(), "1234/05/06");
    EXPECT_EQ(time->GetValue(), "07:08:09,010");
    EXPECT_TRUE(beforeEra->GetValue());
    EXPECT_EQ(beforeEra->GetLabel(), U("Année avant notre ère"));
    EXPECT_EQ(Control<wxWindow>(dlg, CDlgDateTime::kNowId)->GetLabel(), "Maintenant");
    // J2000 fills the date, the time and the era box with noon of 1 January 2000 without closing
    // the dialog.
    Press(dlg, CDlgDateTime::kJ2000Id);
    EXPECT_EQ(date->GetValue(), "2000/01/01");
    EXPECT_EQ(time->GetValue(), "12:00:00,000");
    EXPECT_FALSE(beforeEra->GetValue());
    Press(dlg, wxID_OK);
  });
  ClickRibbonButton(kCmdEpoch);
  // The last field stays 1, as in the loaded record; the button changed only the date, time and
  // era.
  EXPECT_EQ(Doc()->parameters.epoch, (EpochRecord{2000, 1, 1, 12, 0, 0, 0, 1}));
  // The ribbon label is compared with the formatter's own output rather than a fixed string, so
  // the check follows whatever format FormatEpoch produces.
  EXPECT_EQ(Frame().EpochButtonText(), wxString::FromUTF8(FormatEpoch(Doc()->parameters, false)));
  EXPECT_NE(PageFileText(), page);

  // Typed over the template: month 13 is refused and the dialog stays open with the input;
  // 0500/02/30 before the era, a day February never has, is refused naming the range;
  // 0500/02/29 (a Julian leap year) is taken.
  WhenShown<CDlgDateTime>([](CDlgDateTime& dlg) {
    auto* date = Control<CMaskedEdit>(dlg, CDlgDateTime::kDateId);
    // The letter is dropped and the eight digits fill the template's slots, so the field reads
    // 2000/13/01 with the separators supplied by the mask.
    TypeInto(date, "2000x1301");  // the letter is refused
    EXPECT_EQ(date->GetValue(), "2000/13/01");
    Press(dlg, wxID_OK);
    EXPECT_TRUE(dlg.IsModal());
    ExpectOneWarning("L'époque est incorrecte.");
    // The refused date stays in the field; GetInputText gives only the typed digits, without the
    // template's separators.
    EXPECT_EQ(date->GetInputText(), "20001301");
    date->SelectAll();  // as when the field takes the focus: typing starts at the front
    // Caret -1 keeps the selection made just before, so the eight digits replace the whole date
    // instead of going in at a fixed position.
    TypeInto(date, "05000230", -1);
    // With the era box ticked, the typed year 0500 is read as 500 before the era, stored as -500.
    dynamic_cast<wxCheckBox*>(dlg.FindWindow(CDlgDateTime::kBeforeEraId))->SetValue(true);
    Press(dlg, wxID_OK);
    EXPECT_TRUE(dlg.IsModal());
    ExpectOneWarning(LoadString(kEpochRangeWarning));
    date->SelectAll();
    TypeInto(date, "05000229", -1);
    Press(dlg, wxID_OK);
    EXPECT_FALSE(dlg.IsModal());
  });
  ClickRibbonButton(kCmdEpoch);
  // The time is noon because the record already held the J2000 time from the first opening and
  // only the date was retyped.
  EXPECT_EQ(Doc()->parameters.epoch, (EpochRecord{-500, 2, 29, 12, 0, 0, 0, 1}));
}

TEST_F(Dialogs, SiteTypedWithItsChecks) {
  WhenShown<CDlgCoordinates>([](CDlgCoordinates& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U("Coordonnées topographiques"));
    auto* longitude = Control<CMaskedEdit>(dlg, CDlgCoordinates::kLongitudeId);
    auto* latitude = Control<CMaskedEdit>(dlg, CDlgCoordinates::kLatitudeId);
    auto* altitude = Control<wxTextCtrl>(dlg, CDlgCoordinates::kAltitudeId);
    EXPECT_EQ(longitude->GetValue(), U("002°39'16,00\""));
    EXPECT_EQ(latitude->GetValue(), U("49°35'23,00\""));
    EXPECT_TRUE(Control<wxRadioButton>(dlg, CDlgCoordinates::kEastId)->GetValue());
    EXPECT_TRUE(Control<wxRadioButton>(dlg, CDlgCoordinates::kNorthId)->GetValue());
    EXPECT_EQ(altitude->GetValue(), "104");

    // Each value typed here leaves a longitude the dialog refuses, so OK warns and the dialog
    // stays open both times.
    TypeInto(longitude, "180");
    Press(dlg, wxID_OK);
    EXPECT_TRUE(dlg.IsModal());
    ExpectOneWarning("La localisation est incorrecte.");
    TypeInto(longitude, "256");
    Press(dlg, wxID_OK);
    ExpectOneWarning("La localisation est incorrecte.");

    // Nine digits fill degrees, minutes, seconds and hundredths: 179595999 gives 179°59'59,99",
    // and 90590000 gives the latitude 90°59'00,00", both accepted as the record below shows.
    TypeInto(longitude, "179595999");
    TypeInto(latitude, "90590000");
    Control<wxRadioButton>(dlg, CDlgCoordinates::kWestId)->SetValue(true);
    Control<wxRadioButton>(dlg, CDlgCoordinates::kSouthId)->SetValue(true);
    altitude->ChangeValue("-430");  // below sea level
    Press(dlg, wxID_OK);
    EXPECT_FALSE(dlg.IsModal());
  });
  const wxString before = wxString::FromUTF8(PageFileText());
  ClickRibbonButton(kCmdSite);
  // On failure the altitude is printed on its own, to show how the negative value was read.
  EXPECT_EQ(Doc()->parameters.site, (SiteRecord{1, 179, 59, 59, 99, -1, 90, 59, 0, 0, -430, 1}))
      << "altitude " << Doc()->parameters.site.altitude;
  EXPECT_NE(wxString::FromUTF8(PageFileText()), before);
}

TEST_F(Dialogs, IterationsShowTheCountAndWriteTheSeries) {
  COrbitaneDocParam p = Doc()->parameters;
  // Unit 4 shows as "Jour", the fourth of the five entries: the stored unit is the list position
  // plus one.
  p.iteration = {40000, 2, 4, 1};
  Load(p);
  const std::string page = PageFileText();
  WhenShown<CDlgIteration>([](CDlgIteration& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U("Choix des itérations"));
    auto* count = Control<wxSpinCtrl>(dlg, CDlgIteration::kCountId);
    EXPECT_EQ(count->GetValue(), 40000);
    auto* unit = Control<wxChoice>(dlg, CDlgIteration::kUnitId);
    EXPECT_EQ(unit->GetStringSelection(), "Jour");
    EXPECT_EQ(unit->GetCount(), 5u);
    // A count whose table cannot be shown is refused with the limit, not cut to it; so is a
    // step of zero.
    count->SetValue(100000);
    Press(dlg, wxID_OK);
    EXPECT_TRUE(dlg.IsModal());
    ExpectOneWarning(LoadString(kIterationCountWarning));
    count->SetValue(12);
    Control<wxTextCtrl>(dlg, CDlgIteration::kStepId)->ChangeValue("0");
    Press(dlg, wxID_OK);
    EXPECT_TRUE(dlg.IsModal());
    ExpectOneWarning(LoadString(kIterationStepWarning));
    unit->SetSelection(2);
    Control<wxTextCtrl>(dlg, CDlgIteration::kStepId)->ChangeValue("6");
    Press(dlg, wxID_OK);
  });
  ClickRibbonButton(kCmdIterations);
  // Selection 2 is written as unit 3 by the same plus-one rule, and the step 6 comes from the text
  // field.
  EXPECT_EQ(Doc()->parameters.iteration, (IterationRecord{12, 6, 3, 1}));
  EXPECT_NE(PageFileText(), page);
}

TEST_F(Dialogs, ListsAndBoxesWriteTheirFields) {
  WhenShown<CDlgAdvancedParams>([](CDlgAdvancedParams& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U("Paramètres avancés"));
    auto* precession = Control<wxChoice>(dlg, 1001);
    EXPECT_EQ(precession->GetStringSelection(), "UAI 2006 (ex P03)");
    // Position 0 of this list is stored as precession model 3 and position 2 of the lunar list as
    // theory 3, so list positions are not the stored values; the page checks confirm the chosen
    // names.
    precession->SetSelection(0);
    auto* lunar = Control<wxChoice>(dlg, 1042);
    EXPECT_EQ(lunar->GetStringSelection(), "ELP/MPP02 (DE405)");
    lunar->SetSelection(2);
    Press(dlg, wxID_OK);
  });
  ClickRibbonButton(kCmdAdvanced);
  EXPECT_EQ(Doc()->parameters.precessionModel, 3);
  EXPECT_EQ(Doc()->parameters.lunarTheory, 3);
  EXPECT_TRUE(PageHas("Lieske 1977"));
  EXPECT_TRUE(PageHas("ELP/MPP02 (LLR) (Lune)"));  // the credit line names the theory

  WhenShown<CDlgPreferences>([](CDlgPreferences& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U("Préférences"));
    auto* distance = Control<wxChoice>(dlg, 1028);
    EXPECT_EQ(distance->GetStringSelection(), "km");
    // Position 4, "UA", is stored as distance unit 5.
    distance->SetSelection(4);
    EXPECT_EQ(distance->GetStringSelection(), "UA");
    Press(dlg, wxID_OK);
  });
  ClickRibbonButton(kCmdPreferences);
  EXPECT_EQ(Doc()->parameters.units.distance, 5);

  // Complete series at every epoch: off until chosen, kept in the user's settings (not in
  // the document), shown again as chosen.
  for (bool chosen : {true, false}) {
    WhenShown<CDlgPreferences>([chosen](CDlgPreferences& dlg) {
      auto* direct = Control<wxCheckBox>(dlg, CDlgPreferences::kDirectSeriesId);
      EXPECT_EQ(direct->GetValue(), !chosen);
      EXPECT_EQ(direct->GetLabel(), U("Séries complètes des théories à chaque époque (calcul plus long, sans interpolation)"));
      direct->SetValue(chosen);
      Press(dlg, wxID_OK);
    });
    const COrbitaneDocParam before = Doc()->parameters;
    ClickRibbonButton(kCmdPreferences);
    EXPECT_EQ(DirectSeriesPreference(), chosen);
    // The fallback passed to ReadBool is the opposite of the expected value, so this passes only
    // if the key was actually written.
    EXPECT_EQ(wxConfigBase::Get()->ReadBool("DirectSeries", !chosen), chosen);
    // The document's record is untouched, since this choice lives in the user's configuration.
    EXPECT_TRUE(Doc()->parameters == before);
  }

  WhenShown<CDlgCalculatedValues>([](CDlgCalculatedValues& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U(" Valeurs calculées"));
    EXPECT_FALSE(Control<wxCheckBox>(dlg, 1050)->IsEnabled());
    EXPECT_TRUE(Control<wxCheckBox>(dlg, 1050)->GetValue());
    Control<wxCheckBox>(dlg, 1019)->SetValue(true);
    Press(dlg, wxID_OK);
  });
  ClickRibbonButton(kCmdComputedValues);
  EXPECT_EQ(Doc()->parameters.computedValues, (ComputedValues{1, 1, 0, 0, 0}));
  EXPECT_TRUE(PageHas("Lever, passage au méridien, coucher"));
}

// Every dialog, something changed, then "Annuler": record and page stay as they were.
TEST_F(Dialogs, AdvancedObserverBlockWithItsChecks) {
  // Pressure, temperature and UT1 - UTC are checked together on OK, with one warning giving all
  // three ranges.
  WhenShown<CDlgAdvancedParams>([](CDlgAdvancedParams& dlg) {
    auto* magnitude = Control<wxChoice>(dlg, CDlgAdvancedParams::kObserverListIds[0]);
    auto* riseSet = Control<wxChoice>(dlg, CDlgAdvancedParams::kObserverListIds[1]);
    auto* refraction = Control<wxChoice>(dlg, CDlgAdvancedParams::kObserverListIds[2]);
    auto* pressure = Control<wxTextCtrl>(dlg, CDlgAdvancedParams::kObserverFieldIds[0]);
    auto* temperature = Control<wxTextCtrl>(dlg, CDlgAdvancedParams::kObserverFieldIds[1]);
    auto* ut1 = Control<wxTextCtrl>(dlg, CDlgAdvancedParams::kObserverFieldIds[2]);
    EXPECT_EQ(Control<wxChoice>(dlg, 1004)->GetStringSelection(), "IERS");
    EXPECT_EQ(magnitude->GetStringSelection(), "Mallama et Hilton 2018");
    EXPECT_EQ(riseSet->GetStringSelection(), U("Bord supérieur, réfraction standard"));
    EXPECT_EQ(refraction->GetStringSelection(), "Aucune");
    EXPECT_EQ(pressure->GetValue(), "1010,0");
    EXPECT_EQ(temperature->GetValue(), "10,0");
    EXPECT_EQ(ut1->GetValue(), "0,000000");

    // 75 °C is above the 60 °C limit named in the warning, so OK is refused and the fields keep
    // their values.
    temperature->ChangeValue("75");
    Press(dlg, wxID_OK);
    EXPECT_TRUE(dlg.IsModal());
    ExpectOneWarning("Les conditions d'observation sont incorrectes : pression de 0 à 1200 hPa, température de -90 "
                     "à 60 °C, UT1 - UTC de -1 à 1 s.");
    temperature->ChangeValue("-3,5");
    // The pressure is typed with a decimal point while the other fields use a comma; both are
    // accepted, and the page shows 985,2.
    pressure->ChangeValue("985.2");
    ut1->ChangeValue("0,1");
    magnitude->SetSelection(0);
    riseSet->SetSelection(0);
    refraction->SetSelection(1);
    Press(dlg, wxID_OK);
    EXPECT_FALSE(dlg.IsModal());
  });
  ClickRibbonButton(kCmdAdvanced);
  const COrbitaneDocParam& p = Doc()->parameters;
  EXPECT_EQ(p.magnitudeModel, 1);
  EXPECT_EQ(p.riseSetConvention, 1);
  EXPECT_EQ(p.refractionModel, 1);
  // Pressure and temperature are stored in tenths, so 985.2 hPa becomes 9852 and -3.5 °C becomes
  // -35; UT1 - UTC is stored in millionths of a second, so 0,1 s becomes 100000.
  EXPECT_EQ(p.pressure, 9852);
  EXPECT_EQ(p.temperature, -35);
  EXPECT_EQ(p.ut1MinusUtc, 100000);
  EXPECT_TRUE(PageHas("Saemundsson, 985,2 hPa, -3,5 °C"));
  EXPECT_TRUE(PageHas("Classique"));
}

TEST_F(Dialogs, CancelChangesNothing) {
  // Each case pairs a ribbon command with a function that sets up its dialog's handler, so every
  // handler is registered just before its own click.
  struct Case {
    int command;
    std::function<void()> queue;
  } cases[] = {
      {kCmdBody, [] { WhenShown<CDlgObject>([](CDlgObject& d) {
         d.Tree()->SelectItem(FindItem(d.Tree(), d.Tree()->GetRootItem(), "Mars"));
         Press(d, wxID_CANCEL); }); }},
      {kCmdEpoch, [] { WhenShown<CDlgDateTime>([](CDlgDateTime& d) {
         Press(d, CDlgDateTime::kJ2000Id); Press(d, wxID_CANCEL); }); }},
      {kCmdSite, [] { WhenShown<CDlgCoordinates>([](CDlgCoordinates& d) {
         TypeInto(d.FindWindow(CDlgCoordinates::kLongitudeId), "100"); Press(d, wxID_CANCEL); }); }},
      {kCmdIterations, [] { WhenShown<CDlgIteration>([](CDlgIteration& d) {
         Control<wxSpinCtrl>(d, CDlgIteration::kCountId)->SetValue(77); Press(d, wxID_CANCEL); }); }},
      {kCmdAdvanced, [] { WhenShown<CDlgAdvancedParams>([](CDlgAdvancedParams& d) {
         Control<wxChoice>(d, 1020)->SetSelection(0); Press(d, wxID_CANCEL); }); }},
      {kCmdPreferences, [] { WhenShown<CDlgPreferences>([](CDlgPreferences& d) {
         Control<wxChoice>(d, 1028)->SetSelection(0); Press(d, wxID_CANCEL); }); }},
      {kCmdComputedValues, [] { WhenShown<CDlgCalculatedValues>([](CDlgCalculatedValues& d) {
         Control<wxCheckBox>(d, 1023)->SetValue(true); Press(d, wxID_CANCEL); }); }},
  };
  for (const Case& c : cases) {
    // The record and the page are taken afresh for each case, so each cancel is compared with the
    // state just before it.
    const COrbitaneDocParam before = Doc()->parameters;
    const std::string page = PageFileText();
    c.queue();
    ClickRibbonButton(c.command);
    EXPECT_EQ(Doc()->parameters, before) << c.command;
    EXPECT_EQ(PageFileText(), page) << c.command;
    // Cancel must also leave the document unmarked, so closing it would ask nothing.
    EXPECT_FALSE(Doc()->IsModified()) << c.command;
  }
  // None of the cancelled dialogs showed a message box.
  EXPECT_TRUE(TakeShownBoxes().empty());
}

TEST_F(Dialogs, AboutShowsTheProductLinkAndOpensTheCredits) {
  // The product page comes from the settings file.
  ProgramSettings& settings = TheApp().settings;
  // The settings are copied so they can be restored at the end; the settings folder is changed
  // twice below.
  const ProgramSettings kept = settings;
  const std::string folder = ScratchFolder() + "about/";
  std::filesystem::create_directories(folder);
  // A settings file is written in the scratch folder with the product link under the UrlProduct
  // key of the [Info] section, with CRLF line ends.
  std::ofstream(folder + "Orbitane.ini") << "[Info]\r\nUrlProduct=http://127.0.0.1:9/zezudoror/orbitane.htm\r\n";
  settings.settingsFolder = folder;

  wxString creditsUrl;
  WhenShown<CDlgAbout>([&creditsUrl](CDlgAbout& dlg) {
    EXPECT_EQ(dlg.GetTitle(), U("À propos de Orbitane"));
    std::vector<wxString> texts;
    for (wxWindow* child : dlg.GetChildren())
      if (dynamic_cast<wxStaticText*>(child) && !dynamic_cast<wxHyperlinkCtrl*>(child)) texts.push_back(child->GetLabel());
    EXPECT_NE(std::find(texts.begin(), texts.end(), U("Logiciel Orbitane (suite Velquor)")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), U("Version 0.2")), texts.end());
    EXPECT_EQ(dlg.Link()->GetLabel(), U("Accès au site Internet d'Orbitane"));
    EXPECT_EQ(dlg.Link()->GetURL(), "http://127.0.0.1:9/zezudoror/orbitane.htm");
    EXPECT_TRUE(dlg.Link()->IsEnabled());
    EXPECT_EQ(Control<wxWindow>(dlg, CDlgAbout::kCreditsId)->GetLabel(), U("Crédits"));
    // The application's icon, pixel for pixel the desktop theme's 48-pixel one.
    const wxBitmap shown = Control<wxStaticBitmap>(dlg, CDlgAbout::kIconId)->GetBitmap();
    wxImage theme(wxString(ORBITANE_SOURCE_DIR) + "Install/share/icons/hicolor/48x48/apps/orbitane.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(theme.IsOk());
    const wxImage image = shown.ConvertToImage();
    ASSERT_EQ(image.GetSize(), theme.GetSize());
    // Three sample pixels, the centre and two points off it, are compared rather than the whole
    // image.
    for (const wxPoint p : {wxPoint(24, 24), wxPoint(10, 24), wxPoint(40, 30)})
      EXPECT_EQ(wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)),
                wxColour(theme.GetRed(p.x, p.y), theme.GetGreen(p.x, p.y), theme.GetBlue(p.x, p.y)))
          << p.x << "," << p.y;

    // "Crédits" shows the page of the data folder; the window closes once it has loaded.
    WhenShown<CDlgCredits>([&creditsUrl](CDlgCredits& credits) {
      EXPECT_EQ(credits.GetTitle(), U("Crédits"));
      wxWebView* browser = credits.Browser();
      ASSERT_NE(browser, nullptr);
      wxTimer giveUp;  // a page that never loads must not hold the suite
      // On timeout the credits window ends with Cancel and creditsUrl stays empty, so the check
      // after About closes fails instead of the test hanging.
      giveUp.Bind(wxEVT_TIMER, [&credits](wxTimerEvent&) { credits.EndModal(wxID_CANCEL); });
      browser->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& e) {
        creditsUrl = e.GetURL();
        credits.EndModal(wxID_OK);
      });
      // Whichever comes first, the page load or the thirty seconds, ends the modal state and stops
      // the dispatch loop below.
      giveUp.StartOnce(30000);
      while (credits.IsModal()) wxEventLoopBase::GetActive()->Dispatch();
    });
    Press(dlg, CDlgAbout::kCreditsId);
    // Closing the credits window leaves the About dialog open.
    EXPECT_TRUE(dlg.IsModal());
    Press(dlg, wxID_OK);
  });
  SendMenuCommand(kCmdAbout);
  // Only the end of the URL is checked, so the test does not depend on where the data folder lies.
  EXPECT_TRUE(creditsUrl.EndsWith("/data/orbitane-credits.htm")) << creditsUrl;

  // Without the setting the link is there, but leads nowhere.
  settings.settingsFolder = ScratchFolder() + "nowhere/";
  WhenShown<CDlgAbout>([](CDlgAbout& dlg) { EXPECT_FALSE(dlg.Link()->IsEnabled()); });
  SendMenuCommand(kCmdAbout);
  // Restores the copied settings so later tests see them as they were before this one.
  settings = kept;
}

}  // namespace
}  // namespace orbitane
