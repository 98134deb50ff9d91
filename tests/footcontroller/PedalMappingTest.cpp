// The pedal functions of the twelve slots: the factory mapping, the labels
// the mapping page lists, and the mapping as the main window's opening loads
// it from the preferences.
#include "footcontroller/PedalMapping.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using GlobalMethods::PedalCues;

namespace {

// LoadPrefs writes the file under this name and binds the store by the same name, so the two
// cannot drift apart.
const QString kPrefsName = QStringLiteral("Quorvane Prefs");

// Fills the preferences from raw bytes. The file has to be on disk before InitPrefFile binds it,
// and Reset comes first so that a store bound earlier does not stay in use. A failed ASSERT_TRUE
// returns from this helper alone: the test is marked failed, but its remaining lines still run.
void LoadPrefs(const QByteArray& bytes) {
  PrefsStore::Reset();
  testsupport::WriteFile(".config/" + kPrefsName, bytes);
  PrefsStore::InitPrefFile(kPrefsName);
  ASSERT_TRUE(PrefsStore::IsBound());
}

// The preferences file's form: a name line, then a value line.
QByteArray Entry(const QString& name, const QString& value) { return (name + "\n" + value + "\n").toUtf8(); }

}  // namespace

TEST(PedalMapping, FactoryButtonsAndTheLabelsOfTheMappingPage) {
  const QStringList firstActions{"Play", "Scroll Down", "Volume Down", "Volume Up", "Lyric Zoom", "Fog On"};
  const QStringList secondActions{"Stop", "Scroll Stop", "Volume Down", "Volume Up", "Lyric Zoom", "Fog Off"};
  // Button b has its first action in slot b and its second in slot b + 6. Button 6, for example,
  // has Fog On in slot 6 and Fog Off in slot 12. The lists count from 0, hence b - 1.
  for (int b = 1; b <= 6; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(GlobalMethods::PedalFunctionLabel(GlobalMethods::DefaultButtonFunction(b)), firstActions.at(b - 1));
    EXPECT_EQ(GlobalMethods::PedalFunctionLabel(GlobalMethods::DefaultButtonFunction(b + 6)),
              secondActions.at(b - 1));
  }
  // Slots run from 1 to 12. A slot outside them gives 0, which is also the code of Play, so the
  // result alone does not reveal a bad slot.
  for (const int slot : {0, 13, -1}) EXPECT_EQ(GlobalMethods::DefaultButtonFunction(slot), 0) << slot;
  EXPECT_EQ(GlobalMethods::PedalFunctionLabel(10), "MIDI Event");
  EXPECT_EQ(GlobalMethods::PedalFunctionLabel(14), "Lyrics Up");
  EXPECT_EQ(GlobalMethods::PedalFunctionLabel(15), "");
}

TEST(PedalMapping, LoadingTakesTheStoredFunctionsAndTheFactoryOnesForTheRest) {
  // The second name is in lower case and still counts: slot 2 loads as 0, the reading of "x7",
  // where an unmatched name would have left the factory code 2. The 40 belongs to no function but
  // is taken over unchanged, so code that uses PedalChoice has to cope with unknown codes.
  LoadPrefs(Entry("FootControllerFunction1", "12") + Entry("footcontrollerfunction2", "x7") +
            Entry("FootControllerFunction3", "40") + Entry("FootControllerFunction12", "13"));
  // No slot is expected to load as -5, so a slot that loading skipped would stand out.
  PedalCues().PedalChoice.fill(-5);
  GlobalMethods::LoadButtonMapping();
  // Slots 4 to 11 have no entry and get the factory codes 6, 7, 8, 1, 4, 5, 6, 7.
  const QList<qint32> expected{12, 0, 40, 6, 7, 8, 1, 4, 5, 6, 7, 13};
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(PedalCues().PedalChoice[size_t(n)], expected.at(n - 1)) << "slot " << n;
  EXPECT_EQ(PedalCues().PedalChoice[0], -5) << "element 0 is never written";
}

TEST(PedalMapping, AChosenFileThatIsGoneLoadsAsNoFileWhileItsContentStillLoads) {
  const QString kept = testsupport::WriteFile("Pedals/Intro.mev", "x");
  const QString gone = testsupport::WriteFile("Pedals/Gone.htk", "x");
  LoadPrefs(Entry("MIDIEventFile2", platform::ColonPath(platform::FolderItem(kept))) +
            Entry("HotkeyEventFile3", platform::ColonPath(platform::FolderItem(gone))) + Entry("HotKey3", "cmd-K") +
            Entry("MIDIPedal2_1", "Note On") + Entry("HotKeyReturn5", "TRUE") + Entry("HotKeyReturn6", "yes"));
  // The file is removed after its path was stored and before the mapping loads, so the path is
  // there to be read but leads nowhere.
  ASSERT_TRUE(QFile::remove(gone));
  GlobalMethods::LoadButtonMapping();
  EXPECT_EQ(PedalCues().MIDIEventFile[2].Path(), platform::FolderItem(kept).Path());
  EXPECT_TRUE(PedalCues().HotkeyEventFile[3].IsNull());
  EXPECT_EQ(PedalCues().Hotkey[3], "cmd-K") << "the copied hotkey still sends";
  // The entry name MIDIPedal2_1 carries both indexes: slot 2, then element 1 of that slot.
  EXPECT_EQ(PedalCues().MIDIEventPedal[2][1], "Note On");
  EXPECT_TRUE(PedalCues().HotkeyReturn[5]) << "true in any letter case";
  EXPECT_FALSE(PedalCues().HotkeyReturn[6]) << "any other text is false";
  EXPECT_TRUE(PedalCues().HotkeyReturn[7]) << "absent: true";
  EXPECT_TRUE(PedalCues().MIDIEventFile[1].IsNull());
}
