// Random shows made with the MIDI events editor's own operations (fixed
// seeds, so a failure repeats): events built in the sub-event panel from the
// choices it offers and saved, re-saved and carried into the rows that use
// them, placed on the time line, re-timed, recoloured and removed, channels
// of MIDI files imported with a typed destination; then the event files and
// the sequence are read back by the readers the editor and the show use.
// Every event and every row must come back as it was written, and no file
// may be refused.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>
#include <map>

#include "app/PrefsStore.h"
#include "midi/StandardMIDIFile.h"
#include "midievents/MIDIChannelImport.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDIEventUpdate.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/MIDISequenceSchema.h"
#include "midievents/MIDISubEventChoices.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/support/timeline/RandomEdits.h"
#include "timeline/ResavedFileRows.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using testsupport::RandomValues;

namespace {

constexpr unsigned kSeeds = 60;
constexpr int kStepsPerShow = 60;

// What the runs came to, for the report at the end.
struct Tally {
  int events = 0;        // event files saved and read back
  int refusedEvents = 0;  // events the editor refused for a destination
  int rows = 0;          // sequence rows saved and read back
  int imports = 0;       // imports whose rows joined the sequence
  int refusedImports = 0;  // imports the editor refused for their destination
};

FolderItem Folder(const QString& preference, const QString& name) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath(name));
  EXPECT_TRUE(folder.CreateAsFolder()) << name.toStdString();
  PrefsStore::SetPrefFolderItem(preference, folder);
  return folder;
}

// The panel as the user leaves it: each sub-event's type chosen from its
// menu, then any value button the type enables set from its menu, now and
// then the type changed again afterwards.
MIDIEventPanel RandomPanel(RandomValues& values, const QStringList& destinations, bool fromOne) {
  MIDIEventPanel panel;
  for (PanelSubEvent& row : panel.SubEvents) {
    const int passes = values.Chance(30) ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      ApplySubEventType(row, MIDISubEventTypeCaption(values.Pick(5)), fromOne);
      const std::pair<SubEventChooser, bool> choosers[] = {
          {SubEventChooser::Destination, row.DestinationEnabled},
          {SubEventChooser::Channel, row.ChannelEnabled},
          {SubEventChooser::Parameter1, row.Parameter1Enabled},
          {SubEventChooser::Parameter2, row.Parameter2Enabled},
      };
      for (const auto& [chooser, enabled] : choosers) {
        if (!enabled || values.Chance(20)) continue;
        const QStringList choices = SubEventChoices(chooser, row, fromOne, destinations);
        if (!choices.isEmpty()) ChooseSubEventValue(row, chooser, choices[values.Pick(int(choices.size()))]);
      }
    }
  }
  panel.SelectedMarkerColor = values.Pick(16);
  return panel;
}

// A MIDI file of random note, control and program messages on `channel`
// (1-16) and now and then on another, read as the import reads it.
MIDIPlayer::ParsedSong RandomSong(RandomValues& values, int channel) {
  std::multimap<quint32, QByteArray> events;
  const int count = 1 + values.Pick(8);
  for (int i = 0; i < count; ++i) {
    const int on = values.Chance(85) ? channel - 1 : values.Pick(16);
    static const char kStatus[] = {char(0x80), char(0x90), char(0xB0), char(0xC0)};
    const char status = char(kStatus[values.Pick(4)] | on);
    QByteArray message = QByteArray(1, status) + char(values.Pick(128));
    if ((status & 0xF0) != 0xC0) message += char(values.Pick(128));
    events.emplace(quint32(values.Pick(40000)), message);
  }
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(testsupport::SmfOf(events, 480), volumes);
  EXPECT_TRUE(read.ok) << read.error.toStdString();
  return std::move(read.song);
}

// Fields 0-33 of every row, in the list's order.
std::vector<QStringList> StoredFields(const std::vector<MIDISequenceRow>& rows) {
  std::vector<QStringList> fields;
  for (const MIDISequenceRow& row : rows) fields.push_back(row.Fields().mid(0, MIDISequenceRow::StoredFieldCount));
  return fields;
}

