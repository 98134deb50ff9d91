// The MIDI events editor's event operations: loading an event into the
// sub-event panel and saving the panel as an event file through the save
// dialog, with the replace question, refused names, the messages and what
// the save gives the editor to act on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceRow.h"
#include "midievents/MIDISubEventChoices.h"
#include "midievents/ui/MIDIEventEditorFile.h"
#include "platform/FolderItem.h"
#include "tests/midievents/EventFileFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

using platform::FolderItem;
using namespace eventfixture;

namespace {

void ProgramsFromOne(bool fromOne) {
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), fromOne ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace

// --- the editor's event operations ----------------------------------------------

namespace {

class MIDIEventEditorLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("MIDI Events"));
    for (const QString& name : QDir(testsupport::TestFixture("midievents/events")).entryList(QDir::Files))
      testsupport::WriteFile("MIDI Events/" + name, testsupport::ReadFile(Fixture(name)));
    PrefsStore::SetPrefFolderItem(QStringLiteral("MIDIEventsFolder"), folder);
  }

  QString InEvents(const QString& name) const { return QDir(folder.Path()).filePath(name); }
  QStringList EventFiles() const { return QDir(folder.Path()).entryList(QDir::Files, QDir::Name); }

  // Opens the event and saves it again under `name`; the bytes written.
  QByteArray OpenAndSaveAs(const QString& event, const QString& name) {
    MIDIEventPanel panel;
    EXPECT_TRUE(MIDIEventEditorFile::OpenMIDIEvent(library, event, panel));
    responder->files.push_back(InEvents(name));
    EXPECT_TRUE(MIDIEventEditorFile::SaveMIDIEvent(library, panel).outcome.IsWritten());
    return testsupport::ReadFile(InEvents(name));
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  MIDIEventLibrary library;
};

}  // namespace

