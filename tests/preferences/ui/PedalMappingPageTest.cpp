// The Pedal Mapping page: the twelve slots as the window opens, a change of
// function stored at once, the event pickers behind the event functions
// with their put-back on cancel or an unusable file, the "Edit" button, the
// reconnection check box, and the tables reaching the preferences file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "footcontroller/PedalMapping.h"
#include "platform/Clock.h"
#include "preferences/ui/PedalMappingPage.h"
#include "preferences/ui/PreferencesWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

using GlobalMethods::PedalCues;
using GlobalMethods::PedalKey;

namespace {

// Runs the pedal page inside the shared PreferencesWindow over an opened main window, and compares
// the page's controls with PrefsStore's text and the tables behind PedalCues(). Preferences and
// tables are seeded before Open, because the page takes its starting state from them. A hand clock
// holds back the window's set-up timer until Open advances it, which decides whether a change of
// pop-up is handled. Choose and Edit can raise a file request; the responder records it and
// answers with the next entry of its files list, and an empty list acts as a cancel.
QString Stored(const QString& key) { return PrefsStore::GetPrefString(key, QStringLiteral("<absent>")); }
QString Fixture(const char* relative) { return testsupport::TestFixture(QLatin1String(relative)); }

// Tests, preference keys and cue tables count slots from 1 to 12, while the page's control arrays
// start at 0, so the helpers subtract 1. Slots n and n + 6 belong to the same button: slots 3 and
// 9 are the first and second action of button 3.
class PedalMappingPageTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    // The clock goes in before the base fixture opens the main window, so that time stands at 0
    // through the whole set-up and moves only when a test advances it.
    clock = &platform::Clock::InstallHandClock(0);
    OpenedMainWindow::SetUp();
  }
  void TearDown() override {
    // The preferences close before the base fixture takes down the main window they were opened
    // over. The test for null covers a window that was never opened or has already been deleted.
    if (prefs) prefs->close();
    OpenedMainWindow::TearDown();
  }
  // Opens the preferences on the pedal page; `finishOpening` lets the
  // window's set-up timer fire, after which changes are handled.
  PedalMappingPage& Open(bool finishOpening = true) {
    prefs = PreferencesWindow::Shared();
    // The page is looked up by the same number that ShowPage takes, so the pages array and the
    // toolbar's page numbers have to stay in step.
    prefs->ShowPage(PedalMappingPage::kPageValue);
    page = dynamic_cast<PedalMappingPage*>(prefs->Pages[PedalMappingPage::kPageValue]);
    EXPECT_NE(page, nullptr);
    // Two milliseconds carry the clock past the set-up timer. Without this step the page would
    // ignore the picks that the tests make.
    if (finishOpening) clock->AdvanceMilliseconds(2);
    return *page;
  }
  // Texts come in slot order, first actions of buttons 1 to 6 and then their second actions. A
  // pop-up without a selection adds an empty string, so the list keeps its length.
  QStringList Functions() const {
    QStringList shown;
    for (QComboBox* popup : page->ControllerFunctionList) shown << popup->currentText();
    return shown;
  }
  // Picks item `function` of slot n's pop-up as the user does.
  void Choose(int slot, int function) { page->ControllerFunctionList[size_t(slot - 1)]->setCurrentIndex(function); }
  QLineEdit* Field(int slot) const { return page->PrimaryButtonEvent[size_t(slot - 1)]; }
  QPushButton* Edit(int slot) const { return page->ButtonEventEdit1[size_t(slot - 1)]; }
  QComboBox* Popup(int slot) const { return page->ControllerFunctionList[size_t(slot - 1)]; }

  platform::HandClock* clock = nullptr;
  // A closed window is deleted later by Qt, and QPointer then turns null by itself, which a plain
  // pointer would not do.
  QPointer<PreferencesWindow> prefs;
  // Borrowed from the preferences window's pages, so it is of no use once that window has been
  // deleted.
  PedalMappingPage* page = nullptr;
};

}  // namespace

