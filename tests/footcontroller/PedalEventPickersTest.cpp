// The event pickers of the pedal slots: what a chosen scene, MIDI event or
// hotkey event file puts into the slot's tables, what a file that cannot be
// used leaves alone, the dialog each kind asks with, and the commit of a
// slot's function.
#include "footcontroller/PedalEventPickers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <utility>
#include <vector>

#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalMapping.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using GlobalMethods::PedalCues;
using PedalEventPickers::PickOutcome;
using platform::FolderItem;

namespace {

// A slot in the middle of the range, so that its neighbour, slot 5, can show whether a load
// spilled over.
constexpr int kSlot = 4;

FolderItem Fixture(const QString& relative) { return FolderItem(testsupport::TestFixture(relative)); }
FolderItem Scene(const char* name) { return Fixture(QStringLiteral("lighting/scenes/") + QLatin1String(name)); }
// The file lands below the test home, so tests can also reach it, or a missing neighbour, through
// TestHome().
FolderItem Temp(const QString& name, const QByteArray& bytes) {
  return FolderItem(testsupport::WriteFile(name, bytes));
}

// Every table of every slot filled with marks that no file holds, so that
// a test sees exactly what a load wrote and what it left.
void MarkTables() {
  GlobalMethods::PedalCueTables& t = PedalCues();
  // A real file with a name no test picks, so a file entry that was left alone can be told from
  // one that was replaced.
  const FolderItem before(testsupport::WriteFile("Before/Earlier.txt", "x"));
  for (int n = 0; n <= GlobalMethods::kPedalSlots; ++n) {
    for (int c = 0; c <= GlobalMethods::kPedalSceneChannels; ++c) {
      // Each mark carries its own index. A load that is off by one channel, or that stops early,
      // leaves a mark that does not fit its place.
      t.LightScene[size_t(n)][size_t(c)] = QStringLiteral("v%1").arg(c);
      t.LightSceneSpeed[size_t(n)][size_t(c)] = QStringLiteral("s%1").arg(c);
    }
    for (int k = 0; k <= GlobalMethods::kPedalMIDIFields; ++k)
      t.MIDIEventPedal[size_t(n)][size_t(k)] = QStringLiteral("m%1").arg(k);
    t.HotKeyWindow[size_t(n)] = "OldApp";
    t.HotkeyWName[size_t(n)] = "OldWindow";
    t.Hotkey[size_t(n)] = "<old>";
    // The flag starts as true so that a file that yields false has to write it; a load that
    // skipped the flag would show.
    t.HotkeyReturn[size_t(n)] = true;
    t.MIDIEventFile[size_t(n)] = before;
    t.LightSceneFile[size_t(n)] = before;
    t.HotkeyEventFile[size_t(n)] = before;
  }
}

// Slots and channels count from 1, so the list's entry 0 is channel 1. The tables' index 0 is
// marked but not read here.
QStringList SceneValues(int slot) {
  QStringList out;
  for (int c = 1; c <= 32; ++c) out << PedalCues().LightScene[size_t(slot)][size_t(c)];
  return out;
}
QStringList SceneSpeeds(int slot) {
  QStringList out;
  for (int c = 1; c <= 32; ++c) out << PedalCues().LightSceneSpeed[size_t(slot)][size_t(c)];
  return out;
}
// Reads three fields past the thirty that a file can fill, so that a load running too far is
// caught.
QStringList MIDILines(int slot) {
  QStringList out;
  for (int k = 1; k <= 33; ++k) out << PedalCues().MIDIEventPedal[size_t(slot)][size_t(k)];
  return out;
}
// Counts up or down with both ends included: Numbers(200, 185) gives the 16 texts 200, 199 and so
// on to 185, and equal ends give one text.
QStringList Numbers(int from, int to) {
  QStringList out;
  for (int v = from; from <= to ? v <= to : v >= to; v += from <= to ? 1 : -1) out << QString::number(v);
  return out;
}
QStringList Repeat(const QString& text, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << text;
  return out;
}
// Rebuilds the marks that MarkTables wrote, for the stretch a load should have left alone:
// Marks("s", 17, 32) is s17 to s32.
QStringList Marks(const char* prefix, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QLatin1String(prefix) + QString::number(i);
  return out;
}

// The whole state of every slot's tables, to show that nothing changed.
struct Snapshot {
  std::vector<QStringList> values, speeds, midi;
  QStringList hotkeys, files;
  // Copies the texts out of the shared tables, so a later load cannot alter a snapshot already
  // taken. File entries are held by their paths, and slots 1 to 12 are covered, so a write to a
  // wrong slot shows too.
  static Snapshot Take() {
    Snapshot s;
    const GlobalMethods::PedalCueTables& t = PedalCues();
    for (int n = 1; n <= 12; ++n) {
      s.values.push_back(SceneValues(n));
      s.speeds.push_back(SceneSpeeds(n));
      s.midi.push_back(MIDILines(n));
      s.hotkeys << t.HotKeyWindow[size_t(n)] << t.HotkeyWName[size_t(n)] << t.Hotkey[size_t(n)]
                << (t.HotkeyReturn[size_t(n)] ? "true" : "false");
      s.files << t.MIDIEventFile[size_t(n)].Path() << t.LightSceneFile[size_t(n)].Path()
              << t.HotkeyEventFile[size_t(n)].Path();
    }
    return s;
  }
  // The defaulted comparison goes through the members, so a table added to the struct is compared
  // without further work, provided Take() fills it.
  bool operator==(const Snapshot&) const = default;
};

class PedalEventPickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are global and outlive a test, so they are marked anew before each one. Tests
    // that load several files in a loop must call MarkTables() again themselves.
    MarkTables();
  }

  // The user's side of the choice: each request is noted and answered with
  // the next of `answers` (Cancel when none is left).
  struct Request {
    QString startFolder;
    PedalEventPickers::PickerKind kind;
  };
  // The returned function holds a pointer to the fixture, so it must not be kept beyond the test.
  // It uses up `answers` from the front, which lets one test script several dialogs in order.
  PedalEventPickers::ChooseEventFile Chooser() {
    return [this](const QString& startFolder, const PedalEventPickers::PickerKind& kind) {
      // The request is noted before the answer is decided, so a cancelled dialog is counted as
      // well.
      requests.push_back({startFolder, kind});
      if (answers.empty()) return std::optional<FolderItem>();
      const FolderItem answer = answers.front();
      answers.erase(answers.begin());
      return std::optional<FolderItem>(answer);
    };
  }

  std::vector<Request> requests;
  std::vector<FolderItem> answers;
};

}  // namespace