// Opened into the panel and saved, an event file comes back byte for byte,
// whichever way program numbers are shown.
TEST_F(MIDIEventEditorLibraryTest, AnEventComesBackByteForByte) {
  for (const bool fromOne : {true, false}) {
    SCOPED_TRACE(fromOne);
    ProgramsFromOne(fromOne);
    EXPECT_EQ(OpenAndSaveAs("Verse Patch", fromOne ? "Copy 1.mev" : "Copy 0.mev"),
              testsupport::ReadFile(Fixture("Verse Patch.mev")));
  }
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(MIDIEventEditorLibraryTest, OpeningShowsTheEventInThePanel) {
  MIDIEventPanel panel;
  panel.SelectedMarkerColor = 9;
  ASSERT_TRUE(MIDIEventEditorFile::OpenMIDIEvent(library, "Verse Patch", panel));
  EXPECT_EQ(panel.SubEvents[0], Shown("Program Chg", "Synth A", "1", "6", "0", 1, 1, 1, 0, 1));
  EXPECT_EQ(panel.SubEvents[1], Shown("Control Msg", "Synth B", "16", "7", "100", 1, 1, 1, 1, 1));
  EXPECT_EQ(panel.SubEvents[2], Shown("Note On", "Synth A", "10", "60", "127", 1, 1, 1, 1, 1));
  EXPECT_EQ(panel.SubEvents[3], Shown("Note Off", "Synth A", "10", "60", "0", 1, 1, 1, 0, 1));
  EXPECT_EQ(panel.SubEvents[4], Shown("None", "Lights", "1", "0", "0", 0, 0, 0, 0, 0));
  EXPECT_EQ(panel.SubEvents[5], PanelSubEvent{});
  EXPECT_EQ(panel.SelectedMarkerColor, 3);

  // A file that ends after line 30 opens with colour 0 and is saved with it.
  ASSERT_TRUE(MIDIEventEditorFile::OpenMIDIEvent(library, "Old Short", panel));
  EXPECT_EQ(panel.SelectedMarkerColor, 0);
  EXPECT_EQ(panel.SubEvents[0], Shown("Program Chg", "Synth B", "3", "128", "0", 1, 1, 1, 0, 1));
  const QByteArray old = testsupport::ReadFile(Fixture("Old Short.mev"));
  EXPECT_EQ(OpenAndSaveAs("Old Short", "Old Short Saved.mev"), QByteArray(old).replace('\n', '\r') + "0\r");
  // Mac Roman text is written back as UTF-8.
  EXPECT_TRUE(OpenAndSaveAs("Mac Roman", "Mac Roman Saved.mev").startsWith("3\rSynth\xc3\xa9\r0\r60\r100\r"));
}

TEST_F(MIDIEventEditorLibraryTest, AFailedOpenIsReportedAndChangesNothing) {
  MIDIEventPanel panel;
  panel.SubEvents[2] = Shown("Note On", "Synth A", "3", "60", "90", 1, 1, 1, 1, 1);
  panel.SelectedMarkerColor = 11;
  const MIDIEventPanel before = panel;
  EXPECT_FALSE(MIDIEventEditorFile::OpenMIDIEvent(library, "Gone", panel));
  QDir().mkpath(InEvents("Folder.mev"));
  EXPECT_FALSE(MIDIEventEditorFile::OpenMIDIEvent(library, "Folder", panel));
  PrefsStore::SetPrefFolderItem(QStringLiteral("MIDIEventsFolder"), FolderItem(InEvents("No Such Folder")));
  EXPECT_FALSE(MIDIEventEditorFile::OpenMIDIEvent(library, "Verse Patch", panel));
  EXPECT_EQ(panel, before);
  const QString why = "The file is either damaged, missing, or of the wrong format.";
  EXPECT_EQ(responder->ShownTexts(),
            (QStringList{"Could not open the MIDI event file Gone.mev.", why, "Could not open the MIDI event file Folder.mev.",
                         why, "Could not open the MIDI event file Verse Patch.mev.", why}));
}

TEST_F(MIDIEventEditorLibraryTest, AnUntouchedPanelIsSavedWithTheExtensionAndNoUpdate) {
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"New Event", "New Event.mev"}, {"Loud.MEV", "Loud.MEV"}, {"Cue.mev.txt", "Cue.mev.txt.mev"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    responder->files.push_back(InEvents(c.chosen));
    const timeline::SavedEvent saved = MIDIEventEditorFile::SaveMIDIEvent(library, MIDIEventPanel{});
    // Written, so the editor refills its list; new, so it offers no update.
    ASSERT_TRUE(saved.outcome.IsWritten());
    EXPECT_EQ(saved.file, FolderItem(InEvents(c.written)));
    EXPECT_FALSE(saved.replaced);
    EXPECT_EQ(testsupport::ReadFile(InEvents(c.written)), Lines(UntouchedLines() << "0"));
  }
  EXPECT_FALSE(QFile::exists(InEvents("New Event")));
  EXPECT_TRUE(responder->shown.empty());
  const auto& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.suggestedName, "New Event.mev");
  EXPECT_EQ(request.filter, "MIDIEvent");
}

// Saving over an event gives, once the file is complete, the file and the
// event row: the editor then refills the library and offers the open
// sequence and then the saved sequences the new event (the editors' table
// in tests/timeline/ui/EditorSavedEventTest).
TEST_F(MIDIEventEditorLibraryTest, ReSavingAnEventGivesTheFileAndItsEventRow) {
  MIDIEventPanel panel;
  panel.SubEvents[0] = Shown("Note On", "Synth A", "1", "61", "90", 1, 1, 1, 1, 1);
  panel.SelectedMarkerColor = 5;
  responder->files.push_back(InEvents("Verse Patch.mev"));
  const timeline::SavedEvent saved = MIDIEventEditorFile::SaveMIDIEvent(library, panel);
  ASSERT_TRUE(saved.outcome.IsWritten());
  EXPECT_TRUE(saved.replaced);
  EXPECT_EQ(saved.file, FolderItem(InEvents("Verse Patch.mev")));
  ASSERT_TRUE(saved.eventRow);
  EXPECT_EQ(saved.eventRow->value(0), "Verse Patch");
  EXPECT_EQ(*saved.eventRow, MIDIEventLibrary::CreateEventArray("Verse Patch.mev", panel));
  const QByteArray readBack = testsupport::ReadFile(saved.file.Path());
  EXPECT_TRUE(readBack.startsWith("3\rSynth A\r0\r61\r90\r0\rNone Selected\r"));
  EXPECT_TRUE(readBack.endsWith("\r5\r"));
}

