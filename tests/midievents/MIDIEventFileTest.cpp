// MIDI events: the stored and shown forms of a sub-event, event files and
// the library's silent load and save (the editor's dialogs and messages:
// ui/MIDIEventEditorFileTest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/FolderItem.h"
#include "tests/midievents/EventFileFixture.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
using namespace eventfixture;

// --- stored and shown -------------------------------------------------------------

TEST(MIDISubEventForms, ShownToStored) {
  const struct {
    PanelSubEvent shown;
    bool fromOne;
    MIDISubEvent stored;
  } cases[] = {
      // A new panel row.
      {PanelSubEvent{}, true, Stored("0", "None Selected", "0", "0", "0")},
      {Shown("Program Chg", "Synth A", "16", "1", "0", 1, 1, 1, 0, 1), true, Stored("1", "Synth A", "15", "0", "0")},
      {Shown("Program Chg", "Synth A", "1", "128", "0", 1, 1, 1, 0, 1), true, Stored("1", "Synth A", "0", "127", "0")},
      {Shown("Program Chg", "Synth A", "1", "5", "0", 1, 1, 1, 0, 1), false, Stored("1", "Synth A", "0", "5", "0")},
      {Shown("Control Msg", "Synth B", "10", "7", "100", 1, 1, 1, 1, 1), true, Stored("2", "Synth B", "9", "7", "100")},
      // Note numbers never move.
      {Shown("Note On", "Synth A", "1", "60", "127", 1, 1, 1, 1, 1), true, Stored("3", "Synth A", "0", "60", "127")},
      {Shown("Note Off", "Gone", "2", "60", "0", 1, 1, 1, 0, 1), true, Stored("4", "Gone", "1", "60", "0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.Type.toStdString() + " " + c.shown.Parameter1.toStdString());
    EXPECT_EQ(StoredSubEvent(c.shown, c.fromOne), c.stored);
  }
}

TEST(MIDISubEventForms, StoredToShownSetsTheControlsByType) {
  const PanelSubEvent before = Shown("Control Msg", "Old", "3", "4", "5", 1, 1, 1, 1, 1);
  const struct {
    MIDISubEvent stored;
    bool fromOne;
    PanelSubEvent shown;
  } cases[] = {
      // Type 0 keeps the destination read, resets the rest and disables it all.
      {Stored("0", "Lights", "5", "9", "9"), true, Shown("None", "Lights", "1", "0", "0", 0, 0, 0, 0, 0)},
      // A program change shows its number plus one, and no second value.
      {Stored("1", "Synth A", "0", "0", "77"), true, Shown("Program Chg", "Synth A", "1", "1", "0", 1, 1, 1, 0, 1)},
      {Stored("1", "Synth A", "15", "127", "0"), true, Shown("Program Chg", "Synth A", "16", "128", "0", 1, 1, 1, 0, 1)},
      {Stored("1", "Synth A", "0", "5", "0"), false, Shown("Program Chg", "Synth A", "1", "5", "0", 1, 1, 1, 0, 1)},
      {Stored("2", "Synth B", "9", "7", "100"), true, Shown("Control Msg", "Synth B", "10", "7", "100", 1, 1, 1, 1, 1)},
      {Stored("3", "Synth A", "0", "60", "127"), true, Shown("Note On", "Synth A", "1", "60", "127", 1, 1, 1, 1, 1)},
      {Stored("4", "Synth A", "0", "60", "64"), true, Shown("Note Off", "Synth A", "1", "60", "0", 1, 1, 1, 0, 1)},
      // An empty destination shows "None Selected"; text that is no number reads 0.
      {Stored("", "", "", "", ""), true, Shown("None", "None Selected", "1", "0", "0", 0, 0, 0, 0, 0)},
      {Stored("abc", "X", "x", "y", "z"), true, Shown("None", "X", "1", "0", "0", 0, 0, 0, 0, 0)},
      // A type outside 0-4 leaves the caption and enabling; the rest is applied.
      {Stored("7", "Synth B", "1", "8", "9"), true, Shown("Control Msg", "Synth B", "2", "8", "9", 1, 1, 1, 1, 1)},
      {Stored("-1", "", "x", "y", ""), true, Shown("Control Msg", "None Selected", "1", "y", "", 1, 1, 1, 1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.Type.toStdString() + " " + c.stored.Destination.toStdString());
    PanelSubEvent panel = before;
    ApplyStoredSubEvent(panel, c.stored, c.fromOne);
    EXPECT_EQ(panel, c.shown);
  }

  // A type outside 0-4 over a program change still shifts the program number.
  PanelSubEvent program = Shown("Program Chg", "Synth A", "1", "1", "0", 1, 1, 1, 0, 1);
  ApplyStoredSubEvent(program, Stored("9", "Synth A", "0", "4", "3"), true);
  EXPECT_EQ(program, Shown("Program Chg", "Synth A", "1", "5", "3", 1, 1, 1, 0, 1));
}

TEST(MIDISubEventForms, TheProgramPreferenceCountsFromOneUnlessZero) {
  EXPECT_TRUE(ProgramNumbersShownFromOne());  // default "1"
  const struct {
    const char* text;
    bool fromOne;
  } cases[] = {{"0", false}, {"1", true}, {"0.0", false}, {"x", false}, {"2", true}};
  for (const auto& c : cases) {
    PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), c.text);
    EXPECT_EQ(ProgramNumbersShownFromOne(), c.fromOne) << c.text;
  }
}

// --- the file ---------------------------------------------------------------------

TEST(MIDIEventFile, ReadsLinesSubEventsAndColour) {
  const std::optional<MIDIEventFile::Contents> verse = MIDIEventFile::Read(FolderItem(Fixture("Verse Patch.mev")));
  ASSERT_TRUE(verse);
  EXPECT_EQ(verse->Lines.size(), 31);
  EXPECT_EQ(verse->SubEvent(1), Stored("1", "Synth A", "0", "5", "0"));
  EXPECT_EQ(verse->SubEvent(2), Stored("2", "Synth B", "15", "7", "100"));
  EXPECT_EQ(verse->SubEvent(5), Stored("0", "Lights", "0", "0", "0"));
  EXPECT_EQ(verse->Color(), 3);
  EXPECT_EQ(verse->EventComponent().size(), 31);
  EXPECT_EQ(verse->EventComponent().last(), "3");

  // Older: 30 lines ended by LF, no colour line.
  const std::optional<MIDIEventFile::Contents> old = MIDIEventFile::Read(FolderItem(Fixture("Old Short.mev")));
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->HasColorLine());
  EXPECT_EQ(old->SubEvent(1), Stored("1", "Synth B", "2", "127", "0"));
  EXPECT_EQ(old->Color(), 0);
  EXPECT_EQ(old->EventComponent().last(), "0");

  // Older: Mac Roman text.
  const std::optional<MIDIEventFile::Contents> mac = MIDIEventFile::Read(FolderItem(Fixture("Mac Roman.mev")));
  ASSERT_TRUE(mac);
  EXPECT_EQ(mac->SubEvent(1).Destination, QString::fromUtf8("Synthé"));

  EXPECT_FALSE(MIDIEventFile::Read(FolderItem(Fixture("Gone.mev"))));
  EXPECT_FALSE(MIDIEventFile::Read(FolderItem(testsupport::TestHome())));
  EXPECT_FALSE(MIDIEventFile::Read(FolderItem()));
}