TEST_F(PedalEventPickersTest, AChosenSceneFillsTheSlotsValuesAndItsSpeedsOnlyWhenTheFileHasThem) {
  // Wash.scn: values 0, 8, 999, 24, 32, 64N, then 48 to 240 in steps of 8,
  // and 255; speeds 0 to 20 and 0 to 10; a colour line after them.
  QStringList wash{"0", "8", "999", "24", "32", "64N"};
  // 48 to 240 in steps of 8 are 25 texts; with the six before and the 255 after, that makes the 32
  // channels. Values stay texts, which is why "64N" can stand among them.
  for (int v = 48; v <= 240; v += 8) wash << QString::number(v);
  wash << "255";
  const QByteArray valuesOnly32 = "Channels=32\n" + Numbers(101, 132).join('\n').toUtf8() + "\n";
  const struct {
    const char* what;
    FolderItem file;
    QStringList values;
    QStringList speeds;
  } cases[] = {
      {"32 channels with header and colour", Scene("Wash.scn"), wash, Numbers(0, 20) + Numbers(0, 10)},
      {"older 16 channels: the rest unchanged, their speeds kept", Scene("Old16.scn"),
       Numbers(200, 185) + Repeat("999", 16), Numbers(0, 15) + Marks("s", 17, 32)},
      {"16 channels ending after the values", Scene("ValuesOnly.scn"), Numbers(1, 16) + Repeat("999", 16),
       Marks("s", 1, 32)},
      {"32 channels ending after the values", Temp("Scenes/Values.scn", valuesOnly32), Numbers(101, 132),
       Marks("s", 1, 32)},
  };
  // Two rules differ here. Values beyond the file's channels become "999", the text for an
  // unchanged channel, while speeds the file lacks keep what the slot had: Old16.scn writes speeds
  // 1 to 16 and leaves s17 to s32.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without fresh marks the speeds of the previous file would remain, and the later cases, which
    // expect "s" marks, would fail.
    MarkTables();
    const PedalEventPickers::PickResult result =
        PedalEventPickers::LoadPedalEvent(kSlot, GlobalMethods::kPedalLightScene, c.file);
    EXPECT_EQ(result.Outcome, PickOutcome::Loaded);
    EXPECT_EQ(result.File, c.file);
    EXPECT_EQ(PedalCues().LightSceneFile[kSlot], c.file);
    EXPECT_EQ(SceneValues(kSlot), c.values);
    EXPECT_EQ(SceneSpeeds(kSlot), c.speeds);
    // The tables are shared by the slots, so the neighbour is checked for a write through a wrong
    // index.
    EXPECT_EQ(SceneValues(kSlot + 1), Marks("v", 1, 32)) << "another slot";
  }
}