// A name chosen without the extension is a new event even when the file of
// the longer name exists; the user is asked before that file is replaced.
TEST_F(MIDIEventEditorLibraryTest, TheLongerNameIsAskedAboutAndCountsAsNew) {
  const QByteArray old = testsupport::ReadFile(InEvents("Verse Patch.mev"));
  responder->files.push_back(InEvents("Verse Patch"));
  responder->answers = {"Cancel"};
  EXPECT_TRUE(MIDIEventEditorFile::SaveMIDIEvent(library, MIDIEventPanel{}).outcome.IsCancelled());
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "ReplaceFileQuestion");
  EXPECT_EQ(testsupport::ReadFile(InEvents("Verse Patch.mev")), old);

  responder->files.push_back(InEvents("Verse Patch"));
  responder->answers = {"Replace"};
  const timeline::SavedEvent replaced = MIDIEventEditorFile::SaveMIDIEvent(library, MIDIEventPanel{});
  ASSERT_TRUE(replaced.outcome.IsWritten());
  EXPECT_EQ(replaced.file, FolderItem(InEvents("Verse Patch.mev")));
  EXPECT_FALSE(replaced.replaced);
  EXPECT_EQ(testsupport::ReadFile(InEvents("Verse Patch.mev")), Lines(UntouchedLines() << "0"));
  EXPECT_FALSE(QFile::exists(InEvents("Verse Patch")));

  // A file of the chosen name that is not replaced (it lacks the extension)
  // makes no re-save either, and stays as it was.
  testsupport::WriteFile("MIDI Events/Fresh", "not an event\r");
  responder->files.push_back(InEvents("Fresh"));
  const timeline::SavedEvent fresh = MIDIEventEditorFile::SaveMIDIEvent(library, MIDIEventPanel{});
  ASSERT_TRUE(fresh.outcome.IsWritten());
  EXPECT_EQ(fresh.file, FolderItem(InEvents("Fresh.mev")));
  EXPECT_FALSE(fresh.replaced);
  EXPECT_EQ(testsupport::ReadFile(InEvents("Fresh")), "not an event\r");
}

// The name is a line of the library and a TAB-separated field of every
// sequence row: a TAB, CR or LF in it is refused before anything is written.
TEST_F(MIDIEventEditorLibraryTest, NamesWithTabsOrLineEndsAreRefused) {
  const QStringList before = EventFiles();
  for (const char* name : {"Two\tParts", "Two\rLines.mev", "Two\nLines", "\r\n.mev"}) {
    SCOPED_TRACE(name);
    responder->shown.clear();
    responder->files.push_back(InEvents(name));
    EXPECT_EQ(MIDIEventEditorFile::SaveMIDIEvent(library, MIDIEventPanel{}).outcome,
              platform::SaveOutcome::Refused("The name may not contain a tab or a line break."));
    EXPECT_EQ(responder->ShownTexts(),
              (QStringList{"Could not save the MIDI event.", "The name may not contain a tab or a line break."}));
  }
  EXPECT_EQ(EventFiles(), before);
  for (const char* good : {"Verse", "Été", "a,b;c"}) EXPECT_TRUE(IsUsableMIDIEventName(QString::fromUtf8(good)));
}

// A destination is a line of the event file and a field of every sequence
// row made from it: one the MIDI system named with a TAB, a line end or
// another control character is refused before the dialog; any other name,
// commas and other scripts among them, is saved as it is.
TEST_F(MIDIEventEditorLibraryTest, DestinationsThatCannotBeALineAreRefused) {
  const QStringList before = EventFiles();
  for (const char* destination : {"Synth\tA", "Synth\rA", "Synth\nA", "Synth\x01"}) {
    SCOPED_TRACE(destination);
    MIDIEventPanel panel;
    ApplySubEventType(panel.SubEvents[3], QStringLiteral("Note On"), true);
    panel.SubEvents[3].Destination = QString::fromUtf8(destination);
    responder->shown.clear();
    responder->files.push_back(InEvents("Refused.mev"));
    EXPECT_TRUE(MIDIEventEditorFile::SaveMIDIEvent(library, panel).outcome.IsRefused());
    EXPECT_EQ(responder->ShownTexts(),
              (QStringList{"Could not save the MIDI event.",
                           "The destination may not contain a tab, a line break or another control character."}));
    EXPECT_EQ(responder->fileRequests.size(), 0u);  // no dialog
    responder->files.clear();
  }
  EXPECT_EQ(EventFiles(), before);

  MIDIEventPanel panel;
  ApplySubEventType(panel.SubEvents[0], QStringLiteral("Control Msg"), true);
  panel.SubEvents[0].Destination = QString::fromUtf8("Synth, \"Été\"");
  responder->files.push_back(InEvents("Kept.mev"));
  ASSERT_TRUE(MIDIEventEditorFile::SaveMIDIEvent(library, panel).outcome.IsWritten());
  MIDIEventPanel opened;
  ASSERT_TRUE(library.LoadMIDIEvent(QStringLiteral("Kept"), opened));
  EXPECT_EQ(opened, panel);
}

