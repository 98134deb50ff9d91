// The foot controller's pedal cue tables as the main window's opening reads
// them from the preferences store: defaults, key spelling and what is kept.
#include "engine/PedalCueTables.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "platform/UserFolders.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/TestSupport.h"

using GlobalMethods::PedalCues;

namespace {

// Both halves of a round trip use this name: LoadPrefs writes the file under .config/ in the test
// home, and InitPrefFile gets the bare name.
const QString kPrefsName = QStringLiteral("Quorvane Prefs");

class PedalCueTablesTest : public ::testing::Test {
 protected:
  // A fresh store read from a preferences file of these bytes.
  static void LoadPrefs(const QByteArray& bytes) {
    // The store is shared by the whole process, so values left by an earlier test go before the
    // new bytes are read.
    PrefsStore::Reset();
    testsupport::WriteFile(".config/" + kPrefsName, bytes);
    PrefsStore::InitPrefFile(kPrefsName);
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(PrefsStore::IsBound());
  }
  static void LoadAll() {
    GlobalMethods::LoadPedalHotkeys();
    GlobalMethods::LoadPedalLightScenes();
    GlobalMethods::LoadPedalMIDIEvents();
  }
};

}  // namespace

TEST_F(PedalCueTablesTest, AnEmptyStoreGivesTheDefaultsForEverySlot) {
  LoadPrefs("");
  // Something in every table first, so that a loader that skips a slot shows.
  for (int n = 0; n <= 12; ++n) {
    // Slot 0 is filled as well, so that the checks at the end can tell an untouched slot from one
    // that got its defaults.
    PedalCues().Hotkey[n] = "stale";
    // The default is true, so false is the value that gives away a skipped slot.
    PedalCues().HotkeyReturn[n] = false;
    PedalCues().LightScene[n].fill("stale");
    PedalCues().MIDIEventPedal[n].fill("stale");
  }
  LoadAll();
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(PedalCues().HotKeyWindow[n], "");
    EXPECT_EQ(PedalCues().Hotkey[n], "");
    EXPECT_TRUE(PedalCues().HotkeyReturn[n]);
    EXPECT_EQ(PedalCues().HotkeyWName[n], "");
    EXPECT_TRUE(PedalCues().LightSceneFile[n].IsNull());
    for (int c = 1; c <= 32; ++c) EXPECT_EQ(PedalCues().LightScene[n][c], "0") << "channel " << c;
    for (int k = 1; k <= 33; ++k) EXPECT_EQ(PedalCues().MIDIEventPedal[n][k], "") << "field " << k;
  }
  // Element 0 is never read nor written.
  EXPECT_EQ(PedalCues().Hotkey[0], "stale");
  // Still false: a loader that began at slot 0 would have put true here.
  EXPECT_FALSE(PedalCues().HotkeyReturn[0]);
  // Slot 1 itself is loaded, but its channels count from 1, so element 0 of the row keeps the old
  // text.
  EXPECT_EQ(PedalCues().LightScene[1][0], "stale");
  EXPECT_EQ(PedalCues().MIDIEventPedal[0][5], "stale");
}