TEST_F(PedalMappingPageTest, FreshPreferencesShowTheFactoryMappingWithNoEventAndNoDialog) {
  Open();
  // The first row holds slots 1 to 6 and the second slots 7 to 12. Read downwards it gives each
  // button's pair: button 1 is Play and Stop, button 6 is Fog On and Fog Off.
  EXPECT_EQ(Functions(), (QStringList{"Play", "Scroll Down", "Volume Down", "Volume Up", "Lyric Zoom", "Fog On",
                                      "Stop", "Scroll Stop", "Volume Down", "Volume Up", "Lyric Zoom", "Fog Off"}));
  for (int slot = 1; slot <= 12; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Field(slot)->text(), "");
    EXPECT_FALSE(Field(slot)->isEnabled());
    EXPECT_FALSE(Edit(slot)->isEnabled());
    // An item's index is also the code that is stored, so the fifteen items run from 0 to 14 and
    // their order is part of the preferences format. Moving Hotkey Event away from 12 would change
    // the meaning of stored mappings.
    EXPECT_EQ(Popup(slot)->count(), 15);
    EXPECT_EQ(Popup(slot)->itemText(12), "Hotkey Event");
  }
  EXPECT_TRUE(page->AutoReconnectCheckBox->isChecked());
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_TRUE(responder->shown.empty());
  // The factory mapping is shown without being written. The name list is searched, because reading
  // a value with a default could not tell a missing key from a stored one.
  for (const QString& name : PrefsStore::Names()) {
    EXPECT_FALSE(name.startsWith("FootControllerFunction") || name.startsWith("PrimaryButtonEvent") ||
                 name == "AutoReconnect")
        << name.toStdString() << ": opening stores nothing";
  }
}

TEST_F(PedalMappingPageTest, ChangesBeforeTheWindowHasOpenedAreNotHandled) {
  Open(false);
  // A MIDI event would normally raise a file request at once, so both the missing request and the
  // absent key show that the change was passed over.
  Choose(1, GlobalMethods::kPedalMIDIEvent);
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_EQ(Stored("FootControllerFunction1"), "<absent>");
  clock->AdvanceMilliseconds(2);
  // The pop-up still stands on MIDI Event from the ignored pick. A different item is needed here,
  // since setting a combo box to the index it already has signals no change.
  Choose(1, GlobalMethods::kPedalLyricsUp);
  EXPECT_EQ(Stored("FootControllerFunction1"), "14");
}

TEST_F(PedalMappingPageTest, ChoosingAPlainFunctionEmptiesTheEventAndStoresAtOnce) {
  PrefsStore::SetPrefNumber("FootControllerFunction3", GlobalMethods::kPedalLightScene);
  PrefsStore::SetPrefString("PrimaryButtonEvent3", "Blue Wash");
  // False makes the button's first slot the active one, here slot 3; true makes it the second,
  // slot 9.
  window->ButtonToggleState[3] = false;
  // The palette is made before the picks so that there is a readout to relabel.
  window->FootControllerStatusPalette = new FootControllerStatusWindow(window);
  // Reads the label anew at each call, since the picks change it. Index 2 is button 3 counted from
  // 0.
  auto readout = [&] { return window->FootControllerStatusPalette->ControllerFunctionReadout[2]; };
  Open();
  ASSERT_EQ(Field(3)->text(), "Blue Wash");
  ASSERT_TRUE(Field(3)->isEnabled());

  const struct {
    int slot;
    int function;
  } cases[] = {{3, GlobalMethods::kPedalLyricsDown}, {9, GlobalMethods::kPedalFogOn}};
  // Slot 3 is active, so its pick turns the readout to "Lyrics Dwn". Slot 9's Fog On is then
  // stored and put in the tables in the same way, yet the readout keeps the text from slot 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Choose(c.slot, c.function);
    EXPECT_EQ(Field(c.slot)->text(), "");
    EXPECT_FALSE(Field(c.slot)->isEnabled());
    EXPECT_FALSE(Edit(c.slot)->isEnabled());
    EXPECT_EQ(Stored(PedalKey("FootControllerFunction", c.slot)), QString::number(c.function));
    // The key is written as empty text and not removed; a removed key would read as "<absent>".
    EXPECT_EQ(Stored(PedalKey("PrimaryButtonEvent", c.slot)), "");
    EXPECT_EQ(PedalCues().PedalChoice[size_t(c.slot)], c.function);
    // Only the button's active slot relabels it: button 3 is on its first.
    EXPECT_EQ(readout(), "Lyrics Dwn");
  }
  EXPECT_TRUE(responder->fileRequests.empty());
  // Turning the toggle makes slot 9 active, so the same kind of pick that left the readout alone
  // in the loop now reaches it.
  window->ButtonToggleState[3] = true;
  Choose(9, GlobalMethods::kPedalVolumeUp);
  EXPECT_EQ(readout(), "Vol Up") << "slot 9 is button 3's active slot now";
}

