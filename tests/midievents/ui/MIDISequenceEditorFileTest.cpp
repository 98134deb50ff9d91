// The MIDI events editor's File menu over its sequence: saves with and
// without a dialog, and opening a file into the sequence's rows, with the
// messages they show.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "midievents/MIDISequenceFile.h"
#include "midievents/MIDISequenceSchema.h"
#include "midievents/ui/MIDISequenceEditorFile.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "tests/midievents/SequenceFileFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/timeline/RecordingDocumentHost.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

using platform::FolderItem;
using namespace sequencefixture;

namespace {

class MIDISequenceDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("MIDI Sequences"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("MIDISequencesFolder"), folder);

    document = std::make_unique<MIDISequenceDocument>(rows, &host);
  }

  QString InSequences(const QString& name) const { return QDir(folder.Path()).filePath(name); }
  // A row added as the editor adds one (the rows give it its marker).
  void AddRow(const QStringList& fields) {
    const QStringList cells = WithMarker(fields, QString());
    rows.AddRow(platform::Val(cells[32]), timeline::Row(cells.begin(), cells.end()), false, false);
  }
  std::vector<QStringList> RowList() const {
    std::vector<QStringList> list;
    for (int r = 0; r < rows.RowCount(); ++r) {
      const timeline::Row cells = rows.RowCells(r);
      list.emplace_back(cells.begin(), cells.end());
    }
    return list;
  }
  // The row of a marker, and each marker's time and colour in id order.
  QStringList RowOfMarker(int id) const {
    const timeline::Row cells = rows.RowCells(rows.RowOfMarker(id));
    return QStringList(cells.begin(), cells.end());
  }
  std::vector<std::pair<double, qint32>> Markers() const {
    std::vector<std::pair<double, qint32>> markers;
    for (int id = 0; id < rows.MarkerCount(); ++id) markers.push_back({rows.Marker(id).time, rows.Marker(id).colour});
    return markers;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  timeline::TimelineRows rows{MIDISequenceSchema::Rows()};
  std::unique_ptr<MIDISequenceDocument> document;
  timeline::test::RecordingDocumentHost host;
  QStringList& calls = host.calls;
};

}  // namespace

TEST_F(MIDISequenceDocumentTest, ModifiedAndSavedMarks) {
  document->WindowModified();
  EXPECT_TRUE(document->WindowNeedsSaving);
  document->WindowSaved();
  EXPECT_FALSE(document->WindowNeedsSaving);
  EXPECT_EQ(calls, (QStringList{"menus on -", "mark on", "mark off"}));
}

TEST_F(MIDISequenceDocumentTest, OpeningFillsTheRowsWithTheFilesRowsAndMarkers) {
  AddRow(kOutro);
  document->WindowNeedsSaving = true;
  ASSERT_TRUE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(Fixture("Show.mds"))));
  // Marker i is the file's row i; the rows stand in time order.
  EXPECT_EQ(RowList(), (std::vector<QStringList>{WithMarker(kOutro, "2"), WithMarker(kIntro, "0"),
                                                 WithMarker(kChorus, "1")}));
  EXPECT_EQ(Markers(), (std::vector<std::pair<double, qint32>>{{5.25, 3}, {62.034, 15}, {0, 0}}));
  EXPECT_TRUE(rows.SelectedRows().empty());
  EXPECT_EQ(calls, (QStringList{"ShowRows", "TidyRecent Show.mds", "menus off on"}));
  EXPECT_EQ(document->CurrentlyOpenedMIDI, FolderItem(Fixture("Show.mds")));
  EXPECT_TRUE(document->MIDIEventFileExists);
  EXPECT_TRUE(document->WindowNeedsSaving);  // the callers decide about unsaved changes
  EXPECT_TRUE(responder->shown.empty());

  // Short, empty and over-long lines: missing fields empty, the marker at 0 s
  // in colour 0 for an empty line.
  ASSERT_TRUE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(Fixture("Older Forms.mds"))));
  ASSERT_EQ(rows.RowCount(), 5);
  EXPECT_EQ(RowOfMarker(0), WithMarker(kIntro, "0"));
  EXPECT_EQ(RowOfMarker(2), WithMarker(Fields({"Short", "00:00:01:000", "3", "Synth A"}), "2"));
  EXPECT_EQ(RowOfMarker(3), WithMarker({}, "3"));
  EXPECT_EQ(Markers()[3], (std::pair<double, qint32>{0, 0}));
  // The empty line's row has no time code: it stands first.
  EXPECT_EQ(rows.RowOfMarker(3), 0);
}

