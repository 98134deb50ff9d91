// The MIDI page: each control shows its stored setting, the light settings
// and the two player switches act at once, the rest waits for the closing,
// and what is stored reaches the song player and the light output.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <functional>
#include <memory>

#include "app/PrefsStore.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiLink.h"
#include "midi/MidiSystem.h"
#include "preferences/ui/MidiPage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/DeliveredMessages.h"

namespace {

// Returns the list entries only, in order. The text in an editable box may be none of them.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// The fallback separates a key that is still waiting for the closing from one that is stored as
// empty text.
QString Stored(const char* key) {
  return PrefsStore::GetPrefString(QString::fromLatin1(key), QStringLiteral("<absent>"));
}

// What a control shows: a box's text, "" for a pop-up without a selection,
// "on" or "off" for a check box.
using Shown = std::function<QString(MidiPage&)>;
// Takes a pointer to a member so that a table can name a control before any page exists; the page
// is supplied when the function is called.
Shown TextOf(QComboBox* MidiPage::*box) {
  return [box](MidiPage& p) { return (p.*box)->currentText(); };
}
Shown StateOf(QCheckBox* MidiPage::*box) {
  return [box](MidiPage& p) { return QString::fromLatin1((p.*box)->isChecked() ? "on" : "off"); };
}

// Provides two virtual MIDI destinations and a page built inside a plain parent widget. Tests
// change the controls, then look at the store and at the state of the player and the light output.
class MidiPageTest : public ::testing::Test {
 protected:
  // The destinations must exist before the link is initialized and the program's list is set up.
  // Their order sets their numbers: "Synth A" is 0 and "Light Desk" is 1.
  void SetUp() override {
    MidiSystem::Virtual::AddDestination(QStringLiteral("Synth A"));
    MidiSystem::Virtual::AddDestination(QStringLiteral("Light Desk"));
    MidiLink::MidiLinkInitialize();
    GlobalMethods::SetupMIDIDestinations();
  }
  // A page as the window makes it: built, then given its stored values.
  MidiPage& Open() {
    // Replacing the window deletes the page of an earlier call along with it, so a reference
    // returned by that call must not be used any more.
    window = std::make_unique<QWidget>();
    window->resize(481, 690);
    page = new MidiPage(window.get());
    page->setGeometry(PrefsPage::kLeft, PrefsPage::kTop, PrefsPage::kWidth, PrefsPage::kHeight);
    page->SetOpenedFlag(&opened);
    page->Load();
    opened = true;
    return *page;
  }

  bool opened = false;
  std::unique_ptr<QWidget> window;
  // Owned by the window as its Qt parent, so it is not deleted here.
  MidiPage* page = nullptr;
};

}  // namespace

TEST_F(MidiPageTest, AFreshInstallationShowsTheDefaultsAndTheOpeningStoresNothing) {
  // Set against the default of on. If the opening ran the box's action, the flag would become
  // true.
  MIDIPlayer::SendMIDIPreEventsFlag = false;
  MidiPage& p = Open();
  EXPECT_EQ(p.MIDIFileDestination->currentText(), "QuickTime Audio");
  EXPECT_EQ(Items(p.MIDIFileDestination), (QStringList{"QuickTime Audio", "Synth A", "Light Desk"}));
  EXPECT_TRUE(p.MIDIReset->isChecked());
  EXPECT_TRUE(p.MIDIPreEvents->isChecked());
  EXPECT_TRUE(p.MIDINotesOff->isChecked());
  EXPECT_EQ(p.MIDIPatchStart->currentText(), "1");
  EXPECT_EQ(p.MIDILightDeviceBox->currentText(), "None");
  EXPECT_EQ(Items(p.MIDILightDeviceBox), (QStringList{"None", "Synth A", "Light Desk"}));
  EXPECT_EQ(p.MIDILightChannelList->currentText(), "1");
  EXPECT_TRUE(PrefsStore::Names().isEmpty());
  // The box kept its design state, so its action did not run.
  EXPECT_FALSE(MIDIPlayer::SendMIDIPreEventsFlag);
}

