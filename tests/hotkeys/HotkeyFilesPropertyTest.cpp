// Random shows made with the hotkey events editor's own operations (fixed
// seeds, so a failure repeats): events defined with the values a user can
// enter (a receiving application, a window title and key text typed with
// any printable characters, a TAB pasted now and then, the return flag, a
// marker colour) and saved under a typed name, re-saved and carried into
// the rows that use them, placed on the time line, re-timed, recoloured and
// removed; then the event files and the sequence are read back by the
// readers the editor and the show use. What the editor refuses to save is
// refused for a value a file line cannot carry; everything else must come
// back as it was written, and no file may be refused.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>
#include <map>

#include "app/PrefsStore.h"
#include "hotkeys/HotkeyEventFile.h"
#include "hotkeys/HotkeyEventUpdate.h"
#include "hotkeys/HotkeySequenceDocument.h"
#include "hotkeys/HotkeySequenceFile.h"
#include "hotkeys/HotkeySequenceRow.h"
#include "hotkeys/HotkeySequenceSchema.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/timeline/RandomEdits.h"
#include "timeline/ResavedFileRows.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using testsupport::RandomValues;

// The values in the failure messages, each one quoted.
void PrintTo(const HotkeyEventDefinition& d, std::ostream* out) {
  *out << "{\"" << d.Application.toStdString() << "\", \"" << d.WindowTitle.toStdString() << "\", \""
       << d.KeyText.toStdString() << "\", " << d.ReturnWhenDone << ", " << d.SelectedMarkerColor << "}";
}