TEST(MIDIEventFile, ColoursOutsideTheTableReadAsZero) {
  const struct {
    const char* line31;
    qint32 color;
  } cases[] = {{"15", 15}, {"0", 0}, {"16", 0}, {"-1", 0}, {"7x", 7}, {"x", 0}, {"", 0}};
  for (const auto& c : cases) {
    const QString path = testsupport::WriteFile("c.mev", Lines(UntouchedLines() << c.line31 << "more"));
    const std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(FolderItem(path));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->Color(), c.color) << c.line31;
  }
}

// Placing a library event: the row it adds, or none for an event a saved
// sequence would not keep as it is (a file changed by hand or damaged).
TEST(MIDIEventFile, AnEventIsPlacedOnlyWhenASequenceKeepsItsValues) {
  const std::optional<MIDIEventFile::Contents> verse = MIDIEventFile::Read(FolderItem(Fixture("Verse Patch.mev")));
  ASSERT_TRUE(verse);
  const std::optional<std::vector<QString>> row = PlacedEventRow(QStringLiteral("Verse"), verse->EventComponent());
  ASSERT_TRUE(row);
  ASSERT_EQ(row->size(), size_t(MIDISequenceRow::FieldCount));
  EXPECT_EQ((*row)[0], "Verse");
  EXPECT_TRUE((*row)[1].isEmpty());
  EXPECT_EQ((*row)[2], "1");
  EXPECT_EQ((*row)[8], "Synth B");
  EXPECT_EQ((*row)[31], "0");
  EXPECT_TRUE((*row)[32].isEmpty());
  EXPECT_EQ((*row)[33], "3");

  // Sub-event 3's type changed by hand to 7.
  const std::optional<MIDIEventFile::Contents> unknown = MIDIEventFile::Read(FolderItem(Fixture("Unknown Type.mev")));
  ASSERT_TRUE(unknown);
  EXPECT_FALSE(PlacedEventRow(QStringLiteral("Unknown Type"), unknown->EventComponent()));

  const auto changed = [&](int line, const char* text) {
    QStringList component = verse->EventComponent();
    component[line - 1] = QString::fromUtf8(text);
    return component;
  };
  const struct {
    const char* name;
    QString eventName;
    QStringList component;
    bool placed;
  } cases[] = {
      {"a destination of other scripts", "Verse", changed(2, "Synth \u00e9, \"A\""), true},
      {"a colour outside the table, kept as read", "Verse", changed(31, "16"), true},
      {"a channel outside 0-15", "Verse", changed(3, "16"), false},
      {"a parameter outside 0-127", "Verse", changed(4, "300"), false},
      {"a type that is no number", "Verse", changed(1, "Program"), false},
      {"a TAB in a destination", "Verse", changed(2, "Synth\tA"), false},
      {"a control character in a destination", "Verse", changed(2, "Synth\x01"), false},
      {"a colour that is no number", "Verse", changed(31, "red"), false},
      {"a TAB in the event's name", "Ver\tse", verse->EventComponent(), false},
      {"no colour line read", "Verse", verse->EventComponent().mid(0, 30), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlacedEventRow(c.eventName, c.component).has_value(), c.placed);
  }
}