TEST_F(PedalMappingPageTest, ACancelledPickPutsThePopupBackWithoutAskingAgain) {
  // Slot 2 keeps its factory function; slot 5 holds a light scene, itself an
  // event function, which a second change handling would ask a file for.
  PrefsStore::SetPrefNumber("FootControllerFunction5", GlobalMethods::kPedalLightScene);
  PrefsStore::SetPrefString("PrimaryButtonEvent5", "Blue Wash");
  Open();
  const struct {
    int slot;
    int stored;
    const char* field;
    bool enabled;
  } cases[] = {{2, GlobalMethods::kPedalScrollDown, "", false},
               {5, GlobalMethods::kPedalLightScene, "Blue Wash", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Emptied for each case, so that a count of exactly one after the pick proves that putting the
    // pop-up back raised no second request.
    responder->fileRequests.clear();
    // No file has been queued, so the request comes back as cancelled before setCurrentIndex
    // returns, and the put-back can be checked straight away.
    Choose(c.slot, GlobalMethods::kPedalMIDIEvent);
    ASSERT_EQ(responder->fileRequests.size(), 1u);
    EXPECT_EQ(responder->fileRequests[0].title, "Select a MIDI event file");
    EXPECT_EQ(Popup(c.slot)->currentIndex(), c.stored);
    // Slot 2 had no stored keys before this pick. Finding its factory code here, and empty text
    // for its event below, shows that a cancel writes the put-back state instead of leaving the
    // keys absent.
    EXPECT_EQ(Stored(PedalKey("FootControllerFunction", c.slot)), QString::number(c.stored));
    EXPECT_EQ(PedalCues().PedalChoice[size_t(c.slot)], c.stored);
    EXPECT_EQ(Field(c.slot)->text(), c.field);
    EXPECT_EQ(Field(c.slot)->isEnabled(), c.enabled);
    EXPECT_EQ(Edit(c.slot)->isEnabled(), c.enabled);
    EXPECT_EQ(Stored(PedalKey("PrimaryButtonEvent", c.slot)), c.field);
  }
  EXPECT_TRUE(responder->shown.empty()) << "a cancel shows no alert";
}

TEST_F(PedalMappingPageTest, AnUnusableHotkeyFilePutsThePopupBackAndIsReported) {
  Open();
  // The picker does return a file this time, so the refusal comes from reading it. That is why an
  // alert is expected here and none after a plain cancel.
  responder->files.push_back(Fixture("hotkeys/events/Not An Event.htk"));
  Choose(6, GlobalMethods::kPedalHotkeyEvent);
  EXPECT_EQ(Popup(6)->currentText(), "Fog On");
  // Code 8 is Fog On, the factory function of slot 6, so the store agrees with the pop-up.
  EXPECT_EQ(Stored("FootControllerFunction6"), "8");
  EXPECT_FALSE(Field(6)->isEnabled());
  EXPECT_EQ(Field(6)->text(), "");
  EXPECT_TRUE(PedalCues().HotkeyEventFile[6].IsNull()) << "the file is not taken";
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_TRUE(responder->shown[0].texts.contains("Could not open the Hotkey event file Not An Event.htk."))
      << responder->shown[0].texts.join(" | ").toStdString();
  EXPECT_TRUE(responder->shown[0].texts.contains("The file is either damaged, missing, or of the wrong format."));
}

TEST_F(PedalMappingPageTest, APickedEventShowsItsNameAndIsStoredWithTheFunction) {
  Open();
  // Queued before the pick, because the request is answered while Choose is still running.
  responder->files.push_back(Fixture("footcontroller/Ten Lines.mev"));
  Choose(7, GlobalMethods::kPedalMIDIEvent);
  EXPECT_EQ(Popup(7)->currentText(), "MIDI Event");
  // The field and its key hold the name without its extension, while the table's file item keeps
  // "Ten Lines.mev".
  EXPECT_EQ(Field(7)->text(), "Ten Lines");
  EXPECT_TRUE(Field(7)->isEnabled());
  EXPECT_TRUE(Edit(7)->isEnabled());
  EXPECT_EQ(Stored("FootControllerFunction7"), "10");
  EXPECT_EQ(Stored("PrimaryButtonEvent7"), "Ten Lines");
  EXPECT_EQ(PedalCues().PedalChoice[7], 10);
  // The file's content is read into the slot's table at the pick, so the event is there without
  // waiting for the window to close.
  EXPECT_EQ(PedalCues().MIDIEventPedal[7][7], "Synth B");
  EXPECT_EQ(PedalCues().MIDIEventFile[7].Name(), "Ten Lines.mev");
}

TEST_F(PedalMappingPageTest, EditOnALightSceneSlotAsksForANewSceneAndACancelChangesNothingVisible) {
  PrefsStore::SetPrefNumber("FootControllerFunction5", GlobalMethods::kPedalLightScene);
  PrefsStore::SetPrefString("PrimaryButtonEvent5", "Blue Wash");
  Open();
  ASSERT_TRUE(Edit(5)->isEnabled());

  responder->files.push_back(Fixture("lighting/scenes/Old16.scn"));
  // Edit raises the request of the function the slot already has, so a new scene replaces the old
  // one while the function code stays as it was.
  Edit(5)->click();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].title, "Select a Light Scene");
  EXPECT_EQ(responder->fileRequests[0].filter, "SceneFile");
  EXPECT_EQ(Field(5)->text(), "Old16");
  EXPECT_EQ(Stored("PrimaryButtonEvent5"), "Old16");
  EXPECT_EQ(PedalCues().LightScene[5][1], "200");
  EXPECT_EQ(PedalCues().PedalChoice[5], GlobalMethods::kPedalLightScene);

  // The first click used up the only queued file, so this one is answered as a cancel.
  Edit(5)->click();  // cancelled
  EXPECT_EQ(responder->fileRequests.size(), 2u);
  EXPECT_EQ(Popup(5)->currentText(), "Light Scene");
  EXPECT_EQ(Field(5)->text(), "Old16");
  EXPECT_TRUE(Edit(5)->isEnabled());
  // The field shows only a name, so the table is checked too: a cancel must leave the scene file
  // from the first click in place.
  EXPECT_EQ(PedalCues().LightSceneFile[5].Name(), "Old16.scn");
}

