// Re-saving an event in the MIDI events editor: the two questions, the open
// sequence's rows and markers, and the saved sequences that use the event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "midievents/MIDIEventUpdate.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "timeline/TimelineRows.h"
#include "midievents/ui/MIDIEventEdit.h"

using platform::FolderItem;

namespace {

// Runs one scripted re-save of an event that both an open row and a sequence file on disk refer
// to. The rows start with placeholder sub-events and colour 3, so whatever the save refreshes
// stands out. Dialog answers are queued on the responder before the save, which takes them in
// order. The checks then compare the questions shown, the rows with their markers, and the
// rewritten file.
class MIDIEventUpdateWindowTest : public MIDIEditorFixture {
 protected:
  void SetUp() override {
    // GoogleTest calls only this override, so the base fixture must be set up from here, before
    // the editor is opened.
    MIDIEditorFixture::SetUp();
    Open();
  }
};

timeline::Row RowOf(const QString& name, const QString& timeCode, const QString& seconds) {
  timeline::Row row(MIDISequenceRow::FieldCount);
  row[MIDISequenceRow::NameField] = name;
  row[MIDISequenceRow::TimeCodeField] = timeCode;
  // The thirty sub-event cells all read "old", so a cell that still says so was not refreshed.
  for (int i = 0; i < 30; ++i) row[MIDISequenceRow::SubEventField(1) + i] = "old";
  row[MIDISequenceRow::SecondsField] = seconds;
  row[MIDISequenceRow::ColorField] = "3";
  return row;
}

// The 34 stored fields of a row, as a sequence file line.
QByteArray Stored(const timeline::Row& row) {
  return QStringList(row.begin(), row.begin() + MIDISequenceRow::StoredFieldCount).join('\t').toUtf8();
}

}  // namespace

TEST_F(MIDIEventUpdateWindowTest, ReSavingAnEventOffersBothUpdatesAndRefreshesTheOpenSequence) {
  testsupport::WriteFile("Documents/MIDI Events/Intro.mev", QByteArray("x\r").repeated(30) + "3\r");
  const QString saved = testsupport::WriteFile(
      "Documents/MIDI Sequences/Show.mds", Stored(RowOf("Intro", "00:00:01:000", "1")) + "\r");
  // The open row says "intro" while the event file is Intro.mev: the match must ignore case, and
  // the row must keep its own spelling.
  editor->ShowEdit(editor->Rows()->Load({RowOf("intro", "00:00:01:000", "1"), RowOf("Verse", "00:00:02:000", "2")}),
                   true);
  editor->SelectedMarkerColor = 6;

  responder->files.push_back(EventPath("Intro.mev"));
  responder->answers = {"Update", "Update"};
  editor->SaveMIDIEvent();

  QStringList texts;
  // Other windows are filtered out; joining the texts in order checks both the number of questions
  // and their sequence.
  for (const auto& shown : responder->shown)
    if (shown.window == "AlertReplaceEvent") texts << shown.texts;
  EXPECT_EQ(texts,
            (QStringList{MIDIEventUpdate::Kind().OpenRowsQuestion, MIDIEventUpdate::Kind().SavedSequencesQuestion}));

  const timeline::TimelineRows& rows = *editor->Rows();
  EXPECT_EQ(rows.Cell(0, MIDISequenceRow::NameField), "intro");
  EXPECT_EQ(rows.Cell(0, MIDISequenceRow::TimeCodeField), "00:00:01:000");
  EXPECT_NE(rows.Cell(0, MIDISequenceRow::SubEventField(1)), "old");
  EXPECT_EQ(rows.Cell(0, MIDISequenceRow::ColorField), "6");
  EXPECT_EQ(rows.Marker(rows.MarkerOfRow(0)).colour, 6);
  // Verse uses another event, so its cells and its marker's colour must stay as loaded.
  EXPECT_EQ(rows.Cell(1, MIDISequenceRow::SubEventField(1)), "old");
  EXPECT_EQ(rows.Marker(rows.MarkerOfRow(1)).colour, 3);
  EXPECT_TRUE(editor->Document().WindowNeedsSaving);

  const QStringList fields = QString::fromUtf8(testsupport::ReadFile(saved)).split('\t');
  // Splitting at tabs alone gives one row's fields because the file holds a single line.
  ASSERT_EQ(fields.size(), MIDISequenceRow::FieldCount);
  EXPECT_EQ(fields[MIDISequenceRow::SubEventField(1)], rows.Cell(0, MIDISequenceRow::SubEventField(1)));
}