// The file is pairs of lines, a key and then its value. The number before the underscore is the
// slot and the one after it the channel or field: LightScene12_32 is channel 32 of slot 12, the
// last of both ranges. Values stay text and are not cut to a range, as 999 shows.
TEST_F(PedalCueTablesTest, StoredValuesLandInTheirSlotAndField) {
  // Keys as the preferences window writes them, in any letter case; numbers
  // without leading zeros.
  LoadPrefs("HotKeyWindow1\nKeynote\n"
            "HOTKEY12\n^c\n"
            "HotKeyReturn4\nFalse\n"
            "HotKeyWName3\nMain Window\n"
            "LightScene12_32\n255\n"
            "LightScene2_1\n999\n"
            "MIDIPedal3_7\n64\n"
            "MIDIPedal3_07\n99\n"
            "LightScene01_1\n77\n"
            "HotKeyWindow0\nNobody\n");
  LoadAll();
  const struct {
    const char* what;
    QString actual;
    const char* expected;
  } cases[] = {
      {"window of slot 1", PedalCues().HotKeyWindow[1], "Keynote"},
      {"key text of slot 12, upper-case key", PedalCues().Hotkey[12], "^c"},
      {"title written as HotKeyWName, read as HotkeyWName", PedalCues().HotkeyWName[3], "Main Window"},
      {"channel 32 of slot 12", PedalCues().LightScene[12][32], "255"},
      {"channel 1 of slot 2 keeps its own value", PedalCues().LightScene[2][1], "999"},
      {"field 7 of slot 3 under MIDIPedal3_7, not MIDIPedal3_07", PedalCues().MIDIEventPedal[3][7], "64"},
      {"a leading zero names no slot", PedalCues().LightScene[1][1], "0"},
      {"neighbours keep their defaults", PedalCues().MIDIEventPedal[3][8], ""},
      {"slot 0 is not loaded", PedalCues().HotKeyWindow[0], ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
  // The stored word False turns the flag off for slot 4 alone; slot 5 has no key and falls back to
  // true.
  EXPECT_FALSE(PedalCues().HotkeyReturn[4]);
  EXPECT_TRUE(PedalCues().HotkeyReturn[5]);
}

TEST_F(PedalCueTablesTest, ASceneFileReadsBackOnlyWhileItExists) {
  LoadPrefs("");
  const platform::FolderItem scene(testsupport::WriteFile("Scenes/Blue.scn", "0\n"));
  PrefsStore::SetPrefFolderItem("LightSceneFile2", scene);
  PrefsStore::SetPrefFolderItem("LightSceneFile3", platform::FolderItem(testsupport::WriteFile("Scenes/Gone.scn", "0\n")));
  // Removed after its item went into the store and before the load, so slot 3 has a stored entry
  // whose file is gone. Slot 1, with no entry at all, must give the same null item.
  ASSERT_TRUE(QFile::remove(testsupport::TestHome() + "/Scenes/Gone.scn"));
  GlobalMethods::LoadPedalLightScenes();
  EXPECT_EQ(PedalCues().LightSceneFile[2].Path(), scene.Path());
  EXPECT_TRUE(PedalCues().LightSceneFile[3].IsNull());
  EXPECT_TRUE(PedalCues().LightSceneFile[1].IsNull());
}

TEST_F(PedalCueTablesTest, EveryMIDIFieldSurvivesASaveAndASecondLoad) {
  LoadPrefs("MIDIPedal5_31\nx\nMIDIPedal5_32\n-1\nMIDIPedal5_33\nkept, as read\nMIDIPedal5_1\n2\n");
  GlobalMethods::LoadPedalMIDIEvents();
  const auto first = PedalCues().MIDIEventPedal;
  EXPECT_EQ(first[5][31], "x");
  EXPECT_EQ(first[5][32], "-1");
  EXPECT_EQ(first[5][33], "kept, as read");
  EXPECT_EQ(first[5][1], "2");

  // Written back under the same keys and read again from the file.
  for (int n = 1; n <= 12; ++n)
    for (int k = 1; k <= 33; ++k) PrefsStore::SetPrefString(QString("MIDIPedal%1_%2").arg(n).arg(k), first[n][k]);
  // The first file already holds these four values, so a write that failed and left it in place
  // would pass the comparison below unnoticed.
  ASSERT_TRUE(PrefsStore::WritePrefsFile());
  // Emptying the store makes the next load depend on the file. LoadPrefs would not do here, since
  // it writes the file anew.
  PrefsStore::Reset();
  PrefsStore::InitPrefFile(kPrefsName);
  GlobalMethods::LoadPedalMIDIEvents();
  GlobalMethods::LoadPedalMIDIEvents();  // the pedal-mapping load reads them too
  EXPECT_EQ(PedalCues().MIDIEventPedal, first);
}

TEST_F(PedalCueTablesTest, TheModuleResetEmptiesTheTables) {
  testsupport::ExpectFreshChangedAndResetBack({{"PedalCueTables",
                                                [] {
                                                  // An empty field is both the fresh state and the
                                                  // loader's default, so only a stored value makes the
                                                  // MIDI table differ.
                                                  PrefsStore::SetPrefString("MIDIPedal1_1", "1");
                                                  GlobalMethods::LoadPedalHotkeys();
                                                  GlobalMethods::LoadPedalMIDIEvents();
                                                },
                                                [] {
                                                  QStringList d;
                                                  // The flag is false in a fresh module and true once
                                                  // loaded without a stored key, so loading alone
                                                  // counts as a change. An empty list means the tables
                                                  // are as new.
                                                  if (PedalCues().HotkeyReturn[1]) d << "HotkeyReturn";
                                                  if (!PedalCues().MIDIEventPedal[1][1].isEmpty()) d << "MIDIEventPedal";
                                                  return d;
                                                }}});
}
