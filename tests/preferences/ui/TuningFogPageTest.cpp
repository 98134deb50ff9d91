// The Tuning & Fog page: each pop-up shows its stored setting, nothing is
// stored while the window is open, and the closing stores every selection
// as its index, in order; the tuner sounds what was stored.
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>

#include "app/PrefsStore.h"
#include "platform/media/NotePlayer.h"
#include "preferences/ui/TuningFogPage.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

using namespace MidiTuningPrefs;

namespace {

// Exercises the page on a bare widget without the preferences window: Load stands for the opening
// and StoreOnClose for the closing, and between them the store must stay as it was. Rows are
// reached through Popup by their TuningFogRow, and what is stored is an item's index, not its
// label. Tables of cases pair a stored text or a chosen label with the expected result. The last
// test carries a choice through to the main window's tuner.
QString Stored(const char* key) {
  return PrefsStore::GetPrefString(QString::fromLatin1(key), QStringLiteral("<absent>"));
}

class TuningFogPageTest : public ::testing::Test {
 protected:
  // A page as the window makes it; `load` false leaves its design state.
  TuningFogPage& Open(bool load = true) {
    // Replacing the window deletes the previous one together with its child page, so tests can
    // call Open repeatedly. A page reference from an earlier call is no longer valid afterwards.
    window = std::make_unique<QWidget>();
    window->resize(481, 690);
    page = new TuningFogPage(window.get());
    page->setGeometry(PrefsPage::kLeft, PrefsPage::kTop, PrefsPage::kWidth, PrefsPage::kHeight);
    if (load) page->Load();
    return *page;
  }
  QStringList Shown() const {
    QStringList shown;
    // Follows the enum's order, which is also the order in which the closing stores the rows.
    for (int row = 0; row < TuningFogRowCount; ++row) shown << page->Popup(TuningFogRow(row))->currentText();
    return shown;
  }

  std::unique_ptr<QWidget> window;
  // The window owns the page as its Qt parent, so it is not deleted here.
  TuningFogPage* page = nullptr;
};

}  // namespace

TEST_F(TuningFogPageTest, BeforeOpeningThePopupsShowTheirDesignState) {
  TuningFogPage& p = Open(false);
  EXPECT_EQ(p.PopupMenu1->count(), 0);
  EXPECT_EQ(p.PopupMenu2->count(), 0);
  // Without Load the two tuner pop-ups have no items, while the fog address and the set-up
  // channels have items but no selection. The fog and set-up values already stand at 255 and 0.
  EXPECT_EQ(Shown(), (QStringList{"", "", "", "255", "0", "", "0", "", "0", "", "0"}));
  // The 32 addresses are labelled from 1, so index 31 reads "32"; the 256 levels are labelled from
  // 0, so label and index agree.
  EXPECT_EQ(p.FogAddressPopUp->count(), 32);
  EXPECT_EQ(p.FogOnPopUp->count(), 256);
}

TEST_F(TuningFogPageTest, AFreshInstallationShowsTheDefaultsAndClosingUnchangedStoresThemInOrder) {
  TuningFogPage& p = Open();
  EXPECT_EQ(Shown(), (QStringList{"Acoustic Grand Piano", "A5", "32", "255", "0", "32", "0", "32", "0", "32", "0"}));
  // Loading shows defaults for absent keys without writing them; they reach the store at
  // StoreOnClose.
  EXPECT_TRUE(PrefsStore::Names().isEmpty());
  p.StoreOnClose();
  EXPECT_EQ(PrefsStore::Names(),
            (QStringList{"TuningInstrument", "TuningPitch", "FogAddress", "FogOn", "FogOff", "SetupChannel1",
                         "SetupValue1", "SetupChannel2", "SetupValue2", "SetupChannel3", "SetupValue3"}));
  // Labels and stored numbers differ where counting starts at 1: address "32" is stored as 31.
  // Pitch "A5" is stored as its note number, 69.
  EXPECT_EQ(PrefsStore::Values(), (QStringList{"0", "69", "31", "255", "0", "31", "0", "31", "0", "31", "0"}));
}

