// MIDI event sequences: the row, the ".mds" file in its current and older
// forms, and the editor's document operations (saves with and without a
// dialog, opening a file into the time-code list).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/PrefsStore.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

QString Fixture(const QString& name) {
  return testsupport::TestFixture(QStringLiteral("midievents/sequences/") + name);
}

QStringList Fields(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

QStringList NoSubEvents(int count) {
  QStringList f;
  for (int i = 0; i < count; ++i) f << "0" << "None Selected" << "0" << "0" << "0";
  return f;
}

// Fields 0-33 of the rows of Show.mds.
const QStringList kIntro = Fields({"Intro", "00:00:05:250", "1", "Synth A", "0", "5", "0", "2", "Synth B", "15", "7",
                                   "100", "3", "Synth A", "9", "60", "127", "4", "Synth A", "9", "60", "64", "0",
                                   "Synth A", "0", "0", "0", "1", "None Selected", "0", "1", "0", "5.25", "3"});
const QStringList kChorus = Fields({"Chorus Été", "00:01:02:034", "2", "Synth B", "0", "64", "127"}) + NoSubEvents(5) +
                            Fields({"62.034", "15"});
const QStringList kOutro = Fields({"Outro", "00:00:00:000", "3", "Gone Device", "0", "60", "100", "4", "Synth A", "0",
                                   "10", "0"}) +
                           NoSubEvents(4) + Fields({"0", "0"});

QStringList WithMarker(QStringList fields, const QString& marker) {
  fields.resize(34);
  return fields << marker;
}

std::vector<MIDISequenceRow> ReadRows(const QString& path) {
  std::optional<std::vector<MIDISequenceRow>> rows = MIDISequenceFile::Read(FolderItem(path));
  EXPECT_TRUE(rows.has_value()) << path.toStdString();
  return rows.value_or(std::vector<MIDISequenceRow>{});
}

QByteArray FileOf(const std::vector<QStringList>& rows) {
  QByteArray bytes;
  for (const QStringList& r : rows) bytes += r.mid(0, 34).join('\t').toUtf8() + '\r';
  return bytes;
}

}  // namespace

// --- the row ------------------------------------------------------------------

TEST(MIDISequenceRow, AFileLineGivesFields0To33) {
  const QString intro = kIntro.join('\t');
  const struct {
    QString line;
    QStringList fields;
  } cases[] = {
      {intro, kIntro},
      // A 35th field left by the rewrite of saved sequences, and any later, are dropped.
      {intro + "\tOld Intro", kIntro},
      {intro + "\ta\tb\tc", kIntro},
      {"Short\t00:00:01:000\t3", Fields({"Short", "00:00:01:000", "3"})},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.left(40).toStdString());
    const MIDISequenceRow row = MIDISequenceRow::FromFileLine(c.line);
    EXPECT_EQ(row.Fields(), WithMarker(c.fields, ""));
    EXPECT_EQ(row.FileLine(), WithMarker(c.fields, "").mid(0, 34).join('\t'));
    EXPECT_EQ(row.CueCells(), WithMarker(c.fields, "").mid(0, 33));
  }
  EXPECT_EQ(MIDISequenceRow().FileLine(), QString(33, QLatin1Char('\t')));
  // The marker id is never written.
  EXPECT_EQ(MIDISequenceRow(WithMarker(kIntro, "7")).FileLine(), intro);
}

TEST(MIDISequenceRow, FieldsByNumberAndTheirValues) {
  MIDISequenceRow row(WithMarker(kIntro, "0"));
  EXPECT_EQ(row.Name(), "Intro");
  EXPECT_EQ(row.SubEvent(1), (MIDISubEvent{"1", "Synth A", "0", "5", "0"}));
  EXPECT_EQ(row.SubEvent(6), (MIDISubEvent{"1", "None Selected", "0", "1", "0"}));
  EXPECT_EQ(row.SubEvent(7), MIDISubEvent{});
  EXPECT_DOUBLE_EQ(row.Seconds(), 5.25);
  EXPECT_EQ(row.Color(), 3);
  EXPECT_EQ(row.Field(35), "");
  row.SetField(35, "ignored");
  EXPECT_EQ(row.Fields().size(), 35);

  const struct {
    const char* seconds;
    const char* color;
    double s;
    qint32 c;
  } cases[] = {{"62.034", "15", 62.034, 15}, {"", "", 0, 0},      {"abc", "16", 0, 0},
               {"2.5s", "7.9", 2.5, 7},      {"-1", "-3", -1, 0}};
  for (const auto& c : cases) {
    row.SetField(MIDISequenceRow::SecondsField, c.seconds);
    row.SetField(MIDISequenceRow::ColorField, c.color);
    EXPECT_DOUBLE_EQ(row.Seconds(), c.s) << c.seconds;
    EXPECT_EQ(row.Color(), c.c) << c.color;
  }
}