// A failed open changes nothing: the next Save must not write an empty list
// over the user's file.
TEST_F(MIDISequenceDocumentTest, AFailedOpenChangesNothing) {
  const QString path = testsupport::WriteFile("MIDI Sequences/Mine.mds", testsupport::ReadFile(Fixture("Show.mds")));
  ASSERT_TRUE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(path)));
  calls.clear();
  const std::vector<QStringList> before = RowList();

  QDir().mkpath(InSequences("Folder.mds"));
  EXPECT_FALSE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem()));
  EXPECT_FALSE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(InSequences("Gone.mds"))));
  EXPECT_FALSE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(InSequences("Folder.mds"))));
  const QString why = "The file is either damaged, missing, or of the wrong format.";
  EXPECT_EQ(responder->ShownTexts(),
            (QStringList{"Could not open the MIDI sequence.", why, "Could not open the MIDI sequence file Gone.mds.", why,
                         "Could not open the MIDI sequence file Folder.mds.", why}));
  EXPECT_EQ(RowList(), before);
  EXPECT_EQ(rows.MarkerCount(), 3);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(document->CurrentlyOpenedMIDI, FolderItem(path));

  // The rows go back in their (time) order.
  ASSERT_TRUE(MIDISequenceEditorFile::SaveMIDInoDialog(*document));
  EXPECT_EQ(testsupport::ReadFile(path), (QStringList{kOutro.join('\t'), kIntro.join('\t'), kChorus.join('\t')}
                                              .join('\r') + '\r')
                                             .toUtf8());
}

TEST_F(MIDISequenceDocumentTest, SavingWithADialogAddsTheExtension) {
  AddRow(kIntro);
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"Song", "Song.mds"}, {"Song.MDS", "Song.MDS"}, {"Song.mds.txt", "Song.mds.txt.mds"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    calls.clear();
    document->WindowNeedsSaving = true;
    document->SaveWasCancelled = true;
    responder->files.push_back(InSequences(c.chosen));
    ASSERT_TRUE(MIDISequenceEditorFile::SaveMIDIwithDialog(*document, "My Song"));
    EXPECT_EQ(testsupport::ReadFile(InSequences(c.written)), kIntro.join('\t').toUtf8() + "\r");
    EXPECT_EQ(document->CurrentlyOpenedMIDI, FolderItem(InSequences(c.written)));
    EXPECT_TRUE(document->MIDIEventFileExists);
    EXPECT_FALSE(document->WindowNeedsSaving);
    EXPECT_FALSE(document->SaveWasCancelled);
    EXPECT_EQ(calls, (QStringList{"TidyRecent " + QString::fromUtf8(c.written), "mark off"}));
  }
  EXPECT_FALSE(QFile::exists(InSequences("Song")));
  const auto& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.suggestedName, "My Song.mds");
  EXPECT_EQ(request.filter, "MIDISequence");
  responder->files.push_back(std::nullopt);
  MIDISequenceEditorFile::SaveMIDIwithDialog(*document, "");
  EXPECT_EQ(responder->fileRequests.back().suggestedName, "Untitled.mds");

  // Saving an empty sequence gives an empty file.
  rows.Clear();
  ASSERT_TRUE(MIDISequenceEditorFile::SaveMIDInoDialog(*document));
  EXPECT_EQ(testsupport::ReadFile(InSequences("Song.mds.txt.mds")), "");
}