TEST(MIDIEventFile, AFailedWriteLeavesTheOldFile) {
  const QString path = testsupport::WriteFile("Events/Verse.mev", testsupport::ReadFile(Fixture("Verse Patch.mev")));
  MIDIEvent event;
  event.SubEvents[0].Destination = QString(200, QLatin1Char('x'));
  {
    testsupport::FileSizeLimit limit(50);
    EXPECT_FALSE(MIDIEventFile::Write(FolderItem(path), event));
  }
  EXPECT_EQ(testsupport::ReadFile(path), testsupport::ReadFile(Fixture("Verse Patch.mev")));
}

// --- the library: loads and saves say how they went and show nothing -------

TEST(MIDIEventLibrary, SavingAndLoadingShowNothingAndFailuresGiveTheReason) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath("MIDI Events"));
  QDir().mkpath(folder.Path());
  PrefsStore::SetPrefFolderItem(QStringLiteral("MIDIEventsFolder"), folder);
  MIDIEventLibrary library;

  MIDIEventPanel panel;
  panel.SelectedMarkerColor = 7;
  const FolderItem file = folder.Child("Intro.mev");
  // A written save says what the editor does next: it refills its list, and
  // for a re-save offers the event to the open and the saved sequences.
  const timeline::SavedEvent first = library.SaveEventTo(file, panel, false);
  EXPECT_EQ(first.outcome, platform::SaveOutcome::Written());
  EXPECT_EQ(first.file, file);
  EXPECT_FALSE(first.replaced);
  const timeline::SavedEvent again = library.SaveEventTo(file, panel, true);
  EXPECT_TRUE(again.outcome.IsWritten());
  EXPECT_EQ(again.file, file);
  EXPECT_TRUE(again.replaced);
  ASSERT_TRUE(again.eventRow);
  EXPECT_EQ(again.eventRow->value(0), "Intro");
  EXPECT_EQ(*again.eventRow, MIDIEventLibrary::CreateEventArray("Intro.mev", panel));

  MIDIEventPanel loaded;
  ASSERT_TRUE(library.LoadMIDIEvent("Intro", loaded));
  EXPECT_EQ(loaded.SelectedMarkerColor, 7);

  // A write that cannot be done gives the system's reason and nothing to act on.
  const timeline::SavedEvent failed =
      library.SaveEventTo(FolderItem(QDir(testsupport::TestHome()).filePath("No Such Folder/X.mev")), panel, true);
  EXPECT_TRUE(failed.outcome.IsFailed());
  EXPECT_FALSE(failed.outcome.reason.isEmpty());
  EXPECT_TRUE(failed.file.IsNull());
  EXPECT_FALSE(failed.replaced);
  EXPECT_FALSE(failed.eventRow);
  // A missing event leaves the panel as it was.
  EXPECT_FALSE(library.LoadMIDIEvent("Gone", loaded));
  EXPECT_EQ(loaded.SelectedMarkerColor, 7);
}