// --- the file ---------------------------------------------------------------------

TEST(MIDISequenceFile, ASequenceComesBackByteForByte) {
  for (const char* name : {"Show.mds", "Empty.mds"}) {
    SCOPED_TRACE(name);
    const std::vector<MIDISequenceRow> rows = ReadRows(Fixture(name));
    const FolderItem copy(QDir(testsupport::TestHome()).filePath(name));
    ASSERT_TRUE(MIDISequenceFile::Write(copy, rows));
    EXPECT_EQ(testsupport::ReadFile(copy.Path()), testsupport::ReadFile(Fixture(name)));
  }
  const std::vector<MIDISequenceRow> rows = ReadRows(Fixture("Show.mds"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Fields(), WithMarker(kIntro, ""));
  EXPECT_EQ(rows[1].Fields(), WithMarker(kChorus, ""));
  EXPECT_EQ(rows[2].Fields(), WithMarker(kOutro, ""));  // file order, not sorted by time
  EXPECT_TRUE(ReadRows(Fixture("Empty.mds")).empty());
}

// The row of the Parts' example: 34 fields, 33 TABs, ended by CR.
TEST(MIDISequenceFile, WritesEveryLineWithACrAndNoMarkerId) {
  const FolderItem file(QDir(testsupport::TestHome()).filePath("Out.mds"));
  ASSERT_TRUE(MIDISequenceFile::Write(file, {MIDISequenceRow(WithMarker(kIntro, "4")), MIDISequenceRow()}));
  const QByteArray bytes = testsupport::ReadFile(file.Path());
  EXPECT_EQ(bytes, kIntro.join('\t').toUtf8() + "\r" + QByteArray(33, '\t') + "\r");
  EXPECT_EQ(bytes.count('\t'), 66);
  ASSERT_TRUE(MIDISequenceFile::Write(file, {}));
  EXPECT_EQ(testsupport::ReadFile(file.Path()), "");
}

// LF and CRLF ends, a missing final end, a 35th field, a short line, an
// empty line and Mac Roman text read as rows and are written in the current form.
TEST(MIDISequenceFile, ReadsTheOlderForms) {
  const QStringList empty;
  const struct {
    const char* file;
    std::vector<QStringList> rows;
  } cases[] = {
      {"Older Forms.mds", {kIntro, kChorus, Fields({"Short", "00:00:01:000", "3", "Synth A"}), empty, kOutro}},
      {"Mac Roman.mds", {kChorus}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<MIDISequenceRow> rows = ReadRows(Fixture(c.file));
    ASSERT_EQ(rows.size(), c.rows.size());
    std::vector<QStringList> expected;
    for (size_t i = 0; i < rows.size(); ++i) {
      expected.push_back(WithMarker(c.rows[i], ""));
      EXPECT_EQ(rows[i].Fields(), expected.back()) << i;
    }
    const FolderItem copy(QDir(testsupport::TestHome()).filePath(c.file));
    ASSERT_TRUE(MIDISequenceFile::Write(copy, rows));
    EXPECT_EQ(testsupport::ReadFile(copy.Path()), FileOf(expected));
  }
}

TEST(MIDISequenceFile, AFileThatCannotBeReadGivesNothing) {
  EXPECT_FALSE(MIDISequenceFile::Read(FolderItem(Fixture("Gone.mds"))));
  EXPECT_FALSE(MIDISequenceFile::Read(FolderItem(testsupport::TestHome())));
  EXPECT_FALSE(MIDISequenceFile::Read(FolderItem()));
}

// --- the editor's document --------------------------------------------------------

namespace {

class MIDISequenceDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    folder = FolderItem(QDir(testsupport::TestHome()).filePath("MIDI Sequences"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("MIDISequencesFolder"), folder);

    MIDISequenceHooks hooks;
    hooks.DeleteAllMarkers = [this] {
      calls << "DeleteAllMarkers";
      markers.clear();
    };
    hooks.CreateNewEventForChaseRecording = [this](double seconds, qint32 color) {
      markers.push_back({seconds, color});
      return qint32(markers.size() - 1);
    };
    hooks.RefreshMarkers = [this] { calls << "RefreshMarkers"; };
    hooks.TidyRecentMIDI = [this](const FolderItem& f) { calls << "TidyRecentMIDI " + f.Name(); };
    hooks.SetWindowModifiedMark = [this](bool on) { calls << (on ? "mark on" : "mark off"); };
    hooks.SetFileMenuStates = [this](std::optional<bool> save, std::optional<bool> saveAs) {
      calls << QStringLiteral("menus %1 %2")
                   .arg(save ? (*save ? "on" : "off") : "-")
                   .arg(saveAs ? (*saveAs ? "on" : "off") : "-");
    };
    document = std::make_unique<MIDISequenceDocument>(list, hooks);
  }

  QString InSequences(const QString& name) const { return QDir(folder.Path()).filePath(name); }
  void AddRow(const QStringList& fields, const QString& marker) { list.AddRow(WithMarker(fields, marker)); }
  std::vector<QStringList> ListRows() const {
    std::vector<QStringList> rows;
    for (int r = 0; r < list.RowCount(); ++r) rows.push_back(list.RowCells(r));
    return rows;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem folder;
  platform::ListBox list;
  std::unique_ptr<MIDISequenceDocument> document;
  QStringList calls;
  std::vector<std::pair<double, qint32>> markers;
};

}  // namespace

TEST_F(MIDISequenceDocumentTest, ModifiedAndSavedMarks) {
  EXPECT_EQ(list.ColumnCount(), 35);
  document->WindowModified();
  EXPECT_TRUE(document->WindowNeedsSaving);
  document->WindowSaved();
  EXPECT_FALSE(document->WindowNeedsSaving);
  EXPECT_EQ(calls, (QStringList{"menus on -", "mark on", "mark off"}));
}

TEST_F(MIDISequenceDocumentTest, OpeningFillsTheListWithRowsAndMarkers) {
  AddRow(kOutro, "0");
  document->WindowNeedsSaving = true;
  ASSERT_TRUE(document->OpenMIDISequence(FolderItem(Fixture("Show.mds"))));
  EXPECT_EQ(ListRows(), (std::vector<QStringList>{WithMarker(kIntro, "0"), WithMarker(kChorus, "1"),
                                                  WithMarker(kOutro, "2")}));
  EXPECT_EQ(markers, (std::vector<std::pair<double, qint32>>{{5.25, 3}, {62.034, 15}, {0, 0}}));
  EXPECT_EQ(calls, (QStringList{"DeleteAllMarkers", "RefreshMarkers", "TidyRecentMIDI Show.mds", "menus off on"}));
  EXPECT_EQ(document->CurrentlyOpenedMIDI, FolderItem(Fixture("Show.mds")));
  EXPECT_TRUE(document->MIDIEventFileExists);
  EXPECT_TRUE(document->WindowNeedsSaving);  // the callers decide about unsaved changes
  EXPECT_TRUE(responder->shown.empty());

  // Short, empty and over-long lines: missing fields empty, the marker at 0 s
  // in colour 0 for an empty line.
  ASSERT_TRUE(document->OpenMIDISequence(FolderItem(Fixture("Older Forms.mds"))));
  ASSERT_EQ(list.RowCount(), 5);
  EXPECT_EQ(list.RowCells(0), WithMarker(kIntro, "0"));
  EXPECT_EQ(list.RowCells(2), WithMarker(Fields({"Short", "00:00:01:000", "3", "Synth A"}), "2"));
  EXPECT_EQ(list.RowCells(3), WithMarker({}, "3"));
  EXPECT_EQ(markers[3], (std::pair<double, qint32>{0, 0}));
}

// A failed open changes nothing: the next Save must not write an empty list
// over the user's file.
TEST_F(MIDISequenceDocumentTest, AFailedOpenChangesNothing) {
  const QString path = testsupport::WriteFile("MIDI Sequences/Mine.mds", testsupport::ReadFile(Fixture("Show.mds")));
  ASSERT_TRUE(document->OpenMIDISequence(FolderItem(path)));
  calls.clear();
  const std::vector<QStringList> before = ListRows();

  QDir().mkpath(InSequences("Folder.mds"));
  EXPECT_FALSE(document->OpenMIDISequence(FolderItem()));
  EXPECT_FALSE(document->OpenMIDISequence(FolderItem(InSequences("Gone.mds"))));
  EXPECT_FALSE(document->OpenMIDISequence(FolderItem(InSequences("Folder.mds"))));
  const QString why = "The file is either damaged, missing, or of the wrong format.";
  EXPECT_EQ(responder->ShownTexts(),
            (QStringList{"Could not open the MIDI sequence.", why, "Could not open the MIDI sequence file Gone.mds.", why,
                         "Could not open the MIDI sequence file Folder.mds.", why}));
  EXPECT_EQ(ListRows(), before);
  EXPECT_EQ(markers.size(), 3u);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(document->CurrentlyOpenedMIDI, FolderItem(path));

  ASSERT_TRUE(document->SaveMIDInoDialog());
  EXPECT_EQ(testsupport::ReadFile(path), testsupport::ReadFile(Fixture("Show.mds")));
}

TEST_F(MIDISequenceDocumentTest, SavingWithADialogAddsTheExtension) {
  AddRow(kIntro, "0");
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
    ASSERT_TRUE(document->SaveMIDIwithDialog("My Song"));
    EXPECT_EQ(testsupport::ReadFile(InSequences(c.written)), kIntro.join('\t').toUtf8() + "\r");
    EXPECT_EQ(document->CurrentlyOpenedMIDI, FolderItem(InSequences(c.written)));
    EXPECT_TRUE(document->MIDIEventFileExists);
    EXPECT_FALSE(document->WindowNeedsSaving);
    EXPECT_FALSE(document->SaveWasCancelled);
    EXPECT_EQ(calls, (QStringList{"TidyRecentMIDI " + QString::fromUtf8(c.written), "mark off"}));
  }
  EXPECT_FALSE(QFile::exists(InSequences("Song")));
  const auto& request = responder->fileRequests.front();
  EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(request.startFolder, folder.Path());
  EXPECT_EQ(request.suggestedName, "My Song.mds");
  EXPECT_EQ(request.filter, "MIDISequence");
  responder->files.push_back(std::nullopt);
  document->SaveMIDIwithDialog("");
  EXPECT_EQ(responder->fileRequests.back().suggestedName, "Untitled.mds");

  // Saving an empty list gives an empty file.
  list.DeleteAllRows();
  ASSERT_TRUE(document->SaveMIDInoDialog());
  EXPECT_EQ(testsupport::ReadFile(InSequences("Song.mds.txt.mds")), "");
}

// The file written is the one asked about: a taken longer name is replaced
// only after the user agreed, and a cancel there counts as a cancelled save.
TEST_F(MIDISequenceDocumentTest, ACancelledSaveChangesOnlyTheCancelFlag) {
  const QByteArray old = "old\r";
  testsupport::WriteFile("MIDI Sequences/Song.mds", old);
  AddRow(kIntro, "0");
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
    EXPECT_FALSE(document->SaveMIDIwithDialog("Song"));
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
  ASSERT_TRUE(document->OpenMIDISequence(FolderItem(path)));
  for (int i = 0; i < 20; ++i) AddRow(kChorus, QString::number(3 + i));
  document->WindowNeedsSaving = true;
  document->SaveWasCancelled = true;
  calls.clear();
  {
    testsupport::FileSizeLimit limit(static_cast<unsigned long long>(testsupport::ReadFile(path).size()));
    EXPECT_FALSE(document->SaveMIDInoDialog());
    responder->files.push_back(InSequences("Other.mds"));
    EXPECT_FALSE(document->SaveMIDIwithDialog("Mine"));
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
  MIDISequenceDocument fresh(list);
  responder->shown.clear();
  EXPECT_FALSE(fresh.SaveMIDInoDialog());
  EXPECT_FALSE(fresh.MIDIEventFileExists);
  EXPECT_EQ(responder->ShownTexts().value(0), "Could not save the MIDI sequence file.");
}

// Opened and saved again, a sequence comes back byte for byte.
TEST_F(MIDISequenceDocumentTest, OpenThenSaveGivesTheSameBytes) {
  ASSERT_TRUE(document->OpenMIDISequence(FolderItem(Fixture("Show.mds"))));
  responder->files.push_back(InSequences("Copy.mds"));
  ASSERT_TRUE(document->SaveMIDIwithDialog("Show"));
  EXPECT_EQ(testsupport::ReadFile(InSequences("Copy.mds")), testsupport::ReadFile(Fixture("Show.mds")));
}