// Each row stores a single key, opens a page and reads one control. The rows include values the
// lists do not offer: an editable box shows such a name, a pop-up is left without a selection, and
// a check box whose text is "yes" counts as off even though its default is on.
TEST_F(MidiPageTest, EachControlShowsItsStoredSetting) {
  const struct {
    const char* key;
    const char* stored;
    Shown shown;
    const char* expected;
  } cases[] = {
      {"MIDIFileDestination", "Synth A", TextOf(&MidiPage::MIDIFileDestination), "Synth A"},
      // A name of no current destination is shown as it stands.
      {"MIDIFileDestination", "Unplugged Synth", TextOf(&MidiPage::MIDIFileDestination), "Unplugged Synth"},
      {"MIDIReset", "false", StateOf(&MidiPage::MIDIReset), "off"},
      {"MIDIReset", "yes", StateOf(&MidiPage::MIDIReset), "off"},
      {"SendMIDIPreEvents", "false", StateOf(&MidiPage::MIDIPreEvents), "off"},
      {"SendMIDINotesOff", "false", StateOf(&MidiPage::MIDINotesOff), "off"},
      {"SendMIDINotesOff", "true", StateOf(&MidiPage::MIDINotesOff), "on"},
      {"MIDIPatchStart", "0", TextOf(&MidiPage::MIDIPatchStart), "0"},
      {"MIDIPatchStart", "7", TextOf(&MidiPage::MIDIPatchStart), ""},
      {"MIDILightDevice", "Light Desk", TextOf(&MidiPage::MIDILightDeviceBox), "Light Desk"},
      {"MIDILightChannel", "16", TextOf(&MidiPage::MIDILightChannelList), "16"},
      {"MIDILightChannel", "10", TextOf(&MidiPage::MIDILightChannelList), "10"},
      {"MIDILightChannel", "0", TextOf(&MidiPage::MIDILightChannelList), ""},
      {"MIDILightChannel", "abc", TextOf(&MidiPage::MIDILightChannelList), ""},
  };
  for (const auto& c : cases) {
    PrefsStore::Reset();
    PrefsStore::SetPrefString(QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
    MidiPage& p = Open();
    EXPECT_EQ(c.shown(p), QString::fromLatin1(c.expected)) << c.key << " " << c.stored;
    // Shown whether listed or not, and never added to the list.
    EXPECT_EQ(p.MIDIFileDestination->count(), 3);
    // The shown text must not be left selected, or the next key typed would replace it.
    EXPECT_EQ(p.MIDIFileDestination->lineEdit()->selectedText(), "");
    // Nothing is stored by giving the controls their values.
    EXPECT_EQ(PrefsStore::Names(), QStringList{QString::fromLatin1(c.key)}) << c.key;
  }
}

TEST_F(MidiPageTest, TheTwoPlayerSwitchesFollowEveryChangeButAreStoredOnlyByTheClosing) {
  PrefsStore::SetPrefBoolean(QStringLiteral("SendMIDINotesOff"), false);
  MidiPage& p = Open();
  // The stored value differs from the design state: the action ran.
  EXPECT_FALSE(MIDIPlayer::SendMIDINotesOffFlag);

  // Each box acts on the player with the click itself, while the two checks of the store after the
  // clicks still find the old "false" and no entry at all.
  QTest::mouseClick(p.MIDINotesOff, Qt::LeftButton);
  EXPECT_TRUE(MIDIPlayer::SendMIDINotesOffFlag);
  QTest::mouseClick(p.MIDIPreEvents, Qt::LeftButton);
  EXPECT_FALSE(MIDIPlayer::SendMIDIPreEventsFlag);
  EXPECT_EQ(Stored("SendMIDINotesOff"), "false");
  EXPECT_EQ(Stored("SendMIDIPreEvents"), "<absent>");

  p.StoreOnClose();
  EXPECT_EQ(Stored("SendMIDINotesOff"), "true");
  EXPECT_EQ(Stored("SendMIDIPreEvents"), "false");
}

TEST_F(MidiPageTest, WhatTheUserChangesIsStoredAtOnceOrByTheClosing) {
  const struct {
    const char* what;
    // The change is made on the open page. List positions count from 0, so position 1 of the
    // playback list is "Synth A" after "QuickTime Audio", and position 9 of the channel list is
    // "10".
    std::function<void(MidiPage&)> change;
    const char* key;
    const char* atOnce;  // "<absent>": waits for the closing
    const char* afterClose;
  } cases[] = {
      {"playback device chosen", [](MidiPage& p) { p.MIDIFileDestination->setCurrentIndex(1); }, "MIDIFileDestination",
       "<absent>", "Synth A"},
      {"playback device typed",
       [](MidiPage& p) {
         // Selecting the whole text first makes the typed name replace "QuickTime Audio" instead
         // of being added to it.
         p.MIDIFileDestination->lineEdit()->selectAll();
         QTest::keyClicks(p.MIDIFileDestination->lineEdit(), QStringLiteral("My Synth"));
       },
       "MIDIFileDestination", "<absent>", "My Synth"},
      {"reset cleared", [](MidiPage& p) { QTest::mouseClick(p.MIDIReset, Qt::LeftButton); }, "MIDIReset", "<absent>",
       "false"},
      {"patches from 0", [](MidiPage& p) { p.MIDIPatchStart->setCurrentIndex(0); }, "MIDIPatchStart", "<absent>", "0"},
      {"light device chosen", [](MidiPage& p) { p.MIDILightDeviceBox->setCurrentIndex(2); }, "MIDILightDevice",
       "Light Desk", "Light Desk"},
      {"light channel 10", [](MidiPage& p) { p.MIDILightChannelList->setCurrentIndex(9); }, "MIDILightChannel", "10",
       "10"},
  };
  for (const auto& c : cases) {
    PrefsStore::Reset();
    MidiPage& p = Open();
    c.change(p);
    // Checking before and after the closing separates the two kinds of setting. The light device
    // and channel are in the store already, and the closing must leave them unchanged.
    EXPECT_EQ(Stored(c.key), QString::fromLatin1(c.atOnce)) << c.what;
    p.StoreOnClose();
    EXPECT_EQ(Stored(c.key), QString::fromLatin1(c.afterClose)) << c.what;
  }
}

TEST_F(MidiPageTest, TheClosingStoresItsRowsInOrderAndTheSongPlayerSetsItsOutputUpAgain) {
  MidiPage& p = Open();
  // Pretends that the player is already set up, so the false expected at the end can only come
  // from the closing.
  MIDIPlayer::MIDIIsInitialized = true;
  p.StoreOnClose();
  // Names come back in the order they were stored. The light device and channel are missing
  // because only a change stores them, and nothing was changed here.
  EXPECT_EQ(PrefsStore::Names(), (QStringList{"MIDIFileDestination", "MIDIReset", "SendMIDIPreEvents",
                                              "SendMIDINotesOff", "MIDIPatchStart"}));
  EXPECT_EQ(PrefsStore::Values(), (QStringList{"QuickTime Audio", "true", "true", "true", "1"}));
  EXPECT_FALSE(MIDIPlayer::MIDIIsInitialized);
}

TEST_F(MidiPageTest, APatchNumberingOutsideTheListIsKeptByTheClosing) {
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("7"));
  // "7" leaves the pop-up without a selection, and the closing must not overwrite the stored text
  // with an empty one.
  Open().StoreOnClose();
  EXPECT_EQ(Stored("MIDIPatchStart"), "7");
}