TEST_F(TuningFogPageTest, EachPopupShowsItsStoredSettingAndTheClosingWritesItBack) {
  const struct {
    TuningFogRow row;
    const char* key;
    const char* stored;
    const char* shown;
    const char* afterClose;
  } cases[] = {
      {TunerInstrument, "TuningInstrument", "126", "Applause", "126"},
      {TunerInstrument, "TuningInstrument", "127", "", "127"},  // program 128 has no entry: kept
      {TunerPitch, "TuningPitch", "60", "C4", "60"},
      {TunerPitch, "TuningPitch", "33", "A02", "33"},
      {TunerPitch, "TuningPitch", "128", "G9", "127"},  // no MIDI note: the last one
      {FogAddress, "FogAddress", "0", "1", "0"},
      {FogAddress, "FogAddress", "40", "", "40"},
      {FogOn, "FogOn", "-3", "", "-3"},
      {FogOff, "FogOff", "17", "17", "17"},
      {SetupChannel1, "SetupChannel1", "4", "5", "4"},
      {SetupValue1, "SetupValue1", "abc", "0", "0"},
      {SetupChannel2, "SetupChannel2", "12", "13", "12"},
      {SetupValue2, "SetupValue2", "200", "200", "200"},
      {SetupChannel3, "SetupChannel3", "31", "32", "31"},
      {SetupValue3, "SetupValue3", "255", "255", "255"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the other rows load their defaults and nothing is left from the
    // case before.
    PrefsStore::Reset();
    PrefsStore::SetPrefString(QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
    TuningFogPage& p = Open();
    EXPECT_EQ(p.Popup(c.row)->currentText(), QString::fromLatin1(c.shown)) << c.key << " " << c.stored;
    // A stored number without an item is written back unchanged: address 40 selects nothing in 32
    // items and stays 40, not -1. Pitch differs, as 128 is brought down to 127 and shown as "G9",
    // and the text "abc" counts as 0.
    p.StoreOnClose();
    EXPECT_EQ(Stored(c.key), QString::fromLatin1(c.afterClose)) << c.key << " " << c.stored;
  }
}

TEST_F(TuningFogPageTest, AChoiceIsStoredAsItsIndexOnlyWhenTheWindowCloses) {
  const struct {
    TuningFogRow row;
    const char* choice;
    const char* key;
    const char* stored;
  } cases[] = {
      {TunerInstrument, "Applause", "TuningInstrument", "126"},
      {TunerPitch, "C4", "TuningPitch", "60"},
      {FogAddress, "1", "FogAddress", "0"},
      {FogOn, "128", "FogOn", "128"},
      {FogOff, "3", "FogOff", "3"},
      {SetupChannel3, "5", "SetupChannel3", "4"},
      {SetupValue1, "9", "SetupValue1", "9"},
  };
  for (const auto& c : cases) {
    PrefsStore::Reset();
    TuningFogPage& p = Open();
    QComboBox* popup = p.Popup(c.row);
    // The label is turned into its index, and that index is what must be stored: "C4" is found at
    // 60, address "1" at 0 and level "128" at 128.
    popup->setCurrentIndex(popup->findText(QString::fromLatin1(c.choice)));
    EXPECT_TRUE(PrefsStore::Names().isEmpty()) << c.choice;
    p.StoreOnClose();
    EXPECT_EQ(Stored(c.key), QString::fromLatin1(c.stored)) << c.choice;
  }
}

// The tuner of the main window plays what the closing stored.
class TunerAfterClosing : public OpenedMainWindow {};

TEST_F(TunerAfterClosing, TheNextToneUsesTheChosenInstrument) {
  // Made without a parent, so the unique_ptr is its sole owner.
  auto page = std::make_unique<TuningFogPage>();
  page->Load();
  page->PopupMenu1->setCurrentIndex(page->PopupMenu1->findText(QStringLiteral("Applause")));
  page->PopupMenu2->setCurrentIndex(page->PopupMenu2->findText(QStringLiteral("C4")));
  window->PlayTuner();
  // With nothing stored yet the instrument index counts as 0, and the player counts programs from
  // 1.
  EXPECT_EQ(window->NotePlayer1->Instrument, 1);  // not before the closing
  window->StopTuner();

  page->StoreOnClose();
  window->PlayTuner();
  // "Applause" is index 126 in the pop-up, which becomes program 127 in the player. The tuner
  // takes it from the store when a tone starts, with no link to the page.
  EXPECT_EQ(window->NotePlayer1->Instrument, 127);
  window->StopTuner();
}