TEST_F(MIDIEventEditorLibraryTest, ACancelledDialogSavesNothing) {
  const QStringList before = EventFiles();
  responder->files.push_back(std::nullopt);
  EXPECT_TRUE(MIDIEventEditorFile::SaveMIDIEvent(library, MIDIEventPanel{}).outcome.IsCancelled());
  EXPECT_EQ(EventFiles(), before);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(MIDIEventEditorLibraryTest, AFailedSaveKeepsTheOldFileAndStops) {
  const QByteArray old = testsupport::ReadFile(InEvents("Verse Patch.mev"));
  MIDIEventPanel panel;
  panel.SubEvents[0].Destination = QString(300, QLatin1Char('d'));
  {
    testsupport::FileSizeLimit limit(50);
    responder->files.push_back(InEvents("Verse Patch.mev"));
    const timeline::SavedEvent saved = MIDIEventEditorFile::SaveMIDIEvent(library, panel);
    // Nothing to act on: neither a list to refill nor an update to offer.
    EXPECT_TRUE(saved.outcome.IsFailed());
    EXPECT_FALSE(saved.replaced);
  }
  responder->files.push_back(QDir(testsupport::TestHome()).filePath("No Such Folder/Intro.mev"));
  EXPECT_TRUE(MIDIEventEditorFile::SaveMIDIEvent(library, panel).outcome.IsFailed());
  EXPECT_EQ(testsupport::ReadFile(InEvents("Verse Patch.mev")), old);
  const QStringList texts = responder->ShownTexts();
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(texts[0], "Could not write the file Verse Patch.mev to disk.");
  EXPECT_TRUE(texts[1].startsWith("Check the disk storage media."));
  EXPECT_EQ(texts[2], "Could not write the file Intro.mev to disk.");
}

TEST_F(MIDIEventEditorLibraryTest, TheEventArrayIsASequenceRowOfThePanel) {
  ProgramsFromOne(true);
  MIDIEventPanel panel;
  panel.SubEvents[0] = Shown("Program Chg", "Synth A", "2", "1", "0", 1, 1, 1, 0, 1);
  panel.SubEvents[5] = Shown("Note Off", "Synth B", "16", "60", "0", 1, 1, 1, 0, 1);
  panel.SelectedMarkerColor = 12;
  const QStringList row = MIDIEventLibrary::CreateEventArray("New Event.mev", panel);
  ASSERT_EQ(row.size(), 35);
  EXPECT_EQ(row[0], "New Event");
  EXPECT_EQ(row[1], "");
  EXPECT_EQ(row.mid(2, 5), (QStringList{"1", "Synth A", "1", "0", "0"}));
  EXPECT_EQ(row.mid(7, 5), (QStringList{"0", "None Selected", "0", "0", "0"}));
  EXPECT_EQ(row.mid(27, 5), (QStringList{"4", "Synth B", "15", "60", "0"}));
  EXPECT_EQ(row[32], "");
  EXPECT_EQ(row[33], "12");
  EXPECT_EQ(row[34], "");
  EXPECT_EQ(MIDISequenceRow(row).SubEvent(6), Stored("4", "Synth B", "15", "60", "0"));
  EXPECT_EQ(MIDIEventLibrary::CreateEventArray("Loud.MEV", panel)[0], "Loud");
}