TEST_F(PedalMappingPageTest, TheEventNameAtOpeningIsTheStoredOneElseTheTablesFile) {
  const QString scene = Fixture("lighting/scenes/Wash.scn");
  // The tables are filled before Open, because the page looks at them while it sets up its event
  // fields.
  PedalCues().LightSceneFile[2] = platform::FolderItem(scene);
  PedalCues().LightSceneFile[4] = platform::FolderItem(scene);
  const struct {
    int slot;
    int function;
    const char* key;  // nullptr: never stored
    const char* shown;
  } cases[] = {
      {1, GlobalMethods::kPedalMIDIEvent, "Gone Since", "Gone Since"},  // the file has gone: the name stays
      {2, GlobalMethods::kPedalLightScene, nullptr, "Wash"},
      {4, GlobalMethods::kPedalLightScene, "Wash Renamed", "Wash Renamed"},
      {8, GlobalMethods::kPedalHotkeyEvent, nullptr, ""},
  };
  // The stored name comes first: slot 4 shows "Wash Renamed" although its table file is Wash.scn.
  // Slot 2 has no stored name and falls back to "Wash" from the table; slot 8 has neither and
  // stays empty.
  for (const auto& c : cases) {
    PrefsStore::SetPrefNumber(PedalKey("FootControllerFunction", c.slot), c.function);
    if (c.key) PrefsStore::SetPrefString(PedalKey("PrimaryButtonEvent", c.slot), c.key);
  }
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(Field(c.slot)->text(), c.shown);
    // The field is enabled by the slot's function and not by its text, so slot 8 is enabled
    // although it is empty.
    EXPECT_TRUE(Field(c.slot)->isEnabled());
  }
}

TEST_F(PedalMappingPageTest, AStoredFunctionOutsideTheListShowsNoneAndIsKept) {
  // Code 40 lies beyond the last item, 14. It is put in both the store and the table so that the
  // two agree before the page opens.
  PrefsStore::SetPrefNumber("FootControllerFunction4", 40);
  PedalCues().PedalChoice[4] = 40;
  Open();
  EXPECT_EQ(Popup(4)->currentIndex(), -1);
  EXPECT_FALSE(Edit(4)->isEnabled());
  Choose(4, GlobalMethods::kPedalLightScene);  // cancelled: back to the stored code
  // No item stands for 40, so the pop-up goes back to no selection while the number itself
  // survives in the store and the table. Storing the pop-up's index instead would replace 40 with
  // -1.
  EXPECT_EQ(Popup(4)->currentIndex(), -1);
  EXPECT_EQ(Stored("FootControllerFunction4"), "40");
  EXPECT_EQ(PedalCues().PedalChoice[4], 40);
}