// The file written is the one asked about: a taken longer name is replaced
// only after the user agreed, and a cancel there counts as a cancelled save.
TEST_F(MIDISequenceDocumentTest, ACancelledSaveChangesOnlyTheCancelFlag) {
  const QByteArray old = "old\r";
  testsupport::WriteFile("MIDI Sequences/Song.mds", old);
  AddRow(kIntro);
  document->WindowNeedsSaving = true;
  for (const bool atTheDialog : {true, false}) {
    SCOPED_TRACE(atTheDialog);
    document->SaveWasCancelled = false;
    if (atTheDialog) {
      responder->files.push_back(std::nullopt);
    } else {
      responder->files.push_back(InSequences("Song"));
      responder->answers = {"Cancel"};
    }
    EXPECT_FALSE(MIDISequenceEditorFile::SaveMIDIwithDialog(*document, "Song"));
    EXPECT_TRUE(document->SaveWasCancelled);
    EXPECT_TRUE(document->WindowNeedsSaving);
    EXPECT_FALSE(document->MIDIEventFileExists);
    EXPECT_TRUE(document->CurrentlyOpenedMIDI.IsNull());
  }
  EXPECT_EQ(testsupport::ReadFile(InSequences("Song.mds")), old);
  EXPECT_FALSE(QFile::exists(InSequences("Song")));
  EXPECT_TRUE(calls.isEmpty());
}

// A failed save leaves the old file whole and changes no state.
TEST_F(MIDISequenceDocumentTest, AFailedSaveKeepsTheOldFileAndTheState) {
  const QString path = testsupport::WriteFile("MIDI Sequences/Mine.mds", testsupport::ReadFile(Fixture("Show.mds")));
  ASSERT_TRUE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(path)));
  for (int i = 0; i < 20; ++i) AddRow(kChorus);
  document->WindowNeedsSaving = true;
  document->SaveWasCancelled = true;
  calls.clear();
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(testsupport::ReadFile(path).size()));
    EXPECT_FALSE(MIDISequenceEditorFile::SaveMIDInoDialog(*document));
    responder->files.push_back(InSequences("Other.mds"));
    EXPECT_FALSE(MIDISequenceEditorFile::SaveMIDIwithDialog(*document, "Mine"));
  }
  EXPECT_EQ(testsupport::ReadFile(path), testsupport::ReadFile(Fixture("Show.mds")));
  EXPECT_FALSE(QFile::exists(InSequences("Other.mds")));
  EXPECT_TRUE(document->WindowNeedsSaving);
  EXPECT_TRUE(document->SaveWasCancelled);
  EXPECT_EQ(document->CurrentlyOpenedMIDI, FolderItem(path));
  EXPECT_TRUE(calls.isEmpty());
  const QStringList texts = responder->ShownTexts();
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(texts[0], "Could not save the MIDI sequence file.");
  EXPECT_TRUE(texts[1].startsWith("A disk error has occurred."));

  // No current file at all is a failed save too.
  MIDISequenceDocument fresh(rows);
  responder->shown.clear();
  EXPECT_FALSE(MIDISequenceEditorFile::SaveMIDInoDialog(fresh));
  EXPECT_FALSE(fresh.MIDIEventFileExists);
  EXPECT_EQ(responder->ShownTexts().value(0), "Could not save the MIDI sequence file.");
}

// Opened and saved again, a sequence comes back line for line, in time
// order; a sequence already in time order comes back byte for byte.
TEST_F(MIDISequenceDocumentTest, OpenThenSaveGivesTheSameLinesInTimeOrder) {
  ASSERT_TRUE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(Fixture("Show.mds"))));
  responder->files.push_back(InSequences("Copy.mds"));
  ASSERT_TRUE(MIDISequenceEditorFile::SaveMIDIwithDialog(*document, "Show"));
  const QByteArray copy = testsupport::ReadFile(InSequences("Copy.mds"));
  QList<QByteArray> original = testsupport::ReadFile(Fixture("Show.mds")).split('\r');
  QList<QByteArray> saved = copy.split('\r');
  EXPECT_EQ(saved.size(), original.size());
  std::sort(original.begin(), original.end());
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, original);

  ASSERT_TRUE(MIDISequenceEditorFile::OpenMIDISequence(*document, FolderItem(InSequences("Copy.mds"))));
  responder->files.push_back(InSequences("Again.mds"));
  ASSERT_TRUE(MIDISequenceEditorFile::SaveMIDIwithDialog(*document, "Show"));
  EXPECT_EQ(testsupport::ReadFile(InSequences("Again.mds")), copy);
}