TEST_F(MidiPageTest, TheStoredPlaybackDeviceBecomesTheSongDestination) {
  const struct {
    // The number is the destination's position, found without regard to case, so "synth a" gives
    // 0. Both "QuickTime Audio" and a name that matches no destination give -1.
    const char* text;
    qint32 destination;
  } cases[] = {{"Light Desk", 1}, {"synth a", 0}, {"QuickTime Audio", -1}, {"Nobody", -1}};
  for (const auto& c : cases) {
    MidiPage& p = Open();
    p.MIDIFileDestination->setEditText(QString::fromLatin1(c.text));
    p.StoreOnClose();
    // What the window's closing does after writing the file.
    MIDIPlayer::SetMIDIFileDestination();
    EXPECT_EQ(MIDIPlayer::MIDIFileDestination, c.destination) << c.text;
  }
}

TEST_F(MidiPageTest, TheChosenLightDeviceAndChannelCarryTheNextMidiLightValue) {
  MidiPage& p = Open();
  p.MIDILightDeviceBox->setCurrentIndex(p.MIDILightDeviceBox->findText(QStringLiteral("Light Desk")));
  p.MIDILightChannelList->setCurrentIndex(p.MIDILightChannelList->findText(QStringLiteral("10")));
  EXPECT_EQ(GlobalMethods::MIDILightDevice, "Light Desk");
  EXPECT_EQ(GlobalMethods::MIDILightChannel, 10);
  // Takes out whatever was delivered so far, so that the comparison below sees only the one light
  // message.
  testsupport::Delivered();
  LightOutputs::SendChannelValue(LightOutput::Current(), 40, QStringLiteral("64C"));
  // 0xB9 is a MIDI control change on channel 10: 0xB0 plus 10 - 1. The controller is 40, and the
  // value text "64C" is sent as 64.
  EXPECT_EQ(testsupport::Delivered(), (std::vector<testsupport::Sent>{{QStringLiteral("Light Desk"), {0xB9, 40, 64}}}));
}

TEST_F(MidiPageTest, TypingALightDeviceStoresEveryTextOnTheWayAndLightsStaySilentMeanwhile) {
  MidiPage& p = Open();
  QLineEdit* edit = p.MIDILightDeviceBox->lineEdit();
  edit->selectAll();
  QStringList seen;
  // The keys are sent one at a time so that the store can be read after each of them.
  for (const QChar ch : QStringLiteral("Light")) {
    QTest::keyClicks(edit, QString(ch));
    seen << Stored("MIDILightDevice");
  }
  EXPECT_EQ(seen, (QStringList{"L", "Li", "Lig", "Ligh", "Light"}));
  EXPECT_EQ(GlobalMethods::MIDILightDevice, "Light");
  // Not completed to the listed "Light Desk", and not added to the list.
  EXPECT_EQ(p.MIDILightDeviceBox->count(), 3);
  testsupport::Delivered();
  LightOutputs::SendChannelValue(LightOutput::Current(), 40, QStringLiteral("64C"));
  // "Light" is the device name now, but no destination has exactly that name, so nothing is sent,
  // not even to "Light Desk".
  EXPECT_TRUE(testsupport::Delivered().empty());
}

TEST_F(MidiPageTest, WithNoMidiDestinationTheListsHoldOnlyTheirFirstEntries) {
  // Removes the destinations that SetUp added. The two calls after it have to be repeated, as the
  // page fills its lists from what they set up.
  MidiSystem::Virtual::Reset();
  MidiLink::MidiLinkInitialize();
  GlobalMethods::SetupMIDIDestinations();
  MidiPage& p = Open();
  EXPECT_EQ(Items(p.MIDIFileDestination), QStringList{"QuickTime Audio"});
  EXPECT_EQ(Items(p.MIDILightDeviceBox), QStringList{"None"});
}