TEST_F(PedalMappingPageTest, TheReconnectionBoxShowsAndStoresItsKeyAtOnce) {
  // Seeded as false because an absent key shows the box checked, so this proves that the stored
  // value is read.
  PrefsStore::SetPrefBoolean("AutoReconnect", false);
  Open();
  EXPECT_FALSE(page->AutoReconnectCheckBox->isChecked());
  page->AutoReconnectCheckBox->click();
  EXPECT_EQ(Stored("AutoReconnect"), "true");
  page->AutoReconnectCheckBox->click();
  EXPECT_EQ(Stored("AutoReconnect"), "false");
}

TEST_F(PedalMappingPageTest, APickedSceneSurvivesTheClosingAndTheNextStart) {
  Open();
  responder->files.push_back(Fixture("lighting/scenes/Old16.scn"));
  Choose(11, GlobalMethods::kPedalLightScene);
  ASSERT_EQ(Field(11)->text(), "Old16");
  prefs->close();

  // The next start reads the preferences file afresh.
  PedalCues() = GlobalMethods::PedalCueTables{};
  // The tables were emptied just before, and Reset with InitPrefFile replaces the store's content
  // with what is on disk. Anything found from here on must have come through the file written at
  // closing.
  PrefsStore::Reset();
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  // Fills the pedal tables from the store, the step that turns the stored keys back into
  // functions, files and scene values.
  GlobalMethods::LoadButtonMapping();
  EXPECT_EQ(PedalCues().PedalChoice[11], GlobalMethods::kPedalLightScene);
  // The whole path has to survive, since the name alone would not find the scene again.
  EXPECT_EQ(PedalCues().LightSceneFile[11].Path(), Fixture("lighting/scenes/Old16.scn"));
  EXPECT_EQ(PedalCues().LightScene[11][16], "185");
  EXPECT_EQ(PedalCues().LightScene[11][17], "999");
  EXPECT_EQ(PedalCues().LightSceneSpeed[11][16], "15");
  EXPECT_EQ(Stored("PrimaryButtonEvent11"), "Old16");
}

TEST_F(PedalMappingPageTest, TheLayoutKeepsEveryControlInsideItsBoxAndThePage) {
  Open();
  EXPECT_EQ(page->size(), QSize(473, 625));
  for (int b = 0; b < 6; ++b) {
    QGroupBox* group = page->GroupBox18[size_t(b)];
    EXPECT_EQ(group->title(), QStringLiteral("Foot Controller Button %1").arg(b + 1));
    // Boxes are 78 high and start 88 apart, which leaves gaps of 10. The last, b = 5, starts at 11
    // + 440 = 451 and ends at 529, above the check box at 544.
    EXPECT_EQ(group->geometry(), QRect(16, 11 + 88 * b, 441, 78));
    EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width() - 16);
  }
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    // A control's geometry is relative to its parent, so it is compared with the group's own rect,
    // which starts at 0, 0, and not with the page.
    const QWidget* group = page->ControllerFunctionList[size_t(i)]->parentWidget();
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{page->ActionLabel[size_t(i)], page->ControllerFunctionList[size_t(i)],
                                               page->EventLabel[size_t(i)], page->PrimaryButtonEvent[size_t(i)],
                                               page->ButtonEventEdit1[size_t(i)]})
      EXPECT_TRUE(group->rect().contains(control->geometry())) << control->objectName().toStdString();
    for (const QLabel* label : {page->ActionLabel[size_t(i)], page->EventLabel[size_t(i)]})
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
    EXPECT_EQ(page->ActionLabel[size_t(i)]->text(), i < 6 ? "Action 1:" : "Action 2:");
  }
  QCheckBox* box = page->AutoReconnectCheckBox;
  EXPECT_EQ(box->geometry(), QRect(16, 544, 441, 20));
  EXPECT_TRUE(page->rect().contains(box->geometry()));
  // Asks whether the box would show along with the preferences window, so the answer does not
  // depend on that window being on the screen.
  EXPECT_TRUE(box->isVisibleTo(prefs));
  // The 24 pixels leave room for the check mark and its spacing beside the caption.
  EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 24, box->width());
}