// The load has to find out that a file is unusable before it touches the tables. Otherwise a slot
// could end up with half a scene, or lose the one it had, because of a bad choice in the dialog.
TEST_F(PedalEventPickersTest, ASceneThatCannotBeUsedIsUnreadableAndChangesNoTable) {
  // Writing a file inside makes Folder.scn a folder, so the name looks like a scene but there is
  // nothing to read as one.
  testsupport::WriteFile("Scenes/Folder.scn/inside", "x");
  const struct {
    const char* what;
    FolderItem file;
  } cases[] = {
      {"missing", FolderItem(QDir(testsupport::TestHome()).filePath("Scenes/Gone.scn"))},
      {"more channels than the tables hold", Temp("Scenes/Wide.scn", "Channels=40\n1\n2\n")},
      {"a header without a count", Temp("Scenes/Empty Count.scn", "Channels=\n1\n2\n")},
      {"a folder", FolderItem(QDir(testsupport::TestHome()).filePath("Scenes/Folder.scn"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken inside the loop, so a change is blamed on the case that made it.
    const Snapshot before = Snapshot::Take();
    const PedalEventPickers::PickResult result =
        PedalEventPickers::LoadPedalEvent(kSlot, GlobalMethods::kPedalLightScene, c.file);
    EXPECT_EQ(result.Outcome, PickOutcome::Unreadable);
    // The file is handed back even on failure, because the alert needs its name.
    EXPECT_EQ(result.File, c.file);
    EXPECT_TRUE(Snapshot::Take() == before);
  }
}

// Called directly, OpenLightScene behaves differently from a pick: it sets the 32 values to "999"
// first and then reads, so a missing file leaves a scene that changes no channel. LoadPedalEvent,
// given a missing file, leaves the slot's old values in place.
TEST_F(PedalEventPickersTest, OpenLightSceneLeavesEveryChannelUnchangedWithoutAFileItCanRead) {
  const struct {
    const char* what;
    FolderItem file;
    bool read;
    QStringList values;
  } cases[] = {
      {"no file", FolderItem(), false, Repeat("999", 32)},
      {"missing file", FolderItem(QDir(testsupport::TestHome()).filePath("Gone.scn")), false, Repeat("999", 32)},
      {"older scene", Scene("Old16.scn"), true, Numbers(200, 185) + Repeat("999", 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MarkTables();
    EXPECT_EQ(PedalEventPickers::OpenLightScene(kSlot, c.file), c.read);
    EXPECT_EQ(SceneValues(kSlot), c.values);
    // The list starts at channel 1, so mid(16) begins at channel 17. The first sixteen are left
    // out because Old16.scn does bring speeds for those.
    EXPECT_EQ(SceneSpeeds(kSlot).mid(16), Marks("s", 17, 32)) << "speeds are never reset";
    // OpenLightScene does not record which file it read. LoadPedalEvent does that, so a caller
    // that goes straight to OpenLightScene has to see to the entry itself.
    EXPECT_EQ(PedalCues().LightSceneFile[kSlot].Name(), "Earlier.txt") << "the file entry is the picker's";
  }
}

// Thirty lines are six groups of five. A shorter file must clear the rest of them, or the tail of
// the slot's earlier event would be played along with the new one.
TEST_F(PedalEventPickersTest, AMIDIEventFileGivesItsFirstThirtyLinesAndEmptyOnesWhereItIsShort) {
  const QStringList verse{"1", "Synth A", "0", "5",  "0",   "2",      "Synth B", "15", "7", "100",
                          "3", "Synth A", "9", "60", "127", "4",      "Synth A", "9",  "60", "0",
                          "0", "Lights",  "0", "0",  "0",   "0", "None Selected", "0", "0",  "0"};
  const struct {
    const char* name;
    QStringList lines;
  } cases[] = {
      {"footcontroller/Ten Lines.mev",
       QStringList{"1", "Synth A", "0", "5", "0", "2", "Synth B", "15", "7", "100"} + Repeat("", 20)},
      // Line 31, the marker colour, is not read.
      {"midievents/events/Verse Patch.mev", verse},
  };
  // Guards the hand-written list: a miscount would otherwise show up below as a confusing
  // mismatch. It stops the test because the comparison makes no sense without it.
  ASSERT_EQ(verse.size(), 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MarkTables();
    const FolderItem file = Fixture(QLatin1String(c.name));
    const PedalEventPickers::PickResult result =
        PedalEventPickers::LoadPedalEvent(kSlot, GlobalMethods::kPedalMIDIEvent, file);
    EXPECT_EQ(result.Outcome, PickOutcome::Loaded);
    // For the ten-line file this is 10 lines, 20 empty ones and m31 to m33, which makes the 33
    // that MIDILines returns.
    EXPECT_EQ(MIDILines(kSlot), c.lines + Marks("m", 31, 33)) << "lines 31-33 are never filled from a file";
    EXPECT_EQ(PedalCues().MIDIEventFile[kSlot], file);
  }
}

// A file with the header alone still counts as loaded. Its missing fields must replace the marks,
// so the return flag goes from true to false instead of keeping the earlier event's setting.
TEST_F(PedalEventPickersTest, AHotkeyEventFileGivesItsTargetKeysAndReturnFlag) {
  const struct {
    const char* name;
    QStringList fields;  // application, window title, key text, return flag
  } cases[] = {
      {"Lower Header.htk", {"Player", "Main", "<f5>", "true"}},  // header and "yes" in lower case
      {"Next Slide.htk", {"Keynote", "Show Window", "<right>", "true"}},
      {"Coloured.htk", {"MainStage", "Concert", "<command>s", "false"}},  // sixth line not read
      {"Header Only.htk", {"", "", "", "false"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MarkTables();
    const FolderItem file = Fixture(QStringLiteral("hotkeys/events/") + QLatin1String(c.name));
    EXPECT_EQ(PedalEventPickers::LoadPedalEvent(kSlot, GlobalMethods::kPedalHotkeyEvent, file).Outcome,
              PickOutcome::Loaded);
    const GlobalMethods::PedalCueTables& t = PedalCues();
    // The four fields are joined into one list so that a failure shows them together.
    EXPECT_EQ((QStringList{t.HotKeyWindow[kSlot], t.HotkeyWName[kSlot], t.Hotkey[kSlot],
                           t.HotkeyReturn[kSlot] ? "true" : "false"}),
              c.fields);
    EXPECT_EQ(t.HotkeyEventFile[kSlot], file);
  }
}

TEST_F(PedalEventPickersTest, AnEventFileThatCannotBeUsedIsUnreadableAndChangesNothing) {
  // Nothing is written under this name, nor under the one with ".htk" added below, so both cases
  // are missing files.
  const FolderItem gone(QDir(testsupport::TestHome()).filePath("Gone.mev"));
  const struct {
    const char* what;
    qint32 function;
    FolderItem file;
  } cases[] = {
      {"missing MIDI event", GlobalMethods::kPedalMIDIEvent, gone},
      {"missing hotkey event", GlobalMethods::kPedalHotkeyEvent, FolderItem(gone.Path() + ".htk")},
      {"hotkey file without the header", GlobalMethods::kPedalHotkeyEvent,
       Fixture("hotkeys/events/Not An Event.htk")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot before = Snapshot::Take();
    // The function code decides how the file is read. The third file exists and can be opened; it
    // is refused for its missing header alone.
    EXPECT_EQ(PedalEventPickers::LoadPedalEvent(kSlot, c.function, c.file).Outcome, PickOutcome::Unreadable);
    EXPECT_TRUE(Snapshot::Take() == before);
  }
}

// With no answers prepared, the chooser cancels each time, so a single loop checks both the
// request that was made and that nothing came of it.
TEST_F(PedalEventPickersTest, EachKindAsksWithItsTitleFilterAndFolderAndACancelChangesNothing) {
  const FolderItem scenes(QDir(testsupport::TestHome()).filePath("Documents/Scenes"));
  // The folder has to exist, because a stored folder that is gone is not passed on as the start
  // folder.
  ASSERT_TRUE(scenes.CreateAsFolder());
  PrefsStore::SetPrefFolderItem("LightSceneFolder", scenes);
  // A folder that has gone since it was chosen: the dialog starts where the platform puts it.
  PrefsStore::SetPrefString("MIDIEventsFolder", "/:nowhere:at all");
  const struct {
    qint32 function;
    const char* title;
    const char* filter;
    QString folder;
  } cases[] = {
      {GlobalMethods::kPedalMIDIEvent, "Select a MIDI event file", "MIDIEvent", QString()},
      {GlobalMethods::kPedalLightScene, "Select a Light Scene", "SceneFile", scenes.Path()},
      {GlobalMethods::kPedalHotkeyEvent, "Select a Hotkey", "Hotkey", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    requests.clear();
    const Snapshot before = Snapshot::Take();
    const PedalEventPickers::PickResult result = PedalEventPickers::PickPedalEvent(kSlot, c.function, Chooser());
    EXPECT_EQ(result.Outcome, PickOutcome::Cancelled);
    EXPECT_TRUE(Snapshot::Take() == before);
    // Exactly one dialog per pick. This has to stop the test on failure, since the lines below
    // read the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind.Title, c.title);
    EXPECT_EQ(requests[0].kind.FileType, c.filter);
    EXPECT_EQ(requests[0].startFolder, c.folder);
  }
  // A cancel must not store the slot's function either. The search ignores case because preference
  // keys do.
  EXPECT_FALSE(PrefsStore::Names().contains("FootControllerFunction4", Qt::CaseInsensitive));
}

TEST_F(PedalEventPickersTest, APickLoadsTheChosenFileAndOnlyEventFunctionsAsk) {
  // One answer for one pick: the chooser hands it out and then cancels whatever follows.
  answers.push_back(Scene("Old16.scn"));
  const PedalEventPickers::PickResult result =
      PedalEventPickers::PickPedalEvent(9, GlobalMethods::kPedalLightScene, Chooser());
  EXPECT_EQ(result.Outcome, PickOutcome::Loaded);
  EXPECT_EQ(result.File.Name(), "Old16.scn");
  // Slot 9 is a button's second action; it loads through the same path as the first six slots.
  EXPECT_EQ(SceneValues(9).first(), "200");
  EXPECT_EQ(PedalCues().LightSceneFile[9].Name(), "Old16.scn");

  // Drops the request of the pick above, so the final check counts just the calls in the loop.
  requests.clear();
  // The first two pairs have a valid slot but a function without an event file; the last two have
  // slots just below and just above the range 1 to 12.
  for (const auto& [slot, function] : std::vector<std::pair<int, qint32>>{{4, 0}, {4, 13}, {0, 11}, {13, 10}}) {
    EXPECT_EQ(PedalEventPickers::PickPedalEvent(slot, function, Chooser()).Outcome, PickOutcome::Cancelled);
  }
  // The outcome alone proves little, because the chooser has no answers left and a dialog would
  // end in Cancelled as well. The empty request list shows that none was opened.
  EXPECT_TRUE(requests.empty()) << "no dialog for a function without a file or a slot out of range";
}

TEST(PedalEventPickerTexts, TheAlertNamesTheFileOnceWithItsOwnExtension) {
  // The files need not exist: the alert is built from the function code and the file's name.
  const FolderItem dir("/songs");
  const struct {
    qint32 function;
    const char* file;
    const char* first;
  } cases[] = {
      {GlobalMethods::kPedalMIDIEvent, "Intro.mev", "Could not open the MIDI event file Intro.mev."},
      {GlobalMethods::kPedalLightScene, "Blue.scn", "Could not open the Light Scene file Blue.scn."},
      {GlobalMethods::kPedalHotkeyEvent, "Next.htk", "Could not open the Hotkey event file Next.htk."},
  };
  for (const auto& c : cases) {
    // The first text depends on the function and names the file, the second is the same for the
    // three kinds. The extension comes from the name itself, so the text must not add another.
    const std::array<QString, 2> texts = PedalEventPickers::UnreadableAlert(c.function, dir.Child(c.file));
    EXPECT_EQ(texts[0], c.first);
    EXPECT_EQ(texts[1], "The file is either damaged, missing, or of the wrong format.");
  }
}

// A button has two slots, its own number and that number plus 6, and its toggle says which is
// active. Slot 9 belongs to button 3: with the toggle on, 3 + 6 = 9 is active and the button is
// relabelled; with it off, slot 3 is active and the change to slot 9 is stored without touching
// the label.
TEST(PedalSlotCommit, OnlyTheButtonsActiveSlotRelabelsItThenTheFunctionAndNameAreStored) {
  const struct {
    int slot;
    bool toggle;  // the state of the slot's button
    bool relabels;
  } cases[] = {
      {3, false, true}, {3, true, false}, {9, false, false}, {9, true, true}, {6, false, true}, {12, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " toggle " << c.toggle);
    // Slots repeat among the cases. Without the reset, the function stored for slot 9 by the third
    // case would still be there in the fourth and break the check that the label comes before the
    // storing.
    PrefsStore::Reset();
    // Indexed by button number from 1 to 6; entry 0 is not used.
    std::array<bool, 7> toggles{};
    toggles[size_t(PedalEventPickers::ButtonOfSlot(c.slot))] = c.toggle;
    std::vector<std::pair<int, qint32>> relabelled;
    QStringList storedWhenRelabelled;
    // The callback notes which preference names exist at the moment it runs. That is how the order
    // is observed, since after the commit both steps are done.
    PedalEventPickers::CommitPedalSlot(c.slot, 13, "", toggles, [&](int button, qint32 function) {
      relabelled.emplace_back(button, function);
      storedWhenRelabelled = PrefsStore::Names();
    });
    if (c.relabels) {
      // Comparing the whole list also proves that the button was relabelled once and not again
      // after the storing.
      EXPECT_EQ(relabelled, (std::vector<std::pair<int, qint32>>{{PedalEventPickers::ButtonOfSlot(c.slot), 13}}));
      EXPECT_FALSE(storedWhenRelabelled.contains(QStringLiteral("FootControllerFunction%1").arg(c.slot)))
          << "the readout comes first";
    } else {
      EXPECT_TRUE(relabelled.empty());
    }
    // The fallback "-" would come back for a key that is not there, so these checks also prove
    // that both keys were written.
    EXPECT_EQ(PrefsStore::GetPrefString(GlobalMethods::PedalKey("FootControllerFunction", c.slot), "-"), "13");
    EXPECT_EQ(PrefsStore::GetPrefString(GlobalMethods::PedalKey("PrimaryButtonEvent", c.slot), "-"), "");
    // Stored whether or not the button was relabelled: an inactive slot needs its new function in
    // the table for when the button switches over to it.
    EXPECT_EQ(PedalCues().PedalChoice[size_t(c.slot)], 13);
  }
}