namespace {

constexpr unsigned kSeeds = 60;
constexpr int kStepsPerShow = 60;

struct Tally {
  int events = 0;   // event files saved and read back
  int refused = 0;  // definitions or names the editor refused to save
  int rows = 0;     // sequence rows saved and read back
};

FolderItem Folder(const QString& preference, const QString& name) {
  const FolderItem folder(QDir(testsupport::TestHome()).filePath(name));
  EXPECT_TRUE(folder.CreateAsFolder()) << name.toStdString();
  PrefsStore::SetPrefFolderItem(preference, folder);
  return folder;
}

// The definition strip as the user leaves it. The application comes from
// the chooser (an installed program's name, or a program file's name); the
// window title and the key text are typed, a TAB pasted now and then.
HotkeyEventDefinition RandomDefinition(RandomValues& values) {
  HotkeyEventDefinition d;
  d.Application = values.Chance(10) ? QString() : values.FileName(24);
  d.WindowTitle = values.Chance(40) ? QString() : values.Text(30, true);
  QString keys = values.Text(12, true);
  // Special keys in brackets among the typed characters.
  static const QStringList kSpecial = {QStringLiteral("<command>"), QStringLiteral("<shift>"), QStringLiteral("<f1>"),
                                       QStringLiteral("<enter>"), QStringLiteral("<pause>")};
  for (int i = 0, n = values.Pick(3); i < n; ++i) {
    int at = values.Pick(int(keys.size()) + 1);
    if (at > 0 && at < keys.size() && keys[at].isLowSurrogate()) --at;  // not inside a character
    keys.insert(at, kSpecial[values.Pick(5)]);
  }
  d.KeyText = keys;
  d.ReturnWhenDone = values.Chance(50);
  d.SelectedMarkerColor = values.Pick(16);
  return d;
}

std::vector<QStringList> Fields(const std::vector<HotkeySequenceRow>& rows) {
  std::vector<QStringList> fields;
  for (const HotkeySequenceRow& row : rows) fields.push_back(row.Fields());
  return fields;
}

// The event file of `name` as the editor and the show read it back: the
// values as saved (the marker colour is not kept in the file).
void ExpectEventReadsBack(const QString& name, const HotkeyEventDefinition& saved) {
  const std::optional<HotkeyEventFile::Contents> contents = HotkeyEventFile::Read(HotkeyEventLibrary::EventFile(name));
  ASSERT_TRUE(contents);
  ASSERT_TRUE(contents->HeaderMatches());
  HotkeyEventDefinition values = saved;
  values.SelectedMarkerColor = 0;
  EXPECT_EQ(contents->Values(), values);
  HotkeyEventDefinition opened;
  opened.Application = QStringLiteral("left over");
  HotkeyEventLibrary library;
  ASSERT_TRUE(library.LoadHotkeyEvent(name, opened));
  EXPECT_EQ(opened, values);
}

void RunShow(unsigned seed, Tally& tally) {
  RandomValues values(seed);
  const QString run = QStringLiteral("run %1").arg(seed);
  Folder(QStringLiteral("HotkeyEventsFolder"), run + QStringLiteral(" events"));
  const FolderItem sequences = Folder(QStringLiteral("HotkeySequencesFolder"), run + QStringLiteral(" sequences"));

  timeline::TimelineRows rows(HotkeySequenceSchema::Rows());
  HotkeySequenceDocument document(rows);
  const FolderItem show = sequences.Child(QStringLiteral("Show.hks"));
  std::map<QString, HotkeyEventDefinition> saved;  // by event name

  // The editor's Create: refused before the dialog for a value, then for the
  // name typed in the dialog; otherwise written.
  const auto saveEvent = [&](const QString& name, bool reSaved) -> bool {
    const HotkeyEventDefinition d = RandomDefinition(values);
    if (!HotkeyEventFile::UnusableValue(d).isEmpty() || !IsUsableHotkeyField(name)) {
      const bool hasTab = (d.Application + d.WindowTitle + d.KeyText + name).contains(QLatin1Char('\t'));
      EXPECT_TRUE(hasTab) << "refused without a TAB: " << d.KeyText.toStdString();
      ++tally.refused;
      return false;
    }
    HotkeyEventLibrary library;
    EXPECT_TRUE(library.SaveEventTo(HotkeyEventLibrary::EventFile(name), d, reSaved).outcome.IsWritten());
    saved[name] = d;
    ExpectEventReadsBack(name, d);
    ++tally.events;
    return true;
  };

  for (int step = 0; step < kStepsPerShow; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    const int what = values.Pick(10);
    if (what == 0 || saved.empty()) {  // a new event; a name typed in the save dialog
      QString name = values.Text(20, true, QStringLiteral("/"));
      if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("Cue");
      saveEvent(name, false);
    } else if (what <= 4) {  // the library event placed at the playhead
      auto event = saved.begin();
      std::advance(event, values.Pick(int(saved.size())));
      const std::optional<HotkeyEventFile::Contents> contents =
          HotkeyEventFile::Read(HotkeyEventLibrary::EventFile(event->first));
      ASSERT_TRUE(contents);
      const std::optional<std::vector<QString>> row =
          HotkeyEventFile::PlacedEventRow(rows, event->first, contents->EventComponent());
      ASSERT_TRUE(row) << "the editor's own event could not be placed: " << event->first.toStdString();
      ASSERT_TRUE(rows.AddRow(values.PlacedTime(), *row, values.Chance(30), false).added);
    } else if (what == 5) {  // an event saved over its old file, its rows updated
      auto event = saved.begin();
      std::advance(event, values.Pick(int(saved.size())));
      const QString name = event->first;
      const bool alsoSaved = values.Chance(50);
      if (alsoSaved) {
        ASSERT_TRUE(document.SaveToFile(show).IsWritten());
      }
      if (!saveEvent(name, true)) continue;
      const auto update = [](const QString&) { return true; };
      timeline::UpdateRowsNamingEvent(rows, HotkeyEventLibrary::EventFile(name), saved[name].SelectedMarkerColor,
                                      HotkeyEventUpdate::Kind(), update);
      if (alsoSaved) {
        timeline::UpdateEventInAllSavedSequences(
            HotkeyEventUpdate::CreateEventArray(name + HotkeyEventFile::Extension(), saved[name]),
            HotkeyEventUpdate::Kind(), update);
        const HotkeySequenceFile::Reading reading = HotkeySequenceFile::Load(show);
        ASSERT_EQ(reading.outcome, platform::FileReading::Read);
        EXPECT_EQ(Fields(reading.rows), Fields(document.Rows()));
      }
    } else {
      testsupport::RandomRowEdit(rows, values);
    }
  }

  ASSERT_TRUE(document.SaveToFile(show).IsWritten());
  const std::vector<QStringList> expected = Fields(document.Rows());
  tally.rows += int(expected.size());
  // The show's reader.
  const HotkeySequenceFile::Reading reading = HotkeySequenceFile::Load(show);
  ASSERT_EQ(reading.outcome, platform::FileReading::Read);
  EXPECT_EQ(Fields(reading.rows), expected);
  // The editor's Open.
  timeline::TimelineRows reopenedRows(HotkeySequenceSchema::Rows());
  HotkeySequenceDocument reopened(reopenedRows);
  ASSERT_TRUE(reopened.OpenHotkeySequence(show));
  EXPECT_EQ(Fields(reopened.Rows()), expected);
}

TEST(HotkeyFilesProperty, EventsAndSequencesTheEditorMakesReadBackAsTheyWereWritten) {
  Tally tally;
  testsupport::ForEachSeed(kSeeds, [&tally](unsigned seed) { RunShow(seed, tally); });
  if (HasFatalFailure()) return;
  // Rows were saved, and the editor's refusal was met.
  EXPECT_GT(tally.rows, 0);
  EXPECT_GT(tally.refused, 0);
  RecordProperty("events", tally.events);
  RecordProperty("refused", tally.refused);
  RecordProperty("rows", tally.rows);
  std::printf("Hotkey files: %u shows, %d event files, %d refused, %d sequence rows\n", kSeeds, tally.events,
              tally.refused, tally.rows);
}

}  // namespace