// The event file of `name` as the editor reads it back: its lines exactly
// as the panel stores them, and the panel it opens into (over whatever the
// panel showed before) as the panel that was saved.
void ExpectEventReadsBack(const QString& name, const MIDIEventPanel& saved, bool fromOne, MIDIEventPanel& opened) {
  const std::optional<MIDIEventFile::Contents> contents = MIDIEventFile::Read(MIDIEventLibrary::EventFile(name));
  ASSERT_TRUE(contents);
  const MIDIEvent stored = StoredEvent(saved, fromOne);
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k)
    EXPECT_EQ(contents->SubEvent(k), stored.SubEvents[size_t(k - 1)]) << "sub-event " << k;
  EXPECT_EQ(contents->Color(), saved.SelectedMarkerColor);
  MIDIEventLibrary library;
  ASSERT_TRUE(library.LoadMIDIEvent(name, opened));
  EXPECT_EQ(opened, saved);
}

void RunShow(unsigned seed, Tally& tally) {
  RandomValues values(seed);
  const bool fromOne = values.Chance(50);
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), fromOne ? QStringLiteral("1") : QStringLiteral("0"));
  const QString run = QStringLiteral("run %1").arg(seed);
  Folder(QStringLiteral("MIDIEventsFolder"), run + QStringLiteral(" events"));
  const FolderItem sequences = Folder(QStringLiteral("MIDISequencesFolder"), run + QStringLiteral(" sequences"));

  // The destinations the MIDI system lists: names of any printable
  // characters, now and then one with a TAB.
  QStringList destinations;
  for (int i = 0, n = values.Pick(4); i < n; ++i)
    destinations << (values.Chance(10) ? values.FileName(8) + QLatin1Char('\t') + values.FileName(8)
                                       : values.FileName(16));

  timeline::TimelineRows rows(MIDISequenceSchema::Rows());
  std::map<QString, MIDIEventPanel> saved;  // by event name
  MIDIEventPanel opened;                    // the panel the events open into, one after the other
  // The editor's Save: refused before the dialog for a destination a line
  // cannot carry; otherwise written.
  const auto saveEvent = [&](const QString& name, bool reSaved) -> bool {
    const MIDIEventPanel panel = RandomPanel(values, destinations, fromOne);
    if (!IsSavableMIDIEvent(panel)) {
      bool tab = false;
      for (const PanelSubEvent& sub : panel.SubEvents) tab = tab || sub.Destination.contains(QLatin1Char('\t'));
      EXPECT_TRUE(tab);
      ++tally.refusedEvents;
      return false;
    }
    MIDIEventLibrary library;
    EXPECT_TRUE(library.SaveEventTo(MIDIEventLibrary::EventFile(name), panel, reSaved).outcome.IsWritten());
    saved[name] = panel;
    ExpectEventReadsBack(name, panel, fromOne, opened);
    ++tally.events;
    return true;
  };

  MIDISequenceDocument document(rows);
  const FolderItem show = sequences.Child(QStringLiteral("Show") + MIDISequenceFile::Extension());
  for (int step = 0; step < kStepsPerShow; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    const int what = values.Pick(10);
    if (what == 0 || saved.empty()) {  // a new event; a name typed in the save dialog
      const QString name = values.FileName(20);
      if (IsUsableMIDIEventName(name)) saveEvent(name, false);
    } else if (what <= 4) {  // the library event placed at the playhead
      auto event = saved.begin();
      std::advance(event, values.Pick(int(saved.size())));
      const std::optional<MIDIEventFile::Contents> contents =
          MIDIEventFile::Read(MIDIEventLibrary::EventFile(event->first));
      ASSERT_TRUE(contents);
      const std::optional<std::vector<QString>> row = PlacedEventRow(event->first, contents->EventComponent());
      ASSERT_TRUE(row) << "the editor's own event could not be placed: " << event->first.toStdString();
      ASSERT_TRUE(rows.AddRow(values.PlacedTime(), *row, values.Chance(30), false).added);
    } else if (what == 5) {  // an event saved over its old file, its rows updated
      auto event = saved.begin();
      std::advance(event, values.Pick(int(saved.size())));
      const QString name = event->first;
      // Now and then the sequence was saved just before: its file takes the
      // same change as the open rows.
      const bool alsoSaved = values.Chance(50);
      if (alsoSaved) {
        ASSERT_TRUE(document.SaveToFile(show).IsWritten());
      }
      if (!saveEvent(name, true)) continue;
      const auto update = [](const QString&) { return true; };
      timeline::UpdateRowsNamingEvent(rows, MIDIEventLibrary::EventFile(name), saved[name].SelectedMarkerColor,
                                      MIDIEventUpdate::Kind(), update);
      if (alsoSaved) {
        timeline::UpdateEventInAllSavedSequences(
            MIDIEventLibrary::CreateEventArray(name + MIDIEventFile::Extension(), saved[name]), MIDIEventUpdate::Kind(),
            update);
        const MIDISequenceFile::Reading reading = MIDISequenceFile::Load(show);
        ASSERT_EQ(reading.outcome, platform::FileReading::Read);
        EXPECT_EQ(StoredFields(reading.rows), StoredFields(document.Rows()));
      }
    } else if (what == 6) {  // a channel of a MIDI file imported
      const MIDIChannelImport::Choice choice{1 + values.Pick(16), values.Text(16, true), values.Pick(16)};
      if (!MIDIChannelImport::IsImportable(choice)) {
        EXPECT_TRUE(choice.destination.contains(QLatin1Char('\t'))) << choice.destination.toStdString();
        ++tally.refusedImports;
        continue;
      }
      rows.PasteRows(MIDIChannelImport::ImportedRows(RandomSong(values, choice.channel), choice, fromOne ? 1 : 0,
                                                     values.Pick(16)));
      ++tally.imports;
    } else {
      testsupport::RandomRowEdit(rows, values);
    }
  }

  ASSERT_TRUE(document.SaveToFile(show).IsWritten());
  const std::vector<QStringList> expected = StoredFields(document.Rows());
  tally.rows += int(expected.size());

  // The editor's Open.
  timeline::TimelineRows reopenedRows(MIDISequenceSchema::Rows());
  MIDISequenceDocument reopened(reopenedRows);
  ASSERT_TRUE(reopened.LoadMIDISequence(show));
  EXPECT_EQ(StoredFields(reopened.Rows()), expected);
  // The show's cue rows: fields 0-32 of each row, in file order.
  const MIDISequenceFile::Reading cues = MIDISequenceFile::Load(show);
  ASSERT_EQ(cues.outcome, platform::FileReading::Read);
  ASSERT_EQ(cues.rows.size(), expected.size());
  for (size_t r = 0; r < cues.rows.size(); ++r) {
    const QStringList cells = cues.rows[r].CueCells();
    ASSERT_EQ(cells.size(), MIDISequenceRow::CueFieldCount);
    for (int c = 0; c < MIDISequenceRow::CueFieldCount; ++c)
      ASSERT_EQ(cells[c], expected[r][c]) << "row " << r << " field " << c;
  }
}

TEST(MIDIEventFilesProperty, EventsAndSequencesTheEditorMakesReadBackAsTheyWereWritten) {
  Tally tally;
  testsupport::ForEachSeed(kSeeds, [&tally](unsigned seed) { RunShow(seed, tally); });
  if (HasFatalFailure()) return;
  // Every kind of operation ran, and both refusals were met.
  EXPECT_GT(tally.rows, 0);
  EXPECT_GT(tally.imports, 0);
  EXPECT_GT(tally.refusedImports, 0);
  EXPECT_GT(tally.refusedEvents, 0);
  RecordProperty("events", tally.events);
  RecordProperty("rows", tally.rows);
  RecordProperty("refusedEvents", tally.refusedEvents);
  RecordProperty("imports", tally.imports);
  RecordProperty("refusedImports", tally.refusedImports);
  std::printf(
      "MIDI event files: %u shows, %d event files, %d refused events, %d sequence rows, %d imports, %d refused "
      "imports\n",
      kSeeds, tally.events, tally.refusedEvents, tally.rows, tally.imports, tally.refusedImports);
}

}  // namespace
